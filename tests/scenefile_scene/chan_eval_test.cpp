/*
 * Tests channel evaluation on small scenes written by ChannelScene or VornWriter and loaded by
 * LoadedModel. Times in milliseconds become a pair of samples and a blend weight; scalars and
 * triples blend linearly, rotations blend through quaternions and come back in degrees. Surface
 * slots read either their stored value or a bound channel. The last test checks that the channel
 * run index gives the same samples and evaluations as reading the runs one by one.
 */
#include "chan_eval.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "channel_index.h"
#include "chunk_values.h"
#include "loaded_scene.h"

namespace {

using vorn_test::ChannelScene;
using vorn_test::LoadedModel;
using vorn_test::Run;

float rad(double degrees) { return static_cast<float>(degrees * VN_DEG_TO_RAD); }

void expectVec(vnVec3 v, float x, float y, float z, float tolerance, const std::string &what) {
  EXPECT_NEAR(v.x, x, tolerance) << what;
  EXPECT_NEAR(v.y, y, tolerance) << what;
  EXPECT_NEAR(v.z, z, tolerance) << what;
}

TEST(ChanEval, FramePositions) {
  ChannelScene scene(1, 320, 25);
  LoadedModel m(scene.bytes());
  ASSERT_NE(m.get(), nullptr);
  struct Case {
    float time;
    int32_t a, b;
    float u;
  };
  // At 40 ms per sample, 1020 ms is sample 25.5, giving 25 and 26 with u 0.5, and 12750 ms is
  // 318.75; negative, NaN and past-the-end times clamp to one sample with u 0.
  const Case cases[] = {
      {0, 0, 0, 0},    {1000, 25, 25, 0},    {1020, 25, 26, 0.5f},     {20000, 319, 319, 0},
      {-500, 0, 0, 0}, {12760, 319, 319, 0}, {12750, 318, 319, 0.75f}, {NAN, 0, 0, 0},
  };
  for (const Case &c : cases) {
    int32_t a = -1, b = -1;
    float u = -1;
    vnFrameInterp(m.get(), c.time, &a, &b, &u);
    EXPECT_EQ(a, c.a) << c.time;
    EXPECT_EQ(b, c.b) << c.time;
    EXPECT_FLOAT_EQ(u, c.u) << c.time;
  }

  // A scene without frames reads its first sample.
  ChannelScene empty(10, 5, 25);
  LoadedModel e(empty.bytes());
  int32_t a = -1, b = -1;
  float u = -1;
  vnFrameInterp(e.get(), 5000, &a, &b, &u);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(u, 0.0f);
}

TEST(ChanEval, ScalarsAndTriples) {
  EXPECT_EQ(vnLerp(2, 4, 0.25f), 2.5f);
  ChannelScene scene(0, 5, 25);  // 40 ms per frame
  // Channel 0 is never returned by add(), so below it stands for an unbound channel.
  const uint32_t held = scene.add({Run::hold(6, 1.5f)});
  // Holds 1.5 for samples 0-2, then lists 7 and 8 at samples 3 and 4: 140 ms is sample 3.5, giving
  // 7.5; 200 ms is sample 5, past the runs.
  const uint32_t listed = scene.add({Run::hold(3, 1.5f), Run::list({7, 8})});
  const uint32_t ramp = scene.add({Run::list({0, 10, 20, 30, 40, 50})});
  LoadedModel m(scene.bytes());
  ASSERT_NE(m.get(), nullptr);

  for (float t : {0.0f, 50.0f, 199.0f, 10000.0f})
    EXPECT_EQ(vnChanEval(m.get(), held, t), 1.5f) << t;
  EXPECT_EQ(vnChanEval(m.get(), listed, 80), 1.5f);
  EXPECT_EQ(vnChanEval(m.get(), listed, 120), 7.0f);
  EXPECT_EQ(vnChanEval(m.get(), listed, 140), 7.5f);
  EXPECT_EQ(vnChanEval(m.get(), listed, 160), 8.0f);
  EXPECT_EQ(vnChanEval(m.get(), listed, 200), 0.0f) << "past the stored runs";
  // 50 ms is sample 1.25 of the ramp, between 10 and 20.
  EXPECT_EQ(vnChanEval(m.get(), ramp, 50), 12.5f);
  EXPECT_EQ(vnChanEval(m.get(), 0, 50), 0.0f);
  // The fallback is used only when the channel is unbound, not when its value is 0.
  EXPECT_EQ(vnChanEvalOr(m.get(), 0, 3.0f, 50), 3.0f);
  EXPECT_EQ(vnChanEvalOr(m.get(), ramp, 3.0f, 50), 12.5f);

  const uint32_t triple[3] = {ramp, 0, held};
  // 60 ms is sample 1.5: the ramp gives 15, the unbound middle channel 0 and the held one 1.5.
  expectVec(vnChanEvalVec3(m.get(), triple, 60), 15, 0, 1.5f, 0, "vec3");
  const uint32_t none[3] = {0, 0, 0};
  expectVec(vnChanEvalVec3(m.get(), none, 60), 0, 0, 0, 0, "unbound");
  expectVec(vnChanEvalHpb(m.get(), none, 60), 0, 0, 0, 0, "unbound rotation");
}

TEST(ChanEval, RotationsThroughQuaternions) {
  struct Case {
    double a[3], b[3];
    float time;  // 0 gives sample 0, 20 halfway to sample 1
    float hpb[3];
    float yxz[3];
  };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}, 20, {10, 20, 30}, {22.246f, -1.033f, 28.029f}},
      {{0, 0, 0}, {90, 0, 0}, 20, {45, 0, 0}, {0, 45, 0}},
      {{200, 0, 0}, {200, 0, 0}, 0, {-160, 0, 0}, {NAN, NAN, NAN}},
      {{0, 100, 0}, {0, 100, 0}, 0, {180, 80, 180}, {100, 0, 0}},
  };
  for (const Case &c : cases) {
    ChannelScene scene(0, 1, 25);
    uint32_t channels[3];
    // Channels store radians, two samples each; evaluation returns degrees, and a heading of 200
    // comes back as -160.
    for (int i = 0; i < 3; ++i) channels[i] = scene.add({Run::list({rad(c.a[i]), rad(c.b[i])})});
    LoadedModel m(scene.bytes());
    ASSERT_NE(m.get(), nullptr);
    const std::string what = std::to_string(c.a[0]) + "," + std::to_string(c.a[1]);
    expectVec(vnChanEvalHpb(m.get(), channels, c.time), c.hpb[0], c.hpb[1], c.hpb[2], 2e-3f,
              what + " hpb");
    // NaN marks a case whose Y-X-Z angles are not checked.
    if (!std::isnan(c.yxz[0])) {
      expectVec(vnChanEvalHpbYxz(m.get(), channels, c.time), c.yxz[0], c.yxz[1], c.yxz[2], 2e-3f,
                what + " yxz");
    }
    const vnVec3 radians = vnChanEvalHpbRad(m.get(), channels, c.time);
    EXPECT_NEAR(radians.x, c.hpb[0] * VN_DEG_TO_RAD, 1e-4) << what;
  }

  // The short way: 170 to -170 passes through 180, not 0.
  const vnVec3 half = vnHpbSlerp({170, 0, 0}, {-170, 0, 0}, 0.5f);
  EXPECT_NEAR(std::fabs(half.x), 180.0f, 1e-3f);
  EXPECT_NEAR(half.y, 0.0f, 1e-3f);
  const vnVec3 yxz = vnHpbSlerpYxz({10, 20, 30}, {10, 20, 30}, 0.0f);
  EXPECT_NEAR(yxz.x, 22.246f, 2e-3f);
  for (double pitch : {89.99, 90.0, -90.0}) {
    const vnVec3 near =
        vnHpbSlerp({0, static_cast<float>(pitch), 0}, {0, static_cast<float>(pitch), 0}, 0);
    EXPECT_FALSE(std::isnan(near.x) || std::isnan(near.y) || std::isnan(near.z)) << pitch;
    EXPECT_NEAR(near.y, pitch, 0.05) << pitch;  // asin is ill-conditioned there
  }
}

TEST(ChanEval, SlotValuesStaticOrAnimated) {
  ChannelScene scene(0, 3, 25);
  const uint32_t value = scene.add({Run::list({2.9f, -0.5f, 3e9f, 0})});
  LoadedModel m(scene.bytes());
  ASSERT_NE(m.get(), nullptr);

  SurfaceSlot slot{};
  slot.value.f[0] = 0.25f;
  EXPECT_EQ(vnValueFloat(m.get(), &slot, 0), 0.25f);
  slot.value.i[0] = 7;
  EXPECT_EQ(vnValueInt(m.get(), &slot, 0), 7);
  // Binding a channel through u[1] makes the slot read the channel: 2.9 truncates to 2, -0.5 at 40
  // ms gives 0, and 3e9 at 80 ms does not fit.
  slot.value.u[1] = value;
  EXPECT_EQ(vnValueFloat(m.get(), &slot, 0), 2.9f);
  EXPECT_EQ(vnValueInt(m.get(), &slot, 0), 2);
  EXPECT_EQ(vnValueInt(m.get(), &slot, 40), 0);
  EXPECT_EQ(vnValueInt(m.get(), &slot, 80), INT32_MAX) << "out of range saturates";

  SurfaceSlot color{};
  color.value.f[0] = 1;
  color.value.f[1] = 2;
  color.value.f[2] = 3;
  expectVec(vnValueVec3(m.get(), &color, 0), 1, 2, 3, 0, "stored");
  color.channels[1] = value;  // only the first channel decides
  expectVec(vnValueVec3(m.get(), &color, 0), 1, 2, 3, 0, "second bound");
  color.channels[0] = value;
  color.channels[1] = 0;
  expectVec(vnValueVec3(m.get(), &color, 0), 2.9f, 0, 0, 0, "first bound");
}

TEST(ChanEval, RunIndexGivesWhatTheRunListGives) {
  vorn_test::VornWriter w;
  // Frames 0 to 39 at 10 per second: 40 samples of 100 ms each.
  w.open("SCEN").open("PRPS").propInt("frameStart", 0).propInt("frameEnd", 39);
  w.propFloat("framesPerSecond", 10).close().close();
  // Shapes include a zero-length hold and an empty list, which must add no samples, and a long
  // alternation of short runs.
  std::vector<std::vector<vorn_test::Run>> shapes = {
      {Run::hold(40, 2)},
      {Run::list({1, 2, 3}), Run::hold(0, 9), Run::hold(5, 4), Run::list({}), Run::list({5, 6}),
       Run::hold(3, 7)},
      {Run::hold(10, 1), Run::list({2, 3, 4, 5, 6}), Run::hold(10, 7),
       Run::list({8, 9, 10, 11, 12})},
      {Run::hold(1, 1)},
  };
  for (int i = 0; i < 20; ++i) {
    const float v = static_cast<float>(i);
    shapes[3].push_back(i % 2 ? Run::list({v, v + 0.5f}) : Run::hold(1, v));
  }
  std::vector<int32_t> offsets(shapes.size());
  w.open("CGRP").name("G");
  for (size_t i = 0; i < shapes.size(); ++i) w.chan("c", 2, shapes[i], &offsets[i]);
  // A channel with an unknown run is read run by run.
  int32_t odd = 0;
  // The unknown XRUN run keeps this channel out of the index, so evaluating it must take the
  // run-by-run path.
  w.open("CHAN").name("odd").open("VALS");
  odd = w.offset();
  w.vrun(2, 1).chunk("XRUN", std::string(8, '\0')).close().close();
  w.close();
  offsets.push_back(odd);
  vorn_test::LoadedModel m(w.bytes(), true);
  ASSERT_NE(m.get(), nullptr);
  ASSERT_NE(m->channelIndex, nullptr);
  float a, b;
  EXPECT_FALSE(vnChannelIndexSample(m->channelIndex, vnStreamData(m->stream), odd, 0, 1, &a, &b));
  // Offset 12 is not an indexed channel start and is refused too.
  EXPECT_FALSE(vnChannelIndexSample(m->channelIndex, vnStreamData(m->stream), 12, 0, 1, &a, &b));

  // Every sample, and every time between them, with and without the index.
  for (int32_t offset : offsets) {
    // Samples -2 to 44 reach past both ends of the 40 stored samples.
    for (int32_t sample = -2; sample < 45; ++sample) {
      float indexedA = -1, indexedB = -1;
      const bool indexed = vnChannelIndexSample(m->channelIndex, vnStreamData(m->stream), offset,
                                                sample, sample + 1, &indexedA, &indexedB);
      ASSERT_EQ(indexed, offset != odd);
      if (!indexed) continue;
      EXPECT_EQ(indexedA, dumpvorn_ext_vals_get_value(m->stream, offset, sample))
          << offset << " " << sample;
      EXPECT_EQ(indexedB, dumpvorn_ext_vals_get_value(m->stream, offset, sample + 1))
          << offset << " " << sample;
    }
    std::vector<float> indexed;
    for (float t = -50; t < 4200; t += 25) indexed.push_back(vnChanEval(m.get(), offset, t));
    ChannelIndex *index = m->channelIndex;
    // With no index vnChanEval reads runs one by one; its printed output is captured and dropped,
    // and the index is put back so the model keeps it for later channels.
    m->channelIndex = nullptr;
    testing::internal::CaptureStdout();
    size_t i = 0;
    for (float t = -50; t < 4200; t += 25, ++i) {
      EXPECT_EQ(indexed[i], vnChanEval(m.get(), offset, t)) << offset << " " << t;
    }
    testing::internal::GetCapturedStdout();
    m->channelIndex = index;
  }
}

}  // namespace
