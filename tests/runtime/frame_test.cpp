// Drawing frames: the plain frame's clear colour, the text overlay's queue of
// three, and frames untouched by the post-effect interface. Pixels are read
// back from the frame just drawn.
#include "frame.h"

#include <gtest/gtest.h>

#include <string>

#include "app_state.h"
#include "frame_pixels.h"
#include "post_effect.h"
#include "temp_tree.h"
#include "text_overlay.h"

using namespace irr;

namespace {

const u32 kSize = 256;
const video::SColor kClear(0x80, 0x10, 0x20, 0x30);

// Pixels of the overlay's opaque white in the box from (x, y), 120 x 20.
int whitePixelsNear(const vorn_test::FramePixels& frame, u32 x, u32 y) {
  int count = 0;
  for (u32 py = y; py < y + 20 && py < frame.height; ++py) {
    for (u32 px = x; px < x + 120 && px < frame.width; ++px) {
      const video::SColor c = frame.at(px, py);
      count += c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255;
    }
  }
  return count;
}

class Frame : public testing::Test {
 protected:
  void SetUp() override {
    tree_.enter();
    ASSERT_EQ(vnDeviceCreate(kSize, kSize, 32, 0, 1, 0, 1, 0), 0);
    vnSetClearColor(kClear.color);
  }
  void TearDown() override { vnDeviceDestroy(); }

  static vorn_test::FramePixels draw() {
    EXPECT_TRUE(vnApp()->device->run());
    vnDrawFrame();
    return vorn_test::readFramePixels(vnApp()->driver);
  }
  // The plain frame, which the front end draws when the renderer is off.
  static vorn_test::FramePixels drawPlain() {
    EXPECT_TRUE(vnApp()->device->run());
    vnRenderFrame(vnApp(), 0);
    return vorn_test::readFramePixels(vnApp()->driver);
  }

 private:
  TempTree tree_;
};

}  // namespace

TEST_F(Frame, PlainFrameClearsWithTheStoredColourAlphaIncluded) {
  const vorn_test::FramePixels frame = drawPlain();
  ASSERT_EQ(frame.width, kSize);
  for (u32 y : {0u, 100u, kSize - 1}) {
    for (u32 x : {0u, 131u, kSize - 1}) {
      EXPECT_EQ(frame.at(x, y).color, kClear.color) << x << "," << y;
    }
  }
}

TEST_F(Frame, DrawsTheFirstThreeQueuedTextsOnce) {
  struct Queued {
    const char* text;
    bool drawn;
  };
  // An empty text takes a slot and draws nothing.
  const Queued queued[] = {
      {"HELLO", true}, {"", false}, {"WORLD", true}, {"FOURTH", false}, {"FIFTH", false}};
  for (s32 i = 0; i < 5; ++i) {
    vnTextPrintAt(8, 8 + 40 * i, queued[i].text);
  }
  const vorn_test::FramePixels first = draw();
  for (u32 i = 0; i < 5; ++i) {
    const int white = whitePixelsNear(first, 8, 8 + 40 * i);
    if (queued[i].drawn) {
      EXPECT_GT(white, 10) << queued[i].text;
    } else {
      EXPECT_EQ(white, 0) << queued[i].text;
    }
  }
  // Text starts at its top-left corner: nothing left of or above it.
  EXPECT_EQ(whitePixelsNear(first, 0, 0) - whitePixelsNear(first, 8, 8), 0);

  const vorn_test::FramePixels second = draw();
  for (u32 i = 0; i < 5; ++i) {
    EXPECT_EQ(whitePixelsNear(second, 8, 8 + 40 * i), 0) << "frame 2, slot " << i;
  }
}

TEST_F(Frame, RendererCreationEmptiesTheQueue) {
  vnTextPrint(8, 8, "QUEUED");
  EXPECT_EQ(vnRendererCreate(vnApp(), 0), 0);
  EXPECT_EQ(whitePixelsNear(draw(), 8, 8), 0);
}

TEST_F(Frame, PostEffectsLeaveTheFrameAsItIs) {
  vnTextPrint(20, 30, "GLOW");
  const vorn_test::FramePixels plain = draw();
  ASSERT_EQ(vnCamShaderInit("shaders"), 0);
  ASSERT_EQ(vnCamShaderLoad("shaders/blur.hlsl", 1), 0);
  ASSERT_EQ(vnCamShaderEnable(), 0);
  ASSERT_EQ(vnCamShaderStart(1), 0);
  vnTextPrint(20, 30, "GLOW");
  const vorn_test::FramePixels withEffect = draw();
  vnCamShaderStop(1);
  EXPECT_EQ(withEffect.rgba, plain.rgba);
}
