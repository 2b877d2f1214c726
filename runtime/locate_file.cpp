// Testing for a readable file, and the search order for shader files and the
// setup file: as named, under "shaders/", in the program's folder and in the
// program's "shaders/" folder.
#include <cstdio>
#include <cstring>
#include <string>

#include "files.h"
#include "helpers.h"
#include "runtime_limits.h"

namespace {

char candidate[kMaxFolderPath];

// Builds a candidate in the static buffer; false when it does not fit.
bool buildCandidate(const char* folder, const char* subfolder, const std::string& name) {
  const int length =
      std::snprintf(candidate, sizeof candidate, "%s%s%s", folder, subfolder, name.c_str());
  return length >= 0 && static_cast<size_t>(length) < sizeof candidate;
}

}  // namespace

irr::s32 vnFileExists(const char* path) { return vnIsReadableFile(vnNativePath(path)) ? 1 : 0; }

const char* vnLocateFile(const char* name) {
  const std::string native = vnNativePath(name);
  if (vnIsReadableFile(native)) {
    if (native == name) {
      return name;
    }
    return buildCandidate("", "", native) ? candidate : name;
  }
  if (buildCandidate("", "shaders/", native) && vnIsReadableFile(candidate)) {
    return candidate;
  }
  const char* programFolder = vnExeDirectory();
  if (!programFolder) {
    return name;
  }
  if (buildCandidate(programFolder, "", native) && vnIsReadableFile(candidate)) {
    return candidate;
  }
  if (buildCandidate(programFolder, "shaders/", native) && vnIsReadableFile(candidate)) {
    return candidate;
  }
  return name;
}
