/*
 * Dispatches stream calls to the back-end chosen by vnStreamMode and holds helpers shared by the
 * back-ends. The vnStreamUse calls set the mode and archive pointer, so they must come before the
 * opens they should affect. Every other call forwards to the operation stored in the stream
 * record. The in-memory paths copy a whole stream into a malloc'd block wrapped as a memory stream
 * and close the source.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "vnstream_backend.h"

int32_t vnStreamMode = 0;
void *vnStreamArchive = nullptr;

namespace {

// Loads an opened stream whole into a memory stream and closes it.
vnStream *loadAndClose(vnStream *source) {
  if (!source) return nullptr;
  vnStream *memory = vnStreamLoadToMemory(source);
  vnStreamClose(source);
  return memory;
}

}  // namespace

vnStream *vnStreamNew(void *handle, const vnStream &operations) {
  // The operation table is copied into the new record; null when allocation fails.
  vnStream *stream = new (std::nothrow) vnStream(operations);
  if (stream) stream->handle = handle;
  return stream;
}

void vnStreamFree(vnStream *stream) { delete stream; }

// Builds fgets on getc: at most n - 1 bytes, stopping after a newline, with a terminator; null
// when n is not positive or the end comes before any byte. With n = 4 and input "abcdef" it yields
// "abc"; with n = 1 an empty string.
char *vnStreamGetsBytes(char *buffer, int32_t n, vnStream *stream) {
  if (n <= 0) return nullptr;
  int32_t copied = 0;
  while (copied < n - 1) {
    const int32_t c = stream->getc(stream);
    if (c < 0) {
      if (copied == 0) return nullptr;
      break;
    }
    buffer[copied++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[copied] = '\0';
  return buffer;
}

vnStream *vnStreamOpen(const char *name, const char *mode) {
  switch (vnStreamMode) {
    case 0:
      return vnFileStreamOpen(name, mode);
    case 1:
      return vnFileMemStreamOpen(name, mode);
    case 2:
      return vnTarStreamOpen(static_cast<tarlib_arch *>(vnStreamArchive), name, mode);
    case 3:
      return vnPackTarStreamOpen(static_cast<vnPackRecord *>(vnStreamArchive), name, mode);
    // Any other mode opens nothing.
    default:
      return nullptr;
  }
}

vnStream *vnStreamOpenInMemory(const char *name, const char *mode) {
  return loadAndClose(vnStreamOpen(name, mode));
}

namespace {

// Asks the kernel to back a large loaded file with huge pages: a scene file
// of many megabytes then costs a few page faults instead of thousands, and
// the scattered channel reads of every frame miss the TLB far less.
void adviseHugePages(uint8_t *data, int32_t size) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  // Only whole pages inside the block are advised: begin rounds up, end rounds down. With
  // 4096-byte pages, data at 0x1010 and 10000 bytes give 0x2000 to 0x3000; a block inside one page
  // advises nothing.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + page - 1) & ~(page - 1);
  const uintptr_t end =
      (reinterpret_cast<uintptr_t>(data) + static_cast<uintptr_t>(size)) & ~(page - 1);
  if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace

vnStream *vnStreamLoadToMemory(vnStream *stream) {
  // whence follows fseek: 2 is the end, 0 the start; the end position is the size, and rewinding
  // lets the read cover the whole stream. On failure the source stays open for the caller.
  if (stream->seek(stream, 0, 2) != 0) return nullptr;
  const int32_t size = stream->tell(stream);
  if (size < 0) return nullptr;
  if (stream->seek(stream, 0, 0) != 0) return nullptr;
  // An empty file still gets a block of its own, so that it loads.
  auto *data = static_cast<uint8_t *>(std::malloc(size > 0 ? size : 1));
  if (!data) return nullptr;
  adviseHugePages(data, size);
  if (stream->read(data, 1, static_cast<uint32_t>(size), stream) != static_cast<uint32_t>(size)) {
    std::free(data);
    return nullptr;
  }
  vnStream *memory = vnMemStreamOpen(data, size);
  if (!memory) {
    std::free(data);
    return nullptr;
  }
  // On success the block is not freed here; the returned stream's close becomes
  // vnMemStreamCloseOwned.
  memory->close = vnMemStreamCloseOwned;
  return memory;
}

vnStream *vnFileMemStreamOpen(const char *name, const char *mode) {
  return loadAndClose(vnFileStreamOpen(name, mode));
}

uint8_t *vnStreamData(vnStream *stream) {
  // The handle is read as MemStreamState, so this and vnStreamDataSize fit only memory streams.
  return static_cast<MemStreamState *>(stream->handle)->data;
}

int32_t vnStreamDataSize(vnStream *stream) {
  return static_cast<MemStreamState *>(stream->handle)->size;
}

int32_t vnStreamClose(vnStream *stream) { return stream->close(stream); }

int32_t vnStreamSeek(vnStream *stream, int32_t offset, int32_t whence) {
  return stream->seek(stream, offset, whence);
}

uint32_t vnStreamRead(void *buffer, uint32_t size, uint32_t count, vnStream *stream) {
  return stream->read(buffer, size, count, stream);
}

int32_t vnStreamGetc(vnStream *stream) { return stream->getc(stream); }

char *vnStreamGets(char *buffer, int32_t n, vnStream *stream) {
  return stream->gets(buffer, n, stream);
}

int32_t vnStreamTell(vnStream *stream) { return stream->tell(stream); }

int32_t vnStreamSize(vnStream *stream) {
  // The end position is the size; the earlier position is restored, and -1 comes back when any
  // tell or seek fails.
  const int32_t position = stream->tell(stream);
  if (position < 0 || stream->seek(stream, 0, 2) != 0) return -1;
  const int32_t size = stream->tell(stream);
  if (size < 0 || stream->seek(stream, position, 0) != 0) return -1;
  return size;
}

int32_t vnStreamUseFiles() {
  vnStreamMode = 0;
  return 0;
}

int32_t vnStreamUseFilesInMemory() {
  vnStreamMode = 1;
  return 0;
}

int32_t vnStreamUseTar(tarlib_arch *archive) {
  vnStreamMode = 2;
  // The pointer is stored, not copied, so the archive must stay open while streams are opened from
  // it.
  vnStreamArchive = archive;
  return 0;
}

int32_t vnStreamUsePackTar(vnPackRecord *packRecord) {
  vnStreamMode = 3;
  vnStreamArchive = packRecord;
  return 0;
}
