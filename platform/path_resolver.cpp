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

// The first entry of the folder, in byte order, that matches the name
// ignoring case; false when none does or the folder cannot be read.
bool findInFolder(const std::string& folder, const std::string& name, std::string* found) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    return false;
  }
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    if (vnCompareIgnoringCase(entry->d_name, name.c_str()) == 0 &&
        (!any || entry->d_name < *found)) {
      *found = entry->d_name;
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
