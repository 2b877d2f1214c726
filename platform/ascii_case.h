// The system's letter-case folding: the plain ASCII rule, shared by the
// case-insensitive compare and the file-name resolver.
#pragma once

// The byte folded to upper case: a to z become A to Z; every other byte,
// 128 to 255 included, stays as it is.
inline int vnUpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }

// Compares two texts byte by byte with both folded to upper case: below 0,
// 0 or above 0 as a comes before, equals or comes after b.
inline int vnCompareIgnoringCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = vnUpperAscii(static_cast<unsigned char>(*a));
    const int cb = vnUpperAscii(static_cast<unsigned char>(*b));
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
}
