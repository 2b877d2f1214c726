// The engine's OpenGL device on the X server: opens with vsync on, clears to
// a colour and reads it back.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include "frame_pixels.h"

using namespace irr;

// Vsync and a stencil buffer are asked for as a demo would ask; the driver must still turn out to
// be OpenGL at exactly the 64 x 48 window size.
TEST(EngineDevice, ClearsToColourWithVsyncOn) {
  SIrrlichtCreationParameters params;
  params.DriverType = video::EDT_OPENGL;
  params.WindowSize = core::dimension2du(64, 48);
  params.Bits = 32;
  params.Vsync = true;
  params.Stencilbuffer = true;
  IrrlichtDevice* device = createDeviceEx(params);
  ASSERT_NE(device, nullptr);
  video::IVideoDriver* driver = device->getVideoDriver();
  ASSERT_EQ(driver->getDriverType(), video::EDT_OPENGL);
  EXPECT_EQ(driver->getScreenSize(), core::dimension2du(64, 48));

  const video::SColor colour(255, 40, 160, 220);
  // run() must succeed once before drawing; beginScene with both clears fills the whole back
  // buffer with colour, so every sampled pixel must match it.
  ASSERT_TRUE(device->run());
  ASSERT_TRUE(driver->beginScene(true, true, colour));
  ASSERT_TRUE(driver->endScene());

  const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
  ASSERT_EQ(frame.width, 64u);
  ASSERT_EQ(frame.height, 48u);
  // Edges and middles, rows 0, 23, 47 by columns 0, 31, 63; alpha is not compared.
  for (u32 y : {0u, 23u, 47u}) {
    for (u32 x : {0u, 31u, 63u}) {
      const video::SColor got = frame.at(x, y);
      EXPECT_EQ(got.getRed(), colour.getRed()) << x << "," << y;
      EXPECT_EQ(got.getGreen(), colour.getGreen()) << x << "," << y;
      EXPECT_EQ(got.getBlue(), colour.getBlue()) << x << "," << y;
    }
  }
  // closeDevice only asks the device to close; the run() after it lets that happen before drop()
  // releases the device.
  device->closeDevice();
  device->run();
  device->drop();
}
