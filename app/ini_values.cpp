// INI dictionary values read as missing when a key has no value.
#include "ini_values.h"

#include <cstdlib>

const char* vnIniText(const dictionary* dict, const char* key) {
  // A null default makes a missing key and a value-less section entry alike.
  return iniparser_getstring(dict, key, nullptr);
}

int32_t vnIniInt(const dictionary* dict, const char* key, int32_t fallback) {
  const char* text = vnIniText(dict, key);
  if (!text) return fallback;
  return static_cast<int32_t>(static_cast<uint32_t>(std::strtol(text, nullptr, 0)));
}
