/*
 * Writes the chunk tree on standard output in the mode held in dump_mode. Raw mode prints
 * four-character ids with sizes and tab indents; pretty mode prints readable names from a table,
 * inside braces, with two-blank indents; silent mode prints nothing. dump_begin_walk fixes the
 * indent style for the walk, while each print call reads dump_mode afresh. A leaf is a head from
 * print_leaf_head followed by a value or a bare newline.
 */
#include "dump_printer.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "chunk_ids.h"

int32_t dump_mode = DUMP_SILENT;

namespace {

// Set only by dump_begin_walk; indent reads this instead of dump_mode, so indents keep the style
// chosen when the walk began.
bool prettyIndents = false;

struct DisplayName {
  uint32_t id;
  const char *name;
};

// An id with no entry here prints as its four characters.
const DisplayName displayNames[] = {
    {ID_FORM, "FORM"},     {ID_VORN, "VORN"},       {ID_SCEN, "Scene"},
    {ID_BKDR, "Backdrop"}, {ID_PROC, "Processing"}, {ID_OBJE, "Object"},
    {ID_LIGH, "Light"},    {ID_CAME, "Camera"},     {ID_SOBJ, "SceneObject"},
    {ID_SURF, "Surface"},  {ID_FXEM, "FX_Emitter"}, {ID_CGRP, "ChannelGroup"},
    {ID_CHAN, "Channel"},  {ID_NAME, "Name"},       {ID_FNAM, "Filename"},
    {ID_TYPE, "Type"},     {ID_VALS, "Values"},     {ID_PRPS, "Properties"},
    {ID_PROP, "Property"}, {ID_VRUN, "VRUN"},       {ID_VDAT, "VDAT"},
};

// Pretty: two blanks a level. Raw: none for levels 0 and 1, one tab for
// level 2 and one tab less than the level after it.
std::string indent(int32_t level) {
  if (prettyIndents) return std::string(level > 0 ? 2 * level : 0, ' ');
  if (level < 2) return "";
  // Raw levels 2 and 3 both get one tab and level 5 gets three; pretty level 3 gets six blanks.
  return std::string(level == 2 ? 1 : level - 2, '\t');
}

bool silent() { return dump_mode == DUMP_SILENT; }

// Formats twice: the first call, with no buffer, only measures, so args is copied first because a
// consumed va_list cannot be reused. On a formatting error the length is negative and the text
// stays empty.
std::string formatted(const char *format, va_list args) {
  va_list again;
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  std::string text(length > 0 ? length : 0, '\0');
  // size() + 1 counts the terminator that std::string keeps after its characters.
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace

void dump_begin_walk() { prettyIndents = dump_mode == DUMP_PRETTY; }

char *id_to_text(uint32_t id, char *buffer) {
  // The top byte becomes the first character.
  for (int i = 0; i < 4; ++i) buffer[i] = static_cast<char>(id >> (24 - 8 * i));
  buffer[4] = '\0';
  return buffer;
}

const char *chunk_display_name(uint32_t id) {
  for (const DisplayName &entry : displayNames) {
    if (entry.id == id) return entry.name;
  }
  // Static, so the text for one unknown id is overwritten by the next unknown lookup.
  static char text[5];
  return id_to_text(id, text);
}

void print_group_open(int32_t level, int32_t size, uint32_t id) {
  if (silent()) return;
  char text[5];
  if (dump_mode != DUMP_PRETTY) {
    if (size == -1) {
      std::printf("%s%s\n", indent(level).c_str(), id_to_text(id, text));
    } else {
      std::printf("%s%s [%d]\n", indent(level).c_str(), id_to_text(id, text), size);
    }
    return;
  }
  std::printf("%s{ %s\n", indent(level).c_str(), chunk_display_name(id));
}

void print_group_close(int32_t level) {
  // Raw and silent modes print no closing line.
  if (dump_mode == DUMP_PRETTY) std::printf("%s}\n", indent(level).c_str());
}

// An unknown chunk shows as a leaf head alone.
void print_unknown(int32_t level, int32_t size, uint32_t id) {
  print_leaf_head(level, size, id);
  dump_printf("\n");
}

void print_leaf(int32_t level, int32_t size, uint32_t id, const char *format, ...) {
  if (silent()) return;
  va_list args;
  va_start(args, format);
  const std::string value = formatted(format, args);
  va_end(args);
  print_leaf_head(level, size, id);
  std::printf(" %s\n", value.c_str());
}

void print_leaf_head(int32_t level, int32_t size, uint32_t id) {
  if (silent()) return;
  char text[5];
  if (dump_mode != DUMP_PRETTY) {
    std::printf("%s%s [%d]", indent(level).c_str(), id_to_text(id, text), size);
    return;
  }
  std::printf("%s%s", indent(level).c_str(), chunk_display_name(id));
}

void dump_printf(const char *format, ...) {
  if (silent()) return;
  va_list args;
  va_start(args, format);
  std::vprintf(format, args);
  va_end(args);
}
