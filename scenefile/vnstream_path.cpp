/*
 * Keeps two process-wide settings, a separator character and a base folder, and builds paths from
 * them into fixed static buffers of VN_STREAM_PATH_SIZE bytes. vnStreamFullPath puts the base, the
 * separator and a name together, and vnStreamDirName cuts a path at its last slash. Each returned
 * pointer points into that function's own buffer, so the next call overwrites the earlier result.
 * A result that would not fit becomes an empty string and is never cut short.
 */
#include <cstring>
#include <string>

#include "vnstream.h"

namespace {

// Starts as '/'. It is used only when joining; vnStreamDirName looks for '/' or '\\' whatever this
// is set to.
char separator = '/';
char basePath[VN_STREAM_PATH_SIZE] = "";
char dirNameBuffer[VN_STREAM_PATH_SIZE];
char fullPathBuffer[VN_STREAM_PATH_SIZE];

// Joins up to three pieces into buffer (any of them may be the buffer
// itself); an empty buffer when they do not fit.
const char *join(char *buffer, const char *a, const char *b = "", const char *c = "") {
  // Building the result in a std::string first lets buffer also be one of the inputs.
  const std::string joined = std::string(a) + b + c;
  if (joined.size() >= VN_STREAM_PATH_SIZE) {
    buffer[0] = '\0';
    return buffer;
  }
  std::memcpy(buffer, joined.c_str(), joined.size() + 1);
  return buffer;
}

}  // namespace

char vnStreamSetSeparator(char c) {
  separator = c;
  return separator;
}

char vnStreamSeparator() { return separator; }

void vnStreamSetBase(const char *dir) {
  // A folder that is too long leaves the previous base in place.
  if (std::strlen(dir) < VN_STREAM_PATH_SIZE) std::strcpy(basePath, dir);
}

const char *vnStreamBase() { return basePath; }

void vnStreamAppendBase(const char *component) {
  if (basePath[0] == '\0') {
    vnStreamSetBase(component);
    return;
  }
  const char sep[2] = {separator, '\0'};
  // The 1 counts the separator. With base "a", component "b" and '/', the base becomes "a/b"; if
  // it is too long, the base stays unchanged.
  if (std::strlen(basePath) + 1 + std::strlen(component) < VN_STREAM_PATH_SIZE) {
    join(basePath, basePath, sep, component);
  }
}

const char *vnStreamDirName(const char *path) {
  // A backslash is used only when there is no '/'. A path without either comes back whole, and
  // "dir/" gives "dir".
  const char *cut = std::strrchr(path, '/');
  if (!cut) cut = std::strrchr(path, '\\');
  if (!cut) return join(dirNameBuffer, path);
  return join(dirNameBuffer, std::string(path, cut).c_str());
}

const char *vnStreamFullPath(const char *name) {
  // With no base set, the name is used as it is.
  if (basePath[0] == '\0') return join(fullPathBuffer, name);
  const char sep[2] = {separator, '\0'};
  return join(fullPathBuffer, basePath, sep, name);
}
