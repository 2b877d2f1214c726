// The current folder and the program's own folder.
#include <unistd.h>

#include <string>

#include "files.h"
#include "helpers.h"
#include "path_resolver.h"
#include "runtime_limits.h"
#include "text_buffer.h"

irr::s32 vnChangeDir(const char* folder) {
  // The name is first found in any letter case, and chdir's 0 for success becomes 1.
  return chdir(vnResolvePath(folder).c_str()) == 0 ? 1 : 0;
}

const char* vnCurrentDir() {
  static char buffer[kMaxFolderPath];
  // getcwd fails when the folder does not fit, and the caller then gets "".
  if (!getcwd(buffer, sizeof buffer)) {
    buffer[0] = '\0';
  }
  return buffer;
}

const char* vnExeDirectory() {
  static char buffer[kMaxFolderPath];
  static bool cached = false;
  if (cached) {
    return buffer;
  }
  const char* program = vnArgGet(0);
  if (!program) {
    return nullptr;
  }
  const std::string path = program;
  const size_t slash = path.rfind('/');
  // For "/opt/game/run", the cut after the last '/' keeps "/opt/game/". Only a success is cached,
  // so a failure is tried again.
  if (slash == std::string::npos || !vnCopyToBuffer(buffer, path.substr(0, slash + 1))) {
    return nullptr;
  }
  cached = true;
  return buffer;
}
