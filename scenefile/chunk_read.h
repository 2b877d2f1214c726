// Reading the primitives of the binary scene file format: big-endian words,
// chunk ids and padded strings, from a stream or from a block of bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "vnstream.h"

// Big-endian words at bytes, as host values. Inline: channel sampling reads
// them for every frame.
inline uint32_t big_u32(const uint8_t *bytes) {
  uint32_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __builtin_bswap32(word) : word;
}

inline uint16_t big_u16(const uint8_t *bytes) {
  uint16_t word;
  std::memcpy(&word, bytes, sizeof word);
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? __builtin_bswap16(word) : word;
}

inline float big_f32(const uint8_t *bytes) {
  const uint32_t word = big_u32(bytes);
  float value;
  std::memcpy(&value, &word, sizeof value);
  return value;
}

// Four bytes as an id; false when the data ends first (the missing bytes
// then count as 0xFF).
bool read_chunk_id(vnStream *stream, uint32_t *id);
// n words in one read; false, with the words left as they are, when fewer
// than n whole words remain.
bool read_u32(vnStream *stream, uint32_t *words, uint32_t n);
bool read_u16(vnStream *stream, uint16_t *words, uint32_t n);
bool read_f32(vnStream *stream, float *values, uint32_t n);
// A NUL-terminated string and its pad byte: the bytes consumed (always
// even), or -1 when the data ends first.
int32_t read_string(vnStream *stream, std::string &text);
void skip_chunk(vnStream *stream, uint32_t size);
