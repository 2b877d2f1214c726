// The screen fader and the loading screen on the open display: the fader's
// colour laid over the frame by the fade's progress (the engine clock held
// still), one fader at a time, and the loading image's place and movement.
#include <gtest/gtest.h>

#include <filesystem>

#include "app_state.h"
#include "fader.h"
#include "frame.h"
#include "frame_pixels.h"
#include "image_writer.h"
#include "loading_screen.h"
#include "palette.h"
#include "setup.h"
#include "temp_dir.h"

using namespace irr;

namespace {

class ScreenServices : public testing::Test {
 protected:
  void open(s32 width, s32 height) {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.dir());
    ASSERT_EQ(vnDeviceCreate(width, height, 32, 0, 0, 0, 1, 0), 0);
  }
  void TearDown() override {
    vnFaderDrop();
    vnLoadingHide();
    vnDeviceDestroy();
    if (!previous_.empty()) std::filesystem::current_path(previous_);
  }
  // The engine clock held at the time, then one plain frame on white.
  static vorn_test::FramePixels frameAt(u32 time) {
    vnApp()->device->getTimer()->setTime(time);
    vnSetClearColor(0xFFFFFFFF);
    vnRenderFramePlain(vnApp());
    return vorn_test::readFramePixels(vnApp()->driver);
  }
  static vorn_test::FramePixels guiFrame() { return vorn_test::readFramePixels(vnApp()->driver); }

  vorn_test::TempDir dir_;
  std::filesystem::path previous_;
};

TEST_F(ScreenServices, TheFaderLaysItsColourByTheFadesProgress) {
  open(64, 64);
  ITimer* timer = vnApp()->device->getTimer();
  timer->stop();
  struct Case {
    bool out;
    u32 color;
    u32 elapsed;  // of a 1000 ms fade
  };
  const Case cases[] = {{true, 0x000000, 250},
                        {true, 0x000000, 800},
                        {true, 0x000000, 5000},
                        {false, 0x0000FF, 250},
                        {false, 0x0000FF, 5000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.out << " " << c.elapsed);
    timer->setTime(10000);
    if (c.out) {
      vnFaderOut(1000, c.color);
    } else {
      vnFaderIn(1000, c.color);
    }
    const vorn_test::FramePixels frame = frameAt(10000 + c.elapsed);
    // The colour's share: the progress for a fade-out, what is left of the
    // fade for a fade-in; the rest is the white frame beneath.
    const double progress = std::min(1.0, c.elapsed / 1000.0);
    const double share = c.out ? progress : 1.0 - progress;
    const double tolerance = 3;
    for (u32 shift : {16u, 8u, 0u}) {
      const double colour = (c.color >> shift) & 0xFF;
      const double expected = colour * share + 255 * (1 - share);
      const video::SColor p = frame.at(32, 32);
      const u32 got = shift == 16 ? p.getRed() : shift == 8 ? p.getGreen() : p.getBlue();
      EXPECT_NEAR(got, expected, tolerance) << "shift " << shift;
    }
  }
  // The fader is the application record's one fader until it is dropped.
  EXPECT_NE(vnApp()->fader, nullptr);
  EXPECT_EQ(vnApp()->gui->getRootGUIElement()->getChildren().size(), 1u);
  vnFaderDrop();
  EXPECT_EQ(vnApp()->fader, nullptr);
  EXPECT_TRUE(vnApp()->gui->getRootGUIElement()->getChildren().empty());
  EXPECT_EQ(frameAt(20000).at(32, 32).color, 0xFFFFFFFFu);
}

TEST_F(ScreenServices, TheLoadingImageStandsInTheLowerRightAndMovesLeftByThePercentage) {
  vorn_test::Image image(256, 64, {0, 255, 0, 255});
  ASSERT_TRUE(vorn_test::writePng(dir_.path("loading.png"), image, true));
  open(1280, 720);
  // Each case: the percentage (none: the show) and the image's left edge:
  // 5 percent of the width and the image's width from the right, less the
  // percentage.
  struct Case {
    s32 percent;
    s32 left;
  };
  const Case cases[] = {{-1, 960}, {40, 920}, {0, 960}, {99, 861}};
  // 5 percent of the screen's height and the image's height above the bottom.
  const s32 kTop = 720 - 720 * 5 / 100 - 64;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    if (c.percent < 0) {
      ASSERT_EQ(vnLoadingShow(), 0);
    } else {
      ASSERT_EQ(vnLoadingProgress(c.percent), 0);
    }
    const vorn_test::FramePixels frame = guiFrame();
    auto green = [&](s32 x, s32 y) {
      return frame.at(static_cast<u32>(x), static_cast<u32>(y)).color == 0xFF00FF00u;
    };
    auto black = [&](s32 x, s32 y) {
      const video::SColor p = frame.at(static_cast<u32>(x), static_cast<u32>(y));
      return p.getRed() == 0 && p.getGreen() == 0 && p.getBlue() == 0;
    };
    EXPECT_TRUE(green(c.left, kTop));
    EXPECT_TRUE(green(c.left + 255, kTop + 63));
    EXPECT_TRUE(black(c.left - 1, 600));
    EXPECT_TRUE(black(c.left + 256, 600));
    EXPECT_TRUE(black(c.left + 10, 591));
    EXPECT_TRUE(black(c.left + 10, kTop + 64));
    EXPECT_TRUE(black(10, 10));
  }
  ASSERT_EQ(vnLoadingHide(), 0);
  ASSERT_EQ(vnLoadingProgress(10), 0);
  EXPECT_EQ(guiFrame().at(950, 600).getGreen(), 0u);
}

TEST_F(ScreenServices, ALoadingImageGoesWithTheDisplay) {
  ASSERT_TRUE(vorn_test::writePng(dir_.path("loading.png"),
                                  vorn_test::Image(8, 8, {0, 255, 0, 255}), true));
  open(64, 64);
  ASSERT_EQ(vnLoadingShow(), 0);
  // Closed while the image shows, then opened again where there is none.
  vnDeviceClose();
  std::filesystem::remove(dir_.path("loading.png"));
  ASSERT_EQ(vnDeviceCreate(64, 64, 32, 0, 0, 0, 1, 0), 0);
  ASSERT_EQ(vnLoadingShow(), 0);
  ASSERT_EQ(vnLoadingProgress(20), 0);
  EXPECT_EQ(guiFrame().at(50, 50).color & 0x00FFFFFFu, 0u);
  EXPECT_EQ(vnLoadingHide(), 0);
}

TEST_F(ScreenServices, WithoutTheLoadingImageTheLoadingScreenIsBlack) {
  open(64, 64);
  vnSetClearColor(0xFFFFFFFF);
  ASSERT_EQ(vnLoadingShow(), 0);
  EXPECT_EQ(guiFrame().at(60, 60).color & 0x00FFFFFFu, 0u);
  ASSERT_EQ(vnLoadingProgress(50), 0);
  EXPECT_EQ(guiFrame().at(32, 32).color & 0x00FFFFFFu, 0u);
  EXPECT_EQ(vnLoadingHide(), 0);
  // Palettes change nothing and every id counts as loaded.
  EXPECT_EQ(vnPaletteIsLoaded(-5), 1);
  EXPECT_EQ(vnPaletteIsLoaded(12345), 1);
}

}  // namespace
