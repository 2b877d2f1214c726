// What the stream back-ends share: making a record and reading a line
// byte by byte.
#pragma once

#include "vnstream.h"

// A new stream record with the operations of a back-end and the handle;
// null when out of memory.
vnStream *vnStreamNew(void *handle, const vnStream &operations);
// Frees a record made by vnStreamNew.
void vnStreamFree(vnStream *stream);
// fgets over the stream's getc: null when not even one byte could be read.
char *vnStreamGetsBytes(char *buffer, int32_t n, vnStream *stream);
