// The setup dialog: the display modes on offer and the user's choice.
#include "setup_dialog.h"

#include <vector>

#include "dialogs.h"
#include "display_modes.h"
#include "setup.h"

namespace {

// The dialog's fixed answers: its post-effects box is hidden and unchecked,
// its vsync and antialias boxes are hidden and checked, and fps is 60.
constexpr int32_t kDialogShaders = 0;
constexpr int32_t kDialogVsync = 1;
constexpr int32_t kDialogAntialias = 1;
constexpr int32_t kDialogFps = 60;

}  // namespace

int32_t vnSetupDialog(int32_t* width, int32_t* height, int32_t* bits, int32_t* windowed,
                      int32_t* vsync, int32_t* fps, int32_t* antialias, int32_t* shaders) {
  if (!vnDialogsAvailable()) return -1;
  std::vector<vnDisplayMode> reported;
  vnDisplayMode desktop = {0, 0, 0};
  vnDisplayModesQuery(&reported, &desktop);
  const std::vector<vnDisplayMode> offered = vnDisplayModesOffered(reported);
  std::vector<std::string> lines;
  for (const vnDisplayMode& mode : offered) lines.push_back(vnDisplayModeLine(mode));

  vnSetupDialogAnswer answer;
  if (!vnShowSetupDialog(lines, vnDisplayModePreselected(offered, desktop), &answer)) return -1;
  const vnDisplayMode& mode = offered[static_cast<size_t>(answer.line)];
  *width = mode.width;
  *height = mode.height;
  *bits = mode.bits;
  *windowed = answer.windowed ? 1 : 0;
  *vsync = kDialogVsync;
  *fps = kDialogFps;
  *antialias = kDialogAntialias;
  *shaders = kDialogShaders;
  return 0;
}
