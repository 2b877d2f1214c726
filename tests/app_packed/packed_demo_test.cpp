// The packed demo under Xvfb: packed by the real program, copied alone into
// an empty folder and started without arguments; it plays, ends with its
// status, and its temporary folder is empty afterwards, however it ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "demo_fixture.h"
#include "image_writer.h"
#include "packed_player.h"
#include "wav_file.h"
#include "x11_screen.h"

namespace {

using vorn_test::PackedPlayer;
using vorn_test::Rgb;

// A bound against hanging, not a measure of speed.
constexpr int kPatienceMs = 60000;
// Together with kPatienceMs this bounds every polling loop below to at most 3000 looks, one every
// 20 ms.
constexpr int kPollMs = 20;

// The setup file PackedPlayer writes beside the executable: a square windowed display kDemoWindow
// pixels on each side at 32 bits, so the centre pixel the tests read is kDemoWindow / 2 on both
// axes.
const std::string kSetup = "[Setup]\ndisplay=" + std::to_string(vorn_test::kDemoWindow) + " " +
                           std::to_string(vorn_test::kDemoWindow) + " 32\nwindowed=1\n";

// Each channel may differ by up to 8 either way; for example (250, 5, 0) counts as near red (255,
// 0, 0), while (240, 0, 0) does not.
bool near(const Rgb& c, int r, int g, int b) {
  return std::abs(c.r - r) <= 8 && std::abs(c.g - g) <= 8 && std::abs(c.b - b) <= 8;
}

unsigned long waitForWindow(PackedPlayer& player) {
  return vorn_test::waitForWindow(player, "Vorn", kPatienceMs);
}

// Polls only the window's centre pixel and gives up at once when the player has exited, so a
// crashed player fails the check without waiting out the full bound.
bool waitForCentre(PackedPlayer& player, unsigned long window, int r, int g, int b) {
  for (int waited = 0; waited < kPatienceMs && player.running(); waited += kPollMs) {
    const Rgb c =
        vorn_test::windowPixel(window, vorn_test::kDemoWindow / 2, vorn_test::kDemoWindow / 2);
    if (near(c, r, g, b)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return false;
}

// Builds one ini section; for example part("part.end", "time=3000") gives
// "[part.end]\ntime=3000\n", and the sections are concatenated into a whole script.
std::string part(const std::string& section, const std::string& keys) {
  return "[" + section + "]\n" + keys + "\n";
}

// demo_ holds the unpacked demo that every test writes into; work_ is the packing folder for tests
// with one player, while tests that loop over cases make a fresh TempDir per case so each case
// packs anew and sees only its own leftovers.
class PackedDemo : public testing::Test {
 protected:
  // The demo's folder: scenes in a sub-folder, music, the loading image.
  std::string writeDemo(const std::string& script) {
    // The sub-folders are created before the writes below, which put files into them.
    std::filesystem::create_directories(demo_.path("scenes"));
    std::filesystem::create_directories(demo_.path("music"));
    demo_.write("scenes/red.vorn", vorn_test::backdropScene({1, 0, 0}));
    demo_.write("scenes/green.vorn", vorn_test::backdropScene({0, 1, 0}));
    demo_.write("music/song.wav",
                vorn_test::wavBytes(vorn_test::markedSamples(vorn_test::kWavRate, 1000)));
    vorn_test::writePng(demo_.path("loading.png"), vorn_test::Image(8, 8, {255, 255, 255, 255}));
    // The returned path of the script is what PackedPlayer packs.
    return demo_.write("packed.demo.ini", script);
  }

  vorn_test::DemoFolder demo_;
  vorn_test::TempDir work_;
};

TEST_F(PackedDemo, PlaysToItsEndAndLeavesNothing) {
  // Red from 0 ms, green from 1500 ms, end at 3000 ms: the centre must turn red, then green, and
  // the player must then exit by itself.
  const std::string script =
      writeDemo(part("setup", "musicdirectory=music") +
                part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn\nmusic=song.wav") +
                part("part.2", "time=1500\ndirectory=scenes\nfilename=green.vorn") +
                part("part.end", "time=3000"));
  PackedPlayer player(work_, script, kSetup);
  ASSERT_TRUE(player.packed()) << player.packOutput();
  player.start();
  const unsigned long window = waitForWindow(player);
  ASSERT_NE(window, 0u) << player.err();
  EXPECT_TRUE(waitForCentre(player, window, 255, 0, 0)) << player.err();
  EXPECT_TRUE(waitForCentre(player, window, 0, 255, 0)) << player.err();
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), 0) << player.err();
  // Even after a normal end, the private temporary folder must hold nothing.
  EXPECT_TRUE(player.leftovers().empty());
  EXPECT_EQ(player.err().find("Fail"), std::string::npos) << player.err();
}

// The end lies 600000 ms away, so in every case the player is still playing when it is ended from
// outside.
TEST_F(PackedDemo, EndedWhilePlayingLeavesNothing) {
  // With music: the signals end it as they end a demo without.
  const std::string script =
      writeDemo(part("setup", "musicdirectory=music") +
                part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn\nmusic=song.wav") +
                part("part.end", "time=600000"));
  const struct {
    const char* how;
    int signal;  // 0: Escape held
    int status;
    bool group;  // to its whole process group, as timeout and kill -9 -PGID send it
    // Its guardian killed first: the signal follows once a new one runs.
    bool guardianFirst;
  } cases[] = {{"Escape", 0, 0, false, false},
               {"SIGTERM", SIGTERM, -SIGTERM, false, false},
               {"SIGINT", SIGINT, -SIGINT, false, false},
               {"SIGKILL to its process group", SIGKILL, -SIGKILL, true, false},
               {"SIGKILL after its guardian's", SIGKILL, -SIGKILL, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    vorn_test::TempDir work;
    PackedPlayer player(work, script, kSetup);
    ASSERT_TRUE(player.packed()) << player.packOutput();
    // The player leads its own process group, so signalGroup reaches the player and its children
    // without reaching the test.
    player.start([](vorn_test::ChildProcess::Options* o) { o->ownGroup = true; });
    const unsigned long window = waitForWindow(player);
    ASSERT_NE(window, 0u) << player.err();
    ASSERT_TRUE(waitForCentre(player, window, 255, 0, 0)) << player.err();
    EXPECT_FALSE(player.leftovers().empty());  // the music slot while it plays
    // The guardian is replaced before the signal is sent; the player must still be running, so
    // that the SIGKILL meets the new guardian.
    if (c.guardianFirst) {
      // Replaced while the demo plays, not at its next guarded request.
      ASSERT_TRUE(vorn_test::guardianReplacedAfterKill(player.pid())) << player.err();
      ASSERT_TRUE(player.running()) << player.err();
    }
    bool ended = false;
    // Signal 0 stands for the Escape key pressed through xdotool; the key is released only after
    // the exit so the next case does not start with it held.
    if (c.signal == 0) {
      std::system(
          ("xdotool windowfocus --sync " + std::to_string(window) + " keydown Escape").c_str());
      ended = player.waitForExit();
      std::system("xdotool keyup Escape");
    } else if (c.group) {
      player.signalGroup(c.signal);
      ended = player.waitForExit();
    } else {
      player.signal(c.signal);
      ended = player.waitForExit();
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(player.status(), c.status) << player.err();
    // After SIGKILL the guardian removes them once the player is gone: a
    // bound, not a speed test.
    for (int waited = 0; waited < kPatienceMs && !player.leftovers().empty(); waited += kPollMs) {
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
    EXPECT_TRUE(player.leftovers().empty());
  }
}

// Each case starts the same 1500 ms demo differently; all of them must end with status 0, an empty
// temporary folder and no "Fail" on standard error.
TEST_F(PackedDemo, PlaysAsUsualHoweverItIsStarted) {
  const std::string script =
      writeDemo(part("setup", "musicdirectory=music") +
                part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn\nmusic=song.wav") +
                part("part.end", "time=1500"));
  const struct {
    const char* how;
    void (*prepare)(vorn_test::ChildProcess::Options*);
    bool hungUp;  // sent SIGHUP while it plays
  } cases[] = {
      {"standard output closed",
       [](vorn_test::ChildProcess::Options* o) { o->closedStreams = {1}; }, false},
      {"standard input and output closed",
       [](vorn_test::ChildProcess::Options* o) {
         o->closedStreams = {0, 1};
       },
       false},
      {"under nohup, hung up while playing",
       [](vorn_test::ChildProcess::Options* o) { o->ignoreHangUp = true; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    vorn_test::TempDir work;
    PackedPlayer player(work, script, kSetup);
    ASSERT_TRUE(player.packed()) << player.packOutput();
    player.start(c.prepare);
    const unsigned long window = waitForWindow(player);
    ASSERT_NE(window, 0u) << player.err();
    EXPECT_TRUE(waitForCentre(player, window, 255, 0, 0)) << player.err();
    // SIGHUP is sent only in the nohup case, where the options ignore it, so the demo must play on
    // to its end.
    if (c.hungUp) player.signal(SIGHUP);
    ASSERT_TRUE(player.waitForExit());
    EXPECT_EQ(player.status(), 0) << player.err();
    EXPECT_TRUE(player.leftovers().empty());
    EXPECT_EQ(player.err().find("Fail"), std::string::npos) << player.err();
  }
}

// Checks the limit from both sides: a path of exactly kLongestFolder characters to the unpacked
// scenes folder plays, and one character more is refused.
TEST_F(PackedDemo, ScenesUnpackedIntoTheLongestFolderPlayAndALongerOneIsRefused) {
  // A textured card in the scenes folder below the data slot, in a temporary
  // folder long enough to make that folder the longest that plays, or one more.
  const std::string script =
      writeDemo(part("part.1", "time=0\ndirectory=scenes\nfilename=card.vorn") +
                part("part.end", "time=1500"));
  demo_.write("scenes/card.vorn", vorn_test::backdropScene({1, 0, 0}, 1));
  demo_.write("scenes/card.layer1.x", vorn_test::cardMesh("tex.bmp"));
  vorn_test::writeBmp(demo_.path("scenes/tex.bmp"), vorn_test::Image(2, 2, {0, 0, 255, 255}));
  // The 34 characters the unpacked scenes folder adds below TMPDIR; subtracting them from length
  // makes TMPDIR plus this suffix exactly length characters long.
  const std::string slotScenes = "/TheDemoExtractDir.1.XXXXXX/scenes";
  for (const size_t length : {vorn_test::kLongestFolder, vorn_test::kLongestFolder + 1}) {
    SCOPED_TRACE(length);
    vorn_test::TempDir work;
    const std::string tmp = vorn_test::folderOfLength(work.path("t"), length - slotScenes.size());
    std::filesystem::create_directories(tmp);
    PackedPlayer player(work, script, kSetup);
    ASSERT_TRUE(player.packed()) << player.packOutput();
    // This TMPDIR is given after the usual one, pointing the player at the long folder instead of
    // tmp().
    player.start(nullptr, {"TMPDIR=" + tmp});
    if (length == vorn_test::kLongestFolder) {
      const unsigned long window = waitForWindow(player);
      ASSERT_NE(window, 0u) << player.err();
      // The card shows its blue texture in front of the red backdrop.
      bool card = false;
      for (int waited = 0; waited < kPatienceMs && player.running() && !card; waited += kPollMs) {
        const Rgb c =
            vorn_test::windowPixel(window, vorn_test::kDemoWindow / 2, vorn_test::kDemoWindow / 2);
        // The blue texture is told from the red backdrop by blue being more than twice both red
        // and green.
        card = c.b > 2 * c.r && c.b > 2 * c.g;
        if (!card) std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
      }
      EXPECT_TRUE(card) << player.err();
      ASSERT_TRUE(player.waitForExit());
      EXPECT_EQ(player.status(), 0) << player.err();
      // A scene that plays must print nothing containing "cannot".
      EXPECT_EQ(player.err().find("cannot"), std::string::npos) << player.err();
    } else {
      ASSERT_TRUE(player.waitForExit());
      EXPECT_EQ(player.status(), 255);
      // The expected message is matched only up to the first 500 characters of tmp.
      EXPECT_NE(player.err().find("vnDemoPlayEmbedded: folder 'scenes' of scene card.vorn longer "
                                  "than 2047 characters: " +
                                  tmp.substr(0, 500)),
                std::string::npos)
          << player.err();
    }
    // In both cases the long temporary folder must be empty, so a refused start also removes what
    // it unpacked.
    EXPECT_TRUE(std::filesystem::is_empty(tmp));
  }
}

TEST_F(PackedDemo, FailureInLoadingExitsWithMinusOneAndLeavesNothing) {
  // Part 2 at 100 ms loads a file that is not a scene, while the end at 600000 ms lies far beyond
  // it, so the exit can only come from the failed load.
  const std::string script =
      writeDemo(part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn") +
                part("part.2", "time=100\ndirectory=scenes\nfilename=broken.vorn") +
                part("part.end", "time=600000"));
  demo_.write("scenes/broken.vorn", "not a scene file");
  PackedPlayer player(work_, script, kSetup);
  ASSERT_TRUE(player.packed()) << player.packOutput();
  player.start();
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), 255);  // -1: a packed demo that failed
  EXPECT_NE(player.err().find("Failed to load scenes"), std::string::npos) << player.err();
  // A failed load also leaves the temporary folder empty.
  EXPECT_TRUE(player.leftovers().empty());
}

}  // namespace
