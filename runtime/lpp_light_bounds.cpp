// The part of the screen that a point or spot light can reach: the light
// pass draws it only there.
#include <algorithm>
#include <cmath>

#include "lpp_renderer.h"

using namespace irr;

namespace {

// The light pass gives a point exactly 0 at a squared distance of the
// squared radius or more, computed in 32-bit floats from a depth stored in
// 16 bits; the bounds take a slightly larger sphere and a pixel more on each
// side, so that nothing the light touches is cut.
constexpr f64 kRadiusMargin = 1.01;
constexpr s32 kPixelMargin = 2;

}  // namespace

core::rect<s32> vnLppLightBounds(const core::matrix4& projection, const core::vector3df& position,
                                 f32 radius, const core::dimension2du& target) {
  const core::rect<s32> whole(0, 0, static_cast<s32>(target.Width),
                              static_cast<s32>(target.Height));
  if (!std::isfinite(radius) || !(radius > 0) || !std::isfinite(position.X) ||
      !std::isfinite(position.Y) || !std::isfinite(position.Z)) {
    return whole;
  }
  const f64 r = radius * kRadiusMargin;
  f64 left = 1e300, right = -1e300, top = 1e300, bottom = -1e300;
  u32 behind = 0;
  for (u32 corner = 0; corner < 8; ++corner) {
    const core::vector3df p(static_cast<f32>(position.X + ((corner & 1) ? r : -r)),
                            static_cast<f32>(position.Y + ((corner & 2) ? r : -r)),
                            static_cast<f32>(position.Z + ((corner & 4) ? r : -r)));
    f32 clip[4];
    projection.transformVect(clip, p);
    if (!(clip[3] > 0)) {
      ++behind;
      continue;
    }
    const f64 x = (clip[0] / static_cast<f64>(clip[3]) * 0.5 + 0.5) * target.Width;
    const f64 y = (0.5 - clip[1] / static_cast<f64>(clip[3]) * 0.5) * target.Height;
    left = std::min(left, x);
    right = std::max(right, x);
    top = std::min(top, y);
    bottom = std::max(bottom, y);
  }
  // Every point the G-buffer holds lies in front of the camera: a box wholly
  // behind it is never reached, one across the camera's plane cannot be
  // projected and gets the whole target.
  if (behind == 8) {
    return core::rect<s32>(0, 0, 0, 0);
  }
  if (behind != 0) {
    return whole;
  }
  // Pixel edges widened by the margin and kept on the target; a box wholly
  // off the target becomes empty.
  const auto edge = [](f64 v, f64 margin, u32 size) {
    return static_cast<s32>(std::min(static_cast<f64>(size), std::max(0.0, v + margin)));
  };
  return core::rect<s32>(edge(std::floor(left), -kPixelMargin, target.Width),
                         edge(std::floor(top), -kPixelMargin, target.Height),
                         edge(std::ceil(right), kPixelMargin, target.Width),
                         edge(std::ceil(bottom), kPixelMargin, target.Height));
}
