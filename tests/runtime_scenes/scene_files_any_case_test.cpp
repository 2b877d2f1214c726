// Scene loads of files named in another letter case than on disk, and of a
// folder where a mesh file is expected.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine_scene.h"

namespace {

using scene_test::EngineScene;
using scene_test::Scene;

using SceneFiles = EngineScene;

TEST_F(SceneFiles, MeshesNamedInAnyCaseShareOneMeshAndAFolderIsLeftOut) {
  quadMesh("rock.x");
  std::filesystem::create_directories(dir_.path("folder.x"));
  Scene scene;
  scene.objects = {
      {"first:Layer1", "Rock.x"}, {"folder:Layer1", "folder.x"}, {"second:Layer1", "ROCK.X"}};
  ASSERT_EQ(load(scene, 0, 10, 0, 0), 0);

  vnObject* first = vnObjectGet(10);
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->mesh, nullptr);
  EXPECT_EQ(vnObjectGet(11), nullptr);
  vnObject* second = vnObjectGet(12);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->mesh, nullptr) << "a node on the first object's mesh";
  EXPECT_EQ(vnSceneFindSharedObject(dir_.dir().c_str(), "rock.X"), 10);
}

}  // namespace
