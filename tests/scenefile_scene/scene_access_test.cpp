/*
 * Checks the scene info, backdrop, processing and camera accessor tables. Each test writes a scene
 * with VornWriter, opens it through OpenedScene and reads values back. The cases cover the
 * whole-number frame rate, the choice of active camera between a selector channel, a scene channel
 * and the camera count, glow values driven by "Global" channels, and camera fields and transforms
 * driven by each camera's world group and own group. At 25 frames per second one frame spans 40
 * time units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bin_accessors.h"
#include "loaded_scene.h"

namespace {

using vorn_test::OpenedScene;
using vorn_test::Run;
using vorn_test::VornWriter;

// Leaves the SCEN block open, closing only PRPS, so a caller can add scene-level channels such as
// renderCamera before closing it.
void header(VornWriter &w, int32_t start, int32_t end, float fps) {
  w.open("SCEN").open("PRPS").propInt("frameStart", start).propInt("frameEnd", end);
  w.propFloat("framesPerSecond", fps).propInt("renderOpts", 5).close();
}

TEST(SceneAccess, FrameRangeRateAndRenderOptions) {
  // The rate reads back cut toward zero: 29.97 gives 29 and -2.5 gives -2.
  const std::pair<float, int32_t> rates[] = {{25.0f, 25}, {29.97f, 29}, {0.5f, 0}, {-2.5f, -2}};
  for (const auto &[fps, whole] : rates) {
    VornWriter w;
    header(w, 1, 320, fps);
    w.close();
    OpenedScene scene(w.bytes());
    ASSERT_NE(scene.get(), nullptr);
    const SceneInfoFuncs &info = *scene.get()->SceneInfoFuncs;
    EXPECT_EQ(info.frameStart(scene.get()), 1);
    EXPECT_EQ(info.frameEnd(scene.get()), 320);
    EXPECT_EQ(info.framesPerSecond(scene.get()), whole) << fps;
    EXPECT_EQ(info.renderOptions(scene.get()), 5);
  }
}

// A scene at 25 frames per second with the given number of cameras, whose
// active camera comes from a "CameraSelector" channel (or only from the
// scene's own channel when selector is empty).
std::string cameraScene(int cameras, const std::vector<float> &selector,
                        const std::vector<float> &render) {
  VornWriter w;
  // The frame range ends at the last sample of the longer channel, so every sample lies inside it.
  header(w, 0, static_cast<int32_t>(std::max(selector.size(), render.size())) - 1, 25);
  // renderCamera is written inside the still open SCEN block.
  if (!render.empty()) w.chan("renderCamera", 2, {Run::list(render)});
  w.close();
  for (int i = 0; i < cameras; ++i) w.open("CAME").name("cam" + std::to_string(i)).close();
  // The MC group carries CameraSelector, which takes precedence over renderCamera.
  if (!selector.empty())
    w.open("CGRP").name("MC").chan("CameraSelector", 2, {Run::list(selector)}).close();
  return w.bytes();
}

TEST(SceneAccess, ActiveCameraIsClampedToTheList) {
  // 20 frames of selector: 0 through frame 10, then 1 from frame 11, which starts at 11 * 40 =
  // 440.
  std::vector<float> switching(20, 0.0f);
  for (size_t i = 11; i < switching.size(); ++i) switching[i] = 1;
  struct Case {
    int cameras;
    std::vector<float> selector, render;
    float time;
    int32_t expected;
  };
  // Rows of camera count, selector, render channel, time and expected index: 439 lies 0.975 of the
  // way to frame 11 yet reads 0, as does a held 0.9, so the value is cut down to a whole index;
  // 10000 holds the last sample; 5 clamps to the last camera and -1 to 0; no cameras or no
  // channels read 0.
  const Case cases[] = {
      {1, {}, std::vector<float>(5, 0), 100, 0},
      {2, switching, {}, 439, 0},
      {2, switching, {}, 420, 0},
      {2, switching, {}, 440, 1},
      {2, switching, {}, 10000, 1},
      {2, {5, 5}, {}, 0, 1},
      {2, {-1, -1}, {}, 0, 0},
      {2, {0.9f, 0.9f}, {}, 0, 0},
      {0, {1, 1}, {}, 0, 0},
      {0, {}, {}, 0, 0},
      {3, {}, {}, 0, 0},
      {3, {}, {2, 2}, 0, 2},
      {3, {1, 1}, {2, 2}, 0, 1},  // the selector comes first
  };
  for (const Case &c : cases) {
    OpenedScene scene(cameraScene(c.cameras, c.selector, c.render));
    ASSERT_NE(scene.get(), nullptr);
    // Failures name the camera count and time of the row.
    EXPECT_EQ(scene.get()->SceneInfoFuncs->cameraAt(scene.get(), c.time), c.expected)
        << c.cameras << " cameras at " << c.time;
  }
}

TEST(SceneAccess, BackdropAndProcessing) {
  VornWriter w;
  header(w, 0, 1, 25);
  w.close();
  w.open("BKDR")
      .open("PRPS")
      .propVec3("zenith", 0.1f, 0.2f, 0.3f)
      .propVec3("sky", 0.4f, 0.5f, 0.6f);
  // zenithColor2 is checked below to equal zenithColor.
  w.propVec3("ground", 0.7f, 0.8f, 0.9f).propVec3("nadir", 1, 0, 1).close().close();
  w.open("PROC").open("PRPS").propInt("LimitDynamicRange", 1).propInt("DitherIntensity", 2);
  w.propInt("AnimatedDither", 3).propFloat("ColorSaturation", 0.5f).propInt("GlowEffect", 1);
  w.propFloat("GlowIntensity", 0.75f).propFloat("GlowRadius", 4).close().close();
  // GlowIntensity runs 0 to 1 and reads 0.5 at time 20; the held GlowRadius of 8 replaces the
  // stored 4.
  w.open("CGRP").name("Global").chan("GlowIntensity", 2, {Run::list({0, 1})});
  w.chan("GlowRadius", 2, {Run::hold(2, 8)}).close();
  OpenedScene scene(w.bytes());
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();

  const BackdropFuncs &b = *s->BackdropFuncs;
  const vnVec3 zenith = b.zenithColor(s), zenith2 = b.zenithColor2(s);
  EXPECT_EQ(zenith.z, 0.3f);
  EXPECT_EQ(zenith2.x, zenith.x);
  EXPECT_EQ(zenith2.y, zenith.y);
  EXPECT_EQ(zenith2.z, zenith.z);
  EXPECT_EQ(b.skyColor(s).y, 0.5f);
  EXPECT_EQ(b.groundColor(s).x, 0.7f);
  EXPECT_EQ(b.nadirColor(s).z, 1.0f);

  const ProcessingFuncs &p = *s->ProcessingFuncs;
  EXPECT_EQ(p.limitDynamicRange(s), 1);
  EXPECT_EQ(p.ditherIntensity(s), 2);
  EXPECT_EQ(p.animatedDither(s), 3);
  EXPECT_EQ(p.glowEffect(s), 1);
  // ColorSaturation has no channel, so the stored 0.5 holds at any time.
  for (float t : {0.0f, 20.0f, 1000.0f}) EXPECT_EQ(p.colorSaturation(s, t), 0.5f) << "no channel";
  EXPECT_EQ(p.glowIntensity(s, 20), 0.5f);
  EXPECT_EQ(p.glowRadius(s, 20), 8.0f);
}

TEST(SceneAccess, CameraFieldOfViewDepthOfFieldAndTransform) {
  VornWriter w;
  header(w, 0, 1, 25);
  w.close();
  for (const char *name : {"Fixed", "Zoom"}) {
    // Both cameras store the same angles in radians, about 45.239 and 34.708 degrees.
    w.open("CAME").name(name).open("PRPS").propFloat2("fovAngles", 0.78958f, 0.60577f);
    // The flags differ only in the lowest bit, and only Fixed reports depth of field enabled.
    w.propInt("flags", name[0] == 'F' ? 1409 : 1408)
        .propFloat("focalDistance", 10)
        .propFloat("fStop", 4);
    w.close().close();
  }
  // Zoom's world group: Position.Y runs 1 to 3, reading 2 at time 20; heading holds pi/2, read as
  // 90 degrees; Scale.X holds 5 but a camera's scale reads as zero.
  w.open("CGRP").name("Vorn.World:Zoom").chan("Position.Y", 2, {Run::list({1, 3})});
  w.chan("Rotation.H", 2, {Run::hold(2, static_cast<float>(M_PI / 2))})
      .chan("Scale.X", 2, {Run::hold(2, 5)});
  w.close();
  // A ZoomFactor of 3.2 at frame 0 narrows the horizontal angle to the vertical one; the held
  // FStop of 2.8 replaces the stored 4, while the focal distance stays stored.
  w.open("CGRP").name("Zoom").chan("ZoomFactor", 2, {Run::list({3.2f, 0})});
  w.chan("FStop", 2, {Run::hold(2, 2.8f)}).close();
  OpenedScene scene(w.bytes());
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();
  const CameraFuncs &c = *s->CameraFuncs;
  ASSERT_EQ(c.count(s), 2);
  EXPECT_STREQ(c.name(s, 1), "Zoom");

  struct FovCase {
    int32_t camera;
    float time, horizontal, vertical;
  };
  const FovCase fovs[] = {
      {0, 0, 45.239f, 34.708f},
      {1, 0, 34.708f, 34.708f},
      {1, 40, 45.239f, 34.708f},  // a zoom factor of 0 falls back to the stored angles
  };
  for (const FovCase &f : fovs) {
    float h = -1, v = -1;
    c.fovAngles(s, f.camera, &h, &v, f.time);
    EXPECT_NEAR(h, f.horizontal, 2e-3f) << f.camera << " " << f.time;
    EXPECT_NEAR(v, f.vertical, 2e-3f) << f.camera << " " << f.time;
  }

  int32_t enabled = -1;
  float focal = -1, fstop = -1;
  c.depthOfField(s, 0, &enabled, &focal, &fstop, 0);
  EXPECT_EQ(enabled, 1);
  EXPECT_EQ(focal, 10.0f);
  EXPECT_EQ(fstop, 4.0f);
  c.depthOfField(s, 1, &enabled, &focal, &fstop, 0);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(focal, 10.0f);
  EXPECT_EQ(fstop, 2.8f);

  EXPECT_EQ(c.transform(s, 1, PARAM_POSITION, 20).y, 2.0f);
  EXPECT_NEAR(c.transform(s, 1, PARAM_ROTATION_HPB, 0).x, 90.0f, 1e-3f);
  // The YXZ selector puts heading in y, checked with a looser tolerance.
  EXPECT_NEAR(c.transform(s, 1, PARAM_ROTATION_YXZ, 0).y, 90.0f, 0.05f);
  // Scale and every unknown selector, 0 and -1 included, give the zero vector.
  for (int32_t selector : {PARAM_SCALE, 7, 0, -1}) {
    const vnVec3 v = c.transform(s, 1, selector, 0);
    EXPECT_EQ(v.x, 0.0f) << selector;
    EXPECT_EQ(v.y, 0.0f) << selector;
    EXPECT_EQ(v.z, 0.0f) << selector;
  }
}

TEST(SceneAccess, CameraIndexOutsideTheListReadsAsNothing) {
  VornWriter w;
  header(w, 0, 1, 25);
  w.close();
  OpenedScene scene(w.bytes());
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();
  const CameraFuncs &c = *s->CameraFuncs;
  // With no cameras, cameraAt still returns 0, an index the list does not hold; the reads below
  // check that each accessor answers such an index with empty values.
  const int32_t active = s->SceneInfoFuncs->cameraAt(s, 0);
  EXPECT_EQ(active, 0);
  EXPECT_STREQ(c.name(s, active), "");
  float h = -1, v = -1;
  c.fovAngles(s, active, &h, &v, 0);
  EXPECT_EQ(h, 0.0f);
  int32_t enabled = -1;
  float focal = -1, fstop = -1;
  // A negative index also reads as disabled.
  c.depthOfField(s, -1, &enabled, &focal, &fstop, 0);
  EXPECT_EQ(enabled, 0);
  EXPECT_EQ(c.transform(s, active, PARAM_POSITION, 0).x, 0.0f);
}

}  // namespace
