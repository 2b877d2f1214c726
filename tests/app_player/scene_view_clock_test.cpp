// The scene viewer's clock pass by pass: start frame, pause, scrubbing,
// the end with and without looping, and the status line.
#include "scene_view_clock.h"

#include <gtest/gtest.h>

#include <string>

#include "modes.h"

namespace {

constexpr vnSceneViewKeys kNone = {false, false, false, false, false};
constexpr vnSceneViewKeys kSpace = {false, true, false, false, false};
constexpr vnSceneViewKeys kEnter = {true, false, false, false, false};
constexpr vnSceneViewKeys kRight = {false, false, false, true, false};
constexpr vnSceneViewKeys kShiftRight = {false, false, true, true, false};
constexpr vnSceneViewKeys kLeft = {false, false, false, false, true};
constexpr vnSceneViewKeys kShiftLeft = {false, false, true, false, true};

// A viewer of a 2000 ms scene at 25 frames per second from frame 10,
// started when the millisecond count reads `start`.
struct Viewer {
  vnSceneViewClock clock;
  uint32_t now;

  explicit Viewer(uint32_t flags = 0, int32_t frame = 0, int32_t fps = 25, uint32_t start = 1000)
      : now(start) {
    const vnViewOptions options = {VIEW_SAVE_BINARY | flags, frame};
    clock = vnSceneViewClockStart(now, options, 2000, 10, fps);
  }
  // One pass at now + elapsed: the time shown, then the keys.
  int32_t pass(int32_t elapsed, const vnSceneViewKeys& keys = kNone, bool* animate = nullptr) {
    now += elapsed;
    bool animated = false;
    const int32_t t = vnSceneViewTime(&clock, now, &animated);
    if (animate) *animate = animated;
    vnSceneViewControl(&clock, now, t, keys);
    return t;
  }
};

TEST(SceneViewClock, StartFrameIsHeldWithinTheScene) {
  struct Case {
    uint32_t flags;
    int32_t frame;
    int32_t fps;
    int32_t t;
  };
  const Case cases[] = {
      {0, 40, 25, 0},                   // no -framestart
      {VIEW_FRAMESTART, 35, 25, 1000},  // (35 - 10) * 1000 / 25
      {VIEW_FRAMESTART, 3, 25, 0},      // before the first frame
      {VIEW_FRAMESTART, 900, 25, 2000},
      {VIEW_FRAMESTART, 35, 0, 0},  // no frame rate
  };
  for (const Case& c : cases) {
    Viewer v(c.flags | VIEW_PAUSED, c.frame, c.fps);
    EXPECT_EQ(v.pass(0), c.t) << c.frame;
    EXPECT_EQ(v.pass(500), c.t) << "standing, " << c.frame;
  }
  Viewer playing(VIEW_FRAMESTART, 35);
  EXPECT_EQ(playing.pass(0), 1000);
  EXPECT_EQ(playing.pass(300), 1300);
}

TEST(SceneViewClock, PausedPassesAnimateOnlyWhenTheTimeMoved) {
  Viewer v(VIEW_PAUSED);
  bool animate = false;
  v.pass(0, kNone, &animate);
  EXPECT_TRUE(animate);  // the first pass always poses the scene
  v.pass(16, kNone, &animate);
  EXPECT_FALSE(animate);
  v.pass(16, kRight, &animate);
  EXPECT_FALSE(animate);
  v.pass(16, kNone, &animate);
  EXPECT_TRUE(animate);
}

TEST(SceneViewClock, ArrowsScrubPausedAndPlaying) {
  Viewer paused(VIEW_PAUSED);
  paused.pass(0, kRight);
  EXPECT_EQ(paused.pass(16, kShiftRight), 5);
  EXPECT_EQ(paused.pass(16, kLeft), 55);
  EXPECT_EQ(paused.pass(16, kLeft), 50);
  for (int i = 0; i < 20; ++i) paused.pass(16, kLeft);
  EXPECT_EQ(paused.pass(16), 0);  // held at 0

  Viewer playing;
  playing.pass(0, kRight);                       // 10 ahead
  EXPECT_EQ(playing.pass(20, kShiftRight), 30);  // then 100 more
  EXPECT_EQ(playing.pass(20), 150);
}

TEST(SceneViewClock, LeftBeforeTheStartPausesAtZero) {
  Viewer v;
  EXPECT_EQ(v.pass(5, kShiftLeft), 5);
  EXPECT_EQ(v.clock.paused, 1);
  EXPECT_EQ(v.pass(100), 0);
}

TEST(SceneViewClock, TheEndStandsOrLoopsAndSpacePlaysAgain) {
  Viewer v;
  EXPECT_EQ(v.pass(1990), 1990);
  EXPECT_EQ(v.pass(30), 2000);  // at the end: paused there
  EXPECT_EQ(v.pass(500), 2000);
  EXPECT_EQ(v.clock.paused, 1);
  v.pass(10, kSpace);  // plays again from 0
  EXPECT_EQ(v.pass(40), 40);

  Viewer looping;
  looping.pass(0, kEnter);
  looping.pass(10, kEnter);  // held: no second toggle
  EXPECT_EQ(looping.clock.looping, 1);
  looping.pass(2030);  // ran 40 ms over the end
  EXPECT_EQ(looping.pass(0), 40);
  EXPECT_EQ(looping.clock.paused, 0);
}

TEST(SceneViewClock, SpacePausesAtTheTimeShownAndGoesOnFromIt) {
  Viewer v;
  EXPECT_EQ(v.pass(700, kSpace), 700);  // pauses here
  EXPECT_EQ(v.pass(1000), 700);
  EXPECT_EQ(v.pass(0, kSpace), 700);  // plays on from 700
  EXPECT_EQ(v.pass(0, kSpace), 700);  // still held: no toggle
  EXPECT_EQ(v.pass(50), 750);
}

TEST(SceneViewClock, RunsOnWhereTheCountPassesItsLimits) {
  // Counts a little before and after 2^31 and before 2^32, where the
  // count read as signed turns negative or wraps to 0.
  const uint32_t starts[] = {1000, 0x7FFFFF9C, 0x800001F4, 0xFFFFFF9C};
  for (const uint32_t start : starts) {
    SCOPED_TRACE(start);
    Viewer framed(VIEW_FRAMESTART, 35, 25, start);
    EXPECT_EQ(framed.pass(0), 1000);
    EXPECT_EQ(framed.pass(300), 1300);

    Viewer v(0, 0, 25, start);
    EXPECT_EQ(v.pass(50), 50);
    EXPECT_EQ(v.pass(100), 150);
    EXPECT_EQ(v.clock.paused, 0);
    v.pass(0, kShiftLeft);
    EXPECT_EQ(v.pass(0, kShiftLeft), 50);  // now before the start: stands at 0
    EXPECT_EQ(v.pass(100), 0);
    v.pass(0, kSpace);
    EXPECT_EQ(v.pass(2100), 2000);  // at the end: paused there
    EXPECT_EQ(v.clock.paused, 1);
  }
}

TEST(SceneViewClock, StatusLine) {
  struct Case {
    int32_t t;
    const char* line;
  };
  const Case cases[] = {
      {754, "Frame=28.85 time=0mn0sec7 millisec=754"},
      {125432, "Frame=3145.80 time=2mn5sec4 millisec=125432"},
      {0, "Frame=10.00 time=0mn0sec0 millisec=0"},
  };
  for (const Case& c : cases) {
    char line[kStatusLineSize];
    vnSceneViewStatus(line, c.t, 10, 25);
    EXPECT_STREQ(line, c.line);
  }
}

}  // namespace
