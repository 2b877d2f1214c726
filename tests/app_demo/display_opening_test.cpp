// The display opening on a real display: after the setup opens it, the
// frame clear colour is cleared, the cursor is hidden only when the setup
// file asks, and the camera has the file's range.
#include <gtest/gtest.h>

#include "app_state.h"
#include "setup.h"
#include "temp_dir.h"

namespace {

TEST(DisplayOpening, SetsTheClearColourTheCursorAndTheCameraRange) {
  struct Case {
    const char* file;
    bool cursorVisible;
    float nearPlane, farPlane;
  };
  const Case cases[] = {
      {"[Setup]\ndisplay=64 64 32\n", true, 0.01f, 3000.0f},
      {"[Setup]\ndisplay=64 64 32\nhide_mouse=1\ncamerarange=0.5 900\n", false, 0.5f, 900.0f},
      {"[Setup]\ndisplay=64 64 32\nhide_mouse=0\ncamerarange=2\n", true, 2.0f, 3000.0f},
  };
  vorn_test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string setup = dir.write("vorn-setup.ini", c.file);
    vnSetClearColor(0xFF224488);
    ASSERT_EQ(vnSetupOpen(setup.c_str(), 0, -1), 0);
    vnAppState* app = vnApp();
    EXPECT_EQ(vnGetClearColor(), 0u);
    EXPECT_EQ(app->device->getCursorControl()->isVisible(), c.cursorVisible);
    ASSERT_NE(app->camera, nullptr);
    EXPECT_FLOAT_EQ(app->camera->getNearValue(), c.nearPlane);
    EXPECT_FLOAT_EQ(app->camera->getFarValue(), c.farPlane);
    EXPECT_EQ(vnSetupClose(), 0);
  }
}

}  // namespace
