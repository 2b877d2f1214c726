// The player on small demos, as a user meets it: the real program under
// Xvfb, its window's pixels read from the X server, keys sent with xdotool,
// and what it played written by SDL's disk audio driver.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include "demo_fixture.h"
#include "wav_file.h"
#include "x11_screen.h"

using vorn_test::DemoFolder;
using vorn_test::Player;
using vorn_test::Rgb;

namespace {

// How long a test waits for what it expects before it gives up: a bound
// against hanging, not a measure of speed.
constexpr int kPatienceMs = 60000;
constexpr int kPollMs = 20;

const vorn_test::Rgb3 kRed{1, 0, 0};
const vorn_test::Rgb3 kGreen{0, 1, 0};
const vorn_test::Rgb3 kBlue{0, 0, 1};
const vorn_test::Rgb3 kWhite{1, 1, 1};

bool near(const Rgb& c, int r, int g, int b, int tolerance = 8) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance &&
         std::abs(c.b - b) <= tolerance;
}
bool isRed(const Rgb& c) { return near(c, 255, 0, 0); }
bool isGreen(const Rgb& c) { return near(c, 0, 255, 0); }
bool isBlue(const Rgb& c) { return near(c, 0, 0, 255); }

// The player's window, once it is there.
unsigned long waitForWindow(Player& player) {
  for (int waited = 0; waited < kPatienceMs && player.running(); waited += kPollMs) {
    if (const unsigned long window = vorn_test::findWindow("Vorn")) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return 0;
}

// Samples the window's centre until the colour satisfies the test; returns
// the colours seen on the way (the last one satisfies it unless time ran out).
std::vector<Rgb> watchCentre(Player& player, unsigned long window,
                             const std::function<bool(const Rgb&)>& until) {
  std::vector<Rgb> seen;
  for (int waited = 0; waited < kPatienceMs && player.running(); waited += kPollMs) {
    const Rgb c =
        vorn_test::windowPixel(window, vorn_test::kDemoWindow / 2, vorn_test::kDemoWindow / 2);
    if (seen.empty() || !near(seen.back(), c.r, c.g, c.b, 0)) seen.push_back(c);
    if (until(c)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return seen;
}

bool waitForCentre(Player& player, unsigned long window,
                   const std::function<bool(const Rgb&)>& until) {
  const std::vector<Rgb> seen = watchCentre(player, window, until);
  return !seen.empty() && until(seen.back());
}

// Holds Escape on the player's window until the player has ended.
bool quitWithEscape(Player& player, unsigned long window) {
  const std::string id = std::to_string(window);
  std::system(("xdotool windowfocus --sync " + id + " keydown Escape").c_str());
  const bool ended = player.waitForExit();
  std::system("xdotool keyup Escape");
  return ended;
}

std::string part(const std::string& section, const std::string& keys) {
  return "[" + section + "]\n" + keys + "\n";
}

class DemoPlayer : public testing::Test {
 protected:
  DemoFolder demo_;
};

TEST_F(DemoPlayer, ADemoOfOnePartEndsAtOnce) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("one.demo.ini", part("part.1", "time=0\nfilename=red.vorn"));
  Player player(demo_, "one.demo.ini");
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), 0) << player.err();
  EXPECT_EQ(player.err().find("Fail"), std::string::npos) << player.err();
}

TEST_F(DemoPlayer, PartsSwitchAtTheirTimeAndEscapeQuits) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("green.vorn", vorn_test::backdropScene(kGreen));
  demo_.write("two.demo.ini", part("part.1", "time=0\nfilename=red.vorn") +
                                  part("part.2", "time=1500\nfilename=green.vorn") +
                                  part("part.end", "time=600000"));
  Player player(demo_, "two.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  EXPECT_TRUE(waitForCentre(player, window, isRed)) << player.err();
  EXPECT_TRUE(waitForCentre(player, window, isGreen)) << player.err();
  ASSERT_TRUE(quitWithEscape(player, window));
  EXPECT_EQ(player.status(), 0);
}

}  // namespace
