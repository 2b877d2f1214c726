// Reads the setup file "vorn-setup.ini" into the settings record.
#include <strings.h>

#include <cstdio>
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

}  // namespace

bool vnSetupReadFile(vnSettings* settings, const char* name) {
  if (!name) return false;
  const std::string located = vnLocateFile(name);
  if (!vnFileExists(located.c_str())) return false;
  dictionary* dict = vnIniLoad(located.c_str());
  if (!dict) return false;

  // Values the text does not supply keep what they held.
  if (const char* display = vnIniText(dict, "Setup:display"))
    std::sscanf(display, "%d %d %d", &settings->width, &settings->height, &settings->bits);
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
  return true;
}
