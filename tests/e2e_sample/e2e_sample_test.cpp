// The sample demo as its user meets it: the real program plays the folder the
// generator wrote (and the same demo packed into one executable) under Xvfb;
// the window's pictures are read from the X server while it plays.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <set>
#include <thread>

#include "demo_fixture.h"
#include "opened_files.h"
#include "packed_cabinets.h"
#include "packed_player.h"
#include "sample_content.h"
#include "window_grab.h"
#include "x11_screen.h"

namespace {

using Clock = std::chrono::steady_clock;
using vorn_test::Image;
using vorn_test::Rgba;

// Bounds against hanging, not measures of speed: loading and drawing in
// software on a busy machine can take many times the demo's own length.
constexpr int kPatienceSeconds = 120;
constexpr int kEndMarginSeconds = 60;
constexpr int kPollMs = 50;
// The colour a backdrop of 0..1 becomes: each channel times 255, truncated.
// Readback of the clear colour is exact; 2 allows for the float's rounding.
constexpr int kBackdropTolerance = 2;

Rgba backdropOf(int part) {
  const auto& c = sample_demo::kPartBackdrops[static_cast<size_t>(part)];
  return {static_cast<uint8_t>(c[0] * 255), static_cast<uint8_t>(c[1] * 255),
          static_cast<uint8_t>(c[2] * 255), 255};
}

int distance(Rgba a, Rgba b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

// An empty corner (top left: the overlay rides top right) and the centre,
// where each part's camera path keeps a lit object.
Rgba corner(const Image& shot) { return shot.at(2, 2); }
Rgba centre(const Image& shot) { return shot.at(shot.width / 2, shot.height / 2); }

unsigned long waitForWindow(vorn_test::ChildProcess& program) {
  return vorn_test::waitForWindow(program, "Vorn", kPatienceSeconds * 1000);
}

// Screenshots until the corner shows the part's backdrop (after its fade);
// the first such screenshot, or an empty image when the part never showed.
template <typename Program>
Image waitForPart(Program& program, unsigned long window, int part) {
  const auto until = Clock::now() + std::chrono::seconds(kPatienceSeconds);
  while (Clock::now() < until && program.running()) {
    Image shot = sample_demo::grabWindow(window);
    if (shot.width > 4 && distance(corner(shot), backdropOf(part)) <= kBackdropTolerance) {
      return shot;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return Image();
}

// Every part shows its backdrop in the corner and a lit object (neither the
// backdrop nor black) at the centre, in order.
template <typename Program>
void expectEveryPart(Program& program, unsigned long window) {
  for (int part = 0; part < 3; ++part) {
    SCOPED_TRACE("part " + std::to_string(part + 1));
    const Image shot = waitForPart(program, window, part);
    ASSERT_GT(shot.width, 0u) << "the part's backdrop never showed";
    const Rgba c = centre(shot);
    EXPECT_GT(distance(c, backdropOf(part)), 30);
    EXPECT_GT(c[0] + c[1] + c[2], 90) << "the object at the centre is dark";
  }
}

class SampleDemo : public testing::Test {
 protected:
  vorn_test::DemoFolder demo_;
};

TEST_F(SampleDemo, PlaysEveryPartAndEndsWithinItsLength) {
  ASSERT_TRUE(sample_demo::writeSampleDemo(demo_.dir(), true));
  vorn_test::Player player(demo_, sample_demo::kScriptName);
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  const auto shown = Clock::now();
  expectEveryPart(player, window);
  ASSERT_TRUE(player.waitForExit(kPatienceSeconds)) << player.err();
  EXPECT_EQ(player.status(), 0) << player.err();
  int lengthMs = 0;
  for (int ms : sample_demo::kPartLengthsMs) lengthMs += ms;
  EXPECT_LT(Clock::now() - shown,
            std::chrono::milliseconds(lengthMs) + std::chrono::seconds(kEndMarginSeconds));
  // Nothing of the demo is reported: scenes, meshes, images, shaders and the
  // script itself all load.
  for (const char* word : {"Fail", "cannot", "error"}) {
    EXPECT_EQ(player.err().find(word), std::string::npos) << player.err();
  }
}

// The glow part's camera and objects stand still, so any frame of it is the
// same frame; with the scene's glow switched off the halo is gone.
TEST_F(SampleDemo, TheGlowPartDiffersFromTheSameFrameWithoutGlow) {
  Image shots[2];
  for (int glow = 0; glow < 2; ++glow) {
    vorn_test::DemoFolder folder;
    ASSERT_TRUE(sample_demo::writeSampleDemo(folder.dir(), glow == 1));
    vorn_test::Player player(folder, sample_demo::kScriptName);
    const unsigned long window = waitForWindow(player);
    ASSERT_NE(window, 0u) << player.err();
    shots[glow] = waitForPart(player, window, 2);
    ASSERT_GT(shots[glow].width, 0u) << player.err();
    ASSERT_TRUE(player.waitForExit(kPatienceSeconds));
  }
  ASSERT_EQ(shots[0].width, shots[1].width);
  size_t brighter = 0, darker = 0;
  for (uint32_t y = 0; y < shots[0].height; ++y)
    for (uint32_t x = 0; x < shots[0].width; ++x) {
      const Rgba off = shots[0].at(x, y), on = shots[1].at(x, y);
      const int gain = (on[0] + on[1] + on[2]) - (off[0] + off[1] + off[2]);
      if (gain > 12) ++brighter;
      if (gain < -12) ++darker;
    }
  // The glow only adds light: a halo of pixels grows brighter, none darker.
  EXPECT_GT(brighter, shots[0].width * shots[0].height / 100);
  EXPECT_EQ(darker, 0u);
  EXPECT_EQ(corner(shots[0]), corner(shots[1]));
}

// The folder run opens every file of the demo before its first part shows;
// the packed program carries each of them and plays every part.
TEST(SamplePacked, CarriesWhatItsFolderLoadsAndPlaysFromAnEmptyFolder) {
  vorn_test::DemoFolder demo;
  ASSERT_TRUE(sample_demo::writeSampleDemo(demo.dir(), true));
  std::set<std::string> loaded;
  {
    vorn_test::OpenedFiles opened(demo.dir());
    ASSERT_TRUE(opened.watching());
    vorn_test::Player folder(demo, sample_demo::kScriptName);
    const unsigned long window = waitForWindow(folder);
    ASSERT_NE(window, 0u) << folder.err();
    ASSERT_GT(waitForPart(folder, window, 0).width, 0u) << folder.err();
    folder.signal(SIGTERM);
    ASSERT_TRUE(folder.waitForExit(kPatienceSeconds));
    loaded = vorn_test::withoutHarnessFiles(opened.names());
  }
  ASSERT_FALSE(loaded.empty());

  vorn_test::TempDir work;
  const std::string setup = "[Setup]\ndisplay=" + std::to_string(vorn_test::kDemoWindow) + " " +
                            std::to_string(vorn_test::kDemoWindow) + " 32\nwindowed=1\n";
  vorn_test::PackedPlayer player(work, demo.path(sample_demo::kScriptName), setup);
  ASSERT_TRUE(player.packed()) << player.packOutput();
  vorn_test::expectCarried(work.path("run/demo"), work.path("cabinets"), loaded);
  player.start();
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  expectEveryPart(player, window);
  ASSERT_TRUE(player.waitForExit(kPatienceSeconds)) << player.err();
  EXPECT_EQ(player.status(), 0) << player.err();
  EXPECT_TRUE(player.leftovers().empty());
}

}  // namespace
