// The plain-file back-end: the stdio calls on a FILE handle.
#include <climits>
#include <cstdio>
#include <string>

#include "files.h"
#include "path_resolver.h"
#include "vnstream_backend.h"

namespace {

// The handle is the FILE pointer that vnFileStreamOpen gave to vnStreamNew.
FILE *fileOf(vnStream *stream) { return static_cast<FILE *>(stream->handle); }

int32_t fileSeek(vnStream *stream, int32_t offset, int32_t whence) {
  return std::fseek(fileOf(stream), offset, whence);
}

uint32_t fileRead(void *buffer, uint32_t size, uint32_t count, vnStream *stream) {
  return static_cast<uint32_t>(std::fread(buffer, size, count, fileOf(stream)));
}

int32_t fileGetc(vnStream *stream) { return std::fgetc(fileOf(stream)); }

char *fileGets(char *buffer, int32_t n, vnStream *stream) {
  return std::fgets(buffer, n, fileOf(stream));
}

// Positions past the 32-bit range cannot be told and count as failures.
int32_t fileTell(vnStream *stream) {
  const long position = std::ftell(fileOf(stream));
  // ftell's own error value of -1 is passed on unchanged by this check.
  return position >= 0 && position <= INT32_MAX ? static_cast<int32_t>(position) : -1;
}

// Returns 0 whatever fclose reports; the record is freed as well, so the stream pointer must not
// be used after this call.
int32_t fileClose(vnStream *stream) {
  std::fclose(fileOf(stream));
  vnStreamFree(stream);
  return 0;
}

// The entries are positional and must follow the order of vnStream's members.
const vnStream fileOperations = {nullptr,  fileSeek, fileRead, fileGetc,
                                 fileGets, fileTell, fileClose};

}  // namespace

vnStream *vnFileStreamOpen(const char *name, const char *mode) {
  // The name is first put behind the base folder from vnStreamSetBase and then resolved.
  const std::string path = vnResolvePath(vnStreamFullPath(name));
  FILE *file = vnOpenRegularFile(path, mode);
  if (!file) return nullptr;
  vnStream *stream = vnStreamNew(file, fileOperations);
  // Closes the file when no record could be made, so the handle does not outlive a null result.
  if (!stream) std::fclose(file);
  return stream;
}
