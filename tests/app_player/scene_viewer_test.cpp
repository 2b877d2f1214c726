// The scene viewer as a user meets it: the real program under Xvfb on a
// scene given on the command line, its window's pixels read from the X
// server, keys sent with xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "demo_fixture.h"
#include "time_of_day_step.h"
#include "viewer_process.h"
#include "vorn_writer.h"
#include "x11_screen.h"

namespace {

using vorn_test::Rgb;
using vorn_test::Run;
using vorn_test::ViewerProcess;

// A bound against hanging, not a measure of speed.
constexpr int kPatienceMs = 60000;
constexpr int kPollMs = 20;

// The scene: a blue backdrop and a white 4 x 4 card 10 ahead of the camera
// (field of view 1 radian) for its first kCardFrames frames, then behind
// the camera; kSceneFrames frames at 25 per second (other lengths where a
// test gives them).
constexpr uint32_t kCardFrames = 25;
constexpr uint32_t kSceneFrames = 75;
constexpr float kCardSize = 4.0f;
constexpr float kCardDistance = 10.0f;
constexpr float kFov = 1.0f;

// The camera's field of view as the runtime sets it: the file's angle in
// degrees times 3.14 / 230.
const float kViewFov = kFov * 180.0f / static_cast<float>(M_PI) * 3.14f / 230.0f;
// Half the card's width on screen in pixels, from the projection.
const float kCardHalfPixels =
    (kCardSize / 2 / kCardDistance) / std::tan(kViewFov / 2) * (vorn_test::kDemoWindow / 2.0f);
constexpr int kCentre = vorn_test::kDemoWindow / 2;

std::string cardScene(uint32_t cardFrames = kCardFrames, uint32_t sceneFrames = kSceneFrames) {
  vorn_test::VornWriter w;
  auto held = [&](const std::string& name, float value) {
    w.chan(name, 2, {Run::hold(sceneFrames, value)});
  };
  w.open("SCEN").name("viewed.lws").open("PRPS").propInt("frameStart", 0);
  w.propInt("frameEnd", sceneFrames - 1).propFloat("framesPerSecond", vorn_test::kSceneFps);
  w.propInt("renderOpts", 0).close().close();
  w.open("BKDR").open("PRPS").propVec3("zenith", 0, 0, 1).close().close();
  w.open("OBJE").name("card:Layer1").fnam("card.lwo").open("PRPS");
  w.propInt("numPoints", 4).propInt("numPolygons", 2).propInt("shadowOpts", 0).close().close();
  w.open("CAME").name("cam").open("PRPS").propFloat2("fovAngles", kFov, kFov).close().close();
  w.open("CGRP").name("Vorn.World:card:Layer1");
  w.chan(
      "Position.Z", 2,
      {Run::hold(cardFrames, kCardDistance), Run::hold(sceneFrames - cardFrames, -kCardDistance)});
  held("Scale.X", 1);
  held("Scale.Y", 1);
  held("Scale.Z", 1);
  w.close();
  return w.bytes();
}

bool isBackdrop(const Rgb& c) { return c.r >= 0 && c.r <= 8 && c.g <= 8 && c.b >= 247; }
// The white card under whatever light the scene gives: a grey of any level.
bool isCard(const Rgb& c) {
  return c.r >= 0 && std::abs(c.r - c.g) <= 8 && std::abs(c.g - c.b) <= 8;
}

class SceneViewer : public testing::Test {
 protected:
  void SetUp() override {
    folder_.write("viewed.vorn", cardScene());
    folder_.write("card.layer1.x", vorn_test::cardMesh());
  }

  // Starts the viewer with the options before the scene and waits for its window.
  void start(const std::vector<std::string>& options, const std::string& scene = "viewed.vorn",
             const std::vector<std::string>& environment = {}) {
    std::vector<std::string> args = options;
    args.push_back(scene);
    viewer_ = std::make_unique<ViewerProcess>(folder_.dir(), args, environment);
    window_ = vorn_test::waitForWindow(*viewer_, "Vorn", kPatienceMs);
    ASSERT_NE(window_, 0u) << viewer_->err();
    // The first frame is drawn once the backdrop shows in a corner.
    bool drawn = false;
    for (int waited = 0; waited < kPatienceMs && viewer_->running() && !drawn; waited += kPollMs) {
      drawn = isBackdrop(pixel(2, vorn_test::kDemoWindow - 3));
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    ASSERT_TRUE(drawn) << viewer_->err();
  }

  Rgb pixel(int x, int y) const { return vorn_test::windowPixel(window_, x, y); }

  // Polls the centre until it satisfies the test.
  bool waitForCentre(const std::function<bool(const Rgb&)>& until) {
    for (int waited = 0; waited < kPatienceMs && viewer_->running(); waited += kPollMs) {
      if (until(pixel(kCentre, kCentre))) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    return false;
  }

  // The centre keeps satisfying the test over many passes of the viewer.
  bool centreStays(const std::function<bool(const Rgb&)>& test) {
    for (int poll = 0; poll < 25; ++poll) {
      if (!test(pixel(kCentre, kCentre))) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs * 2));
    }
    return true;
  }

  void keys(const std::string& commands) {
    const std::string line =
        "xdotool windowfocus --sync " + std::to_string(window_) + " " + commands;
    ASSERT_EQ(std::system(line.c_str()), 0) << line;
  }

  // Holds a key long enough for the viewer's passes to see it down.
  void tap(const std::string& key) {
    keys("keydown " + key);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    keys("keyup " + key);
  }

  // Escape ends the viewer with status 0.
  void quit() {
    keys("keydown Escape");
    EXPECT_TRUE(viewer_->waitForExit()) << viewer_->err();
    std::system("xdotool keyup Escape");
    EXPECT_EQ(viewer_->status(), 0) << viewer_->err();
  }

  vorn_test::DemoFolder folder_;
  std::unique_ptr<ViewerProcess> viewer_;
  unsigned long window_ = 0;
};

TEST_F(SceneViewer, DrawsTheBackdropAndTheCardWhereTheProjectionPutsIt) {
  start({"-paused"});
  ASSERT_TRUE(waitForCentre(isCard)) << viewer_->err();
  const int inside = static_cast<int>(kCardHalfPixels) - 2;
  const int outside = static_cast<int>(kCardHalfPixels) + 2;
  for (const auto& [dx, dy] : {std::pair{inside, 0}, {-inside, 0}, {0, inside}, {0, -inside}}) {
    const Rgb c = pixel(kCentre + dx, kCentre + dy);
    EXPECT_TRUE(isCard(c)) << dx << "," << dy << ": " << c.r << " " << c.g << " " << c.b;
  }
  for (const auto& [dx, dy] : {std::pair{outside, 0}, {-outside, 0}, {0, outside}, {0, -outside}}) {
    const Rgb c = pixel(kCentre + dx, kCentre + dy);
    EXPECT_TRUE(isBackdrop(c)) << dx << "," << dy << ": " << c.r << " " << c.g << " " << c.b;
  }
  quit();
}

TEST_F(SceneViewer, PausedFrameStartShowsThatFrameStanding) {
  start({"-framestart", "40", "-paused"});
  ASSERT_TRUE(waitForCentre(isBackdrop)) << viewer_->err();
  EXPECT_TRUE(centreStays(isBackdrop));
  quit();
}

TEST_F(SceneViewer, ArrowsStepThePausedTimeBothWays) {
  start({"-paused", "-framestart", "22"});
  ASSERT_TRUE(waitForCentre(isCard)) << viewer_->err();
  keys("keydown Right");
  EXPECT_TRUE(waitForCentre(isBackdrop));
  keys("keyup Right");
  keys("keydown shift keydown Left");
  EXPECT_TRUE(waitForCentre(isCard));
  keys("keyup Left keyup shift");
  quit();
}

TEST_F(SceneViewer, SpacePlaysEnterLoops) {
  start({"-paused"});
  ASSERT_TRUE(waitForCentre(isCard)) << viewer_->err();
  tap("Return");  // looping on
  tap("space");   // play
  ASSERT_TRUE(waitForCentre(isBackdrop));
  EXPECT_TRUE(waitForCentre(isCard)) << "the scene did not start again";
  quit();
}

TEST_F(SceneViewer, AtTheEndItStandsAndSpacePlaysAgainFromTheStart) {
  start({"-framestart", "30"});
  ASSERT_TRUE(waitForCentre(isBackdrop)) << viewer_->err();
  // Longer than the scene's rest: it has reached its end and stands there.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_TRUE(centreStays(isBackdrop));
  tap("space");
  EXPECT_TRUE(waitForCentre(isCard));
  quit();
}

TEST_F(SceneViewer, SettingTheTimeOfDayNeitherStopsNorSkipsThePlayingScene) {
  // The card shows for the scene's first 3 s of 4.
  folder_.write("long.vorn", cardScene(75, 100));
  constexpr long kCardMs = 3000;
  const std::string trigger = folder_.path("set-the-clock");
  for (const long hours : {-1, 1}) {
    SCOPED_TRACE(hours);
    std::filesystem::remove(trigger);
    // The scene plays from a moment after this one, so the card cannot go
    // before 3 s have passed since, however slow the machine; a scene that
    // jumped to its end loses it as soon as the clock is set.
    const auto started = std::chrono::steady_clock::now();
    start({}, "long.vorn", vorn_test::timeOfDayStep(hours * 3600, trigger));
    ASSERT_TRUE(waitForCentre(isCard)) << viewer_->err();
    std::ofstream(trigger).close();  // the system clock is set an hour back or ahead
    EXPECT_TRUE(waitForCentre(isBackdrop)) << "the scene stopped";
    const auto backdropSeen = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    EXPECT_GE(backdropSeen.count(), kCardMs) << "the scene jumped to its end";
    quit();
  }
}

TEST_F(SceneViewer, ASceneIsLoadedFromItsWholeFolderPastWindowsPathLimit) {
  const std::string deep =
      std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(120, 'c');
  folder_.folder(deep);
  folder_.write(deep + "/deep.vorn", cardScene());
  folder_.write(deep + "/card.layer1.x", vorn_test::cardMesh());
  start({"-paused"}, folder_.path(deep + "/deep.vorn"));
  EXPECT_TRUE(waitForCentre(isCard)) << viewer_->err();
  quit();

  // Named relative to the viewer's folder: the scene's whole folder is the
  // longest that loads its mesh, or one more, which is refused.
  for (const size_t length : {vorn_test::kLongestFolder, vorn_test::kLongestFolder + 1}) {
    SCOPED_TRACE(length);
    const std::string folder = vorn_test::folderOfLength(folder_.dir(), length);
    std::filesystem::create_directories(folder);
    const std::string inside = folder.substr(folder_.dir().size() + 1) + "/";
    folder_.write(inside + "long.vorn", cardScene());
    folder_.write(inside + "card.layer1.x", vorn_test::cardMesh());
    if (length == vorn_test::kLongestFolder) {
      start({"-paused"}, inside + "long.vorn");
      EXPECT_TRUE(waitForCentre(isCard)) << viewer_->err();
      quit();
    } else {
      ViewerProcess viewer(folder_.dir(), {inside + "long.vorn"});
      ASSERT_TRUE(viewer.waitForExit()) << viewer.err();
      EXPECT_EQ(viewer.status(), 255) << viewer.err();
      EXPECT_NE(viewer.err().find("vnViewScene: folder longer than 2047 characters: " +
                                  inside.substr(0, 500)),
                std::string::npos)
          << viewer.err();
    }
  }
}

TEST_F(SceneViewer, ASceneThatDoesNotLoadEndsWithMinusOne) {
  const std::string broken = folder_.write("broken.vorn", "not a scene\n");
  for (const std::string& path : {broken, folder_.path("missing.vorn")}) {
    SCOPED_TRACE(path);
    ViewerProcess viewer(folder_.dir(), {path});
    ASSERT_TRUE(viewer.waitForExit()) << viewer.err();
    EXPECT_EQ(viewer.status(), 255) << viewer.err();
    EXPECT_NE(viewer.err().find("Failed to load scene"), std::string::npos) << viewer.err();
  }
}

}  // namespace
