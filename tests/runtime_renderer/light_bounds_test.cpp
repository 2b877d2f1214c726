// The screen bounds of a point or spot light: they hold every pixel whose
// view ray passes through the light's sphere, and fall back to the whole
// target wherever the light cannot be bounded.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <limits>

#include "lpp_renderer.h"

using namespace irr;

namespace {

const core::dimension2du kTarget(320, 240);

core::matrix4 projection() {
  core::matrix4 m;
  m.buildProjectionMatrixPerspectiveFovLH(core::PI / 3, 320.f / 240.f, 1, 1000);
  return m;
}

// The pixel, from the top-left corner, that shows a view-space point.
core::vector2df pixelOf(const core::vector3df& p) {
  f32 clip[4];
  projection().transformVect(clip, p);
  return core::vector2df((clip[0] / clip[3] * 0.5f + 0.5f) * kTarget.Width,
                         (0.5f - clip[1] / clip[3] * 0.5f) * kTarget.Height);
}

TEST(LightBounds, HoldTheSphereSeenFromTheCamera) {
  const core::vector3df lights[] = {{0, 0, 300}, {-120, 50, 200}, {40, -30, 60}};
  for (const core::vector3df& centre : lights) {
    SCOPED_TRACE(testing::Message() << centre.X << "," << centre.Y << "," << centre.Z);
    const f32 radius = 40;
    const core::rect<s32> bounds = vnLppLightBounds(projection(), centre, radius, kTarget);
    EXPECT_LT(bounds.getArea(), static_cast<s32>(kTarget.Width * kTarget.Height));
    // Points of the sphere's outline as the camera sees it, and its centre.
    const core::vector3df toCamera = -centre;
    core::vector3df side = toCamera.crossProduct(core::vector3df(0, 1, 0)).normalize();
    core::vector3df up = side.crossProduct(toCamera).normalize();
    for (int i = 0; i <= 16; ++i) {
      const f32 a = i * core::PI / 8;
      const core::vector3df p =
          i == 16 ? centre : centre + (side * std::cos(a) + up * std::sin(a)) * radius;
      const core::vector2df px = pixelOf(p);
      if (px.X < 0 || px.Y < 0 || px.X >= kTarget.Width || px.Y >= kTarget.Height) {
        continue;  // off the target
      }
      EXPECT_TRUE(
          bounds.isPointInside(core::vector2di(static_cast<s32>(px.X), static_cast<s32>(px.Y))))
          << "point " << i << " at pixel " << px.X << "," << px.Y;
    }
  }
}

TEST(LightBounds, WholeTargetOrNothingWhereTheLightCannotBeBounded) {
  const f32 inf = std::numeric_limits<f32>::infinity();
  const f32 nan = std::numeric_limits<f32>::quiet_NaN();
  const core::rect<s32> whole(0, 0, kTarget.Width, kTarget.Height);
  struct Case {
    const char* what;
    core::vector3df position;
    f32 radius;
    bool nothing;  // else the whole target
  };
  const Case cases[] = {
      {"across the camera's plane", {0, 0, 20}, 30, false},
      {"at the camera", {0, 0, 0}, 5, false},
      {"wholly behind the camera", {0, 0, -100}, 50, true},
      {"radius 0", {0, 0, 300}, 0, false},
      {"negative radius", {0, 0, 300}, -10, false},
      {"infinite radius", {0, 0, 300}, inf, false},
      {"radius not a number", {0, 0, 300}, nan, false},
      {"position not a number", {nan, 0, 300}, 10, false},
      {"far to the side of the view", {5000, 0, 300}, 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const core::rect<s32> bounds = vnLppLightBounds(projection(), c.position, c.radius, kTarget);
    if (c.nothing) {
      EXPECT_EQ(bounds.getArea(), 0);
    } else {
      EXPECT_EQ(bounds, whole);
    }
  }
}

}  // namespace
