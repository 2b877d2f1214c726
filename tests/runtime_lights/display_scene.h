// An open display for tests of scene nodes: the engine draws its own scene
// (fixed-function lighting) into a black frame whose pixels are read back.
#pragma once

#include <gtest/gtest.h>

#include "app_state.h"
#include "frame_pixels.h"

namespace vorn_test {

constexpr irr::u32 kScreen = 128;

// The rig angle in degrees whose field of view is 90 degrees vertically, so
// that the plane z = 0 seen from (0, 0, -100) fills the square screen from
// -100 to 100 on both axes.
constexpr double kRightAngleFovDegrees = (3.14159265358979 / 2) * 230.0 / 3.140000104904175;

class DisplayScene : public testing::Test {
 protected:
  void openDisplay(irr::u8 fpsCamera) {
    ASSERT_EQ(vnDeviceCreate(kScreen, kScreen, 32, 0, 0, 0, 1, fpsCamera), 0);
  }
  void TearDown() override {
    if (vnApp()->device) {
      vnDeviceDestroy();
      vnApp()->device = nullptr;
    }
  }

  static FramePixels draw() {
    vnAppState* app = vnApp();
    EXPECT_TRUE(app->device->run());
    app->driver->beginScene(true, true, irr::video::SColor(255, 0, 0, 0));
    app->smgr->drawAll();
    app->driver->endScene();
    return readFramePixels(app->driver);
  }
};

}  // namespace vorn_test
