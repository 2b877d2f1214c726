/*
 * Builds the benchmark scene as the bytes of one scene file, written through a VornWriter whose
 * open and close calls must nest. The SCEN header, backdrop, processing, object, emitter, light
 * and camera items and the per-mesh surfaces come first with static properties. The channel groups
 * (CGRP) that animate them follow, named after the items they drive. Generator owns the writer and
 * a running seed: channel() writes one CHAN whose runs depend on the layout, and next() hands out
 * curves with a fresh phase.
 */
#include "bench_scene.h"

#include <cmath>
#include <vector>

#include "vorn_writer.h"

namespace vorn_bench {

namespace {

using vorn_test::Run;
using vorn_test::VornWriter;

// Frames listed by a surface channel in the ListedValues layout.
constexpr int kListedSurfaceFrames = 600;
// The alternating layout: frames held, then frames listed.
constexpr int kHeldFrames = 55;
// With 55 held and 5 listed frames a step covers 60 frames; 3000 frames give 50 steps, so 100 runs
// per channel, ending exactly at the last frame.
constexpr int kListedFrames = 5;

// worldGroup relies on this order: indices 0-2 are positions, 3-5 rotations and 6-8 scales.
const char *const kTransformChannels[] = {"Position.X", "Position.Y", "Position.Z",
                                          "Rotation.H", "Rotation.P", "Rotation.B",
                                          "Scale.X",    "Scale.Y",    "Scale.Z"};
// Twelve channels per surface; 500 meshes of two surfaces each give 12000 surface channels.
const char *const kSurfaceChannels[] = {"Color.R",          "Color.G",           "Color.B",
                                        "Luminosity",       "Diffuse",           "Specular",
                                        "Reflective",       "Transparency",      "Translucency",
                                        "Refractive Index", "Bump_chanvals_ref", "Glossiness"};
const char *const kSlotProperties[] = {
    "Luminosity", "Diffuse", "Specularity", "Reflectivity", "Transparency", "Translucency",
    "IOR",        "Bump",    "Glossiness",  "GlowValue",    "LineSize",     "ReflectionSeamAngle"};
const char *const kIntSlotProperties[] = {"RenderOutlines", "Sidedness", "ReflectionOptions",
                                          "ReflectionImage"};

// A smooth curve per channel: small steps from frame to frame, as baked
// animation has.
struct Curve {
  float base, amplitude, phase;
  // At 0.002 radians per frame a channel changes by at most amplitude * 0.002 between frames, and
  // 3000 frames cover about one period.
  float at(int frame) const { return base + amplitude * std::sin(0.002f * frame + phase); }
};

class Generator {
 public:
  explicit Generator(ChannelLayout layout) : layout_(layout) {}

  // ListedValues: one list of every frame, or for a surface channel 600 listed values then
  // hold(2400) of the value at frame 599.
  void channel(const std::string &name, Curve curve, bool surface = false) {
    std::vector<Run> runs;
    if (layout_ == ChannelLayout::ListedValues) {
      const int listed = surface ? kListedSurfaceFrames : kFrames;
      std::vector<float> values;
      for (int f = 0; f < listed; ++f) values.push_back(curve.at(f));
      runs.push_back(Run::list(values));
      if (listed < kFrames) runs.push_back(Run::hold(kFrames - listed, values.back()));
    } else {
      // Alternating: for f = 0, 60, ..., 2940 it holds the value at f for 55 frames, then lists
      // frames f+55 to f+59; the last step lists 2995 to 2999.
      for (int f = 0; f < kFrames; f += kHeldFrames + kListedFrames) {
        runs.push_back(Run::hold(kHeldFrames, curve.at(f)));
        std::vector<float> values;
        for (int i = 0; i < kListedFrames; ++i) values.push_back(curve.at(f + kHeldFrames + i));
        runs.push_back(Run::list(values));
      }
    }
    w.chan(name, 2, runs);
  }

  Curve next(float base, float amplitude) {
    // The seed is shared by every call, so the first curve gets phase 0.37; writing channels in
    // another order shifts every later curve and so the benchmark's checksum.
    return {base, amplitude, 0.37f * static_cast<float>(++seed_)};
  }

  void worldGroup(const std::string &item) {
    // Each item's transform channels live in a group named "Vorn.World:" plus the item's name.
    w.open("CGRP").name("Vorn.World:" + item);
    // Positions swing by 10 units, rotations by one radian, scales about 1.
    for (int i = 0; i < 9; ++i)
      channel(kTransformChannels[i], next(i < 6 ? 0.0f : 1.0f, i < 3 ? 10.0f : 1.0f));
    w.close();
  }

  // Public so benchScene can write items and groups between Generator calls.
  VornWriter w;

 private:
  ChannelLayout layout_;
  int seed_ = 0;
};

// OBJE items point at their mesh by meshName, and the SOBJ items and Surfaces groups are keyed by
// the same name, so these must stay in step.
std::string objectName(int i) { return "obj" + std::to_string(i) + ":Layer1"; }
std::string meshName(int i) { return "obj" + std::to_string(i) + ".lwo"; }

// The two close() calls end PRPS and then SURF.
void surface(VornWriter &w, const std::string &name) {
  w.open("SURF").name(name).open("PRPS").propVec3("BaseColor", 0.5f, 0.5f, 0.5f);
  for (const char *property : kSlotProperties) w.propFloat(property, 0.5f);
  for (const char *property : kIntSlotProperties) w.propInt(property, 1);
  w.propString("BaseColor_tex_image", "color.png").close().close();
}

}  // namespace

std::string benchScene(ChannelLayout layout) {
  Generator g(layout);
  VornWriter &w = g.w;
  w.open("SCEN")
      .name("bench.lws")
      .open("PRPS")
      .propInt("frameStart", 1)
      .propInt("frameEnd", kFrames);
  w.propFloat("framesPerSecond", kFramesPerSecond).propInt("renderOpts", 1).close();
  // This close() ends SCEN, so the renderCamera channel sits inside SCEN after its PRPS.
  w.chan("renderCamera", 2, {Run::hold(kFrames, 0)}).close();
  w.open("BKDR")
      .open("PRPS")
      .propVec3("zenith", 0, 0, 0.5f)
      .propVec3("sky", 0, 0, 1)
      .close()
      .close();
  w.open("PROC")
      .open("PRPS")
      .propFloat("ColorSaturation", 1)
      .propInt("GlowEffect", 1)
      .close()
      .close();

  for (int i = 0; i < kObjects; ++i) {
    w.open("OBJE").name(objectName(i)).fnam(meshName(i)).open("PRPS").propInt("numPoints", 100);
    w.propInt("numPolygons", 50).propInt("shadowOpts", 2).close().close();
  }
  for (int i = 0; i < kEmitters; ++i) {
    w.open("FXEM").name("fx" + std::to_string(i)).open("PRPS").propVec3("Velocity", 0, 1, 0);
    w.propFloat("VelocityP", 2)
        .propFloat("BirthRate", 30)
        .propFloat2("LifeTime", 60, 0)
        .propInt("Fixed", 1);
    w.propInt("StartFrame", 100).propString("HyperVoxelImage", "spark.png").close().close();
  }
  for (int i = 0; i < kLights; ++i) {
    w.open("LIGH").name("light" + std::to_string(i)).open("PRPS").propInt("type", 2);
    w.propFloat2("coneAngles", 0.5f, 0.1f).propVec3("rawColor", 1, 1, 1).propFloat("intensity", 1);
    w.close().close();
  }
  for (int i = 0; i < kCameras; ++i) {
    w.open("CAME").name("cam" + std::to_string(i)).open("PRPS").propFloat2("fovAngles", 0.8f, 0.6f);
    w.propInt("flags", 1).close().close();
  }
  // Surface names here must match the surface groups under "Surfaces" below.
  for (int i = 0; i < kObjects; ++i) {
    w.open("SOBJ").name(meshName(i)).fnam(meshName(i));
    surface(w, "SurfA");
    surface(w, "SurfB");
    w.close();
  }

  // A fixed curve, not from next(): phase 0, values between -0.5 and 3.5, and it does not advance
  // the seed.
  w.open("CGRP").name("MC");
  g.channel("CameraSelector", {1.5f, 2.0f, 0.0f});
  w.close();
  w.open("CGRP").name("Global");
  for (const char *name : {"ColorSaturation", "GlowIntensity", "GlowRadius", "AmbientColor.R",
                           "AmbientColor.G", "AmbientColor.B"}) {
    g.channel(name, g.next(0.5f, 0.5f));
  }
  w.close();
  for (int i = 0; i < kObjects; ++i) g.worldGroup(objectName(i));
  // Each light gets its transform group and then a second group of the same name for its light
  // channels.
  for (int i = 0; i < kLights; ++i) {
    const std::string name = "light" + std::to_string(i);
    g.worldGroup(name);
    w.open("CGRP").name(name);
    for (const char *channel :
         {"Color.R", "Color.G", "Color.B", "Intensity", "Range", "ConeAngle", "EdgeAngle"}) {
      g.channel(channel, g.next(0.5f, 0.6f));
    }
    w.close();
  }
  for (int i = 0; i < kCameras; ++i) {
    const std::string name = "cam" + std::to_string(i);
    g.worldGroup(name);
    w.open("CGRP").name(name);
    for (const char *channel : {"ZoomFactor", "FocalDistance", "FStop"})
      g.channel(channel, g.next(3.0f, 1.0f));
    w.close();
  }
  for (int i = 0; i < kEmitters; ++i) g.worldGroup("fx" + std::to_string(i));

  // Nested as Surfaces / mesh / surface; channels passed with surface true take the 600-frame
  // listing in ListedValues.
  w.open("CGRP").name("Surfaces");
  for (int i = 0; i < kObjects; ++i) {
    w.open("CGRP").name(meshName(i));
    for (const char *surfaceName : {"SurfA", "SurfB"}) {
      w.open("CGRP").name(surfaceName);
      for (const char *channel : kSurfaceChannels) g.channel(channel, g.next(0.5f, 0.4f), true);
      w.close();
    }
    w.close();
  }
  w.close();
  return w.bytes();
}

}  // namespace vorn_bench
