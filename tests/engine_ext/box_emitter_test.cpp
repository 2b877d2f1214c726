// The box particle emitter's total limit, batch cap, time reset and spread,
// driven through emitt() as the particle system drives it.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <vector>

using namespace irr;

namespace {

// Each test builds its own box emitters on a particle system made without a default emitter and
// calls emitt() on them directly, so nothing else consumes their time or particles.
class BoxEmitter : public ::testing::Test {
 protected:
  void SetUp() override {
    device_ = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
    ASSERT_NE(device_, nullptr);
    system_ = device_->getSceneManager()->addParticleSystemSceneNode(false);
    ASSERT_NE(system_, nullptr);
  }
  void TearDown() override {
    // The emitters come from createBoxEmitter, so the fixture holds a reference to each and drops
    // them before the device.
    for (scene::IParticleBoxEmitter* emitter : emitters_) emitter->drop();
    if (device_) device_->drop();
  }

  // Every emitter spans the box -1..1 on each axis, emits white particles that live exactly 1000
  // ms, and turns its direction by up to maxAngle degrees.
  scene::IParticleBoxEmitter* make(u32 minRate, u32 maxRate, s32 maxAngle = 0,
                                   const core::vector3df& direction = core::vector3df(0, 1, 0)) {
    scene::IParticleBoxEmitter* emitter = system_->createBoxEmitter(
        core::aabbox3df(-1, -1, -1, 1, 1, 1), direction, minRate, maxRate,
        video::SColor(255, 255, 255, 255), video::SColor(255, 255, 255, 255), 1000, 1000, maxAngle);
    emitters_.push_back(emitter);
    return emitter;
  }

  // Calls emitt once per elapsed time and returns the batch sizes.
  static std::vector<s32> run(scene::IParticleBoxEmitter* emitter, const std::vector<u32>& steps) {
    std::vector<s32> batches;
    // now is the running sum of the steps, so {100, 100} calls emitt at time 100 and then 200,
    // with 100 ms elapsed each.
    u32 now = 0;
    for (u32 elapsed : steps) {
      now += elapsed;
      scene::SParticle* particles = nullptr;
      batches.push_back(emitter->emitt(now, elapsed, particles));
    }
    return batches;
  }

  IrrlichtDevice* device_ = nullptr;
  scene::IParticleSystemSceneNode* system_ = nullptr;
  std::vector<scene::IParticleBoxEmitter*> emitters_;
};

TEST_F(BoxEmitter, BatchesOverTimeSteps) {
  // At 500/s a 100 ms step yields 50, so two steps reach a limit of 100; 10 s at 10/s would be 100
  // but a batch is cut to 4 x 10 = 40; at 10/s one particle takes 100 ms, and only the third call,
  // at 110 ms gathered, yields one; limit -1 means none.
  const struct {
    const char* what;
    u32 rate;
    s32 limit;
    std::vector<u32> steps;
    std::vector<s32> batches;
  } cases[] = {
      {"limit 100 at 500/s every 100 ms", 500, 100, {100, 100, 100, 100}, {50, 50, 0, 0}},
      {"limit 0 never emits", 500, 0, {100, 1000, 5000}, {0, 0, 0}},
      {"no limit, 1 s at 10/s", 10, -1, {1000}, {10}},
      {"no limit, 10 s at 10/s capped at 4 x rate", 10, -1, {10000}, {40}},
      {"below one interval gathers time", 10, -1, {50, 50, 10}, {0, 0, 1}},
      {"limit cuts the last batch", 10, 25, {1000, 1000, 1000, 1000}, {10, 10, 5, 0}},
  };
  for (const auto& c : cases) {
    scene::IParticleBoxEmitter* emitter = make(c.rate, c.rate);
    // A fresh emitter per case keeps counts and gathered time from passing between cases.
    emitter->setParticleLimit(c.limit);
    EXPECT_EQ(run(emitter, c.steps), c.batches) << c.what;
  }
}

TEST_F(BoxEmitter, BatchHandsOutThatManyParticles) {
  scene::IParticleBoxEmitter* emitter = make(10, 10);
  scene::SParticle* particles = nullptr;
  // At 10/s a 1000 ms step yields 10; each starts at now = 1000 and, living 1000 ms, ends at 2000.
  ASSERT_EQ(emitter->emitt(1000, 1000, particles), 10);
  ASSERT_NE(particles, nullptr);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(particles[i].startTime, 1000u);
    EXPECT_EQ(particles[i].endTime, 2000u);
    EXPECT_TRUE(core::aabbox3df(-1, -1, -1, 1, 1, 1).isPointInside(particles[i].pos));
  }
}

TEST_F(BoxEmitter, SilentEmitterWakesWithTheWholeGatheredTime) {
  // 2 per second: one particle per 500 ms; the cap is 8 per batch.
  scene::IParticleBoxEmitter* lowered = make(2, 2);
  lowered->setParticleLimit(2);
  // The limit of 2 is reached in the first second; the five silent seconds still gather time.
  EXPECT_EQ(run(lowered, {1000, 1000, 1000, 1000, 1000, 1000}),
            (std::vector<s32>{2, 0, 0, 0, 0, 0}));
  lowered->setParticleLimit(1);  // below the count: still silent
  EXPECT_EQ(run(lowered, {1000}), (std::vector<s32>{0}));
  // The 6 s are the five silent seconds plus the one under limit 1; the 1000 ms step after them
  // gives its own 2.
  lowered->setParticleLimit(100);
  // 6 s gathered: 12 particles, cut to 8 by the cap
  EXPECT_EQ(run(lowered, {0, 1000}), (std::vector<s32>{8, 2}));

  scene::IParticleBoxEmitter* reset = make(2, 2);
  reset->setParticleLimit(2);
  EXPECT_EQ(run(reset, {1000, 5000}), (std::vector<s32>{2, 0}));
  // After the reset the limit of 2 can be reached again: the 5000 ms gathered yield 2 at once,
  // then nothing.
  reset->resetParticleCount();
  EXPECT_EQ(run(reset, {0, 1000}), (std::vector<s32>{2, 0}));
}

TEST_F(BoxEmitter, MaximumRateZeroDropsTheGatheredTime) {
  scene::IParticleBoxEmitter* kept = make(1, 1);
  scene::IParticleBoxEmitter* dropped = make(1, 1);
  EXPECT_EQ(run(kept, {600}), (std::vector<s32>{0}));
  EXPECT_EQ(run(dropped, {600}), (std::vector<s32>{0}));
  // Changing the rate through a non-zero value keeps kept's 600 ms, so 600 more pass the 1000 ms
  // interval; passing 0 makes dropped start again from nothing.
  kept->setMaxParticlesPerSecond(2);
  kept->setMaxParticlesPerSecond(1);
  dropped->setMaxParticlesPerSecond(0);
  dropped->setMaxParticlesPerSecond(1);
  EXPECT_EQ(run(kept, {600}), (std::vector<s32>{1}));
  EXPECT_EQ(run(dropped, {600}), (std::vector<s32>{0}));
}

TEST_F(BoxEmitter, LimitSurvivesReadingAttributes) {
  scene::IParticleBoxEmitter* emitter = make(100, 100);
  emitter->setParticleLimit(20);
  io::IAttributes* attributes = device_->getFileSystem()->createEmptyAttributes();
  emitter->serializeAttributes(attributes);
  // The limit is not written out, so reading the attributes back must leave 20 in place, where
  // 100/s over 1 s would give 100.
  EXPECT_FALSE(attributes->existsAttribute("ParticleLimit"));
  emitter->deserializeAttributes(attributes);
  attributes->drop();
  EXPECT_EQ(run(emitter, {1000}), (std::vector<s32>{20}));
}

TEST_F(BoxEmitter, SpreadTurnsBothWaysUpToTheMaximumAngle) {
  const s32 maxAngle = 30;
  scene::IParticleBoxEmitter* emitter = make(1000, 1000, maxAngle, core::vector3df(1, 0, 0));
  scene::SParticle* particles = nullptr;
  const s32 count = emitter->emitt(1000, 1000, particles);
  ASSERT_EQ(count, 1000);
  // The turn in the XY plane alone decides the sign of Y; the later turns
  // only shrink it.
  int below = 0, above = 0;
  // Direction (1, 0, 0) turned by at most 30 degrees keeps |Y| at most sin 30 = 0.5; the margin
  // covers float error.
  const f32 bound = std::sin(maxAngle * core::DEGTORAD) + 1e-4f;
  for (s32 i = 0; i < count; ++i) {
    const f32 y = particles[i].vector.Y;
    EXPECT_LE(std::fabs(y), bound) << i;
    EXPECT_NEAR(particles[i].vector.getLength(), 1.f, 1e-4f) << i;
    if (y < -0.01f) ++below;
    if (y > 0.01f) ++above;
  }
  // More than 250 of the 1000 on each side shows the turn goes both ways.
  EXPECT_GT(below, count / 4);
  EXPECT_GT(above, count / 4);
}

}  // namespace
