/*
 * Checks the light and emitter accessor tables of a scene opened through OpenedScene: each test
 * writes scene bytes with VornWriter, opens them, and reads values back through the function
 * tables of the SceneSource. The light cases show that stored property values and channel-driven
 * values are clamped differently. The emitter cases check derived fields such as scaled velocity,
 * life time and a birth rate gated by a start frame. header() writes the frame start and rate that
 * turn times into frames; at 25 frames per second one frame spans 40 time units, so time 20 lies
 * halfway between the first two samples.
 */
#include <gtest/gtest.h>

#include <string>

#include "bin_accessors.h"
#include "loaded_scene.h"

namespace {

using vorn_test::OpenedScene;
using vorn_test::Run;
using vorn_test::VornWriter;

// Writes a closed scene block whose range ends one frame after start; the emitter tests rely on
// start for the StartFrame offset and on fps for the time scale.
void header(VornWriter &w, int32_t start, float fps) {
  w.open("SCEN").open("PRPS").propInt("frameStart", start).propInt("frameEnd", start + 1);
  w.propFloat("framesPerSecond", fps).close().close();
}

// EXPECT_FLOAT_EQ allows a few units in the last place per component, and what labels each failing
// component.
void expectVec(vnVec3 v, float x, float y, float z, const std::string &what) {
  EXPECT_FLOAT_EQ(v.x, x) << what;
  EXPECT_FLOAT_EQ(v.y, y) << what;
  EXPECT_FLOAT_EQ(v.z, z) << what;
}

// Light "Stored" has only properties; light "Animated" the same properties
// and channels for every animated value.
std::string lightScene() {
  VornWriter w;
  header(w, 0, 25);
  // Both lights get the same properties, so any difference in their readings comes from the
  // channel groups written below.
  for (const char *name : {"Stored", "Animated"}) {
    w.open("LIGH")
        .name(name)
        .open("PRPS")
        .propVec3("ambient", 1.5f, -0.5f, 0.25f)
        .propInt("type", 2);
    // Cone angles are stored in radians; 0.5235988 and 0.0872665 read back as 30 and 5 degrees.
    w.propInt("shadowType", 1).propFloat2("coneAngles", 0.5235988f, 0.0872665f).propInt("flags", 6);
    w.propFloat("range", -3).propInt("falloff", 1).propVec3("rawColor", 1.5f, -0.2f, 0.5f);
    w.propFloat("intensity", 1.5f).propVec3("shadowColor", 0, 0.5f, 1).close().close();
  }
  // Only R and G of the ambient colour get channels; R holds 2 and reads clamped to 1, and B is
  // expected to read 0 although the stored blue is 0.25.
  w.open("CGRP").name("Global").chan("AmbientColor.R", 2, {Run::hold(2, 2)});
  w.chan("AmbientColor.G", 2, {Run::hold(2, 0.5f)}).close();
  // The world group of "Animated": Position.X runs 1 to 2, so time 20 reads 1.5, and the held
  // Scale.X of 3 still reads as 0 for a light.
  w.open("CGRP").name("Vorn.World:Animated").chan("Position.X", 2, {Run::list({1, 2})});
  w.chan("Scale.X", 2, {Run::hold(2, 3)}).close();
  // The light's own group: colour channels 1.5, -0.2, 0.5 read clamped to 1, 0, 0.5, while the
  // held intensity of 1.5 is not clamped.
  w.open("CGRP").name("Animated").chan("Color.R", 2, {Run::hold(2, 1.5f)});
  w.chan("Color.G", 2, {Run::hold(2, -0.2f)}).chan("Color.B", 2, {Run::hold(2, 0.5f)});
  // Range runs -3 to 5: time 0 reads -3 raised to 0, and time 20 reads the midpoint 1.
  w.chan("Intensity", 2, {Run::hold(2, 1.5f)}).chan("Range", 2, {Run::list({-3, 5})});
  // 1.0471976 and 0.1745329 radians replace the stored angles and read as 60 and 10 degrees.
  w.chan("ConeAngle", 2, {Run::hold(2, 1.0471976f)})
      .chan("EdgeAngle", 2, {Run::hold(2, 0.1745329f)});
  w.close();
  return w.bytes();
}

TEST(LightAccess, AnimatedAndStoredValuesFollowTheirOwnClamps) {
  OpenedScene scene(lightScene());
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();
  const LightFuncs &l = *s->LightFuncs;
  ASSERT_EQ(l.count(s), 2);
  EXPECT_STREQ(l.name(s, 1), "Animated");
  EXPECT_EQ(l.type(s, 0), 2);
  EXPECT_EQ(l.shadowType(s, 0), 1);
  EXPECT_EQ(l.flags(s, 0), 6);
  EXPECT_EQ(l.falloff(s, 0), 1);
  expectVec(l.shadowColor(s, 1), 0, 0.5f, 1, "shadow colour");

  expectVec(l.color(s, 0, 0), 1.5f, -0.2f, 0.5f, "stored colour is not clamped");
  expectVec(l.color(s, 1, 0), 1, 0, 0.5f, "animated colour is clamped");
  // The same 1.5 as the animated light's channel, but the stored value is cut to 1.
  EXPECT_EQ(l.intensity(s, 0, 0), 1.0f) << "stored intensity is clamped";
  EXPECT_EQ(l.intensity(s, 1, 0), 1.5f) << "animated intensity is not";
  EXPECT_EQ(l.range(s, 0, 0), -3.0f) << "stored range is not clamped";
  EXPECT_EQ(l.range(s, 1, 0), 0.0f) << "animated range is raised to 0";
  EXPECT_EQ(l.range(s, 1, 20), 1.0f);
  // Light 0's ambient colour, animated through "Global" and clamped.
  expectVec(l.ambientColor(s, 0), 1, 0.5f, 0, "ambient");

  // Both outputs start at -1, so a call that writes nothing fails the checks.
  float cone = -1, edge = -1;
  l.coneAngles(s, 0, &cone, &edge, 0);
  EXPECT_NEAR(cone, 30.0f, 1e-4f);
  EXPECT_NEAR(edge, 5.0f, 1e-4f);
  l.coneAngles(s, 1, &cone, &edge, 0);
  EXPECT_NEAR(cone, 60.0f, 1e-4f);
  EXPECT_NEAR(edge, 10.0f, 1e-4f);

  EXPECT_EQ(l.transform(s, 1, PARAM_POSITION, 20).x, 1.5f);
  expectVec(l.transform(s, 1, PARAM_SCALE, 0), 0, 0, 0, "lights have no scale");
  // Selector 7 is not a transform kind and yields the zero vector.
  expectVec(l.transform(s, 1, 7, 0), 0, 0, 0, "unknown selector");
}

TEST(LightAccess, AmbientWithoutChannelsOrLights) {
  VornWriter w;
  header(w, 0, 25);
  // Without a "Global" group, light 0's stored ambient comes back as written, 1.5 and -1 included.
  w.open("LIGH").name("a").open("PRPS").propVec3("ambient", 1.5f, 0.5f, -1).close().close();
  w.open("LIGH").name("b").open("PRPS").propVec3("ambient", 0, 0, 0).close().close();
  OpenedScene scene(w.bytes());
  ASSERT_NE(scene.get(), nullptr);
  expectVec(scene.get()->LightFuncs->ambientColor(scene.get(), 0), 1.5f, 0.5f, -1,
            "light 0, not clamped");

  VornWriter none;
  header(none, 0, 25);
  // A scene with no LIGH blocks still answers ambientColor, with zeros.
  OpenedScene empty(none.bytes());
  ASSERT_NE(empty.get(), nullptr);
  expectVec(empty.get()->LightFuncs->ambientColor(empty.get(), 0), 0, 0, 0, "no lights");
}

std::string emitterScene(float fps, int32_t fixed) {
  VornWriter w;
  // Frame start 1 puts StartFrame 200 at 199 frames in, which is 199 * 40 = 7960 time units at 25
  // frames per second.
  header(w, 1, fps);
  w.open("FXEM").name("Sparks").open("PRPS").propVec3("GeneratorSize", 1, 2, 3);
  // Velocity (0, 2, 0) scaled by VelocityP 1.5 reads back as (0, 3, 0).
  w.propInt("ParticleLimit", 500).propVec3("Velocity", 0, 2, 0).propFloat("VelocityP", 1.5f);
  // LifeTime holds 60 frames; at 25 frames per second lifeTime reports 60 * 40 = 2400.
  w.propVec3("Gravity", 0, -9.8f, 0).propFloat("BirthRate", 40).propFloat2("LifeTime", 60, 0);
  // Fixed 1 keeps the birth rate at 0 before StartFrame; Fixed 0 gives 40 at every time.
  w.propFloat("Explosion", 2.5f).propInt("StartFrame", 200).propInt("Fixed", fixed);
  w.propFloat("HyperVoxelParticleSize", 0.125f)
      .propString("HyperVoxelImage", "spark.png")
      .close()
      .close();
  // Unlike a light's, an emitter's world-group scale reads through: Scale.Y holds 4.
  w.open("CGRP").name("Vorn.World:Sparks").chan("Scale.Y", 2, {Run::hold(2, 4)}).close();
  return w.bytes();
}

TEST(EmitterAccess, FieldsBirthRateAndLifeTime) {
  OpenedScene scene(emitterScene(25, 1));
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();
  const EmitterFuncs &e = *s->EmitterFuncs;
  ASSERT_EQ(e.count(s), 1);
  EXPECT_STREQ(e.name(s, 0), "Sparks");
  EXPECT_STREQ(e.image(s, 0), "spark.png");
  EXPECT_EQ(e.particleSize(s, 0), 0.125f);
  expectVec(e.generatorSize(s, 0), 1, 2, 3, "generator size");
  expectVec(e.velocity(s, 0), 0, 3, 0, "velocity times VelocityP");
  expectVec(e.gravity(s, 0), 0, -9.8f, 0, "gravity");
  EXPECT_EQ(e.explosion(s, 0), 2.5f);
  EXPECT_EQ(e.particleLimit(s, 0), 500);
  EXPECT_EQ(e.lifeTime(s, 0), 2400.0f);
  EXPECT_EQ(e.transform(s, 0, PARAM_SCALE, 0).y, 4.0f);

  // Pairs of time and expected rate: 7959 is one unit short of the 7960 start and reads 0, and a
  // negative time reads 0.
  const std::pair<float, float> births[] = {
      {0, 0}, {7959, 0}, {7960, 40}, {100000, 40}, {-1000, 0}};
  for (const auto &[time, rate] : births) EXPECT_EQ(e.birthRate(s, 0, time), rate) << time;

  OpenedScene free(emitterScene(25, 0));
  for (float time : {0.0f, 7959.0f})
    EXPECT_EQ(free.get()->EmitterFuncs->birthRate(free.get(), 0, time), 40.0f);
}

TEST(EmitterAccess, LifeTimeAtWholeFrameRates) {
  // The rate is cut to whole frames per second: 29.97 gives 60 * 1000 / 29, 30 gives 2000, and
  // rates below 1 give 0.
  const std::pair<float, float> cases[] = {{29.97f, 60000.0f / 29}, {30, 2000}, {0.5f, 0}, {0, 0}};
  for (const auto &[fps, lifeTime] : cases) {
    OpenedScene scene(emitterScene(fps, 0));
    ASSERT_NE(scene.get(), nullptr);
    EXPECT_FLOAT_EQ(scene.get()->EmitterFuncs->lifeTime(scene.get(), 0), lifeTime) << fps;
    // With Fixed 0 the birth rate stays 40 whatever the frame rate.
    EXPECT_EQ(scene.get()->EmitterFuncs->birthRate(scene.get(), 0, 5000), 40.0f) << fps;
  }
}

}  // namespace
