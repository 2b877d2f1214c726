// The object viewer under Xvfb as a user meets it: "vorn mesh.x" shows the
// mesh where its bounding box projects, and the arrow keys zoom and turn it;
// a mesh that does not load is reported.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "demo_fixture.h"
#include "x11_screen.h"
#include "x_writer.h"

namespace {

using vorn_test::Player;
using vorn_test::Rgb;

constexpr int kPatienceMs = 60000;
constexpr int kPollMs = 20;
// The viewer's background, 0x113366.
constexpr int kBackdrop[3] = {0x11, 0x33, 0x66};
// The engine camera's vertical field of view, which the viewer keeps.
const double kFov = 3.14159265358979 / 2.5;
constexpr int kCentre = vorn_test::kDemoWindow / 2;

bool isBackdrop(const Rgb& c) {
  return std::abs(c.r - kBackdrop[0]) <= 6 && std::abs(c.g - kBackdrop[1]) <= 6 &&
         std::abs(c.b - kBackdrop[2]) <= 6;
}
bool isObject(const Rgb& c) { return c.r >= 0 && !isBackdrop(c); }

// Half the width in pixels of a square of half-size h seen square-on from d away.
double halfWidthPixels(double h, double d) {
  return (h / d) / std::tan(kFov / 2) * vorn_test::kDemoWindow / 2;
}

unsigned long waitForWindow(Player& player) {
  return vorn_test::waitForWindow(player, "Vorn", kPatienceMs);
}

bool waitForPixel(Player& player, unsigned long window, int x, int y, bool (*until)(const Rgb&)) {
  for (int waited = 0; waited < kPatienceMs && player.running(); waited += kPollMs) {
    if (until(vorn_test::windowPixel(window, x, y))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return false;
}

void xdotool(unsigned long window, const std::string& keys) {
  std::system(("xdotool windowfocus --sync " + std::to_string(window) + " " + keys).c_str());
}

// A white square of the given side facing the camera; a flat mesh (extent
// 0 along Z) is viewed as size 20, from 30 units away.
std::string squareMesh(float side) {
  vorn_test::XMesh quad = vorn_test::xQuad(side);
  quad.materials = {{{1, 1, 1, 1}, ""}};
  vorn_test::XWriter x;
  x.mesh(quad);
  return x.text();
}

class ObjectViewer : public testing::Test {
 protected:
  // Starts the viewer on "square.x" (the square, on disk under the given
  // name) and waits until it is drawn.
  unsigned long start(Player** player, const std::string& onDisk = "square.x") {
    demo_.write(onDisk, squareMesh(kSide));
    player_ = std::make_unique<Player>(demo_, "square.x");
    *player = player_.get();
    const unsigned long window = waitForWindow(*player_);
    // The first frame shows the background; the window is black before it.
    if (window && (!waitForPixel(*player_, window, 1, 1, isBackdrop) ||
                   !waitForPixel(*player_, window, kCentre, kCentre, isObject))) {
      return 0;
    }
    return window;
  }
  void TearDown() override {
    if (player_ && player_->running()) {
      const unsigned long window = vorn_test::findWindow("Vorn");
      if (window) xdotool(window, "keydown Escape");
      player_->waitForExit();
      std::system("xdotool keyup Escape");
    }
  }

  static constexpr float kSide = 20;
  const double half_ = halfWidthPixels(kSide / 2, 30);
  vorn_test::DemoFolder demo_;
  std::unique_ptr<Player> player_;
};

TEST_F(ObjectViewer, ShowsTheMeshWhereItsBoundingBoxProjects) {
  Player* player = nullptr;
  const unsigned long window = start(&player);
  ASSERT_NE(window, 0u) << player->err();
  // Inside and outside the projected square, two pixels from its edges.
  for (int sign : {-1, 1}) {
    const int inside = kCentre + sign * static_cast<int>(half_ - 2);
    const int outside = kCentre + sign * static_cast<int>(half_ + 3);
    EXPECT_TRUE(isObject(vorn_test::windowPixel(window, inside, kCentre))) << inside;
    EXPECT_TRUE(isObject(vorn_test::windowPixel(window, kCentre, inside))) << inside;
    EXPECT_TRUE(isBackdrop(vorn_test::windowPixel(window, outside, kCentre))) << outside;
    EXPECT_TRUE(isBackdrop(vorn_test::windowPixel(window, kCentre, outside))) << outside;
  }
  const Rgb corner = vorn_test::windowPixel(window, 1, 1);
  EXPECT_TRUE(isBackdrop(corner)) << corner.r << "," << corner.g << "," << corner.b;
}

TEST_F(ObjectViewer, FindsItsFileInAnyCaseAndReportsAFolder) {
  demo_.folder("folder.x");
  Player refused(demo_, "folder.x");
  ASSERT_TRUE(refused.waitForExit());
  EXPECT_NE(refused.err().find("Failed to load object folder.x"), std::string::npos)
      << refused.err();

  Player* player = nullptr;
  EXPECT_NE(start(&player, "Square.X"), 0u) << player->err();
}

TEST_F(ObjectViewer, DownArrowBringsItNearer) {
  Player* player = nullptr;
  const unsigned long window = start(&player);
  ASSERT_NE(window, 0u) << player->err();
  const int outside = kCentre + static_cast<int>(half_ + 4);
  ASSERT_TRUE(isBackdrop(vorn_test::windowPixel(window, outside, kCentre)));
  xdotool(window, "keydown Down");
  EXPECT_TRUE(waitForPixel(*player, window, outside, kCentre, isObject));
  xdotool(window, "keyup Down");
}

TEST_F(ObjectViewer, LeftArrowTurnsIt) {
  Player* player = nullptr;
  const unsigned long window = start(&player);
  ASSERT_NE(window, 0u) << player->err();
  // Turning about the vertical axis narrows the square: a pixel near its
  // side edge shows the background, while its top edge stays.
  const int nearSide = kCentre + static_cast<int>(half_ * 0.8);
  const int nearTop = kCentre - static_cast<int>(half_ * 0.8);
  ASSERT_TRUE(isObject(vorn_test::windowPixel(window, nearSide, kCentre)));
  xdotool(window, "keydown Left");
  // The top edge is read in the same poll in which the side pixel turns,
  // while the square is still far from edge-on.
  bool turned = false;
  Rgb top;
  for (int waited = 0; waited < kPatienceMs && player->running() && !turned; waited += kPollMs) {
    turned = isBackdrop(vorn_test::windowPixel(window, nearSide, kCentre));
    top = vorn_test::windowPixel(window, kCentre, nearTop);
    if (!turned) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  xdotool(window, "keyup Left");
  EXPECT_TRUE(turned);
  EXPECT_TRUE(isObject(top));
}

TEST_F(ObjectViewer, AnObjectThatDoesNotLoadIsReported) {
  demo_.write("broken.x", "not a mesh\n");
  for (const char* name : {"broken.x", "missing.x"}) {
    SCOPED_TRACE(name);
    Player player(demo_, name);
    ASSERT_TRUE(player.waitForExit());
    EXPECT_EQ(player.status(), 255);  // -1: the object did not load
    EXPECT_NE(player.err().find(std::string("Failed to load object ") + name + "\n"),
              std::string::npos)
        << player.err();
  }
}

}  // namespace
