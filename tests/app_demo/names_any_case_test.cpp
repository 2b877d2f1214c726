// A demo made on Windows: the files that its script, scenes and mesh name
// stand on disk in another letter case, and its script was saved with a
// byte-order mark and CR LF line ends. It plays as the same demo made here
// does, and so does its packed copy; a folder unpacked under two spellings
// serves as one.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <thread>

#include "demo_fixture.h"
#include "image_writer.h"
#include "packed_player.h"
#include "wav_file.h"
#include "x11_screen.h"

namespace {

using vorn_test::DemoFolder;
using vorn_test::Rgb;

// A bound against hanging, not a measure of speed.
constexpr int kPatienceMs = 60000;
constexpr int kPollMs = 20;
constexpr int kCentre = vorn_test::kDemoWindow / 2;

// Every letter in the other case.
std::string otherCase(std::string name) {
  for (char& c : name) {
    c = std::isupper(static_cast<unsigned char>(c)) ? std::tolower(static_cast<unsigned char>(c))
                                                    : std::toupper(static_cast<unsigned char>(c));
  }
  return name;
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
bool isRed(const Rgb& c) { return near(c, {255, 0, 0}, 8); }
bool isGreen(const Rgb& c) { return near(c, {0, 255, 0}, 8); }
// The loading screen's image is white, the window black before it.
bool isCard(const Rgb& c) {
  return c.r >= 0 && !isRed(c) && !near(c, {0, 0, 0}, 8) && !near(c, {255, 255, 255}, 8);
}

const std::vector<int16_t> kTune = vorn_test::markedSamples(vorn_test::kWavRate, 1000);

// The demo in its folder: a card textured blue in front of a red backdrop,
// then green, with music. The content names its files as given here; on disk
// they stand in the other case when the demo was made on Windows.
std::string writeDemo(const DemoFolder& demo, bool madeOnWindows) {
  auto disk = [&](const std::string& name) { return madeOnWindows ? otherCase(name) : name; };
  demo.folder(disk("Scenes"));
  demo.folder(disk("Music"));
  demo.write(disk("Scenes") + "/" + disk("Card.vorn"), vorn_test::backdropScene({1, 0, 0}, 1));
  demo.write(disk("Scenes") + "/" + disk("Green.vorn"), vorn_test::backdropScene({0, 1, 0}));
  vorn_test::XMesh quad = vorn_test::xQuad(4.0f);
  quad.materials = {{{1, 1, 1, 1}, "Tex.PNG"}};
  vorn_test::XWriter x;
  x.mesh(quad);
  demo.write(disk("Scenes") + "/" + disk("card.layer1.x"), x.text());
  vorn_test::writePng(demo.path(disk("Scenes") + "/" + disk("Tex.PNG")),
                      vorn_test::Image(2, 2, {40, 80, 255, 255}));
  vorn_test::writePng(demo.path(disk("loading.png")), vorn_test::Image(8, 8, {255, 255, 255, 255}));
  demo.write(disk("Music") + "/" + disk("Tune.wav"), vorn_test::wavBytes(kTune));

  std::string script =
      "[setup]\nmusicdirectory=Music\n"
      "[part.1]\ntime=0\ndirectory=Scenes\nfilename=Card.vorn\nmusic=Tune.wav\n"
      "[part.2]\ntime=1500\ndirectory=Scenes\nfilename=Green.vorn\n"
      "[part.end]\ntime=3000\n";
  if (madeOnWindows) {
    std::string crlf;
    for (char c : script) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    script = "\xEF\xBB\xBF" + crlf;
  }
  return demo.write("made.demo.ini", script);
}

// What the window showed: the card's centre and the corner beside it, and
// whether the second part's green came.
struct Shown {
  Rgb card;
  Rgb corner;
  bool green = false;
};

Shown watch(vorn_test::ChildProcess& player) {
  Shown shown;
  const unsigned long window = vorn_test::waitForWindow(player, "Vorn", kPatienceMs);
  if (!window) return shown;
  for (int waited = 0; waited < kPatienceMs && player.running(); waited += kPollMs) {
    const Rgb c = vorn_test::windowPixel(window, kCentre, kCentre);
    if (isCard(c)) {
      shown.card = c;
      shown.corner = vorn_test::windowPixel(window, 1, 1);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  for (int waited = 0; waited < kPatienceMs && player.running() && !shown.green;
       waited += kPollMs) {
    shown.green = isGreen(vorn_test::windowPixel(window, kCentre, kCentre));
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return shown;
}

TEST(NamesInAnyCase, ADemoMadeOnWindowsPlaysAsTheSameDemoMadeHere) {
  Shown shown[2];
  for (const bool madeOnWindows : {false, true}) {
    SCOPED_TRACE(madeOnWindows ? "made on Windows" : "made here");
    DemoFolder demo;
    writeDemo(demo, madeOnWindows);
    vorn_test::Player player(demo, "made.demo.ini");
    shown[madeOnWindows] = watch(player);
    ASSERT_TRUE(player.waitForExit());
    EXPECT_EQ(player.status(), 0) << player.err();
    EXPECT_EQ(player.err().find("Fail"), std::string::npos) << player.err();
    EXPECT_NE(demo.played().find(vorn_test::sampleBytes(kTune).substr(0, 4096)), std::string::npos);
  }
  for (const Shown& s : shown) {
    EXPECT_TRUE(isRed(s.corner)) << s.corner.r << "," << s.corner.g << "," << s.corner.b;
    EXPECT_TRUE(s.green);
  }
  const Rgb& here = shown[0].card;
  const Rgb& windows = shown[1].card;
  EXPECT_TRUE(near(here, windows, 4)) << here.r << "," << here.g << "," << here.b << " against "
                                      << windows.r << "," << windows.g << "," << windows.b;
}

// An archive made on Windows unpacked one folder as two: the script names
// "Scenes", and the first part's scene and texture came out there while its
// mesh and the second part's scene came out in "scenes".
TEST(NamesInAnyCase, ADemoWhoseScenesFolderCameOutUnderTwoSpellingsPlays) {
  DemoFolder demo;
  demo.folder("Scenes");
  demo.folder("scenes");
  demo.write("Scenes/Card.vorn", vorn_test::backdropScene({1, 0, 0}, 1));
  demo.write("scenes/Green.vorn", vorn_test::backdropScene({0, 1, 0}));
  vorn_test::XMesh quad = vorn_test::xQuad(4.0f);
  quad.materials = {{{1, 1, 1, 1}, "Tex.PNG"}};
  vorn_test::XWriter x;
  x.mesh(quad);
  demo.write("scenes/card.layer1.x", x.text());
  vorn_test::writePng(demo.path("Scenes/Tex.PNG"), vorn_test::Image(2, 2, {40, 80, 255, 255}));
  demo.write("split.demo.ini",
             "[part.1]\ntime=0\ndirectory=Scenes\nfilename=Card.vorn\n"
             "[part.2]\ntime=1500\ndirectory=Scenes\nfilename=Green.vorn\n"
             "[part.end]\ntime=3000\n");
  vorn_test::Player player(demo, "split.demo.ini");
  const Shown shown = watch(player);
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), 0) << player.err();
  EXPECT_EQ(player.err().find("Fail"), std::string::npos) << player.err();
  EXPECT_TRUE(isCard(shown.card)) << shown.card.r << "," << shown.card.g << "," << shown.card.b;
  EXPECT_TRUE(isRed(shown.corner));
  EXPECT_TRUE(shown.green);
}

TEST(NamesInAnyCase, ThePackedCopyOfADemoMadeOnWindowsPlays) {
  DemoFolder demo;
  vorn_test::TempDir work;
  const std::string script = writeDemo(demo, true);
  vorn_test::PackedPlayer player(work, script,
                                 "[Setup]\ndisplay=" + std::to_string(vorn_test::kDemoWindow) +
                                     " " + std::to_string(vorn_test::kDemoWindow) +
                                     " 32\nwindowed=1\n");
  ASSERT_TRUE(player.packed()) << player.packOutput();
  player.start();
  const Shown shown = watch(player);
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), 0) << player.err();
  EXPECT_TRUE(isCard(shown.card)) << player.err();
  EXPECT_TRUE(isRed(shown.corner));
  EXPECT_TRUE(shown.green);
}

}  // namespace
