// Testing for a readable file, and the search order for shader files and the
// setup file: as named, under "shaders/", in the program's folder and in the
// program's "shaders/" folder. Names are found in any letter case.
#include <cstdio>
#include <cstring>
#include <string>

#include "files.h"
#include "helpers.h"
#include "path_resolver.h"
#include "runtime_limits.h"
#include "text_buffer.h"

namespace {

char candidate[kMaxFolderPath];

// Puts the candidate, as found on disk, in the static buffer; false when it
// is not a readable file or does not fit.
bool findCandidate(const char* folder, const char* subfolder, const char* name) {
  const int length = std::snprintf(candidate, sizeof candidate, "%s%s%s", folder, subfolder, name);
  if (length < 0 || static_cast<size_t>(length) >= sizeof candidate) {
    return false;
  }
  const std::string found = vnResolvePath(candidate);
  return vnIsReadableFile(found) && vnCopyToBuffer(candidate, found);
}

}  // namespace

irr::s32 vnFileExists(const char* path) { return vnIsReadableFile(vnResolvePath(path)) ? 1 : 0; }

const char* vnLocateFile(const char* name) {
  if (findCandidate("", "", name)) {
    return std::strcmp(candidate, name) == 0 ? name : candidate;
  }
  if (findCandidate("", "shaders/", name)) {
    return candidate;
  }
  const char* programFolder = vnExeDirectory();
  if (programFolder &&
      (findCandidate(programFolder, "", name) || findCandidate(programFolder, "shaders/", name))) {
    return candidate;
  }
  return name;
}
