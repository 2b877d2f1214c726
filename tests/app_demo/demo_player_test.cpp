// The player on small demos, as a user meets it: the real program under
// Xvfb, its window's pixels read from the X server, keys sent with xdotool,
// and what it played written by SDL's disk audio driver.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "demo_fixture.h"
#include "image_writer.h"
#include "time_of_day_step.h"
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
  return vorn_test::waitForWindow(player, "Vorn", kPatienceMs);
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

TEST_F(DemoPlayer, TimeResetRestartsTheClock) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("green.vorn", vorn_test::backdropScene(kGreen));
  demo_.write("blue.vorn", vorn_test::backdropScene(kBlue));
  // Without the reset the third part would begin in the pass after the
  // second, whose time it equals: green would show for one frame only.
  demo_.write("reset.demo.ini", part("part.1", "time=0\nfilename=red.vorn") +
                                    part("part.2", "time=1000\ntimereset=1\nfilename=green.vorn") +
                                    part("part.3", "time=1000\nfilename=blue.vorn") +
                                    part("part.end", "time=600000"));
  Player player(demo_, "reset.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  EXPECT_TRUE(waitForCentre(player, window, isRed));
  // Green holds for the second part's whole second: the polls see it.
  const std::vector<Rgb> seen = watchCentre(player, window, isBlue);
  ASSERT_TRUE(!seen.empty() && isBlue(seen.back()));
  int greenPolls = 0;
  for (const Rgb& c : seen) greenPolls += isGreen(c);
  EXPECT_EQ(greenPolls, 1);
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, AnExtraIsDrawnOnlyInsideItsWindow) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("card.vorn", vorn_test::backdropScene(kBlue, 1));
  demo_.write("card.layer1.x", vorn_test::cardMesh());
  demo_.write("extra.demo.ini",
              part("part.1",
                   "time=0\nfilename=red.vorn\nextra.0.directory=.\nextra.0.filename=card.vorn\n"
                   "extra.0.time=1500\nextra.0.length=1500") +
                  part("part.end", "time=600000"));
  Player player(demo_, "extra.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  // Before its window the card is parked: the part's backdrop shows.
  EXPECT_TRUE(waitForCentre(player, window, isRed)) << player.err();
  EXPECT_TRUE(waitForCentre(player, window, [](const Rgb& c) { return c.r >= 0 && !isRed(c); }))
      << player.err();
  // The extra's backdrop is not the frame's: only its card covers the centre.
  const Rgb corner = vorn_test::windowPixel(window, 1, 1);
  EXPECT_TRUE(isRed(corner)) << corner.r << "," << corner.g << "," << corner.b;
  EXPECT_TRUE(waitForCentre(player, window, isRed));
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, AFadeOutDarkensTheWindowToTheFadersColour) {
  demo_.write("white.vorn", vorn_test::backdropScene(kWhite));
  demo_.write("fade.demo.ini",
              part("part.1",
                   "time=0\nfilename=white.vorn\nfader.0.time=500\nfader.0.length=600000\n"
                   "fader.0.fadelength=3000\nfader.0.color=0x000000") +
                  part("part.end", "time=600000"));
  Player player(demo_, "fade.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  ASSERT_TRUE(waitForCentre(player, window, [](const Rgb& c) { return near(c, 255, 255, 255); }));
  const std::vector<Rgb> seen =
      watchCentre(player, window, [](const Rgb& c) { return near(c, 0, 0, 0, 2); });
  ASSERT_TRUE(!seen.empty() && near(seen.back(), 0, 0, 0, 2));
  // The grey falls step by step with the fade's progress, never back up,
  // and stays grey (the fader lays black over white evenly).
  int between = 0;
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_LE(seen[i].r, seen[i - 1].r + 2);
    EXPECT_TRUE(std::abs(seen[i].r - seen[i].g) <= 2 && std::abs(seen[i].r - seen[i].b) <= 2);
    between += seen[i].r > 30 && seen[i].r < 225;
  }
  EXPECT_GE(between, 3);
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, ASecondFadeDropsTheFirstAndStartsItsOwn) {
  demo_.write("white.vorn", vorn_test::backdropScene(kWhite));
  demo_.write("fades.demo.ini",
              part("part.1",
                   "time=0\nfilename=white.vorn\nfader.0.time=0\nfader.0.length=600000\n"
                   "fader.0.fadelength=500\nfader.0.color=0x000000\nfader.1.time=2500\n"
                   "fader.1.length=600000\nfader.1.fadelength=3000\nfader.1.color=0xFF0000") +
                  part("part.end", "time=600000"));
  Player player(demo_, "fades.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  ASSERT_TRUE(waitForCentre(player, window, [](const Rgb& c) { return near(c, 0, 0, 0, 2); }))
      << player.err();
  const std::vector<Rgb> seen = watchCentre(player, window, isRed);
  ASSERT_TRUE(!seen.empty() && isRed(seen.back()));
  // The second fade starts clear over the white scene: with the first (black)
  // fader gone, pale reds show on the way; over it, only dark reds would.
  int pale = 0;
  for (const Rgb& c : seen) pale += c.r > 200 && c.g > 60 && std::abs(c.g - c.b) <= 8;
  EXPECT_GE(pale, 1);
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, AFadeStillRunningAtAPartSwitchIsRemoved) {
  demo_.write("white.vorn", vorn_test::backdropScene(kWhite));
  demo_.write("green.vorn", vorn_test::backdropScene(kGreen));
  demo_.write("switch.demo.ini",
              part("part.1",
                   "time=0\nfilename=white.vorn\nfader.0.time=0\nfader.0.length=600000\n"
                   "fader.0.fadelength=500\nfader.0.color=0x000000") +
                  part("part.2", "time=2500\nfilename=green.vorn") +
                  part("part.end", "time=600000"));
  Player player(demo_, "switch.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  ASSERT_TRUE(waitForCentre(player, window, [](const Rgb& c) { return near(c, 0, 0, 0, 2); }))
      << player.err();
  // The black fader would cover the new scene for good.
  EXPECT_TRUE(waitForCentre(player, window, isGreen));
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, APartWithoutASceneKeepsThePreviousSceneShowing) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  // The second part only fades: what darkens under its fader is the red scene.
  demo_.write("noscene.demo.ini", part("part.1", "time=0\nfilename=red.vorn") +
                                      part("part.2",
                                           "time=1500\nfader.0.time=1500\nfader.0.length=600000\n"
                                           "fader.0.fadelength=3000\nfader.0.color=0x000000") +
                                      part("part.end", "time=600000"));
  Player player(demo_, "noscene.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  ASSERT_TRUE(waitForCentre(player, window, isRed)) << player.err();
  const std::vector<Rgb> seen =
      watchCentre(player, window, [](const Rgb& c) { return near(c, 0, 0, 0, 2); });
  ASSERT_TRUE(!seen.empty() && near(seen.back(), 0, 0, 0, 2));
  int darkReds = 0;
  for (const Rgb& c : seen) darkReds += c.r > 30 && c.r < 225 && c.g <= 2 && c.b <= 2;
  EXPECT_GE(darkReds, 3);
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, APartWithoutATimeBeginsRightAfterThePartBeforeIt) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("green.vorn", vorn_test::backdropScene(kGreen));
  demo_.write("blue.vorn", vorn_test::backdropScene(kBlue));
  demo_.write("notime.demo.ini", part("part.1", "time=0\nfilename=red.vorn") +
                                     part("part.2", "filename=green.vorn") +
                                     part("part.3", "time=2000\nfilename=blue.vorn") +
                                     part("part.end", "time=600000"));
  Player player(demo_, "notime.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  // Green comes before the third part's time, not skipped and not last.
  const std::vector<Rgb> seen =
      watchCentre(player, window, [](const Rgb& c) { return isGreen(c) || isBlue(c); });
  ASSERT_FALSE(seen.empty()) << player.err();
  EXPECT_TRUE(isGreen(seen.back()));
  EXPECT_TRUE(waitForCentre(player, window, isBlue));
  EXPECT_TRUE(quitWithEscape(player, window));
}

TEST_F(DemoPlayer, MusicStartsWithItsPartAndTheNextPartsMusicReplacesIt) {
  const auto first = vorn_test::markedSamples(vorn_test::kWavRate * 2 * 20, 1000);
  const auto second = vorn_test::markedSamples(vorn_test::kWavRate / 2, -30000);
  demo_.folder("music");
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("green.vorn", vorn_test::backdropScene(kGreen));
  demo_.write("music.demo.ini",
              part("setup", "musicdirectory=music") +
                  part("part.1", "time=0\nfilename=red.vorn\nmusic=first.wav") +
                  part("part.2", "time=1500\nfilename=green.vorn\nmusic=second.wav") +
                  part("part.end", "time=600000"));
  demo_.write("music/first.wav", vorn_test::wavBytes(first));
  demo_.write("music/second.wav", vorn_test::wavBytes(second));
  Player player(demo_, "music.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  ASSERT_TRUE(waitForCentre(player, window, isGreen)) << player.err();
  const std::string firstBytes = vorn_test::sampleBytes(first);
  const std::string secondBytes = vorn_test::sampleBytes(second);
  bool done = false;
  for (int waited = 0; waited < kPatienceMs && !done; waited += kPollMs) {
    done = demo_.played().find(secondBytes) != std::string::npos;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  ASSERT_TRUE(done);
  EXPECT_TRUE(quitWithEscape(player, window));

  // The first music played from its start until the second replaced it, and
  // never came back.
  const std::string played = demo_.played();
  const size_t secondAt = played.find(secondBytes);
  const size_t firstAt = played.find(firstBytes.substr(0, 4096));
  ASSERT_NE(firstAt, std::string::npos);
  EXPECT_LT(firstAt, secondAt);
  EXPECT_EQ(played.find(firstBytes.substr(0, 64), secondAt), std::string::npos);
}

TEST_F(DemoPlayer, SignalsEndADemoWithMusic) {
  demo_.folder("music");
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("music/long.wav",
              vorn_test::wavBytes(vorn_test::markedSamples(vorn_test::kWavRate * 2 * 20, 1000)));
  demo_.write("music.demo.ini", part("setup", "musicdirectory=music") +
                                    part("part.1", "time=0\nfilename=red.vorn\nmusic=long.wav") +
                                    part("part.end", "time=600000"));
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    Player player(demo_, "music.demo.ini");
    const unsigned long window = waitForWindow(player);
    ASSERT_NE(window, 0u) << player.err();
    ASSERT_TRUE(waitForCentre(player, window, isRed)) << player.err();
    player.signal(signal);
    // A bound against a program that ignores the signal, not a speed test.
    ASSERT_TRUE(player.waitForExit(10));
    EXPECT_EQ(player.status(), -signal) << player.err();
  }
}

TEST_F(DemoPlayer, AMusicOrSceneThatDoesNotLoadIsReportedWithItsReasonAndNothingPlays) {
  // A music file that does not open still gets its slot (it plays nothing);
  // the music table's 50 ids (0 to 49, handed out from 1) end at the 50th.
  std::string musics;
  for (int p = 1; p <= 50; ++p) {
    musics += part("part." + std::to_string(p), "music=m" + std::to_string(p) + ".wav");
  }
  // The scene table has 60 slots; the first part's scene takes one.
  std::string scenes;
  for (int p = 1; p <= 60; ++p) scenes += part("part." + std::to_string(p), "filename=red.vorn");
  struct Case {
    std::string parts;
    const char* message;
  };
  const Case cases[] = {
      {part("part.2", "time=1000\nfilename=missing.vorn"), "Fail to load scene missing.vorn"},
      {musics, "Fail to load music m50.wav"},
      {scenes, "Fail to load scene red.vorn (the table of 60 scenes is full)"},
  };
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    demo_.write("missing.demo.ini", part("part.0", "time=0\nfilename=red.vorn") + c.parts +
                                        part("part.end", "time=600000"));
    Player player(demo_, "missing.demo.ini");
    ASSERT_TRUE(player.waitForExit());
    EXPECT_EQ(player.status(), 255);  // -1: the demo did not load
    EXPECT_NE(player.err().find(c.message), std::string::npos) << player.err();
    EXPECT_EQ(player.err().find("Fail to load music m49.wav"), std::string::npos);
  }
}

// The lines of the text that name the file.
std::string linesNaming(const std::string& text, const std::string& file) {
  std::string lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    if (line.find(file) != std::string::npos) lines += line + "\n";
    start = end + 1;
  }
  return lines;
}

TEST_F(DemoPlayer, AFifoWhereAFileIsExpectedFailsAsAMissingFileDoes) {
  // A demo with a card whose mesh names a texture, music and the loading
  // image; the object viewer's file beside it (shader files: ShaderCreate
  // tests). Each case makes one of them a FIFO that no writer ever opens:
  // the program must end as it does with that file missing, with the same
  // messages.
  demo_.folder("music");
  demo_.write("red.vorn", vorn_test::backdropScene(kRed, 1));
  vorn_test::XMesh quad = vorn_test::xQuad(4.0f);
  quad.materials = {{{1, 1, 1, 1}, "tex.png"}};
  vorn_test::XWriter x;
  x.mesh(quad);
  demo_.write("fifo.demo.ini", part("setup", "musicdirectory=music") +
                                   part("part.1", "time=0\nfilename=red.vorn\nmusic=tune.wav") +
                                   part("part.end", "time=300"));
  const struct {
    const char* file;
    const char* argument;  // the demo script, or the object viewer's file
    const char* message;   // the role's message for a missing file
  } cases[] = {
      {"card.layer1.x", "fifo.demo.ini", "The object id=1 'card.layer1.x' cannot be loaded"},
      {"tex.png", "fifo.demo.ini", "Could not open file of texture: tex.png"},
      {"music/tune.wav", "fifo.demo.ini", ""},  // a music that does not open plays nothing
      {"loading.png", "fifo.demo.ini", "Could not open file of texture: loading.png"},
      {"object.x", "object.x", "Failed to load object object.x"},
  };
  // Bounds each run, so that a program waiting on the FIFO fails the test.
  constexpr int kBoundSeconds = 30;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    demo_.write("card.layer1.x", x.text());
    std::string said[2];
    int status[2] = {0, 0};
    for (const int fifo : {0, 1}) {
      std::filesystem::remove(demo_.path(c.file));
      if (fifo) {
        ASSERT_EQ(mkfifo(demo_.path(c.file).c_str(), 0600), 0);
      }
      vorn_test::ChildProcess player;
      vorn_test::ChildProcess::Options options{demo_.dir(),
                                               {vorn_test::binPath("vorn"), c.argument},
                                               {"SDL_AUDIODRIVER=dummy"},
                                               demo_.path("err.txt")};
      options.outFile = demo_.path("out.txt");
      player.launch(options);
      ASSERT_TRUE(player.waitForExit(kBoundSeconds)) << (fifo ? "FIFO" : "missing file");
      std::ifstream out(demo_.path("out.txt"));
      said[fifo] = player.err() + std::string(std::istreambuf_iterator<char>(out), {});
      status[fifo] = player.status();
    }
    std::filesystem::remove(demo_.path(c.file));
    EXPECT_NE(said[0].find(c.message), std::string::npos) << said[0];
    EXPECT_EQ(status[1], status[0]);
    const std::string name = c.file;
    const std::string base = name.substr(name.rfind('/') + 1);
    EXPECT_EQ(linesNaming(said[1], base), linesNaming(said[0], base));
  }
}

TEST_F(DemoPlayer, SettingTheTimeOfDayNeitherFreezesNorSkipsTheDemo) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("green.vorn", vorn_test::backdropScene(kGreen));
  demo_.write("timed.demo.ini", part("part.1", "time=0\nfilename=red.vorn") +
                                    part("part.2", "time=3000\nfilename=green.vorn") +
                                    part("part.end", "time=5000"));
  const std::string trigger = demo_.path("set-the-clock");
  for (const long hours : {-1, 1}) {
    SCOPED_TRACE(hours);
    std::filesystem::remove(trigger);
    // The demo clock starts after this moment, so green cannot come before
    // 3 s and the end before 5 s since, however slow the machine; a demo
    // that skipped shows green or ends as soon as the clock is set.
    const auto started = std::chrono::steady_clock::now();
    Player player(demo_, "timed.demo.ini", vorn_test::timeOfDayStep(hours * 3600, trigger));
    const unsigned long window = waitForWindow(player);
    ASSERT_NE(window, 0u) << player.err();
    ASSERT_TRUE(waitForCentre(player, window, isRed)) << player.err();
    std::ofstream(trigger).close();  // the system clock is set an hour back or ahead
    ASSERT_TRUE(waitForCentre(player, window, isGreen)) << player.err();
    const auto greenSeen = std::chrono::steady_clock::now();
    ASSERT_TRUE(player.waitForExit()) << player.err();
    const auto ended = std::chrono::steady_clock::now();
    EXPECT_EQ(player.status(), 0) << player.err();
    // Lower bounds only: the parts kept their times, nothing was skipped.
    const auto sinceStart = [&](std::chrono::steady_clock::time_point when) {
      return std::chrono::duration_cast<std::chrono::milliseconds>(when - started).count();
    };
    EXPECT_GE(sinceStart(greenSeen), 3000);
    EXPECT_GE(sinceStart(ended), 5000);
  }
}

TEST_F(DemoPlayer, ClosingTheWindowEndsTheDemo) {
  demo_.write("red.vorn", vorn_test::backdropScene(kRed));
  demo_.write("close.demo.ini",
              part("part.1", "time=0\nfilename=red.vorn") + part("part.end", "time=600000"));
  Player player(demo_, "close.demo.ini");
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  ASSERT_TRUE(waitForCentre(player, window, isRed));
  vorn_test::requestClose(window);
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), 0);
}

TEST_F(DemoPlayer, ADemoInTheLongestFolderPlaysAndOneInALongerFolderIsRefused) {
  // A scene with a textured card in its folder, the music in the script's.
  // The folder the scene loads from is the longest that plays, or one more.
  for (const vorn_test::SceneFolderCase& c : vorn_test::kSceneFolderCases) {
    const std::string& below = c.below;
    SCOPED_TRACE(std::to_string(c.sceneFolder) + " " + below);
    const std::string folder = vorn_test::folderOfLength(demo_.dir(), c.scriptFolder());
    const std::string scenes = below.empty() ? folder : folder + "/" + below;
    std::filesystem::create_directories(scenes);
    const std::string scenesInside = scenes.substr(demo_.dir().size() + 1) + "/";
    demo_.write(scenesInside + "card.vorn", vorn_test::backdropScene(kRed, 1));
    demo_.write(scenesInside + "card.layer1.x", vorn_test::cardMesh("tex.bmp"));
    vorn_test::writeBmp(scenes + "/tex.bmp", vorn_test::Image(2, 2, {0, 0, 255, 255}));
    const std::string inside = folder.substr(demo_.dir().size() + 1) + "/";
    demo_.write(inside + "tune.wav",
                vorn_test::wavBytes(vorn_test::markedSamples(vorn_test::kWavRate / 2, 7)));
    const std::string script = demo_.write(
        inside + "long.demo.ini",
        part("part.1", "time=0\n" + c.directoryKey() + "filename=card.vorn\nmusic=tune.wav") +
            part("part.end", "time=1000"));
    Player player(demo_, script);
    if (c.sceneFolder == vorn_test::kLongestFolder) {
      const unsigned long window = waitForWindow(player);
      ASSERT_NE(window, 0u) << player.err();
      // The card shows its blue texture in front of the red backdrop.
      EXPECT_TRUE(waitForCentre(player, window, [](const Rgb& pixel) {
        return pixel.b > 2 * pixel.r && pixel.b > 2 * pixel.g;
      })) << player.err();
      ASSERT_TRUE(player.waitForExit());
      EXPECT_EQ(player.status(), 0) << player.err();
      for (const char* word : {"cannot", "Fail", "Could not open"}) {
        EXPECT_EQ(player.err().find(word), std::string::npos) << player.err();
      }
    } else {
      ASSERT_TRUE(player.waitForExit());
      EXPECT_EQ(player.status(), 255);
      // The folder is named as far as the message's length allows.
      const std::string named =
          below.empty() ? "folder longer than 2047 characters: " + script.substr(0, 500)
                        : "folder 'scenes' of scene card.vorn longer than 2047 characters: " +
                              scenes.substr(0, 500);
      EXPECT_NE(player.err().find(named), std::string::npos) << player.err();
      EXPECT_EQ(player.err().find("cannot be loaded"), std::string::npos) << player.err();
    }
  }
}

}  // namespace
