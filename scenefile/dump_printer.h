// The printer of the chunk walker: writes the chunk tree of a scene file on
// standard output, as raw ids with sizes or as an indented tree with
// readable names. It is silent unless switched on.
#pragma once

#include <cstdint>

constexpr int32_t DUMP_PRETTY = 0;
constexpr int32_t DUMP_RAW = 1;
constexpr int32_t DUMP_SILENT = 2;

// The printer's mode, DUMP_SILENT at start.
extern int32_t dump_mode;

// Picks the indentation for the current mode; read_form calls it at the
// start of every walk.
void dump_begin_walk();

// size -1 prints no size in raw mode.
void print_group_open(int32_t level, int32_t size, uint32_t id);
void print_group_close(int32_t level);
void print_unknown(int32_t level, int32_t size, uint32_t id);
void print_leaf(int32_t level, int32_t size, uint32_t id, const char *format, ...)
    __attribute__((format(printf, 4, 5)));
void print_leaf_head(int32_t level, int32_t size, uint32_t id);
void dump_printf(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The readable name of an id, or its four characters when it has none.
const char *chunk_display_name(uint32_t id);
// Writes the id's four characters and a NUL into buffer; returns buffer.
char *id_to_text(uint32_t id, char *buffer);
