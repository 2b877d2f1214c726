// The file-name resolver: exact path first, then a case-blind match per
// missing component.
#include "path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include "ascii_case.h"
#include "files.h"

namespace {

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (vnUpperAscii(static_cast<unsigned char>(a[i])) !=
        vnUpperAscii(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

// The first entry of the folder, in byte order, that matches the name
// ignoring case; false when none does or the folder cannot be read.
bool findInFolder(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    return false;
  }
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (sameIgnoringCase(entryName, name) && (!any || entryName < *found)) {
      *found = entryName;
      any = true;
    }
  }
  closedir(dir);
  return any;
}

}  // namespace

std::string vnResolvePath(const char* path) {
  const std::string native = vnNativePath(path);
  if (native.empty() || exists(native)) {
    return native;
  }
  std::string resolved;
  size_t start = 0;
  while (start <= native.size()) {
    const size_t slash = native.find('/', start);
    const size_t end = slash == std::string::npos ? native.size() : slash;
    const std::string component = native.substr(start, end - start);
    std::string match;
    if (component.empty() || component == "." || component == ".." ||
        exists(resolved + component)) {
      resolved += component;
    } else if (findInFolder(resolved, component, &match)) {
      resolved += match;
    } else {
      return native;
    }
    if (slash == std::string::npos) {
      break;
    }
    resolved += '/';
    start = slash + 1;
  }
  return resolved;
}
