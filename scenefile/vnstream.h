// The stream layer: one way of reading plain files, blocks of memory and
// members of tar archives.
//
// A vnStream carries a back-end handle and six operations whose arguments
// follow fseek, fread, fgetc, fgets, ftell and fclose; each operation gets
// the stream record itself. getc returns a byte as 0 to 255 and -1 only at
// the end, in every back-end.
#pragma once

#include <cstdint>

#include "tarlib.h"

struct vnStream {
  void *handle;
  int32_t (*seek)(vnStream *stream, int32_t offset, int32_t whence);
  uint32_t (*read)(void *buffer, uint32_t size, uint32_t count, vnStream *stream);
  int32_t (*getc)(vnStream *stream);
  char *(*gets)(char *buffer, int32_t n, vnStream *stream);
  int32_t (*tell)(vnStream *stream);
  int32_t (*close)(vnStream *stream);
};

// The handle of a memory stream.
struct MemStreamState {
  uint8_t *data;
  int32_t size;
  int32_t pos;
};

// A pack of files held as one tar archive.
struct vnPackRecord {
  tarlib_arch archive;
};

// Which back-end vnStreamOpen uses: 0 plain files, 1 plain files read whole
// into memory, 2 members of the tar archive vnStreamArchive, 3 members of the
// archive of the pack record vnStreamArchive.
extern int32_t vnStreamMode;
extern void *vnStreamArchive;

// Length of the path buffers, terminator included: Linux's PATH_MAX, the
// longest whole path the system opens, so that a file in a folder of the
// longest length the player takes (2047 characters) opens by its full path.
constexpr int32_t VN_STREAM_PATH_SIZE = 4096;

vnStream *vnStreamOpen(const char *name, const char *mode);
vnStream *vnStreamOpenInMemory(const char *name, const char *mode);
uint8_t *vnStreamData(vnStream *stream);
// The size of a memory stream's data block.
int32_t vnStreamDataSize(vnStream *stream);
int32_t vnStreamClose(vnStream *stream);
int32_t vnStreamSeek(vnStream *stream, int32_t offset, int32_t whence);
uint32_t vnStreamRead(void *buffer, uint32_t size, uint32_t count, vnStream *stream);
int32_t vnStreamGetc(vnStream *stream);
char *vnStreamGets(char *buffer, int32_t n, vnStream *stream);
int32_t vnStreamTell(vnStream *stream);
int32_t vnStreamSize(vnStream *stream);

// Opens the full path of the name as it is found on disk in any letter case
// (vnResolvePath); null when it is not a regular file or cannot be opened.
vnStream *vnFileStreamOpen(const char *name, const char *mode);
vnStream *vnMemStreamOpen(void *data, int32_t size);
vnStream *vnStreamLoadToMemory(vnStream *stream);
vnStream *vnFileMemStreamOpen(const char *name, const char *mode);
vnStream *vnTarStreamOpen(tarlib_arch *archive, const char *name, const char *mode);
vnStream *vnPackTarStreamOpen(vnPackRecord *packRecord, const char *name, const char *mode);
int32_t vnMemStreamClose(vnStream *stream);
int32_t vnMemStreamCloseOwned(vnStream *stream);

int32_t vnStreamUseFiles();
int32_t vnStreamUseFilesInMemory();
int32_t vnStreamUseTar(tarlib_arch *archive);
int32_t vnStreamUsePackTar(vnPackRecord *packRecord);

// Path functions. A result that would not fit VN_STREAM_PATH_SIZE comes back
// empty; a base path that would not fit is left as it was.
char vnStreamSetSeparator(char c);
char vnStreamSeparator();
void vnStreamSetBase(const char *dir);
const char *vnStreamBase();
void vnStreamAppendBase(const char *component);
const char *vnStreamDirName(const char *path);
const char *vnStreamFullPath(const char *name);
