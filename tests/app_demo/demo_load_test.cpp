// Demo loading and unloading inside the program: the ids, slots and id
// bases handed out, post-effect names shared without regard to case, and
// the release of everything that holds an id, after a full load and after
// one that failed half-way.
#include "demo_load.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app_state.h"
#include "demo_fixture.h"
#include "demo_script.h"
#include "frame_pixels.h"
#include "image_writer.h"
#include "loading_screen.h"
#include "music.h"
#include "objects.h"
#include "runtime_limits.h"
#include "scene_table.h"
#include "setup.h"
#include "wav_file.h"

namespace {

const vorn_test::Rgb3 kGrey{0.5f, 0.5f, 0.5f};

class DemoLoad : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    demo_.write("vorn-setup.ini", "[Setup]\ndisplay=96 96 32\nwindowed=1\nshaders=1\n");
    std::filesystem::current_path(demo_.dir());
    ASSERT_EQ(vnSetupOpen("vorn-setup.ini", 0, -1), 0);
    demo_.folder("music");
    demo_.write("music/a.wav", vorn_test::wavBytes(vorn_test::markedSamples(4096, 3)));
    demo_.write("card.layer1.x", vorn_test::cardMesh());
    record_ = new vnDemo{};
  }
  void TearDown() override {
    delete record_;
    vnSetupClose();
    std::filesystem::current_path(previous_);
  }

  // Every slot of the scene table is free again.
  static bool allSlotsFree() {
    for (irr::s32 slot = 0; slot < kSceneSlotCount; ++slot) {
      if (vnSceneSlotGet(slot)) return false;
    }
    return true;
  }

  vorn_test::DemoFolder demo_;
  vnDemo* record_ = nullptr;
  std::filesystem::path previous_;
};

TEST_F(DemoLoad, HandsOutIdsInOrderAndUnloadReleasesThem) {
  demo_.folder("scenes");
  demo_.write("scenes/twelve.vorn", vorn_test::backdropScene(kGrey, 12));
  demo_.write("scenes/card.layer1.x", vorn_test::cardMesh());
  demo_.write("one.vorn", vorn_test::backdropScene(kGrey, 1));
  demo_.write("empty.vorn", vorn_test::backdropScene(kGrey));
  demo_.write("ids.demo.ini",
              "[setup]\nmusicdirectory=music\nshadersdirectory=fx\n"
              "[part.1]\ntime=0\nmusic=a.wav\ndirectory=scenes\nfilename=twelve.vorn\n"
              "extra.2.directory=.\nextra.2.filename=one.vorn\nshader.0.name=Blur.hlsl\n"
              "[part.2]\ntime=10\nmusic=a.wav\nshader.0.name=blur.hlsl\nshader.1.name=glow.hlsl\n"
              "[part.3]\ntime=20\nfilename=empty.vorn\n"
              "[part.end]\ntime=30\nfilename=one.vorn\n");
  ASSERT_EQ(vnDemoLoad(record_, demo_.path("ids.demo.ini").c_str()), 0);
  ASSERT_EQ(record_->partCount, 4);
  const vnDemoPart* p = record_->parts;

  // The same music file named twice is loaded twice, under two ids.
  EXPECT_EQ(p[0].musicId, 1);
  EXPECT_EQ(p[1].musicId, 2);
  EXPECT_EQ(p[2].musicId, -1);
  EXPECT_EQ(vnMusicIsLoaded(1) + vnMusicIsLoaded(2), 2);

  // Slots run through parts and extras; a part without a scene takes none;
  // object ids follow the objects of the scenes before.
  struct Expected {
    irr::s32 slot, firstObject;
  };
  const Expected expected[] = {{0, 1}, {1, 13}, {-1, -1}, {2, 14}, {3, 14}};
  const irr::s32 slots[] = {p[0].sceneSlot, p[0].extras[0].sceneSlot, p[1].sceneSlot,
                            p[2].sceneSlot, p[3].sceneSlot};
  const irr::s32 objects[] = {p[0].firstObjectId, p[0].extras[0].firstObjectId, p[1].firstObjectId,
                              p[2].firstObjectId, p[3].firstObjectId};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(slots[i], expected[i].slot) << i;
    EXPECT_EQ(objects[i], expected[i].firstObject) << i;
  }
  EXPECT_EQ(p[0].firstLightId, 0);
  EXPECT_EQ(p[0].extras[0].firstEmitterId, 0);
  ASSERT_NE(vnSceneSlotGet(1), nullptr);
  EXPECT_EQ(vnSceneSlotGet(1)->isExtra, 1u);

  // Blur.hlsl and blur.hlsl share one post-effect id.
  ASSERT_EQ(record_->shadersEnabled, 1);
  EXPECT_EQ(p[0].shaders[0].shaderId, 1);
  EXPECT_EQ(p[1].shaders[0].shaderId, 1);
  EXPECT_EQ(p[1].shaders[1].shaderId, 2);
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(demo_.dir()));

  EXPECT_EQ(vnDemoUnload(record_), 0);
  EXPECT_EQ(vnMusicIsLoaded(1) + vnMusicIsLoaded(2), 0);
  EXPECT_TRUE(allSlotsFree());
  EXPECT_EQ(p[1].shaders[1].shaderId, -1);
}

TEST_F(DemoLoad, AScriptsFolderIsUsedWholeOrRefused) {
  // Past Windows' path limit: the scene is found only in the script's folder.
  std::string deep =
      std::string(120, 'a') + "/" + std::string(120, 'b') + "/" + std::string(120, 'c');
  demo_.folder(deep);
  demo_.write(deep + "/only-here.vorn", vorn_test::backdropScene(kGrey));
  const std::string script = demo_.write(
      deep + "/deep.demo.ini", "[part.1]\ntime=0\nfilename=only-here.vorn\n[part.end]\ntime=9\n");
  EXPECT_EQ(vnDemoLoad(record_, script.c_str()), 0);
  vnDemoUnload(record_);
  std::filesystem::current_path(demo_.dir());

  // A folder longer than any current folder is refused, with its name.
  while (deep.size() < kMaxFolderPath) deep += "/" + std::string(200, 'd');
  demo_.folder(deep);
  const std::string far = demo_.write(deep + "/far.demo.ini", "[part.1]\ntime=0\n");
  *record_ = vnDemo{};
  testing::internal::CaptureStderr();
  EXPECT_EQ(vnDemoLoad(record_, far.c_str()), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("folder longer than 2047 characters: " + far.substr(0, 500)),
            std::string::npos)
      << err;
  vnDemoUnload(record_);

  // The folder a scene loads from, below the script's: the longest loads
  // its mesh, a longer one is refused with its name before anything loads.
  for (const size_t length : {vorn_test::kLongestFolder, vorn_test::kLongestFolder + 1}) {
    SCOPED_TRACE(length);
    std::filesystem::current_path(demo_.dir());
    const std::string folder =
        vorn_test::folderOfLength(demo_.dir(), length - sizeof "/scenes" + 1);
    std::filesystem::create_directories(folder + "/scenes");
    const std::string inside = folder.substr(demo_.dir().size() + 1);
    demo_.write(inside + "/scenes/card.vorn", vorn_test::backdropScene(kGrey, 1));
    demo_.write(inside + "/scenes/card.layer1.x", vorn_test::cardMesh());
    const std::string script =
        demo_.write(inside + "/below.demo.ini",
                    "[part.1]\ntime=0\ndirectory=scenes\nfilename=card.vorn\n[part.end]\ntime=9\n");
    *record_ = vnDemo{};
    testing::internal::CaptureStderr();
    const irr::s32 loaded = vnDemoLoad(record_, script.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("cannot be loaded"), std::string::npos) << said;
    if (length == vorn_test::kLongestFolder) {
      EXPECT_EQ(loaded, 0) << said;
      EXPECT_EQ(vnObjectExists(record_->parts[0].firstObjectId), 1);
    } else {
      EXPECT_EQ(loaded, -1);
      EXPECT_NE(said.find("vnDemoLoad: folder 'scenes' of scene card.vorn longer than 2047 "
                          "characters: " +
                          folder.substr(0, 500)),
                std::string::npos)
          << said;
      EXPECT_TRUE(allSlotsFree());
    }
    vnDemoUnload(record_);
  }
}

TEST_F(DemoLoad, AFailedLoadReportsItAndTheUnloadReleasesWhatWasLoaded) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"[part.1]\ntime=0\nmusic=a.wav\nfilename=one.vorn\n[part.2]\nfilename=gone.vorn\n",
       "Fail to load scene gone.vorn"},
      {"[part.1]\ntime=0\nmusic=a.wav\nfilename=one.vorn\nextra.0.directory=.\n"
       "extra.0.filename=one.vorn\nextra.4.directory=.\nextra.4.filename=gone.vorn\n",
       "Fail to load in scene one.vorn the extra id=1 gone.vorn"},
  };
  demo_.write("one.vorn", vorn_test::backdropScene(kGrey, 1));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Music files inside the script's folder when no music folder is set.
    demo_.write("a.wav", vorn_test::wavBytes(vorn_test::markedSamples(4096, 3)));
    demo_.write("bad.demo.ini", c.script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vnDemoLoad(record_, demo_.path("bad.demo.ini").c_str()), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
    EXPECT_EQ(vnMusicIsLoaded(1), 1);
    EXPECT_NE(vnSceneSlotGet(0), nullptr);
    vnDemoUnload(record_);
    EXPECT_EQ(vnMusicIsLoaded(1), 0);
    EXPECT_TRUE(allSlotsFree());
  }
}

TEST_F(DemoLoad, TheLoadingImageStepsLeftByEachPartsShare) {
  // An 8 x 8 image rests 5 percent of the 96-pixel width (4) from the right
  // edge, at x 84; before loading part p of n it stands p * 100 / n further
  // left. A load that fails at part p leaves that step on the screen.
  struct Case {
    int parts, failing, left;
  };
  const Case cases[] = {{4, 1, 84 - 25}, {3, 2, 84 - 66}, {6, 5, 84 - 83}};
  vorn_test::writePng(demo_.path("loading.png"), vorn_test::Image(8, 8, {0, 255, 0, 255}));
  demo_.write("one.vorn", vorn_test::backdropScene(kGrey));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parts);
    std::string script;
    for (int p = 0; p < c.parts; ++p) {
      script += "[part." + std::to_string(p) + "]\ntime=" + std::to_string(p * 1000) +
                "\nfilename=" + (p == c.failing ? "gone.vorn" : "one.vorn") + "\n";
    }
    demo_.write("steps.demo.ini", script);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vnDemoLoad(record_, demo_.path("steps.demo.ini").c_str()), -1);
    testing::internal::GetCapturedStderr();
    const vorn_test::FramePixels frame = vorn_test::readFramePixels(vnApp()->driver);
    auto green = [&](int x) { return frame.at(x, 88).getGreen() == 255; };
    EXPECT_FALSE(green(c.left - 1));
    EXPECT_TRUE(green(c.left));
    EXPECT_TRUE(green(c.left + 7));
    EXPECT_FALSE(green(c.left + 8));
    vnDemoUnload(record_);
  }
  // A failed load leaves the image up; the next test starts without it.
  vnLoadingHide();
}

}  // namespace
