// Fuzz target: the INI loader over a file, then every entry of the
// dictionary it fills read back.
#include <iniparser.h>

#include <cstdint>
#include <cstring>

#include "fuzz_input.h"
#include "vnini.h"

namespace {
volatile size_t sink;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::writeInput(data, size, "file.ini");
  dictionary* ini = vnIniLoad(path.c_str());
  if (!ini) return 0;
  for (int i = 0; i < ini->size; ++i) {
    if (!ini->key[i]) continue;
    sink = std::strlen(ini->key[i]);
    // A section's own entry has no value.
    if (ini->val[i])
      sink = std::strlen(ini->val[i]) + std::strlen(iniparser_getstring(ini, ini->key[i], ""));
  }
  const int sections = iniparser_getnsec(ini);
  for (int i = 0; i < sections; ++i) {
    const char* name = iniparser_getsecname(ini, i);
    if (name) sink = static_cast<size_t>(iniparser_getsecnkeys(ini, name));
  }
  iniparser_freedict(ini);
  return 0;
}
