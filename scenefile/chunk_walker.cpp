/*
 * Walks a VORN scene file in a stream, checking every chunk against its parent and the data, and
 * hands each chunk to the installed callback and the dump printer. read_form checks the FORM and
 * VORN tags, and read_chunks then loops over chunks with an explicit stack of open groups. A known
 * group is pushed and entered, a known leaf is read by its reader and skipped to its end, and an
 * unknown chunk is skipped whole. Damage is printed on stderr and thrown as WalkFailure, which
 * read_form turns into -1.
 */
#include "chunk_walker.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chunk_ids.h"
#include "chunk_read.h"
#include "dump_printer.h"

namespace {

// Set by dumpvorn_ext_set_callback and shared by every walk; null means chunks are walked without
// being reported.
ChunkCallback installed = nullptr;

// Thrown once a damaged file has been reported; read_form turns it into -1.
struct WalkFailure {};

struct Walk {
  vnStream *stream;
  int64_t dataEnd;  // the size of the data, or INT64_MAX when unknown
};

enum class ChildKind { Unknown, Group, Leaf };

// Pairs of parent and child id. The same id can be a leaf under one parent and unknown under
// another: NAME is a leaf under CHAN but unknown under PRPS.
struct KnownChild {
  uint32_t parent;
  uint32_t child;
  ChildKind kind;
};

constexpr ChildKind G = ChildKind::Group;
constexpr ChildKind L = ChildKind::Leaf;

// The known children of the form (VORN) and of each grouping chunk; the
// most frequent (runs, properties, channels) first.
const KnownChild knownChildren[] = {
    {ID_VALS, ID_VRUN, L}, {ID_VALS, ID_VDAT, L}, {ID_PRPS, ID_PROP, L}, {ID_CHAN, ID_NAME, L},
    {ID_CHAN, ID_TYPE, L}, {ID_CHAN, ID_VALS, G}, {ID_CGRP, ID_CHAN, G}, {ID_VORN, ID_SCEN, G},
    {ID_VORN, ID_BKDR, G}, {ID_VORN, ID_PROC, G}, {ID_VORN, ID_OBJE, G}, {ID_VORN, ID_LIGH, G},
    {ID_VORN, ID_CAME, G}, {ID_VORN, ID_SOBJ, G}, {ID_VORN, ID_FXEM, G}, {ID_VORN, ID_CGRP, G},
    {ID_SCEN, ID_NAME, L}, {ID_SCEN, ID_FNAM, L}, {ID_SCEN, ID_PRPS, G}, {ID_SCEN, ID_CHAN, G},
    {ID_BKDR, ID_PRPS, G}, {ID_PROC, ID_PRPS, G}, {ID_OBJE, ID_NAME, L}, {ID_OBJE, ID_FNAM, L},
    {ID_OBJE, ID_PRPS, G}, {ID_LIGH, ID_NAME, L}, {ID_LIGH, ID_PRPS, G}, {ID_CAME, ID_NAME, L},
    {ID_CAME, ID_PRPS, G}, {ID_SOBJ, ID_NAME, L}, {ID_SOBJ, ID_FNAM, L}, {ID_SOBJ, ID_SURF, G},
    {ID_FXEM, ID_NAME, L}, {ID_FXEM, ID_PRPS, G}, {ID_CGRP, ID_NAME, L}, {ID_CGRP, ID_CGRP, G},
    {ID_SURF, ID_NAME, L}, {ID_SURF, ID_PRPS, G},
};

// A linear scan where the first matching pair wins. A pair not listed is Unknown, so its content
// is skipped unread.
ChildKind kindOf(uint32_t parent, uint32_t child) {
  for (const KnownChild &known : knownChildren) {
    if (known.parent == parent && known.child == child) return known.kind;
  }
  return ChildKind::Unknown;
}

// The reader of a chunk's contents as messages name it: read_form for the
// form, read_scen for SCEN, and so on.
std::string readerName(uint32_t id) {
  // VORN's contents are named after the form; any other id has its letters lowercased after
  // "read_".
  if (id == ID_VORN) return "read_form";
  char text[5];
  std::string name = std::string("read_") + id_to_text(id, text);
  for (char &c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

std::string idText(uint32_t id) {
  char text[5];
  return id_to_text(id, text);
}

// Prints the message after "Error: " on stderr, ends the va_list, then throws. The format
// attribute lets the compiler check the arguments against the format.
[[noreturn]] __attribute__((format(printf, 1, 2))) void walk_fail(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::fputs("Error: ", stderr);
  std::vfprintf(stderr, format, args);
  std::fputs("\n", stderr);
  va_end(args);
  throw WalkFailure{};
}

// Any short read of a header or field ends the walk, reporting where the stream stood.
void need(bool complete, const Walk &walk, uint32_t id) {
  if (!complete) {
    walk_fail("%s: unexpected end of data at offset %d", readerName(id).c_str(),
              vnStreamTell(walk.stream));
  }
}

// A string or property whose content differs from its declared size: the
// message, then the walk ends like any other damage, so that a damaged scene
// fails to load instead of ending the program that loads it.
[[noreturn]] void read_error(const char *format, int32_t consumed, uint32_t declared) {
  static char message[256];
  std::snprintf(message, sizeof message, format, consumed, static_cast<int32_t>(declared));
  std::fprintf(stderr, "Error: %s\n", message);
  // This lets a caller tell a size mismatch from other damage; read_form resets it before each
  // walk.
  read_form_size_error = 1;
  throw WalkFailure{};
}

// The content of a leaf must hold what its reader takes from it.
void needRoom(uint64_t wanted, uint32_t size, int64_t offset, uint32_t id) {
  // For example, a VRUN of size 6 wants 8 bytes and fails here before anything is read.
  if (wanted > size) {
    walk_fail("%s: size %u at offset %" PRId64 " is too small for its content",
              readerName(id).c_str(), size, offset);
  }
}

// NAME and FNAM: one string.
int32_t read_text(Walk &walk, uint32_t id, int32_t level, uint32_t size) {
  std::string text;
  const int32_t consumed = read_string(walk.stream, text);
  need(consumed >= 0, walk, id);
  print_leaf(level + 1, static_cast<int32_t>(size), id, "\"%s\"", text.c_str());
  // The string and its pad must fill the chunk exactly: a NAME of size 6 holding "abc" consumes 4
  // and fails. The text has already been printed by then.
  if (consumed != static_cast<int32_t>(size)) {
    read_error(id == ID_NAME ? "read_name: bytesread(%d)  != nbytes expected(%d)"
                             : "read_fnam: bytesread(%d)  != nbytes expected(%d)",
               consumed, size);
  }
  return consumed;
}

int32_t read_prop(Walk &walk, int32_t level, uint32_t size) {
  uint32_t type = 0;
  need(read_u32(walk.stream, &type, 1), walk, ID_PROP);
  std::string name;
  const int32_t nameBytes = read_string(walk.stream, name);
  need(nameBytes >= 0, walk, ID_PROP);
  // consumed counts the type word and padded name, then the value; it must end equal to size.
  int32_t consumed = 4 + nameBytes;
  print_leaf_head(level + 1, static_cast<int32_t>(size), ID_PROP);
  dump_printf(" %d \"%s\"", static_cast<int32_t>(type), name.c_str());

  uint32_t words[3];
  float floats[3];
  switch (type) {
    case PROP_INT:
    case PROP_INT2: {
      const uint32_t n = type == PROP_INT ? 1 : 2;
      need(read_u32(walk.stream, words, n), walk, ID_PROP);
      consumed += 4 * n;
      for (uint32_t i = 0; i < n; ++i) dump_printf(" %d", static_cast<int32_t>(words[i]));
      break;
    }
    case PROP_FLOAT:
    case PROP_VEC3:
    case PROP_FLOAT2: {
      const uint32_t n = type == PROP_FLOAT ? 1 : type == PROP_VEC3 ? 3 : 2;
      need(read_f32(walk.stream, floats, n), walk, ID_PROP);
      consumed += 4 * n;
      for (uint32_t i = 0; i < n; ++i) dump_printf(" %.8g", static_cast<double>(floats[i]));
      break;
    }
    case PROP_STRING: {
      std::string value;
      const int32_t valueBytes = read_string(walk.stream, value);
      need(valueBytes >= 0, walk, ID_PROP);
      consumed += valueBytes;
      dump_printf("\"%s\"", value.c_str());
      break;
    }
    // An unknown type reads no value, so the chunk passes only if its size covers just the type
    // and name.
    default:
      break;
  }
  dump_printf("\n");
  if (consumed != static_cast<int32_t>(size)) {
    read_error("read_prop: bytesread(%d)  != nbytes expected(%d)", consumed, size);
  }
  return consumed;
}

int32_t read_type(Walk &walk, int32_t level, uint32_t size, int64_t offset) {
  needRoom(4, size, offset, ID_TYPE);
  uint32_t type = 0;
  need(read_u32(walk.stream, &type, 1), walk, ID_TYPE);
  print_leaf(level + 1, static_cast<int32_t>(size), ID_TYPE, "%d", static_cast<int32_t>(type));
  return 4;
}

int32_t read_vrun(Walk &walk, int32_t level, uint32_t size, int64_t offset) {
  // Bytes past the count and value are left for the caller to skip.
  needRoom(8, size, offset, ID_VRUN);
  uint32_t count = 0;
  float value = 0;
  need(read_u32(walk.stream, &count, 1) && read_f32(walk.stream, &value, 1), walk, ID_VRUN);
  print_leaf(level + 1, static_cast<int32_t>(size), ID_VRUN, "%d %.8g", static_cast<int32_t>(count),
             static_cast<double>(value));
  return 8;
}

int32_t read_vdat(Walk &walk, int32_t level, uint32_t size, int64_t offset) {
  needRoom(4, size, offset, ID_VDAT);
  uint32_t count = 0;
  need(read_u32(walk.stream, &count, 1), walk, ID_VDAT);
  // This is computed in 64 bits so that a huge count cannot wrap; 4 + 4 * 0x40000000 would give 4
  // in 32 bits.
  if (4 + 4 * uint64_t{count} > size) {
    walk_fail("read_vdat: %u values do not fit size %u at offset %" PRId64, count, size, offset);
  }
  // Only the printer wants the values; the data holds them (checked above
  // and by the walk).
  if (dump_mode == DUMP_SILENT) return 4;
  // A VDAT only appears under VALS, whose children have 16-bit sizes, so the check above keeps
  // count at most 16382.
  std::vector<float> values(count);
  need(read_f32(walk.stream, values.data(), count), walk, ID_VDAT);
  print_leaf_head(level + 1, static_cast<int32_t>(size), ID_VDAT);
  dump_printf(" %d", static_cast<int32_t>(count));
  for (float value : values) dump_printf(" %.8g", static_cast<double>(value));
  dump_printf("\n");
  return static_cast<int32_t>(4 + 4 * count);
}

// Apart from PROP, TYPE, VRUN and VDAT, the only leaves in knownChildren are NAME and FNAM, so the
// default reads one string.
int32_t read_leaf(Walk &walk, uint32_t id, int32_t level, uint32_t size, int64_t offset) {
  switch (id) {
    case ID_PROP:
      return read_prop(walk, level, size);
    case ID_TYPE:
      return read_type(walk, level, size, offset);
    case ID_VRUN:
      return read_vrun(walk, level, size, offset);
    case ID_VDAT:
      return read_vdat(walk, level, size, offset);
    default:
      return read_text(walk, id, level, size);
  }
}

// A chunk whose children are being read: the form (VORN) or a group.
struct OpenGroup {
  uint32_t id;
  int32_t level;
  int64_t end;
};

// Walks the chunks inside the form, from the stream position up to formEnd.
// Groups are kept on a stack of their own rather than the call stack, so
// that nesting has no limit. Every child must lie inside its parent and
// inside the data; the walk moves on from each child by its declared size.
void read_chunks(Walk &walk, int64_t formEnd) {
  // The form is the bottom entry, at level 0, ending at formEnd.
  std::vector<OpenGroup> open = {{ID_VORN, 0, formEnd}};
  int64_t position = vnStreamTell(walk.stream);
  while (!open.empty()) {
    const OpenGroup parent = open.back();
    // A finished group is closed and popped, and its parent resumes at the same position, which is
    // that group's end.
    if (position >= parent.end) {
      print_group_close(parent.level);
      open.pop_back();
      continue;
    }
    const bool topLevel = parent.id == ID_VORN;
    // Top-level chunks carry a 32-bit size and nested ones a 16-bit size, so a nested chunk holds
    // at most 65535 bytes.
    const int64_t headerSize = topLevel ? 8 : 6;
    auto parentText = [&] { return topLevel ? std::string("FORM") : idText(parent.id); };
    if (parent.end - position < headerSize) {
      walk_fail("%s: chunk header at offset %" PRId64 " runs past the end of %s",
                readerName(parent.id).c_str(), position, parentText().c_str());
    }
    uint32_t id = 0, size = 0;
    uint16_t shortSize = 0;
    need(read_chunk_id(walk.stream, &id), walk, parent.id);
    if (topLevel) {
      need(read_u32(walk.stream, &size, 1), walk, parent.id);
    } else {
      need(read_u16(walk.stream, &shortSize, 1), walk, parent.id);
      size = shortSize;
    }
    const int64_t offset = position + headerSize;
    const int64_t chunkEnd = offset + size;
    // chunkEnd is 64-bit, so a 32-bit size near its maximum cannot wrap past these checks.
    if (chunkEnd > parent.end || chunkEnd > walk.dataEnd) {
      walk_fail("%s: chunk %s at offset %" PRId64 " with size %u runs past the end of %s",
                readerName(parent.id).c_str(), idText(id).c_str(), offset, size,
                chunkEnd > parent.end ? parentText().c_str() : "the data");
    }
    // The callback sees every chunk, known or not, before its content is read, with offset at the
    // start of that content.
    if (installed) {
      installed(walk.stream, parent.level, parent.id, id, static_cast<int32_t>(offset), size);
    }

    const int32_t level = parent.level + 1;
    switch (kindOf(parent.id, id)) {
      case ChildKind::Group:
        print_group_open(level, static_cast<int32_t>(size), id);
        // The children start at the group's content offset and are bounded by its end.
        open.push_back({id, level, chunkEnd});
        position = offset;
        continue;
      case ChildKind::Leaf:
        // The reader returns what it consumed, and the rest of the declared size is skipped so the
        // stream reaches chunkEnd.
        skip_chunk(walk.stream, size - read_leaf(walk, id, level, size, offset));
        break;
      case ChildKind::Unknown:
        skip_chunk(walk.stream, size);
        print_unknown(level, static_cast<int32_t>(size), id);
        break;
    }
    // The position advances by the declared size, so the next header is read at chunkEnd.
    position = chunkEnd;
  }
}

}  // namespace

// Set to 1 by read_error, that is, when a NAME, FNAM or PROP size mismatch ended the walk.
int32_t read_form_size_error = 0;

void dumpvorn_ext_set_callback(ChunkCallback callback) { installed = callback; }

int32_t read_form(vnStream *stream) {
  uint32_t id = 0;
  // The result is unchecked: a short file yields 0xFF bytes, which fail the FORM compare.
  read_chunk_id(stream, &id);
  if (id != ID_FORM) {
    std::fputs("Not an IFF file (Missing FORM tag)\n", stderr);
    return -1;
  }
  uint32_t formSize = 0;
  read_u32(stream, &formSize, 1);
  dump_begin_walk();
  if (dump_mode == DUMP_RAW) dump_printf("FORM [%d]\n", static_cast<int32_t>(formSize));
  // formEnd is measured from just after the size word, so the VORN tag counts inside the form.
  const int64_t formEnd = int64_t{vnStreamTell(stream)} + formSize;
  read_chunk_id(stream, &id);
  if (id != ID_VORN) {
    std::fputs("Not a VORN scene file (Missing VORN tag)", stderr);
    return -1;
  }

  read_form_size_error = 0;
  const int32_t dataSize = vnStreamSize(stream);
  // A negative size is treated as unknown, and then only the form's size bounds the chunks.
  Walk walk{stream, dataSize >= 0 ? dataSize : INT64_MAX};
  try {
    print_group_open(0, -1, ID_VORN);
    read_chunks(walk, formEnd);
  } catch (const WalkFailure &) {
    // Whatever was printed, and any chunks the callback already saw, remain when the walk fails.
    return -1;
  }
  return 0;
}
