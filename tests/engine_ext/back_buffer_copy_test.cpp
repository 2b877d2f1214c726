// Copy of the back buffer into a render target texture on the OpenGL driver:
// four coloured quadrants read back from the target pixel by pixel, and the
// copy drawn back onto the screen the way the engine draws render targets.
#define GL_GLEXT_PROTOTYPES 1
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frame_pixels.h"
#include "gl_texture_reads.h"

using namespace irr;

namespace {

constexpr u32 kWidth = 64;
constexpr u32 kHeight = 48;

// Top left, top right, bottom left, bottom right.
const video::SColor kQuadrants[4] = {
    video::SColor(255, 255, 0, 0),
    video::SColor(255, 0, 255, 0),
    video::SColor(255, 0, 0, 255),
    video::SColor(255, 255, 255, 255),
};

// Colour of screen pixel (x, y), y counted from the top.
video::SColor screenPixel(s32 x, s32 y) {
  return kQuadrants[(y >= s32(kHeight / 2) ? 2 : 0) + (x >= s32(kWidth / 2) ? 1 : 0)];
}

// One channel of the screen sampled bilinearly at (u, v) in pixels, clamped
// to the edge as a linear stretch does.
f32 bilinear(f32 u, f32 v, u32 (video::SColor::*channel)() const) {
  const f32 su = u - 0.5f, sv = v - 0.5f;
  const s32 x0 = s32(std::floor(su)), y0 = s32(std::floor(sv));
  const f32 a = su - x0, b = sv - y0;
  auto at = [&](s32 x, s32 y) {
    x = core::clamp(x, 0, s32(kWidth) - 1);
    y = core::clamp(y, 0, s32(kHeight) - 1);
    return f32((screenPixel(x, y).*channel)());
  };
  return (1 - b) * ((1 - a) * at(x0, y0) + a * at(x0 + 1, y0)) +
         b * ((1 - a) * at(x0, y0 + 1) + a * at(x0 + 1, y0 + 1));
}

class BackBufferCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = core::dimension2du(kWidth, kHeight);
    params.Bits = 32;
    device_ = createDeviceEx(params);
    ASSERT_NE(device_, nullptr);
    driver_ = device_->getVideoDriver();
    ASSERT_TRUE(driver_->queryFeature(video::EVDF_FRAMEBUFFER_OBJECT));
  }
  void TearDown() override {
    if (device_) {
      device_->closeDevice();
      device_->run();
      device_->drop();
    }
  }

  void drawQuadrants() {
    ASSERT_TRUE(device_->run());
    ASSERT_TRUE(driver_->beginScene(true, true, video::SColor(255, 0, 0, 0)));
    const s32 w = kWidth / 2, h = kHeight / 2;
    driver_->draw2DRectangle(kQuadrants[0], core::rect<s32>(0, 0, w, h));
    driver_->draw2DRectangle(kQuadrants[1], core::rect<s32>(w, 0, 2 * w, h));
    driver_->draw2DRectangle(kQuadrants[2], core::rect<s32>(0, h, w, 2 * h));
    driver_->draw2DRectangle(kQuadrants[3], core::rect<s32>(w, h, 2 * w, 2 * h));
  }

  // The target's texels, top row of the picture first. Render targets are
  // stored bottom row first, as OpenGL draws into them; whoever samples them
  // (the engine's 2D drawing, the Direct3D style shaders) turns them over.
  std::vector<u32> targetTexels(video::ITexture* target) {
    EXPECT_NE(vorn_test::boundTextureName(driver_, target, GL_TEXTURE_BINDING_2D), 0u);
    const u32 width = target->getSize().Width, height = target->getSize().Height;
    const std::vector<u32> stored = vorn_test::readArgbTexels(GL_TEXTURE_2D, width, height);
    std::vector<u32> picture(stored.size());
    for (u32 y = 0; y < height; ++y)
      std::copy_n(&stored[(height - 1 - y) * width], width, &picture[y * width]);
    return picture;
  }

  IrrlichtDevice* device_ = nullptr;
  video::IVideoDriver* driver_ = nullptr;
};

TEST_F(BackBufferCopy, SameSizeTargetHoldsTheScreenTheRightWayUp) {
  video::ITexture* target =
      driver_->addRenderTargetTexture(core::dimension2du(kWidth, kHeight), "copy");
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->getTextureType(), u32(video::ETT_2D));
  drawQuadrants();
  ASSERT_TRUE(driver_->copyBackBufferToTexture(target));

  // The back buffer is drawn on as before the copy.
  const video::SColor marker(255, 10, 200, 30);
  driver_->draw2DRectangle(marker, core::rect<s32>(0, 0, 4, 4));
  driver_->endScene();
  const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver_);
  EXPECT_EQ(frame.at(1, 1).color & 0xFFFFFF, marker.color & 0xFFFFFF);
  EXPECT_EQ(frame.at(kWidth - 1, kHeight - 1).color & 0xFFFFFF, kQuadrants[3].color & 0xFFFFFF);

  const std::vector<u32> texels = targetTexels(target);
  u32 wrong = 0;
  for (u32 y = 0; y < kHeight; ++y)
    for (u32 x = 0; x < kWidth; ++x)
      if ((texels[y * kWidth + x] & 0xFFFFFF) != (screenPixel(x, y).color & 0xFFFFFF) &&
          wrong++ < 4)
        ADD_FAILURE() << "texel " << x << "," << y << std::hex << ": " << texels[y * kWidth + x];
  EXPECT_EQ(wrong, 0u);

  // Drawn back over a cleared screen, the copy shows the quadrants where
  // they were.
  ASSERT_TRUE(device_->run());
  ASSERT_TRUE(driver_->beginScene(true, true, video::SColor(255, 0, 0, 0)));
  driver_->draw2DImage(target, core::position2di(0, 0));
  driver_->endScene();
  const vorn_test::FramePixels redrawn = vorn_test::readFramePixels(driver_);
  for (u32 y : {0u, kHeight / 2 - 1, kHeight / 2, kHeight - 1})
    for (u32 x : {0u, kWidth / 2 - 1, kWidth / 2, kWidth - 1})
      EXPECT_EQ(redrawn.at(x, y).color & 0xFFFFFF, screenPixel(x, y).color & 0xFFFFFF)
          << x << "," << y;
}

TEST_F(BackBufferCopy, SmallerTargetsReceiveALinearReduction) {
  for (const core::dimension2du size : {core::dimension2du(32, 24), core::dimension2du(48, 36)}) {
    const std::string what = std::to_string(size.Width) + "x" + std::to_string(size.Height);
    video::ITexture* target = driver_->addRenderTargetTexture(size, what.c_str());
    ASSERT_NE(target, nullptr) << what;
    drawQuadrants();
    ASSERT_TRUE(driver_->copyBackBufferToTexture(target)) << what;
    driver_->endScene();

    const std::vector<u32> texels = targetTexels(target);
    const f32 sx = f32(kWidth) / size.Width, sy = f32(kHeight) / size.Height;
    u32 wrong = 0;
    for (u32 y = 0; y < size.Height; ++y) {
      for (u32 x = 0; x < size.Width; ++x) {
        const video::SColor got(texels[y * size.Width + x]);
        const f32 u = (x + 0.5f) * sx, v = (y + 0.5f) * sy;
        const f32 expected[3] = {bilinear(u, v, &video::SColor::getRed),
                                 bilinear(u, v, &video::SColor::getGreen),
                                 bilinear(u, v, &video::SColor::getBlue)};
        const u32 channels[3] = {got.getRed(), got.getGreen(), got.getBlue()};
        for (int c = 0; c < 3; ++c)
          if (std::fabs(f32(channels[c]) - expected[c]) > 3.f && wrong++ < 4)
            ADD_FAILURE() << what << " texel " << x << "," << y << " channel " << c << ": "
                          << channels[c] << " expected " << expected[c];
      }
    }
    EXPECT_EQ(wrong, 0u) << what;
  }
}

TEST_F(BackBufferCopy, RefusesWhatIsNoTwoDimensionalRenderTarget) {
  video::IImage* face = driver_->createImage(video::ECF_A8R8G8B8, core::dimension2du(4, 4));
  video::ITexture* cube = driver_->addTextureCUBE("cube", face, face, face, face, face, face);
  face->drop();
  ASSERT_NE(cube, nullptr);
  video::ITexture* plain = driver_->addTexture(core::dimension2du(kWidth, kHeight), "plain");
  ASSERT_NE(plain, nullptr);

  drawQuadrants();
  EXPECT_FALSE(driver_->copyBackBufferToTexture(nullptr));
  EXPECT_FALSE(driver_->copyBackBufferToTexture(plain));
  EXPECT_FALSE(driver_->copyBackBufferToTexture(cube));
  driver_->endScene();
}

}  // namespace
