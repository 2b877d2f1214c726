// Random-access readers of chunk contents in the memory block of a memory
// stream, by the data offset that the walker reported for the chunk. They do
// not move the stream. Strings are pointers into the block, valid while the
// stream is open.
//
// Every read stays inside the chunk (whose 16-bit size stands just before
// its data offset) and inside the data: a number that is not there reads as
// 0, a string without its NUL inside the chunk as "".
#pragma once

#include <cstdint>

#include "vnstream.h"

const char *dumpvorn_ext_name_get_string(vnStream *stream, int32_t offset);
const char *dumpvorn_ext_fnam_get_string(vnStream *stream, int32_t offset);
uint32_t dumpvorn_ext_type_get_value(vnStream *stream, int32_t offset);

// PROP readers; they do not look at the type word.
uint32_t dumpvorn_ext_prop_get_type(vnStream *stream, int32_t offset);
const char *dumpvorn_ext_prop_get_name(vnStream *stream, int32_t offset);
int32_t dumpvorn_ext_prop_value_offset(vnStream *stream, int32_t offset);
uint32_t dumpvorn_ext_prop_get_word(vnStream *stream, int32_t offset, int32_t index);
int32_t dumpvorn_ext_prop_get_int(vnStream *stream, int32_t offset);
float dumpvorn_ext_prop_get_float_at(vnStream *stream, int32_t offset, int32_t index);
float dumpvorn_ext_prop_get_float(vnStream *stream, int32_t offset);
const char *dumpvorn_ext_prop_get_string(vnStream *stream, int32_t offset);

uint32_t dumpvorn_ext_vrun_get_count(vnStream *stream, int32_t offset);
float dumpvorn_ext_vrun_get_value(vnStream *stream, int32_t offset);
uint32_t dumpvorn_ext_vdat_get_count(vnStream *stream, int32_t offset);
float dumpvorn_ext_vdat_get_value(vnStream *stream, int32_t offset, int32_t index);

// The value of a channel at a sample index: the runs of the VALS chunk at
// valsOffset cover the samples one after the other. 0.0 past the last run.
float dumpvorn_ext_vals_get_value(vnStream *stream, int32_t valsOffset, int32_t sample);
