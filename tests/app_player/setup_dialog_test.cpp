// The setup without a setup file in a demo mode: the real "Screen Mode"
// dialog under Xvfb, driven with xdotool. Start takes the pre-selected mode
// full screen with the cursor hidden and post effects off, the Windowed box
// gives a window with the cursor shown, Escape cancels the setup; the dialog
// opens at its template's size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "display_modes.h"
#include "run_program.h"

namespace {

// The output of a command line.
std::string commandOutput(const std::string& line) {
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char chunk[256];
    while (fgets(chunk, sizeof chunk, pipe)) out += chunk;
    pclose(pipe);
  }
  return out;
}

struct Answer {
  // result, width, height, bits, windowed, vsync, fps, antialias, shaders,
  // hide_mouse, post-effects flag
  std::vector<int> values;
  // The dialog window's size in pixels as the X server has it.
  int windowWidth = 0, windowHeight = 0;
};

// Runs the dialog probe with dialogs on, sends the keys to the dialog once
// it shows, and returns the probe's answer.
Answer runDialog(const std::string& keys) {
  unsetenv("VORN_NO_DIALOGS");
  setenv("GSETTINGS_BACKEND", "memory", 1);
  const std::string probe = vorn_test::binPath("setup_dialog_probe");
  FILE* pipe = popen(
      ("exec " + probe.substr(0, probe.rfind("/bin/")) + "/tests/setup_dialog_probe").c_str(), "r");
  setenv("VORN_NO_DIALOGS", "1", 1);
  Answer answer;
  if (!pipe) return answer;
  const std::string window = commandOutput(
      "timeout 30 xdotool search --sync --onlyvisible --name '^Screen Mode$' | head -n 1");
  if (!window.empty()) {
    const std::string id = window.substr(0, window.size() - 1);
    std::istringstream geometry(commandOutput("xdotool getwindowgeometry --shell " + id));
    for (std::string line; std::getline(geometry, line);) {
      if (line.rfind("WIDTH=", 0) == 0) answer.windowWidth = std::atoi(line.c_str() + 6);
      if (line.rfind("HEIGHT=", 0) == 0) answer.windowHeight = std::atoi(line.c_str() + 7);
    }
    std::system(("xdotool windowfocus --sync " + id + " " + keys).c_str());
  }
  char line[256] = {};
  if (fgets(line, sizeof line, pipe)) {
    std::istringstream in(line);
    int value;
    while (in >> value) answer.values.push_back(value);
  }
  pclose(pipe);
  return answer;
}

// The mode the dialog pre-selects on this display.
vnDisplayMode preselectedMode() {
  std::vector<vnDisplayMode> reported;
  vnDisplayMode desktop = {0, 0, 0};
  EXPECT_TRUE(vnDisplayModesQuery(&reported, &desktop));
  const std::vector<vnDisplayMode> offered = vnDisplayModesOffered(reported);
  const int line = vnDisplayModePreselected(offered, desktop);
  EXPECT_GE(line, 0) << "the display offers neither the recommended nor the desktop mode";
  return line >= 0 ? offered[static_cast<size_t>(line)] : vnDisplayMode{0, 0, 0};
}

TEST(SetupDialog, StartTakesThePreselectedModeFullScreen) {
  const vnDisplayMode mode = preselectedMode();
  const Answer answer = runDialog("key Return");
  const std::vector<int> expected = {0, mode.width, mode.height, mode.bits, 0, 1, 60, 1, 0, 1, 0};
  EXPECT_EQ(answer.values, expected);
}

TEST(SetupDialog, WindowedBoxGivesAWindow) {
  const vnDisplayMode mode = preselectedMode();
  const Answer answer = runDialog("key Tab Tab space shift+Tab shift+Tab Return");
  const std::vector<int> expected = {0, mode.width, mode.height, mode.bits, 1, 1, 60, 1, 0, 0, 0};
  EXPECT_EQ(answer.values, expected);
}

TEST(SetupDialog, EscapeCancelsTheSetup) {
  const Answer answer = runDialog("key Escape");
  const std::vector<int> expected = {-1};
  EXPECT_EQ(answer.values, expected);
}

TEST(SetupDialog, OpensAtItsTemplatesSize) {
  // 147 x 223 dialog units of an 8-point font at 96 dots per inch: 1.5 and
  // 1.625 pixels a unit; a few pixels either way for the toolkit's rounding.
  const Answer answer = runDialog("key Escape");
  EXPECT_NEAR(answer.windowWidth, 147 * 1.5, 6);
  EXPECT_NEAR(answer.windowHeight, 223 * 1.625, 6);
}

}  // namespace
