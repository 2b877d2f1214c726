// Splitting a path into folder and file name, and its absolute form.
#include <filesystem>
#include <string>

#include "files.h"
#include "helpers.h"
#include "runtime_limits.h"
#include "text_buffer.h"

namespace {

// The index just past the last separator of the path (0 for a bare name).
size_t fileNameStart(const std::string& path) {
  for (size_t i = path.size(); i > 0; --i) {
    if (vnIsPathSeparator(path[i - 1])) {
      return i;
    }
  }
  return 0;
}

}  // namespace

const char* vnPathFileName(const char* path) {
  static char buffer[kMaxPathPart];
  const std::string text = path;
  vnCopyToBuffer(buffer, text.substr(fileNameStart(text)));
  return buffer;
}

const char* vnPathDirectory(const char* path) {
  // The longest current folder and its separator.
  static char buffer[kMaxFolderPath + 1];
  const std::string text = path;
  return vnCopyToBuffer(buffer, text.substr(0, fileNameStart(text))) ? buffer : nullptr;
}

const char* vnPathFull(const char* path) {
  static char buffer[kMaxPath];
  buffer[0] = '\0';
  const std::string native = vnNativePath(path);
  if (native.empty()) {
    return buffer;
  }
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(native, error);
  if (error) {
    return buffer;
  }
  std::string normal = full.lexically_normal().string();
  // A path that ends in "." or ".." names its folder, written without the
  // separator that normalising leaves behind.
  if (normal.size() > 1 && normal.back() == '/' && native.back() != '/') {
    normal.pop_back();
  }
  vnCopyToBuffer(buffer, normal);
  return buffer;
}
