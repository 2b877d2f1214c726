// The file-name resolver: exact path first, then a case-blind match per
// component, trying every match of a component until the whole name
// resolves.
#include "path_resolver.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "ascii_case.h"
#include "files.h"

namespace {

bool exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// The entries of the folder that match the name ignoring case but are not
// spelled as it is, in byte order; none when the folder cannot be read.
std::vector<std::string> otherSpellings(const std::string& folder, const std::string& name) {
  std::vector<std::string> found;
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) {
    return found;
  }
  while (const dirent* entry = readdir(dir)) {
    if (vnCompareIgnoringCase(entry->d_name, name.c_str()) == 0 && name != entry->d_name) {
      found.push_back(entry->d_name);
    }
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

// Appends the components of the path from `start` on to `resolved` (the
// folder reached so far, ending in '/' or empty); true when every one is
// found. A component is tried as written first, then each other spelling in
// byte order, so one folder unpacked under two spellings serves both.
bool resolveFrom(const std::string& native, size_t start, std::string* resolved) {
  const size_t slash = native.find('/', start);
  const size_t end = slash == std::string::npos ? native.size() : slash;
  const std::string component = native.substr(start, end - start);
  const size_t reached = resolved->size();
  // Takes one spelling of the component and resolves the rest below it.
  auto tryName = [&](const std::string& name) {
    resolved->resize(reached);
    *resolved += name;
    if (slash == std::string::npos) {
      return true;
    }
    *resolved += '/';
    return resolveFrom(native, slash + 1, resolved);
  };
  if (component.empty() || component == "." || component == "..") {
    return tryName(component);
  }
  if (exists(*resolved + component) && tryName(component)) {
    return true;
  }
  for (const std::string& spelling : otherSpellings(resolved->substr(0, reached), component)) {
    if (tryName(spelling)) {
      return true;
    }
  }
  resolved->resize(reached);
  return false;
}

}  // namespace

std::string vnResolvePath(const char* path) {
  const std::string native = vnNativePath(path);
  if (native.empty() || exists(native)) {
    return native;
  }
  std::string resolved;
  if (resolveFrom(native, 0, &resolved)) {
    return resolved;
  }
  // A relative name may stand in another spelling of the current folder or
  // of a folder above it, which Windows takes for the same folder.
  char here[PATH_MAX];
  if (native[0] != '/' && getcwd(here, sizeof here)) {
    resolved.clear();
    if (resolveFrom(std::string(here) + "/" + native, 0, &resolved)) {
      return resolved;
    }
  }
  return native;
}
