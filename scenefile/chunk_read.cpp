/*
 * Stream readers of the format's primitives; each reads from the stream's current position and
 * leaves the stream past what it read. Words are fetched in a single vnStreamRead and then
 * converted from big-endian in place. Strings are read byte by byte up to their NUL, then padded
 * to an even length.
 */
#include "chunk_read.h"

#include <cstring>

#include "chunk_walker.h"

namespace {

// n big-endian items read in one go into out, then turned into host values
// in place by decode.
template <typename T, typename Decode>
bool read_items(vnStream *stream, T *out, uint32_t n, Decode decode) {
  if (vnStreamRead(out, sizeof(T), n, stream) != n) return false;
  for (uint32_t i = 0; i < n; ++i) {
    // Each item is copied out as bytes so that decode sees the file's byte order, not a host
    // value.
    uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &out[i], sizeof(T));
    out[i] = decode(bytes);
  }
  return true;
}

}  // namespace

uint32_t swap32(uint32_t word) {
  return (word >> 24) | ((word >> 8) & 0xFF00u) | ((word << 8) & 0xFF0000u) | (word << 24);
}

uint16_t swap16(uint16_t word) { return static_cast<uint16_t>((word >> 8) | (word << 8)); }

bool read_chunk_id(vnStream *stream, uint32_t *id) {
  uint8_t bytes[4];
  const uint32_t got = vnStreamRead(bytes, 1, 4, stream);
  // Missing bytes become 0xFF, so a truncated id cannot equal any of the ASCII-letter ids.
  for (uint32_t i = got; i < 4; ++i) bytes[i] = 0xFF;
  *id = big_u32(bytes);
  return got == 4;
}

bool read_u32(vnStream *stream, uint32_t *words, uint32_t n) {
  return read_items(stream, words, n, big_u32);
}

bool read_u16(vnStream *stream, uint16_t *words, uint32_t n) {
  return read_items(stream, words, n, big_u16);
}

bool read_f32(vnStream *stream, float *values, uint32_t n) {
  return read_items(stream, values, n, big_f32);
}

int32_t read_string(vnStream *stream, std::string &text) {
  text.clear();
  int32_t c;
  while ((c = vnStreamGetc(stream)) > 0) text += static_cast<char>(c);
  if (c < 0) return -1;
  // The count includes the NUL, and an odd count means one pad byte follows. For example, "ab"
  // takes 3 bytes plus a pad, giving 4.
  int32_t count = static_cast<int32_t>(text.size()) + 1;
  if (count % 2 != 0) {
    if (vnStreamGetc(stream) < 0) return -1;
    ++count;
  }
  return count;
}

void skip_chunk(vnStream *stream, uint32_t size) {
  // A size with its top bit set reads as negative here and, like 0, seeks nothing.
  if (static_cast<int32_t>(size) >= 1) vnStreamSeek(stream, static_cast<int32_t>(size), 1);
}
