// The entry: reads the argument list, picks the run and the mode, opens and
// closes the display around the mode.
#include "modes.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "helpers.h"
#include "mode_functions.h"
#include "setup.h"
#include "window.h"

namespace {

// The open-file dialog's filters: label and pattern alternating, each
// NUL-terminated, closed by one more NUL.
constexpr char kOpenFilter[] =
    "Vorn Scene (.vorn)\0*.vorn\0"
    "Vorn Scene (lws.ini)\0*.lws.ini;*.lws.ini.bin\0"
    "Vorn Demo (demo.ini)\0*.demo.ini\0"
    "DirectX Object(.x)\0*.x\0"
    "All\0*.*\0";

constexpr char kSetupFileName[] = "vorn-setup.ini";

// A signed decimal frame number: leading blanks and one sign, up to the
// first non-digit; no digits give 0. Out-of-range numbers are held to the
// 32-bit range.
int32_t frameNumber(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

bool holdsPackedDemo() { return vnModeResourcesPresent() == 0; }

}  // namespace

vnRunMode vnModeForPath(const char* path) {
  if (std::strstr(path, ".demo.ini")) return MODE_DEMO;
  if (std::strstr(path, ".lws.ini")) return MODE_SCENE;
  if (std::strstr(path, ".vorn")) return MODE_SCENE;
  if (std::strstr(path, ".x")) return MODE_OBJECT;
  return MODE_NONE;
}

int32_t vnModeSetupDialog(vnRunMode mode) {
  return mode == MODE_DEMO || mode == MODE_PACKED ? 1 : 0;
}

vnRunChoice vnChooseRun(int argc, const char* const* argv, bool (*packed)()) {
  vnRunChoice choice = {};
  choice.options.viewFlags = VIEW_SAVE_BINARY;
  choice.options.startFrame = 0;

  if (argc >= 2 && std::strcmp(argv[1], "-binary") == 0) {
    choice.kind = vnRunKind::Convert;
    choice.path = argc >= 3 ? argv[2] : nullptr;
    choice.options.viewFlags |= VIEW_CONVERT;
    return choice;
  }
  if (argc == 4 && std::strcmp(argv[1], "-demoexe") == 0) {
    choice.kind = vnRunKind::Pack;
    choice.path = argv[2];
    choice.script = argv[3];
    return choice;
  }
  // Without its output and script the packer cannot run: the user learns how
  // it is used rather than getting another mode on the one path given.
  if (argc < 4 && argc >= 2 && std::strcmp(argv[1], "-demoexe") == 0) {
    choice.kind = vnRunKind::PackUsage;
    return choice;
  }
  if (packed()) {
    choice.kind = vnRunKind::Packed;
    return choice;
  }

  choice.kind = vnRunKind::Run;
  for (int i = 1; i < argc; ++i) {
    const char* arg = argv[i];
    if (arg[0] != '-') {
      if (!choice.path) choice.path = arg;
    } else if (std::strcmp(arg, "-framestart") == 0) {
      choice.options.viewFlags |= VIEW_FRAMESTART;
      // The next argument is the frame number, whatever it holds.
      if (i + 1 < argc) choice.options.startFrame = frameNumber(argv[++i]);
    } else if (std::strcmp(arg, "-paused") == 0) {
      choice.options.viewFlags |= VIEW_PAUSED;
    } else if (std::strcmp(arg, "-ride") == 0) {
      choice.options.viewFlags |= VIEW_RIDE;
    }
  }
  return choice;
}

int vnMain(int argc, char** argv) {
  vnRunChoice choice = vnChooseRun(argc, argv, holdsPackedDemo);
  switch (choice.kind) {
    case vnRunKind::Convert:
      return vnModeConvert(choice.path, &choice.options) == 0 ? 0 : -1;
    case vnRunKind::Pack:
      return vnModePack(choice.path, choice.script) == 0 ? 0 : -1;
    case vnRunKind::PackUsage:
      vnErrorBox(
          "vnMain: -demoexe needs the output executable and the demo script:\n"
          "  vorn -demoexe OUTPUT SCRIPT.demo.ini\n");
      return -1;
    case vnRunKind::Packed:
      // The packed demo runs its own setup and closes the display itself.
      return vnModePlayPacked() == 0 ? 0 : -1;
    case vnRunKind::Run:
      break;
  }

  const char* path = choice.path;
  if (!path) {
    path = vnOpenFileDialog("Open Vorn scene", kOpenFilter);
    if (!path) return -1;
  }
  const vnRunMode mode = vnModeForPath(path);
  if (mode == MODE_NONE) {
    vnErrorBox(
        "vnMain: %s is of no kind Vorn knows: a demo script (.demo.ini), a scene (.vorn or "
        ".lws.ini) or an object (.x)\n",
        path);
    return -1;
  }
  const int32_t ride = (choice.options.viewFlags & VIEW_RIDE) ? 1 : -1;
  if (vnSetupOpen(kSetupFileName, vnModeSetupDialog(mode), ride) != 0) return -1;
  vnWindowMaximize();
  vnWindowRestore();
  const int status = vnModeRun(mode, path, &choice.options);
  vnSetupClose();
  return status;
}
