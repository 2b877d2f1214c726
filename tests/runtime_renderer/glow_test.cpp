// The glow: with the scene's glow on, a bright glowing square spreads into
// its neighbours as the chain's formulas say (half-size copy, alpha weight,
// nine-sample blurs across and down, added back with the intensity), worked
// out here from the frame the final pass drew; with the glow off, or on with
// intensity 0, the frame stays as the final pass drew it.
#include <array>
#include <cmath>

#include "renderer_scene.h"

using namespace irr;

namespace {

constexpr u32 kHalfWidth = vorn_test::kWidth / 2;
constexpr u32 kHalfHeight = vorn_test::kHeight / 2;
constexpr double kOffsets[8] = {-0.840144, -0.695914, -0.326212, -0.203345,
                                0.840144,  0.695914,  0.326212,  0.203345};

using Texel = std::array<double, 4>;  // red, green, blue, alpha in 0..1

// An image of w x h texels as an 8-bit target keeps it.
struct Image {
  u32 w, h;
  std::vector<Texel> texels;

  Image(u32 width, u32 height) : w(width), h(height), texels(width * height) {}
  Texel& at(u32 x, u32 y) { return texels[y * w + x]; }
  const Texel& at(u32 x, u32 y) const { return texels[y * w + x]; }

  // Bilinear read at (u, v) with clamped edges, as the sampler does.
  Texel sample(double u, double v) const {
    const double x = u * w - 0.5, y = v * h - 0.5;
    const double x0 = std::floor(x), y0 = std::floor(y);
    const double fx = x - x0, fy = y - y0;
    auto texel = [&](double tx, double ty) {
      const u32 cx = static_cast<u32>(std::min<double>(w - 1, std::max(0.0, tx)));
      const u32 cy = static_cast<u32>(std::min<double>(h - 1, std::max(0.0, ty)));
      return at(cx, cy);
    };
    Texel out{};
    for (u32 c = 0; c < 4; ++c) {
      out[c] = (texel(x0, y0)[c] * (1 - fx) + texel(x0 + 1, y0)[c] * fx) * (1 - fy) +
               (texel(x0, y0 + 1)[c] * (1 - fx) + texel(x0 + 1, y0 + 1)[c] * fx) * fy;
    }
    return out;
  }
};

Texel stored(Texel t) {
  for (double& c : t) c = vorn_test::byteOf(c) / 255.0;
  return t;
}

// One glow pass over the half-size image: the colour written for each texel
// from the shader's read of the source at the texel's centre.
Image halfPass(const std::function<Texel(double, double)>& shader) {
  Image out(kHalfWidth, kHalfHeight);
  for (u32 y = 0; y < kHalfHeight; ++y) {
    for (u32 x = 0; x < kHalfWidth; ++x) {
      out.at(x, y) = stored(shader((x + 0.5) / kHalfWidth, (y + 0.5) / kHalfHeight));
    }
  }
  return out;
}

Image blur(const Image& source, double du, double dv) {
  return halfPass([&](double u, double v) {
    Texel sum = source.sample(u, v);
    for (double o : kOffsets) {
      const Texel t = source.sample(u + o * du, v + o * dv);
      for (u32 c = 0; c < 4; ++c) sum[c] += t[c];
    }
    for (double& c : sum) c = 2 * c / 8;
    return sum;
  });
}

// The least and greatest frame the glow chain can give.
struct Expected {
  Image low, high;
};

// The frame after the glow chain, from the frame before it.
Expected expectedGlow(const vorn_test::FramePixels& drawn, double intensity, double radius) {
  Image frame(vorn_test::kWidth, vorn_test::kHeight);
  for (u32 y = 0; y < frame.h; ++y) {
    for (u32 x = 0; x < frame.w; ++x) {
      const video::SColor c = drawn.at(x, y);
      frame.at(x, y) = {c.getRed() / 255.0, c.getGreen() / 255.0, c.getBlue() / 255.0,
                        c.getAlpha() / 255.0};
    }
  }
  // The filtered shrink: each texel the mean of its 2 x 2 pixels.
  Image half(kHalfWidth, kHalfHeight);
  for (u32 y = 0; y < kHalfHeight; ++y) {
    for (u32 x = 0; x < kHalfWidth; ++x) {
      Texel mean{};
      for (u32 c = 0; c < 4; ++c) {
        mean[c] = (frame.at(2 * x, 2 * y)[c] + frame.at(2 * x + 1, 2 * y)[c] +
                   frame.at(2 * x, 2 * y + 1)[c] + frame.at(2 * x + 1, 2 * y + 1)[c]) /
                  4;
      }
      half.at(x, y) = stored(mean);
    }
  }
  const Image weighted = halfPass([&](double u, double v) {
    const Texel t = half.sample(u, v);
    return Texel{t[0] * t[3], t[1] * t[3], t[2] * t[3], 1};
  });
  const double distance = radius / 1000;
  const Image across = blur(weighted, distance, 0);
  const Image down = blur(across, 0, distance);
  // Added back onto the frame: the screen pixel reads the half-size image a
  // whole pixel on, half a texel of the half-size target. The sampler's own
  // rounding of that position is allowed for by reading a twentieth of a
  // texel either way.
  Expected result{Image(frame.w, frame.h), Image(frame.w, frame.h)};
  const double slack = 0.05;
  for (u32 y = 0; y < frame.h; ++y) {
    for (u32 x = 0; x < frame.w; ++x) {
      Texel& low = result.low.at(x, y);
      Texel& high = result.high.at(x, y);
      low.fill(1);
      high.fill(0);
      for (double du : {-slack, 0.0, slack}) {
        for (double dv : {-slack, 0.0, slack}) {
          const Texel g = down.sample((x + 1.0) / frame.w + du / kHalfWidth,
                                      (y + 1.0) / frame.h + dv / kHalfHeight);
          for (u32 c = 0; c < 3; ++c) {
            const double source = g[c] * intensity;
            const double d = frame.at(x, y)[c];
            const double v = std::min(1.0, source + d * (1 - source));
            low[c] = std::min(low[c], v);
            high[c] = std::max(high[c], v);
          }
        }
      }
    }
  }
  return result;
}

class Glow : public vorn_test::RendererScene {
 protected:
  void SetUp() override {
    RendererScene::SetUp();
    // A bright glowing square of 16 x 16 pixels on the 2 x 2 grid of the
    // half-size target, from pixel (56, 40): its edges half way between
    // pixel centres.
    const vorn_test::Ndc from = ndcOf(55.5, 39.5), to = ndcOf(71.5, 55.5);
    const core::vector3df a = pointAt(from, 500), b = pointAt(to, 500);
    surfaceCtx_s* surface =
        addObjectSquare(1, (a.X + b.X) / 2, (a.Y + b.Y) / 2, 500, (b.X - a.X) / 2);
    setColour(surface, SURFACE_BASE_COLOR, 1, 0.8f, 0.4f);
    setFloat(surface, SURFACE_DIFFUSE, 0);
    setFloat(surface, SURFACE_LUMINOSITY, 1);
    setFloat(surface, SURFACE_GLOW_VALUE, 0.75f);
  }

  void setGlow(s32 effect, f32 intensity, f32 radius) {
    app->glowEffect = effect;
    app->glowIntensity = intensity;
    app->glowRadius = radius;
  }
};

TEST_F(Glow, OffLeavesTheFinalPassFrame) {
  setGlow(0, 0.8f, 40);
  const vorn_test::FramePixels off = frame();
  // The square as the final pass draws it: its colour and its glow value in
  // alpha; the background cleared to 0.
  const video::SColor inside = off.at(60, 44), outside = off.at(54, 44);
  EXPECT_EQ(inside.getRed(), 255u);
  EXPECT_EQ(inside.getGreen(), static_cast<u32>(vorn_test::byteOf(0.8)));
  EXPECT_EQ(inside.getBlue(), static_cast<u32>(vorn_test::byteOf(0.4)));
  EXPECT_EQ(inside.getAlpha(), static_cast<u32>(vorn_test::byteOf(0.75)));
  EXPECT_EQ(outside.color, 0u);
  EXPECT_EQ(off.at(56, 40).getRed(), 255u);
  EXPECT_EQ(off.at(55, 40).getRed(), 0u);

  setGlow(1, 0, 40);
  EXPECT_EQ(frame().rgba, off.rgba) << "intensity 0 runs no glow";
}

TEST_F(Glow, OnSpreadsTheBrightSquareByTheBlurWeights) {
  setGlow(0, 0, 0);
  const vorn_test::FramePixels off = frame();
  struct Case {
    f32 intensity, radius;
  };
  for (const Case c : {Case{0.8f, 40}, Case{0.5f, 0}}) {
    SCOPED_TRACE(testing::Message() << "intensity " << c.intensity << " radius " << c.radius);
    setGlow(1, c.intensity, c.radius);
    const vorn_test::FramePixels on = frame();
    const Expected expected = expectedGlow(off, c.intensity, c.radius);
    int spread = 0, mismatches = 0;
    for (u32 y = 0; y < vorn_test::kHeight; ++y) {
      for (u32 x = 0; x < vorn_test::kWidth; ++x) {
        const video::SColor got = on.at(x, y);
        const u32 channels[3] = {got.getRed(), got.getGreen(), got.getBlue()};
        for (u32 ch = 0; ch < 3; ++ch) {
          const int low = vorn_test::byteOf(expected.low.at(x, y)[ch]) - 3;
          const int high = vorn_test::byteOf(expected.high.at(x, y)[ch]) + 3;
          const int value = static_cast<int>(channels[ch]);
          if ((value < low || value > high) && mismatches++ < 10) {
            ADD_FAILURE() << "pixel " << x << "," << y << " channel " << ch << ": " << value
                          << ", expected " << low << ".." << high;
          }
        }
        spread += off.at(x, y).getRed() == 0 && got.getRed() > 8;
      }
    }
    EXPECT_EQ(mismatches, 0);
    // The glow reaches pixels that the square does not cover.
    if (c.radius > 0) {
      EXPECT_GT(spread, 40);
    }
  }
}

}  // namespace
