// The loop condition and window services on a real window: Escape held and
// released through the X server, the window closed as a window manager
// closes it, and the clock.
#include "window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app_state.h"
#include "temp_tree.h"
#include "x11_window.h"

using namespace irr;

namespace {

// Runs xdotool against the engine's window.
void xdotool(const std::string& commands) {
  const unsigned long window = vnApp()->driver->getExposedVideoData().OpenGLLinux.X11Window;
  const std::string line = "xdotool windowfocus --sync " + std::to_string(window) + " " + commands;
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// Calls vnShouldQuit until it gives the answer (at most 500 times, 10 ms
// apart); returns the last answer.
s32 shouldQuitBecomes(s32 answer) {
  s32 got = vnShouldQuit();
  for (int i = 0; i < 500 && got != answer; ++i) {
    vnSleep(10);
    got = vnShouldQuit();
  }
  return got;
}

class Window : public testing::Test {
 protected:
  void SetUp() override {
    tree_.enter();
    ASSERT_EQ(vnDeviceCreate(64, 48, 32, 0, 1, 0, 1, 0), 0);
  }
  void TearDown() override { vnDeviceDestroy(); }

 private:
  TempTree tree_;
};

}  // namespace

TEST_F(Window, QuitsExactlyWhileEscapeIsHeld) {
  EXPECT_EQ(vnShouldQuit(), 0);
  xdotool("keydown Escape");
  EXPECT_EQ(shouldQuitBecomes(1), 1);
  EXPECT_EQ(vnShouldQuit(), 1) << "still held";
  xdotool("keyup Escape");
  EXPECT_EQ(shouldQuitBecomes(0), 0);
  EXPECT_EQ(vnWindowIsActive(), 1) << "the focused window";
}

TEST_F(Window, QuitsAfterTheWindowWasClosed) {
  EXPECT_EQ(vnShouldQuit(), 0);
  requestWindowClose(vnApp()->driver);
  EXPECT_EQ(shouldQuitBecomes(1), 1);
  EXPECT_EQ(vnShouldQuit(), 1);
}

TEST_F(Window, ClockStartsAtZeroOnItsFirstCall) {
  EXPECT_EQ(vnTimeMs(), 0u);
  vnSleep(30);
  const u32 later = vnTimeMs();
  EXPECT_GE(later, 30u);
  EXPECT_LT(later, 60000u);
}

TEST_F(Window, MinimiseMaximiseAndRestoreKeepTheDeviceRunning) {
  vnWindowMaximize();
  vnWindowRestore();
  vnWindowMinimize();
  vnWindowRestore();
  EXPECT_EQ(vnShouldQuit(), 0);
}
