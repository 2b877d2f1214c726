// The process's arguments, with the program's own absolute path first.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "helpers.h"
#include "runtime_limits.h"

namespace {

struct ArgTable {
  irr::s32 count;
  bool converted;
  char* args[kMaxArgs];  // heap copies that live until the process ends
};

ArgTable table;

}  // namespace

void vnArgInit() {
  if (table.converted) {
    return;
  }
  std::vector<std::string> words = vnCommandLineWords();
  const std::string program = vnProgramPath();
  if (words.empty() || program.empty()) {
    return;
  }
  words[0] = program;
  // Arguments beyond the table's room are dropped.
  const size_t kept = words.size() < kMaxArgs ? words.size() : kMaxArgs;
  for (size_t i = 0; i < kept; ++i) {
    table.args[i] = strdup(words[i].c_str());
    if (!table.args[i]) {
      // Out of memory: no table this time; the next call tries again.
      for (size_t j = 0; j < i; ++j) {
        std::free(table.args[j]);
      }
      return;
    }
  }
  table.count = static_cast<irr::s32>(kept);
  table.converted = true;
}

irr::s32 vnArgCount() {
  vnArgInit();
  return table.count;
}

const char* vnArgGet(irr::s32 index) {
  vnArgInit();
  return index >= 0 && index < table.count ? table.args[index] : nullptr;
}
