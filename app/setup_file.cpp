// Reads the setup file "vorn-setup.ini" into the settings record.
#include <strings.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "helpers.h"
#include "ini_values.h"
#include "setup.h"
#include "vnini.h"

namespace {

// "1", or "yes" or "y" in any case, asks for a window; any other text for
// full screen.
int32_t windowedValue(const char* text) {
  return std::strcmp(text, "1") == 0 || strcasecmp(text, "yes") == 0 || strcasecmp(text, "y") == 0
             ? 1
             : 0;
}

// Reads the display size: up to three whole numbers, stopping at the first
// text that is not one; those it does not supply keep what they held. False
// when a number is past the 32-bit range or a side past kMaxDisplaySide.
bool readDisplay(const char* text, vnSettings* settings) {
  int32_t* fields[] = {&settings->width, &settings->height, &settings->bits};
  for (int32_t* field : fields) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (end == text) break;
    if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    if (field != &settings->bits && value > kMaxDisplaySide) return false;
    *field = static_cast<int32_t>(value);
    text = end;
  }
  return true;
}

}  // namespace

vnSetupFileState vnSetupReadFile(vnSettings* settings, const char* name) {
  if (!name) return vnSetupFileState::kMissing;
  const std::string located = vnLocateFile(name);
  if (!vnFileExists(located.c_str())) return vnSetupFileState::kMissing;
  dictionary* dict = vnIniLoad(located.c_str());
  if (!dict) return vnSetupFileState::kMissing;

  // Values the text does not supply keep what they held.
  const char* display = vnIniText(dict, "Setup:display");
  if (display && !readDisplay(display, settings)) {
    vnErrorBox("vnSetupReadFile: %s: display=%s is no size a display can have (at most %d x %d)\n",
               located.c_str(), display, kMaxDisplaySide, kMaxDisplaySide);
    iniparser_freedict(dict);
    return vnSetupFileState::kRefused;
  }
  if (const char* windowed = vnIniText(dict, "Setup:windowed"))
    settings->windowed = windowedValue(windowed);
  settings->vsync = vnIniInt(dict, "Setup:vsync", -1);
  settings->hide_mouse = vnIniInt(dict, "Setup:hide_mouse", -1);
  settings->fps = vnIniInt(dict, "Setup:fps", -1);
  settings->antialias = vnIniInt(dict, "Setup:antialias", -1);
  settings->lightprepass = vnIniInt(dict, "Setup:lightprepass", -1);
  settings->shaders = vnIniInt(dict, "Setup:shaders", -1);
  if (settings->ride == -1) settings->ride = vnIniInt(dict, "Setup:ride", -1);
  if (const char* range = vnIniText(dict, "Setup:camerarange"))
    std::sscanf(range, "%f %f", &settings->near, &settings->far);
  iniparser_freedict(dict);
  return vnSetupFileState::kRead;
}
