/*
 * Checks how a scene file is chosen by its name, opened as a binary scene, given the binary
 * function tables, refused for saving and closed. Scenes are built as bytes with VornWriter and
 * loaded through OpenedScene, or opened directly with vnBinSceneOpen, whose sources carry kind 0
 * and must be released with vnBinSceneClose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "loaded_scene.h"

namespace {

using vorn_test::OpenedScene;
using vorn_test::TempDir;
using vorn_test::VornWriter;

// frameEnd 10 sits in a PRPS nested inside SCEN, so that chain needs two closes before the
// top-level OBJE named ball.
std::string smallScene() {
  VornWriter w;
  w.open("SCEN").name("a.lws").open("PRPS").propInt("frameEnd", 10).close().close();
  w.open("OBJE").name("ball").fnam("ball.lwo").close();
  return w.bytes();
}

TEST(SceneFile, KindFollowsTheName) {
  // The cases expect case-sensitive matching: a name containing .lws.ini anywhere gives 0, even
  // next to .vorn; otherwise one containing .vorn anywhere gives 1; anything else, the empty name
  // included, gives -1.
  const std::pair<const char *, int32_t> cases[] = {
      {"a.vorn", 1},    {"scene.vorn.bak", 1},    {"dir/x.lws.ini", 0},
      {"x.lws.ini", 0}, {"both.lws.ini.vorn", 0}, {"both.vorn.lws.ini", 0},
      {"A.VORN", -1},   {"x.LWS.INI", -1},        {"scene.lws", -1},
      {"", -1},
  };
  for (const auto &[name, kind] : cases) EXPECT_EQ(vnSceneFileType(name), kind) << name;
}

TEST(SceneFile, OpensOnlyBinaryScenesByName) {
  const std::string bytes = smallScene();
  // x.lws.ini has kind 0 yet stays closed, so only names of kind 1 are expected to reach the
  // binary loader.
  const std::pair<const char *, bool> cases[] = {
      {"a.vorn", true},     {"scene.vorn.bak", true},  {"A.VORN", false},
      {"x.lws.ini", false}, {"x.lws.ini.vorn", false},
  };
  for (const auto &[name, opens] : cases) {
    OpenedScene scene(bytes, name);
    EXPECT_EQ(scene.get() != nullptr, opens) << name;
    if (!scene.get()) continue;
    EXPECT_EQ(scene.get()->kind, SCENE_KIND_BINARY);
    EXPECT_EQ(scene.model()->objectCount, 1);
    EXPECT_EQ(scene.model()->sceneInfo->frameEnd, 10);
    EXPECT_STREQ(scene.model()->objects[0].name, "ball");
    // Every function table of an opened binary scene is expected to be its vnBin counterpart.
    EXPECT_EQ(scene.get()->SceneInfoFuncs, &vnBinSceneInfoFuncs);
    EXPECT_EQ(scene.get()->BackdropFuncs, &vnBinBackdropFuncs);
    EXPECT_EQ(scene.get()->ProcessingFuncs, &vnBinProcessingFuncs);
    EXPECT_EQ(scene.get()->ObjectFuncs, &vnBinObjectFuncs);
    EXPECT_EQ(scene.get()->LightFuncs, &vnBinLightFuncs);
    EXPECT_EQ(scene.get()->CameraFuncs, &vnBinCameraFuncs);
    EXPECT_EQ(scene.get()->EmitterFuncs, &vnBinEmitterFuncs);
  }
}

TEST(SceneFile, UnreadableFilesGiveNull) {
  TempDir dir;
  EXPECT_EQ(vnSceneFileOpen(dir.path("missing.vorn").c_str()), nullptr);
  for (const std::string &bytes : {std::string(), std::string("FORM\0\0\0\4ILBM", 12)}) {
    OpenedScene scene(bytes);
    EXPECT_EQ(scene.get(), nullptr);
  }
}

TEST(SceneFile, SavingWritesNothingAndFails) {
  OpenedScene scene(smallScene());
  ASSERT_NE(scene.get(), nullptr);
  TempDir dir;
  const std::string out = dir.path("out.vorn");
  EXPECT_EQ(vnSceneFileSaveBinary(scene.get(), out.c_str()), -1);
  // A refused save must not leave even an empty file behind.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(vnSceneFileSaveBinary(nullptr, out.c_str()), -1);
}

TEST(SceneFile, SourcesOpenedDirectlyKeepKindZero) {
  TempDir dir;
  const std::string path = dir.write("direct.vorn", smallScene());
  SceneSource *source = vnBinSceneOpen(path.c_str());
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->kind, 0);
  vnSceneFileClose(source);  // leaves a source of kind 0 open
  // A kind-0 source is refused for saving too, and its model stays readable, which shows the close
  // above did not free it.
  EXPECT_EQ(vnSceneFileSaveBinary(source, dir.path("x.vorn").c_str()), -1);
  EXPECT_EQ(source->model->objectCount, 1);
  vnBinSceneClose(source);
  // Closing null must simply return.
  vnSceneFileClose(nullptr);
}

}  // namespace
