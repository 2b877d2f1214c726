// The system's letter-case folding: the plain ASCII rule, shared by the
// case-insensitive compare and the file-name resolver.
#pragma once

// The byte folded to upper case: a to z become A to Z; every other byte,
// 128 to 255 included, stays as it is.
inline int vnUpperAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; }
