// The object viewer under Xvfb as a user meets it: "vorn mesh.x" shows the
// mesh where its bounding box projects, and the arrow keys zoom and turn it;
// a mesh that does not load is reported.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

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

// Holds the key down until one frame shows at the points what the test asks.
// A held key moves the view a step each frame, however seldom a loaded
// machine lets the test look; so the frame must show the state while it lasts.
bool holdKeyUntil(Player& player, unsigned long window, const std::string& key,
                  const std::vector<vorn_test::Point>& points,
                  const std::function<bool(const std::vector<Rgb>&)>& shows) {
  xdotool(window, "keydown " + key);
  bool seen = false;
  for (int waited = 0; waited < kPatienceMs && player.running() && !seen; waited += kPollMs) {
    seen = shows(vorn_test::windowPixels(window, points));
    if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  xdotool(window, "keyup " + key);
  return seen;
}

// The centre row from the centre to the window's right edge.
std::vector<vorn_test::Point> centreRowRight() {
  std::vector<vorn_test::Point> row;
  for (int x = kCentre; x < vorn_test::kDemoWindow; ++x) row.push_back({x, kCentre});
  return row;
}

// How many pixels of the centre row, from the centre rightwards, show the object.
int objectRun(const std::vector<Rgb>& row) {
  int run = 0;
  while (run < static_cast<int>(row.size()) && isObject(row[static_cast<size_t>(run)])) ++run;
  return run;
}

// A white square of the given side facing the camera, at depth z; a flat mesh
// (extent 0 along Z) is viewed as size 20, from 30 units in front of z = 0.
std::string squareMesh(float side, float z = 0) {
  vorn_test::XMesh quad = vorn_test::xQuad(side, 0, 0, z);
  quad.materials = {{{1, 1, 1, 1}, ""}};
  vorn_test::XWriter x;
  x.mesh(quad);
  return x.text();
}

class ObjectViewer : public testing::Test {
 protected:
  // Starts the viewer on "square.x" (the mesh, on disk under the given name)
  // and waits until it is drawn.
  unsigned long start(Player** player, const std::string& onDisk = "square.x",
                      const std::string& mesh = squareMesh(kSide)) {
    demo_.write(onDisk, mesh);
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
  // A camera 30 units from a square at the origin passes it within 60 frames
  // of the held key, sooner than a loaded machine may look. This square lies
  // near the far plane and grows for thousands of frames.
  constexpr float kFarZ = 2900;
  constexpr float kFarSide = 1800;
  Player* player = nullptr;
  const unsigned long window = start(&player, "square.x", squareMesh(kFarSide, kFarZ));
  ASSERT_NE(window, 0u) << player->err();
  const int before = objectRun(vorn_test::windowPixels(window, centreRowRight()));
  // Seen from 2930 units away: about 20 pixels.
  const double expected = halfWidthPixels(kFarSide / 2, kFarZ + 30);
  ASSERT_NEAR(before, expected, 2);
  EXPECT_TRUE(holdKeyUntil(*player, window, "Down", centreRowRight(),
                           [before](const std::vector<Rgb>& row) { return objectRun(row) > before; }))
      << "the square never grew";
}

TEST_F(ObjectViewer, LeftArrowTurnsIt) {
  Player* player = nullptr;
  const unsigned long window = start(&player);
  ASSERT_NE(window, 0u) << player->err();
  // Turning about the vertical axis narrows the square: a pixel near its
  // side edge shows the background, while its top edge stays. Held, the key
  // turns it a degree a frame, round and round, so a loaded machine may look
  // at any angle, edge-on too: the wait is for one frame (both pixels read
  // from it) that shows the narrowed square, which no turn about another axis
  // and no zoom shows.
  const int nearSide = kCentre + static_cast<int>(half_ * 0.8);
  const int nearTop = kCentre - static_cast<int>(half_ * 0.8);
  ASSERT_TRUE(isObject(vorn_test::windowPixel(window, nearSide, kCentre)));
  EXPECT_TRUE(holdKeyUntil(*player, window, "Left", {{nearSide, kCentre}, {kCentre, nearTop}},
                           [](const std::vector<Rgb>& seen) {
                             return isBackdrop(seen[0]) && isObject(seen[1]);
                           }))
      << "no frame showed the square turned about the vertical axis";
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
