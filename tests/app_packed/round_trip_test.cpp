// A packed demo plays what its folder plays: each demo below is played from
// its folder (with the files it opens there watched), packed by the real
// program, and its packed copy played from an empty folder. The packed copy
// carries every file the folder run opened below the script's folder, and
// shows and sounds the same. What lies outside the script's folder is not
// packed: the packed copy plays as the folder demo does without it.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <thread>

#include "demo_fixture.h"
#include "image_writer.h"
#include "opened_files.h"
#include "packed_cabinets.h"
#include "packed_player.h"
#include "wav_file.h"
#include "x11_screen.h"

namespace {

using vorn_test::DemoFolder;
using vorn_test::Rgb;
using vorn_test::Rgb3;

// Bounds against hanging, not measures of speed.
constexpr int kPatienceMs = 60000;
constexpr int kPollMs = 20;
// A static scene shows the same frame once drawn; this long after its
// backdrop first shows, its centre is read.
constexpr int kSettleMs = 300;
constexpr int kCentre = vorn_test::kDemoWindow / 2;
// Colours read back from one scene drawn twice by the same renderer.
constexpr int kSameColour = 4;
// A backdrop of 0..1 becomes each channel times 255; 8 allows for rounding.
constexpr int kBackdropTolerance = 8;

const Rgb3 kRed = {1, 0, 0};
const Rgb3 kGreen = {0, 1, 0};
const Rgb3 kBlue = {0, 0, 1};

const std::vector<int16_t> kTune = vorn_test::markedSamples(vorn_test::kWavRate, 1000);

const std::string kSetup = "[Setup]\ndisplay=" + std::to_string(vorn_test::kDemoWindow) + " " +
                           std::to_string(vorn_test::kDemoWindow) + " 32\nwindowed=1\n";

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}
Rgb colourOf(const Rgb3& c) {
  return {static_cast<int>(c[0] * 255), static_cast<int>(c[1] * 255), static_cast<int>(c[2] * 255)};
}
std::string text(const Rgb& c) {
  return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

std::string part(const std::string& section, const std::string& keys) {
  return "[" + section + "]\n" + keys + "\n";
}

// One layout: writes the demo into the folder and names its script; the
// backdrops its parts show in order (read in the window's corner), whether
// it plays the tune, the folder outside the script's folder that it uses
// ("" when none), and what the packer says is not packed, each once ("@"
// stands for the folder that holds the demo).
struct Layout {
  const char* id;  // the test's name
  const char* name;
  std::function<std::string(const DemoFolder&)> write;
  std::vector<Rgb3> backdrops;
  bool music;
  const char* outside = "";
  std::vector<std::string> packerSays = {};
};

// What a run showed: the centre when each backdrop came (a card, or the
// backdrop where the card is missing), and what it played.
struct Shown {
  std::vector<Rgb> centres;
  std::string played;
  int status = 0;
  std::string err;
};

void watch(vorn_test::ChildProcess& player, const Layout& layout, Shown* shown) {
  const unsigned long window = vorn_test::waitForWindow(player, "Vorn", kPatienceMs);
  if (!window) return;
  for (const Rgb3& backdrop : layout.backdrops) {
    for (int waited = 0; waited < kPatienceMs && player.running(); waited += kPollMs) {
      if (near(vorn_test::windowPixel(window, 1, 1), colourOf(backdrop), kBackdropTolerance)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSettleMs));
        shown->centres.push_back(vorn_test::windowPixel(window, kCentre, kCentre));
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
  }
}

// Writes the loading image beside the script in the folder.
void loadingImage(const DemoFolder& demo, const std::string& folder = "") {
  vorn_test::writePng(demo.path(folder.empty() ? "loading.png" : folder + "/loading.png"),
                      vorn_test::Image(8, 8, {255, 255, 255, 255}));
}

const Layout kLayouts[] = {
    {"BesideTheScript",
     "scenes beside the script, no directory key",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.write("glow.vorn", vorn_test::backdropScene(kRed, 1));
       demo.write("card.layer1.x", vorn_test::cardMesh());
       return demo.write("beside.demo.ini", part("part.1", "time=0\nfilename=glow.vorn") +
                                                part("part.end", "time=2500"));
     },
     {kRed},
     false},
    {"FoldersApartByCase",
     "two parts in the folders scenes and Scenes",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.folder("scenes");
       demo.folder("Scenes");
       demo.write("scenes/first.vorn", vorn_test::backdropScene(kRed));
       demo.write("Scenes/second.vorn", vorn_test::backdropScene(kGreen));
       return demo.write("two.demo.ini",
                         part("part.1", "time=0\ndirectory=scenes\nfilename=first.vorn") +
                             part("part.2", "time=1500\ndirectory=Scenes\nfilename=second.vorn") +
                             part("part.end", "time=3000"));
     },
     {kRed, kGreen},
     false},
    {"MusicOfAnotherExtension",
     "music the mixer plays under an extension the patterns do not name",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.folder("scenes");
       demo.folder("music");
       demo.write("scenes/red.vorn", vorn_test::backdropScene(kRed));
       demo.write("music/song.wave", vorn_test::wavBytes(kTune));
       return demo.write(
           "music.demo.ini",
           part("setup", "musicdirectory=music") +
               part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn\nmusic=song.wave") +
               part("part.end", "time=2500"));
     },
     {kRed},
     true},
    {"ObjectInASubfolder",
     "an object in a subfolder m/o.lwo of the part's folder",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.folder("scenes/m");
       demo.write("scenes/sub.vorn", vorn_test::backdropScene(kRed, 1, "m/o"));
       demo.write("scenes/m/o.layer1.x", vorn_test::cardMesh());
       return demo.write("sub.demo.ini",
                         part("part.1", "time=0\ndirectory=scenes\nfilename=sub.vorn") +
                             part("part.end", "time=2500"));
     },
     {kRed},
     false},
    {"MeshTextureOfAnotherFormat",
     "a mesh whose material names a .tga texture",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.folder("scenes");
       demo.write("scenes/tga.vorn", vorn_test::backdropScene(kRed, 1));
       demo.write("scenes/card.layer1.x", vorn_test::cardMesh("card.tga"));
       vorn_test::writeTga(demo.path("scenes/card.tga"),
                           vorn_test::Image(2, 2, {40, 80, 255, 255}));
       return demo.write("tga.demo.ini",
                         part("part.1", "time=0\ndirectory=scenes\nfilename=tga.vorn") +
                             part("part.end", "time=2500"));
     },
     {kRed},
     false},
    {"OneFolderUnderSeveralNames",
     "one folder named scenes/, through the link alias, and ./scenes",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.folder("scenes");
       demo.write("scenes/red.vorn", vorn_test::backdropScene(kRed));
       demo.write("scenes/green.vorn", vorn_test::backdropScene(kGreen));
       demo.write("scenes/blue.vorn", vorn_test::backdropScene(kBlue));
       std::filesystem::create_directory_symlink("scenes", demo.path("alias"));
       return demo.write("alias.demo.ini",
                         part("part.1", "time=0\ndirectory=scenes/\nfilename=red.vorn") +
                             part("part.2", "time=1500\ndirectory=alias\nfilename=green.vorn") +
                             part("part.3", "time=3000\ndirectory=./scenes\nfilename=blue.vorn") +
                             part("part.end", "time=4500"));
     },
     {kRed, kGreen, kBlue},
     false},
    {"MeshTextureNamedInAnotherCase",
     "a mesh whose material names ../tex/Skin.png for the file tex/skin.png",
     [](const DemoFolder& demo) {
       loadingImage(demo);
       demo.folder("scenes");
       demo.folder("tex");
       demo.write("scenes/skin.vorn", vorn_test::backdropScene(kRed, 1));
       demo.write("scenes/card.layer1.x", vorn_test::cardMesh("../tex/Skin.png"));
       vorn_test::writePng(demo.path("tex/skin.png"), vorn_test::Image(2, 2, {40, 80, 255, 255}));
       return demo.write("skin.demo.ini",
                         part("part.1", "time=0\ndirectory=scenes\nfilename=skin.vorn") +
                             part("part.end", "time=2500"));
     },
     {kRed},
     false},
    {"WithoutLoadingImage",
     "a demo without loading.png: a black loading screen",
     [](const DemoFolder& demo) {
       demo.write("red.vorn", vorn_test::backdropScene(kRed));
       return demo.write("plain.demo.ini", part("part.1", "time=0\nfilename=red.vorn") +
                                               part("part.end", "time=2500"));
     },
     {kRed},
     false},
    {"MusicFolderOutsideTheScripts",
     "musicdirectory=../sharedmusic beside the demo's folder",
     [](const DemoFolder& demo) {
       demo.folder("demo/scenes");
       demo.folder("sharedmusic");
       loadingImage(demo, "demo");
       demo.write("demo/scenes/red.vorn", vorn_test::backdropScene(kRed));
       demo.write("sharedmusic/song.wav", vorn_test::wavBytes(kTune));
       return demo.write(
           "demo/shared.demo.ini",
           part("setup", "musicdirectory=../sharedmusic") +
               part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn\nmusic=song.wav") +
               part("part.end", "time=2500"));
     },
     {kRed},
     true,
     "sharedmusic",
     {"folder @/sharedmusic, named by the script, is not packed: it lies outside the demo's "
      "folder @/demo\n"}},
    {"SceneFolderOutsideTheScripts",
     "directory=../elsewhere for the second part",
     [](const DemoFolder& demo) {
       demo.folder("demo/scenes");
       demo.folder("elsewhere");
       loadingImage(demo, "demo");
       demo.write("demo/scenes/red.vorn", vorn_test::backdropScene(kRed));
       demo.write("elsewhere/green.vorn", vorn_test::backdropScene(kGreen));
       return demo.write(
           "demo/elsewhere.demo.ini",
           part("part.1", "time=0\ndirectory=scenes\nfilename=red.vorn") +
               part("part.2", "time=1500\ndirectory=../elsewhere\nfilename=green.vorn") +
               part("part.3", "time=3000\ndirectory=../elsewhere/\nfilename=green.vorn") +
               part("part.end", "time=4500"));
     },
     {kRed, kGreen, kGreen},
     false,
     "elsewhere",
     {"folder @/elsewhere, named by the script, is not packed: it lies outside the demo's "
      "folder @/demo\n"}},
};

void PrintTo(const Layout& layout, std::ostream* out) { *out << layout.name; }

class PackedRoundTrip : public testing::TestWithParam<Layout> {};

// Plays the demo from its folder.
Shown playFromFolder(const DemoFolder& demo, const std::string& script, const Layout& layout) {
  Shown shown;
  vorn_test::Player player(demo, script);
  watch(player, layout, &shown);
  EXPECT_TRUE(player.waitForExit());
  shown.status = player.status();
  shown.err = player.err();
  shown.played = demo.played();
  return shown;
}

bool playsTune(const std::string& played) {
  return played.find(vorn_test::sampleBytes(kTune).substr(0, 4096)) != std::string::npos;
}

TEST_P(PackedRoundTrip, APackedDemoPlaysWhatItsFolderPlays) {
  const Layout& layout = GetParam();
  SCOPED_TRACE(layout.name);
  DemoFolder demo;
  const std::string script = layout.write(demo);

  // From its folder, with the files it opens below the script's folder watched.
  vorn_test::OpenedFiles opened(std::filesystem::path(script).parent_path().string());
  ASSERT_TRUE(opened.watching());
  const Shown folder = playFromFolder(demo, script, layout);
  ASSERT_EQ(folder.status, 0) << folder.err;
  ASSERT_EQ(folder.centres.size(), layout.backdrops.size()) << folder.err;
  EXPECT_EQ(playsTune(folder.played), layout.music);
  const std::set<std::string> loaded = vorn_test::withoutHarnessFiles(opened.names());

  // Packed, with what lies outside the script's folder named once.
  vorn_test::TempDir work;
  vorn_test::PackedPlayer player(work, script, kSetup);
  ASSERT_TRUE(player.packed()) << player.packOutput();
  vorn_test::expectCarried(work.path("run/demo"), work.path("cabinets"), loaded);
  const std::string root = std::filesystem::canonical(demo.dir()).string();
  for (std::string line : layout.packerSays) {
    for (size_t at = line.find('@'); at != std::string::npos; at = line.find('@', at)) {
      line.replace(at, 1, root);
    }
    EXPECT_EQ(vorn_test::occurrences(player.packOutput(), line), 1u) << line << "\n"
                                                                     << player.packOutput();
  }
  EXPECT_EQ(vorn_test::occurrences(player.packOutput(), "is not packed"), layout.packerSays.size())
      << player.packOutput();

  // The packed copy plays as the folder demo does without what it lacks.
  Shown expected = folder;
  if (layout.outside[0]) {
    std::filesystem::remove_all(demo.path(layout.outside));
    expected = playFromFolder(demo, script, layout);
  }

  // Played from an empty folder.
  player.start(nullptr, {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + work.path("played.raw")});
  Shown packed;
  watch(player, layout, &packed);
  ASSERT_TRUE(player.waitForExit());
  EXPECT_EQ(player.status(), expected.status) << player.err();
  EXPECT_TRUE(player.leftovers().empty());
  // Silent where the folder demo played; where it failed, with its failures.
  for (const char* word : {"Fail", "cannot", "Could not"}) {
    const bool folderSays = expected.status != 0 && expected.err.find(word) != std::string::npos;
    EXPECT_EQ(player.err().find(word) != std::string::npos, folderSays)
        << "packed:\n"
        << player.err() << "folder:\n"
        << expected.err;
  }
  std::istringstream lines(expected.err);
  for (std::string line; std::getline(lines, line);) {
    if (line.find("Fail") == std::string::npos) continue;
    EXPECT_NE(player.err().find(line + "\n"), std::string::npos) << line << "\n" << player.err();
  }
  ASSERT_EQ(packed.centres.size(), expected.centres.size()) << player.err();
  for (size_t i = 0; i < expected.centres.size(); ++i) {
    EXPECT_TRUE(near(packed.centres[i], expected.centres[i], kSameColour))
        << "part " << i + 1 << ": packed " << text(packed.centres[i]) << ", folder "
        << text(expected.centres[i]);
  }
  EXPECT_EQ(playsTune(vorn_test::readFile(work.path("played.raw"))), playsTune(expected.played));
}

INSTANTIATE_TEST_SUITE_P(Layouts, PackedRoundTrip, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<Layout>& info) { return info.param.id; });

}  // namespace
