// The chunk walker of binary scene files.
//
// read_form walks the FORM/VORN tree of a file through a vnStream and
// reports every chunk header below the form to the installed callback, in
// file order, before the chunk's content is read. It bounds every read by
// the chunk that holds it and by the end of the data: a damaged file ends the
// walk with -1 and a message on standard error.
#pragma once

#include <cstdint>

#include "vnstream.h"

// depth: nesting level of the parent (0 for top-level chunks); parentId:
// "VORN" for top-level chunks; dataOffset: stream position of the chunk's
// first content byte; size: its declared content size. The callback must not
// move the stream.
typedef void (*ChunkCallback)(vnStream *stream, int32_t depth, uint32_t parentId, uint32_t chunkId,
                              int32_t dataOffset, uint32_t size);

void dumpvorn_ext_set_callback(ChunkCallback callback);

// 0 after a complete walk; -1 when the data is not a FORM of type VORN or is
// damaged.
int32_t read_form(vnStream *stream);

// 1 when the last walk ended at a NAME, FNAM or PROP whose content does not
// match its declared size (the dump tool exits with status 1 for it), else 0.
extern int32_t read_form_size_error;

uint32_t swap32(uint32_t word);
uint16_t swap16(uint16_t word);
