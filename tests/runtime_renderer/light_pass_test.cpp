// The light pass seen in the frame: a white, fully diffuse square facing the
// camera at depth 500 shows each light's colour times its attenuated N.L;
// a shiny dark square shows the specular term of the light buffer.
#include <cmath>

#include "renderer_scene.h"

using namespace irr;

namespace {

constexpr f32 kDepth = 500;

class LightPass : public vorn_test::RendererScene {
 protected:
  void SetUp() override {
    RendererScene::SetUp();
    surface = addObjectSquare(1, 0, 0, kDepth, 2000);
  }
  // Checks the red, green and blue of pixels against the light's colour
  // times a formula of the lit point (the stored normal is (0, 0, 1)).
  void expectLit(const vorn_test::FramePixels& shown, const std::vector<core::vector2di>& pixels,
                 const f32 colour[3], const std::function<double(core::vector3df)>& light) {
    for (const core::vector2di& p : pixels) {
      const video::SColor c = shown.at(p.X, p.Y);
      const u32 channels[3] = {c.getRed(), c.getGreen(), c.getBlue()};
      for (u32 i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "pixel " << p.X << "," << p.Y << " channel " << i);
        EXPECT_IN_RANGE(static_cast<int>(channels[i]), rangeOver(p.X, p.Y, [&](vorn_test::Ndc n) {
                          return colour[i] * light(pointAt(n, kDepth));
                        }));
      }
    }
  }

  surfaceCtx_s* surface = nullptr;
};

const f32 kOrange[3] = {1.0f, 128 / 255.0f, 64 / 255.0f};
const u32 kOrangeArgb = 0xFFFF8040;

// N.L of a point light at p for the lit point x, attenuated by its range.
double pointLight(core::vector3df x, core::vector3df p, double radius) {
  const core::vector3d<double> l(x.X - p.X, x.Y - p.Y, x.Z - p.Z);
  const double lengthSquared = l.getLengthSQ();
  const double attenuation = 1 - std::min(1.0, lengthSquared / (radius * radius));
  return std::max(0.0, l.Z / std::sqrt(lengthSquared)) * attenuation;
}

TEST_F(LightPass, PointLightFallsOffWithAngleAndDistance) {
  const core::vector3df position(100, 50, 300);
  const s32 id = addLight(position, kOrangeArgb);
  vnLightSetRange(id, 550);
  // Near the light, half way out, and beyond its range.
  u32 nearX, nearY;
  pixelOf(core::vector3df(100, 50, kDepth), &nearX, &nearY);
  const std::vector<core::vector2di> pixels = {
      {static_cast<s32>(nearX), static_cast<s32>(nearY)}, {20, 20}, {4, 92}};
  const vorn_test::FramePixels shown = frame();
  expectLit(shown, pixels, kOrange,
            [&](core::vector3df x) { return pointLight(x, position, 550); });
  // The lit values really differ, the farthest gets none.
  EXPECT_GT(shown.at(nearX, nearY).getRed(), 200u);
  EXPECT_LT(shown.at(20, 20).getRed(), 150u);
  EXPECT_EQ(shown.at(4, 92).getRed(), 0u);
}

// A frame whose depth pass draws nothing skips the light pass: the light
// buffer keeps the last frame's light and the frame shows the clear colour.
TEST_F(LightPass, AFrameWithNothingSolidLeavesTheLightBufferAsItWas) {
  vnLightSetRange(addLight(core::vector3df(0, 0, 300), 0xFFFFFFFF), 600);
  frame();
  const video::SColor lit = readTarget("lightRTT", "return t;").at(64, 48);
  EXPECT_GT(lit.getRed(), 100u);
  objectNode(1)->setVisible(false);
  vnSetClearColor(0xFF204060);
  const vorn_test::FramePixels shown = frame();
  EXPECT_EQ(shown.at(64, 48).color & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(readTarget("lightRTT", "return t;").at(64, 48).color, lit.color);
}

TEST_F(LightPass, LightsGatherByTheAdditiveColourBlend) {
  // Each light is added as source + destination * (1 - source).
  const core::vector3df left(-200, 0, 350), right(200, 0, 350);
  vnLightSetRange(addLight(left, 0xFFFFFFFF), 700);
  vnLightSetRange(addLight(right, 0xFFFFFFFF), 700);
  const f32 white[3] = {1, 1, 1};
  const std::vector<core::vector2di> pixels = {{64, 48}, {30, 20}, {100, 70}};
  expectLit(frame(), pixels, white, [&](core::vector3df x) {
    const double a = pointLight(x, left, 700), b = pointLight(x, right, 700);
    return b + a * (1 - b);
  });
}

TEST_F(LightPass, SpotLightInsideAtTheEdgeAndOutsideItsCone) {
  const s32 id = addLight(core::vector3df(0, 0, 0), kOrangeArgb);
  vnLightSetSpot(id, 20, 30);
  // From the camera's place along +z: on the axis, 25 degrees and 35
  // degrees off it.
  const double cosInner = std::cos(20 * core::DEGTORAD64),
               cosOuter = std::cos(30 * core::DEGTORAD64);
  auto spot = [&](core::vector3df x) {
    const double nl = x.Z / x.getLength();  // L is the direction to x, n is +z
    const double cone = std::min(1.0, std::max(0.0, (nl - cosOuter) / (cosInner - cosOuter)));
    return pointLight(x, core::vector3df(0, 0, 0), 1e7) * cone;
  };
  std::vector<core::vector2di> pixels;
  for (double degrees : {0.0, 25.0, 35.0}) {
    u32 px, py;
    pixelOf(
        core::vector3df(static_cast<f32>(kDepth * std::tan(degrees * core::DEGTORAD64)), 0, kDepth),
        &px, &py);
    pixels.push_back(core::vector2di(px, py));
  }
  const vorn_test::FramePixels shown = frame();
  expectLit(shown, pixels, kOrange, spot);
  EXPECT_GT(shown.at(pixels[0].X, pixels[0].Y).getRed(), 250u);
  EXPECT_GT(shown.at(pixels[1].X, pixels[1].Y).getRed(), 40u);
  EXPECT_LT(shown.at(pixels[1].X, pixels[1].Y).getRed(), 220u);
  EXPECT_EQ(shown.at(pixels[2].X, pixels[2].Y).getRed(), 0u);
}

TEST_F(LightPass, DistantLightLightsByItsAngleOnlyAndAmbientAdds) {
  const s32 id = addLight(core::vector3df(0, 0, 0), 0xFFFFFFFF);
  vnLightSetDirectional(id);
  vnLightSetRotation(id, 0, 40, 0);
  core::vector3df direction(0, 0, 1);
  core::matrix4 rotation;
  rotation.setRotationDegrees(core::vector3df(0, 40, 0));
  rotation.rotateVect(direction);
  const f32 white[3] = {1, 1, 1};
  const std::vector<core::vector2di> pixels = {{2, 2}, {64, 48}, {125, 90}};
  expectLit(frame(), pixels, white, [&](core::vector3df) { return direction.Z; });

  // The first visible light's ambient colour is added to the light.
  vnLightSetAmbient(0xFF202020);
  expectLit(frame(), pixels, white, [&](core::vector3df) { return direction.Z + 0x20 / 255.0; });
}

TEST_F(LightPass, SpecularLevelAndGlossinessShapeTheHighlight) {
  // A dark square: only the light buffer's specular term times its light.
  setFloat(surface, SURFACE_DIFFUSE, 0);
  const core::vector3df position(-150, 0, 250);
  const s32 id = addLight(position, 0xFFFFFFFF);
  vnLightSetRange(id, 800);
  const f32 white[3] = {1, 1, 1};
  const std::vector<core::vector2di> pixels = {{64, 48}, {52, 48}, {40, 30}, {30, 60}};
  struct Case {
    f32 level, glossiness;
  };
  for (const Case c : {Case{1.0f, 0.2f}, Case{0.6f, 0.2f}, Case{1.0f, 0.35f}}) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " glossiness " << c.glossiness);
    setFloat(surface, SURFACE_SPECULARITY, c.level);
    setFloat(surface, SURFACE_GLOSSINESS, c.glossiness);
    // The 8-bit light buffer keeps glossiness as a byte, and the power is
    // (glossiness * 10) cubed.
    const double power = std::pow(vorn_test::byteOf(c.glossiness) / 255.0 * 10, 3);
    expectLit(frame(), pixels, white, [&](core::vector3df x) {
      const double nl = pointLight(x, position, 800);
      core::vector3df l = x - position, v = x;
      l.normalize();
      v.normalize();
      const core::vector3df h = (l + v).normalize();
      const double specular = nl * c.level * std::pow(std::max(0.0f, h.Z), power);
      return specular * nl;
    });
  }
}

TEST_F(LightPass, ALightBehindTheSurfaceLeavesTheOthersHighlight) {
  // Glossiness 0: the highlight's power is 0, and the light behind the
  // square (N.L of 0) must add nothing, not spoil what the first one left.
  setFloat(surface, SURFACE_DIFFUSE, 0);
  setFloat(surface, SURFACE_SPECULARITY, 1);
  setFloat(surface, SURFACE_GLOSSINESS, 0);
  const core::vector3df front(0, 0, 300);
  vnLightSetRange(addLight(front, 0xFFFFFFFF), 800);
  vnLightSetRange(addLight(core::vector3df(0, 0, 700), 0xFFFFFFFF), 800);
  const f32 white[3] = {1, 1, 1};
  expectLit(frame(), {{64, 48}, {20, 20}}, white, [&](core::vector3df x) {
    const double nl = pointLight(x, front, 800);
    return nl * nl;
  });
}

}  // namespace
