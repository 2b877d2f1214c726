// Read access to the members of a tar archive, in the manner of stdio.
//
// tarlib_arch_open indexes the members of an archive that may start at any
// offset inside a larger file; tarlib_open and the calls after it read one
// member, never past its end.
#pragma once

#include <cstdint>
#include <cstdio>

// One indexed member: its header block as read and where its data lies.
struct tarlib_entry {
  char header[500];      // first 500 bytes of the member's header block
  int32_t headerOffset;  // offset of the header from the archive's start
  int32_t size;          // member size in bytes
};

// An indexed archive. The record is the caller's; the entry table is owned by
// it from tarlib_arch_open to tarlib_arch_close.
struct tarlib_arch {
  char path[80];  // the archive file's path, NUL-terminated
  int32_t baseOffset;
  int32_t entryCount;
  tarlib_entry *entries;
};

// One open member, with a file handle of its own.
struct tarlib_member {
  FILE *file;
  tarlib_arch *archive;
  int32_t index;
};

// The size of a header block and the length of the name field in it.
constexpr int32_t TARLIB_BLOCK = 512;
constexpr int32_t TARLIB_NAME_LENGTH = 100;

int32_t tarlib_arch_open(tarlib_arch *archive, const char *path, int32_t baseOffset);
int32_t tarlib_arch_open_file(tarlib_arch *archive, const char *path);
int32_t tarlib_arch_close(tarlib_arch *archive);

tarlib_member *tarlib_open(tarlib_arch *archive, const char *name, const char *mode);
int32_t tarlib_close(tarlib_member *member);
int32_t tarlib_seek(tarlib_member *member, int32_t offset, int32_t whence);
int32_t tarlib_tell(tarlib_member *member);
uint32_t tarlib_read(void *buffer, uint32_t size, uint32_t count, tarlib_member *member);

int32_t tarlib_set_default(tarlib_arch *archive);
tarlib_member *tarlib_open_default(const char *name, const char *mode);

// Reads the header block at the file position into entry; 1 when it names a
// member, 0 at the end of the archive or of the file.
int32_t getheader(FILE *file, tarlib_entry *entry);
// The value of an octal number field; -1 when it does not fit 31 bits.
int32_t tarlib_octal(const char *text, int32_t length);
int32_t tarlib_is_dir(const char *name);
