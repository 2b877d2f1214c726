/*
 * Reads chunk fields straight from the stream's memory block by offset, without moving the stream.
 * chunkAt builds an Extent from the 16-bit size stored just before the offset, clipped to the
 * data. Every accessor checks that its bytes lie inside that Extent and gives 0, 0.0 or ""
 * otherwise. The PROP readers locate the value after the type word and padded name. The VALS
 * reader walks the runs, summing their counts until one covers the sample.
 */
#include "chunk_values.h"

#include <cstdio>
#include <cstring>

#include "chunk_ids.h"
#include "chunk_read.h"

namespace {

// The content of one nested chunk inside the data block: [begin, end).
struct Extent {
  const uint8_t *data = nullptr;
  int64_t begin = 0;
  int64_t end = 0;

  // An empty extent (begin equal to end) holds no bytes, so every u32 and f32 read through it
  // gives 0.
  bool holds(int64_t position, int64_t bytes) const {
    return position >= begin && position + bytes <= end;
  }
  uint32_t u32(int64_t position) const { return holds(position, 4) ? big_u32(data + position) : 0; }
  float f32(int64_t position) const { return holds(position, 4) ? big_f32(data + position) : 0.0f; }
  // The length of the string at position, up to the end when it has no NUL.
  int64_t stringLength(int64_t position) const {
    if (!holds(position, 0)) return 0;
    const void *nul = std::memchr(data + position, 0, static_cast<size_t>(end - position));
    // With no NUL the length reaches end, so string() then asks for one byte past end and returns
    // "".
    return nul ? static_cast<const uint8_t *>(nul) - (data + position) : end - position;
  }
  const char *string(int64_t position) const {
    if (!holds(position, stringLength(position) + 1)) return "";
    return reinterpret_cast<const char *>(data + position);
  }
};

// The chunk whose content starts at offset, cut at the end of the data.
Extent chunkAt(vnStream *stream, int64_t offset) {
  Extent extent;
  extent.data = vnStreamData(stream);
  const int64_t dataSize = vnStreamDataSize(stream);
  // An offset below 2 leaves no room for the size word before it; such offsets, and offsets past
  // the data, give an empty extent.
  if (offset < 2 || offset > dataSize) return extent;
  extent.begin = offset;
  extent.end = offset + big_u16(extent.data + offset - 2);
  // A size reaching past the data is cut rather than rejected, so fields that still fit are read.
  if (extent.end > dataSize) extent.end = dataSize;
  return extent;
}

// Value number index of a VDAT run: after its count, one float per frame.
float vdatValue(const Extent &vdat, int64_t index) {
  // A negative index gives 0.0 instead of reading before the values; index 2 reads the float at
  // begin + 12.
  return index >= 0 ? vdat.f32(vdat.begin + 4 + 4 * index) : 0.0f;
}

int64_t propValueOffset(const Extent &prop) {
  // The name follows the 4-byte type word and, with its NUL, is padded to an even length. "ab" (3
  // bytes) and "abc" (4) both put the value at begin + 8; "abcd" (5) puts it at begin + 10.
  const int64_t length = prop.stringLength(prop.begin + 4) + 1;
  return prop.begin + 4 + (length + 1) / 2 * 2;
}

}  // namespace

const char *dumpvorn_ext_name_get_string(vnStream *stream, int32_t offset) {
  // NAME and FNAM share one layout: a string at the start of the content.
  return chunkAt(stream, offset).string(offset);
}

const char *dumpvorn_ext_fnam_get_string(vnStream *stream, int32_t offset) {
  return chunkAt(stream, offset).string(offset);
}

uint32_t dumpvorn_ext_type_get_value(vnStream *stream, int32_t offset) {
  return chunkAt(stream, offset).u32(offset);
}

uint32_t dumpvorn_ext_prop_get_type(vnStream *stream, int32_t offset) {
  return chunkAt(stream, offset).u32(offset);
}

const char *dumpvorn_ext_prop_get_name(vnStream *stream, int32_t offset) {
  return chunkAt(stream, offset).string(int64_t{offset} + 4);
}

int32_t dumpvorn_ext_prop_value_offset(vnStream *stream, int32_t offset) {
  return static_cast<int32_t>(propValueOffset(chunkAt(stream, offset)));
}

uint32_t dumpvorn_ext_prop_get_word(vnStream *stream, int32_t offset, int32_t index) {
  const Extent prop = chunkAt(stream, offset);
  // index counts 32-bit words after the padded name; each word is bounds-checked on its own.
  return prop.u32(propValueOffset(prop) + 4 * int64_t{index});
}

int32_t dumpvorn_ext_prop_get_int(vnStream *stream, int32_t offset) {
  return static_cast<int32_t>(dumpvorn_ext_prop_get_word(stream, offset, 0));
}

float dumpvorn_ext_prop_get_float_at(vnStream *stream, int32_t offset, int32_t index) {
  const Extent prop = chunkAt(stream, offset);
  return prop.f32(propValueOffset(prop) + 4 * int64_t{index});
}

float dumpvorn_ext_prop_get_float(vnStream *stream, int32_t offset) {
  return dumpvorn_ext_prop_get_float_at(stream, offset, 0);
}

const char *dumpvorn_ext_prop_get_string(vnStream *stream, int32_t offset) {
  const Extent prop = chunkAt(stream, offset);
  return prop.string(propValueOffset(prop));
}

uint32_t dumpvorn_ext_vrun_get_count(vnStream *stream, int32_t offset) {
  return chunkAt(stream, offset).u32(offset);
}

float dumpvorn_ext_vrun_get_value(vnStream *stream, int32_t offset) {
  // A VRUN holds a count and then one float shared by all its samples.
  return chunkAt(stream, offset).f32(int64_t{offset} + 4);
}

uint32_t dumpvorn_ext_vdat_get_count(vnStream *stream, int32_t offset) {
  return chunkAt(stream, offset).u32(offset);
}

float dumpvorn_ext_vdat_get_value(vnStream *stream, int32_t offset, int32_t index) {
  return vdatValue(chunkAt(stream, offset), index);
}

float dumpvorn_ext_vals_get_value(vnStream *stream, int32_t valsOffset, int32_t sample) {
  const Extent vals = chunkAt(stream, valsOffset);
  int64_t position = vals.begin;
  int64_t total = 0;
  // Each run is an id, a 16-bit size and content starting with its count, and total is the number
  // of samples covered so far. With runs of 10 and 5 samples, sample 12 falls in the second run at
  // index 12 - 10 = 2.
  while (position < vals.end) {
    // A run header cut by the chunk's end, or a run too short for its count, ends the search with
    // 0.0.
    if (!vals.holds(position, 6)) return 0.0f;
    const uint32_t id = vals.u32(position);
    const Extent run{vals.data, position + 6, position + 6 + big_u16(vals.data + position + 4)};
    if (run.end > vals.end || !run.holds(run.begin, 4)) return 0.0f;
    const int64_t before = total;
    total += run.u32(run.begin);
    // A run of count 0 is passed over. A negative sample falls in the first run: a VDAT gives 0.0
    // for it, a VRUN its value.
    if (sample < total) {
      if (id == ID_VDAT) return vdatValue(run, sample - before);
      if (id == ID_VRUN) return run.f32(run.begin + 4);
      // A run of another id adds its first word to total like any run, but gives no value when the
      // sample falls in it.
      std::printf("dumpvorn_ext_vals_get_value: Unknown Chunk !\n");
      return 0.0f;
    }
    position = run.end;
  }
  return 0.0f;
}
