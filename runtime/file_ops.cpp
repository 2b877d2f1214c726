// Copying a file and finding the first file that matches a pattern.
#include <string>

#include "files.h"
#include "helpers.h"
#include "runtime_limits.h"
#include "text_buffer.h"

irr::s32 vnFileCopy(const char* source, const char* destination) {
  return vnCopyFileOver(vnNativePath(source), vnNativePath(destination));
}

const char* vnFindFirstFile(const char* pattern) {
  static char buffer[kMaxPath];
  std::string name;
  if (!vnFindFirstMatch(vnNativePath(pattern), &name) || !vnCopyToBuffer(buffer, name)) {
    return nullptr;
  }
  return buffer;
}
