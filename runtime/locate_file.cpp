// Testing for a readable file, and the search order for shader files and the
// setup file: as named, under "shaders/", in the program's folder and in the
// program's "shaders/" folder. Names are found in any letter case.
#include <string>

#include "files.h"
#include "helpers.h"
#include "path_resolver.h"

namespace {

// The last candidate built: any length, since the program's folder may be
// as long as vnExeDirectory holds and names may add folders of their own.
std::string candidate;

// Makes the candidate, as found on disk; false when it is not a readable file.
bool findCandidate(const char* folder, const char* subfolder, const char* name) {
  candidate = vnResolvePath((std::string(folder) + subfolder + name).c_str());
  return vnIsReadableFile(candidate);
}

}  // namespace

irr::s32 vnFileExists(const char* path) { return vnIsReadableFile(vnResolvePath(path)) ? 1 : 0; }

const char* vnLocateFile(const char* name) {
  if (findCandidate("", "", name)) {
    return candidate == name ? name : candidate.c_str();
  }
  if (findCandidate("", "shaders/", name)) {
    return candidate.c_str();
  }
  const char* programFolder = vnExeDirectory();
  if (programFolder &&
      (findCandidate(programFolder, "", name) || findCandidate(programFolder, "shaders/", name))) {
    return candidate.c_str();
  }
  return name;
}
