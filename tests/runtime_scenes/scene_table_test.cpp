// The scene table without a display, as the scene converter uses it: slots
// by number, what a loaded scene tells, and loads that do no engine work.
#include "scene_table.h"

#include <gtest/gtest.h>

#include <climits>

#include "app_state.h"
#include "scene_animation.h"
#include "scene_builder.h"
#include "temp_dir.h"

namespace {

using scene_test::Scene;

// A scene of three objects (one empty), two lights and an emitter.
Scene itemsScene() {
  Scene scene;
  // Frames 5 to 105 at the rate a scene has when none is set, 25 by the later check, give a first
  // frame of 5 and a duration of 100 / 25 s = 4000 ms.
  scene.frameStart = 5;
  scene.frameEnd = 105;
  // The true third field makes 'b' empty, yet it still counts: vnSceneObjectCount reports 3 for
  // this scene.
  scene.objects = {{"a:Layer1", "a.lwo"}, {"b:Layer1", "b.lwo", true}, {"c:Layer1", "c.lwo"}};
  scene.lights = {{"sun"}, {"lamp"}};
  scene.emitters = {{"fx", "spark.png"}};
  return scene;
}

// The scene table is shared by every test, so TearDown unloads each slot; unloading a free slot
// does nothing, as the first test checks, so no slot needs checking first.
class SceneTableWithoutDisplay : public testing::Test {
 protected:
  void TearDown() override {
    for (irr::s32 slot = 0; slot < kSceneSlotCount; ++slot) vnSceneUnload(slot);
  }
  // Writes the scene's bytes under the given name in the test folder and returns the path to hand
  // to vnSceneLoad.
  std::string write(const Scene& scene, const std::string& name = "scene.vorn") {
    return dir_.write(name, scene.bytes());
  }
  vorn_test::TempDir dir_;
};

TEST_F(SceneTableWithoutDisplay, SlotsOutsideTheTableAreRefusedAndFreeSlotsAnswerNothing) {
  const std::string path = write(itemsScene());
  // A slot below zero or at kSceneSlotCount is refused with -1; INT_MIN tries the lower bound at
  // its far end, not only just below zero.
  for (irr::s32 slot : {-1, kSceneSlotCount, INT_MIN}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(vnSceneLoad(path.c_str(), slot, 0, 0, 0, 0, dir_.dir().c_str(), 0), -1);
  }
  for (irr::s32 slot = 0; slot < kSceneSlotCount; ++slot) ASSERT_EQ(vnSceneSlotGet(slot), nullptr);
  // Free slots inside the table answer like slots outside it, and the calls that return nothing
  // must not fail on either.
  for (irr::s32 slot : {-1, 0, kSceneSlotCount - 1, kSceneSlotCount}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(vnSceneObjectCount(slot), -1);
    EXPECT_EQ(vnSceneLightCount(slot), -1);
    EXPECT_EQ(vnSceneEmitterCount(slot), -1);
    EXPECT_EQ(vnSceneDurationMs(slot), 0);
    EXPECT_EQ(vnSceneFps(slot), 0);
    EXPECT_EQ(vnSceneFirstFrame(slot), 0);
    EXPECT_EQ(vnSceneSaveBinary(slot, dir_.path("out.vorn").c_str()), -1);
    EXPECT_EQ(vnSceneFindObject(slot, "a:Layer1"), -1);
    vnSceneUnload(slot);
    vnSceneHide(slot);
    vnSceneShow(slot);
    vnSceneParkObjects(slot);
    vnSceneShowEmitters(slot);
    vnSceneAnimate(slot, 0);
  }
}

TEST_F(SceneTableWithoutDisplay, LoadKeepsTheFileAndCountsWithoutTouchingTheEngine) {
  // The fixture opens no display, so the load can only read the file and record what it tells.
  ASSERT_FALSE(vnSceneEngineReady());
  const std::string path = write(itemsScene());
  const irr::u32 clear = vnGetClearColor();
  // Both loads go to slot 7, and the second replaces the first.
  for (irr::s32 extra : {0, 1}) {
    SCOPED_TRACE(extra);
    ASSERT_EQ(vnSceneLoad(path.c_str(), 7, 100, 200, 300, 1, dir_.dir().c_str(), extra), 0);
    const vnSceneSlot* slot = vnSceneSlotGet(7);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->isExtra, static_cast<irr::u32>(extra));
    EXPECT_EQ(slot->firstObjectId, 100);
    EXPECT_EQ(slot->firstLightId, 200);
    EXPECT_EQ(slot->firstEmitterId, 300);
    EXPECT_STREQ(slot->directory, dir_.dir().c_str());
    EXPECT_EQ(vnSceneObjectCount(7), 3);
    EXPECT_EQ(vnSceneLightCount(7), 2);  // the file's count, also for an extra
    EXPECT_EQ(vnSceneEmitterCount(7), 1);
    EXPECT_EQ(vnSceneFps(7), 25);
    EXPECT_EQ(vnSceneFirstFrame(7), 5);
    EXPECT_EQ(vnSceneDurationMs(7), 4000);
    // No scene kind has a writer yet.
    EXPECT_EQ(vnSceneSaveBinary(7, dir_.path("out.vorn").c_str()), -1);
    EXPECT_EQ(vnSceneFindObject(7, "a:Layer1"), -1);  // no objects exist without a display
    vnSceneShow(7);
    vnSceneParkObjects(7);
    vnSceneShowEmitters(7);
    vnSceneAnimate(7, 1000);
    vnSceneHide(7);
    // None of the calls before, shown, parked or animated, may change the clear colour without an
    // engine.
    EXPECT_EQ(vnGetClearColor(), clear);
  }
  vnSceneUnload(7);
  EXPECT_EQ(vnSceneSlotGet(7), nullptr);
  EXPECT_EQ(vnSceneObjectCount(7), -1);
}

TEST_F(SceneTableWithoutDisplay, AFileThatDoesNotOpenLeavesTheSlotFree) {
  const std::string good = write(itemsScene());
  // Eleven bytes whose contents do not open as a scene.
  const std::string damaged = dir_.write("damaged.vorn", std::string("FORM\0\0\0\4VOR", 11));
  for (const std::string& path :
       {damaged, dir_.path("missing.vorn"), dir_.write("text.lws.ini", "[Scene]\n")}) {
    SCOPED_TRACE(path);
    // Slot 3 is filled before each try, so each failing load is seen to free a loaded slot rather
    // than merely leave a free one free.
    ASSERT_EQ(vnSceneLoad(good.c_str(), 3, 0, 0, 0, 0, "", 0), 0);
    // Loading into a loaded slot unloads it first, whatever the new file.
    EXPECT_EQ(vnSceneLoad(path.c_str(), 3, 0, 0, 0, 0, "", 0), -1);
    EXPECT_EQ(vnSceneSlotGet(3), nullptr);
    EXPECT_EQ(vnSceneObjectCount(3), -1);
  }
}

TEST_F(SceneTableWithoutDisplay, FolderIsKeptToItsRoom) {
  const std::string path = write(itemsScene());
  const std::string longFolder(400, 'f');
  ASSERT_EQ(vnSceneLoad(path.c_str(), 0, 0, 0, 0, 0, longFolder.c_str(), 0), 0);
  // A folder of 400 characters still loads, and the slot keeps only its first 255.
  EXPECT_EQ(std::string(vnSceneSlotGet(0)->directory), longFolder.substr(0, 255));
}

TEST_F(SceneTableWithoutDisplay, DurationIsTheFrameRangeAtTheFrameRate) {
  struct Case {
    int start, end;
    float fps;
    irr::s32 ms;
  } cases[] = {
      {0, 100, 25, 4000},
      {1, 100, 30, 3300},  // 3300 = 99 000 / 30
      {0, 100, 0, 0},
      {0, 100, 0.5f, 0},  // the rate is taken as a whole number
      {0, 10, 3, 3333},   // truncated toward zero
      {50, 10, 25, -1600},
      {0, 2000000000, 1, INT_MAX},  // held to the 32-bit range
      {0, 3000000, 1000, 3000000},  // the product needs more than 32 bits
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " at " << c.fps);
    Scene scene;
    scene.frameStart = c.start;
    scene.frameEnd = c.end;
    scene.fps = c.fps;
    const std::string path = write(scene);
    ASSERT_EQ(vnSceneLoad(path.c_str(), 0, 0, 0, 0, 0, "", 0), 0);
    // Worked numbers: 99 frames at 30 give 99 000 / 30 = 3300 ms; 40 frames backwards at 25 give
    // -1600, not held at zero; 3 000 000 frames x 1000 ms is 3e9, past 32 bits, yet gives 3 000
    // 000; 2e9 frames at 1 per second give 2e12 ms, held at INT_MAX; a rate of 0.5 is taken as 0
    // and gives 0 ms.
    EXPECT_EQ(vnSceneDurationMs(0), c.ms);
  }
}

}  // namespace
