// The final pass and what follows it: a reflective surface shows its
// reflection image where the reflected view points, the engine's
// transparent nodes are drawn over the lit frame, and the overlay texts over
// everything.
#include "renderer_scene.h"
#include "text_overlay.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

class FinalPass : public vorn_test::RendererScene {
 protected:
  // A luminous square of one colour, its diffuse off.
  surfaceCtx_s* addGlowingSquare(s32 id, f32 half, f32 r, f32 g, f32 b) {
    surfaceCtx_s* surface = addObjectSquare(id, 0, 0, 500, half);
    setColour(surface, SURFACE_BASE_COLOR, r, g, b);
    setFloat(surface, SURFACE_DIFFUSE, 0);
    setFloat(surface, SURFACE_LUMINOSITY, 1);
    return surface;
  }
};

TEST_F(FinalPass, ReflectiveSurfaceShowsItsImageWhereTheReflectedViewPoints) {
  surfaceCtx_s* surface = addObjectSquare(1, 0, 0, 500, 2000);
  setFloat(surface, SURFACE_DIFFUSE, 0);
  setFloat(surface, SURFACE_REFLECTIVITY, 0.8f);
  // 16 x 2 texels: the left half red, the right half blue.
  surface->channelTextures[SURFACE_REFLECTION_IMAGE] = addTexture("halves", 16, 2, [](u32 x, u32) {
    return x < 8 ? video::SColor(255, 250, 0, 0) : video::SColor(255, 0, 0, 250);
  });

  // At the centre of the view the reflected view runs straight back (0, 0,
  // -1): latitude 90 degrees, longitude 1.1 pi less the seam angle, so the
  // image is read at u = 0.55 (blue) and, with a seam of half pi, at u = 0.3
  // (red). Reflectivity scales the reflection and the image again.
  struct Case {
    s32 options;
    f32 seam;
    video::SColor expected;
  };
  const u32 strength = byteOf(0.8 * 0.8 * 250 / 255.0);
  const Case cases[] = {
      {2, 0, video::SColor(255, 0, 0, strength)},
      {2, core::PI / 2, video::SColor(255, strength, 0, 0)},
      {1, 0, video::SColor(255, 0, 0, 0)},  // options 1: no reflection
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "options " << c.options << " seam " << c.seam);
    setInt(surface, SURFACE_REFLECTION_OPTIONS, c.options);
    setFloat(surface, SURFACE_REFLECTION_SEAM_ANGLE, c.seam);
    const video::SColor shown = frame().at(vorn_test::kWidth / 2, vorn_test::kHeight / 2);
    EXPECT_NEAR(shown.getRed(), c.expected.getRed(), 3);
    EXPECT_NEAR(shown.getGreen(), c.expected.getGreen(), 3);
    EXPECT_NEAR(shown.getBlue(), c.expected.getBlue(), 3);
  }
}

TEST_F(FinalPass, TransparentNodesAreDrawnOverTheLitFrame) {
  addGlowingSquare(1, 2000, 0, 0, 1);
  // Half-transparent red in front, drawn by the engine with its own material.
  scene::IMeshSceneNode* glass = addPlainSquare(0, 0, 300, 50, video::SColor(128, 255, 0, 0));
  glass->getMaterial(0).MaterialType = video::EMT_TRANSPARENT_VERTEX_ALPHA;
  const vorn_test::FramePixels shown = frame();
  const video::SColor over = shown.at(64, 48), beside = shown.at(4, 4);
  const double a = 128 / 255.0;
  EXPECT_NEAR(over.getRed(), byteOf(a), 2);
  EXPECT_NEAR(over.getBlue(), byteOf(1 - a), 2);
  EXPECT_EQ(beside.getRed(), 0u);
  EXPECT_EQ(beside.getBlue(), 255u);
}

// Pixels of pure white in the box from (x, y), 80 x 16.
int whitePixelsNear(const vorn_test::FramePixels& frame, u32 x, u32 y) {
  int count = 0;
  for (u32 py = y; py < y + 16; ++py) {
    for (u32 px = x; px < x + 80; ++px) {
      const video::SColor c = frame.at(px, py);
      count += c.getRed() == 255 && c.getGreen() == 255 && c.getBlue() == 255;
    }
  }
  return count;
}

TEST_F(FinalPass, OverlayTextsStayOnTopOfTheGlowingFrame) {
  addGlowingSquare(1, 2000, 0, 0, 1);
  setFloat(vnObjectGetSurface(1, 0), SURFACE_GLOW_VALUE, 1);
  app->glowEffect = 1;
  app->glowIntensity = 1;
  app->glowRadius = 20;
  vnTextPrint(8, 40, "OVERLAY");
  const vorn_test::FramePixels shown = frame();
  EXPECT_GT(whitePixelsNear(shown, 8, 40), 10);
  EXPECT_EQ(whitePixelsNear(shown, 8, 70), 0);
}

}  // namespace
