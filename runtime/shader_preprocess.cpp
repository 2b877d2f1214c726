// The shader line preprocessor: "//VORN_PP:D:NAME:" and "//VORN_PP:U:NAME:"
// markers switch the rest of their line on when NAME is (D) or is not (U)
// in the caller's define list. Applied markers are blanked in place, so the
// text keeps its length and every later offset.
#include <cstdio>
#include <cstring>

#include "helpers.h"
#include "shader_file.h"

namespace {

constexpr char kMarker[] = "//VORN_PP:";

bool isDefined(const char* const* defineList, const char* name, size_t length) {
  for (const char* const* entry = defineList; *entry; ++entry) {
    if (std::strncmp(*entry, name, length) == 0 && (*entry)[length] == '\0') return true;
  }
  return false;
}

}  // namespace

irr::s32 shaderPreprocess(char* text, const char* const* defineList) {
  if (!defineList) return 0;
  std::fputs("\n[ShaderPP]:", stdout);
  for (const char* const* entry = defineList; *entry; ++entry) std::printf("%s ", *entry);
  std::fputs("\n", stdout);

  char* position = text;
  while (char* marker = std::strstr(position, kMarker)) {
    char* kind = marker + sizeof kMarker - 1;
    if ((kind[0] != 'D' && kind[0] != 'U') || kind[1] != ':') {
      // The offset is that of the first character after the marker.
      vnDebugPrint("!! ERROR: bad preprocessor is not D nor U at offset %d",
                   static_cast<int>(kind - text));
      return -1;
    }
    char* name = kind + 2;
    char* end = name;
    while (*end != ':' && *end != '\n' && *end != '\r' && *end != '\0') ++end;
    if (*end != ':') {
      vnDebugPrint("!! ERROR: bad preprocessor missing end of def at offset %d",
                   static_cast<int>(end - text));
      return -1;
    }
    const bool defined = isDefined(defineList, name, static_cast<size_t>(end - name));
    if ((kind[0] == 'D') == defined)
      std::memset(marker, ' ', static_cast<size_t>(end - marker) + 1);
    position = end + 1;
  }
  return 0;
}
