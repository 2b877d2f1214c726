// The engine's file system on the null driver: names opened through the
// resolver the application sets (the .x loader's texture names included),
// and folders that never open as files.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <filesystem>

#include "image_writer.h"
#include "path_resolver.h"
#include "temp_dir.h"
#include "x_writer.h"

using namespace irr;

namespace {

// Adapts vnResolvePath, which takes a C string and returns a value with c_str(), to the
// io::path-to-io::path form that setFileNameResolver takes.
io::path resolve(const io::path& name) { return vnResolvePath(name.c_str()).c_str(); }

// Each test gets a fresh device on the null driver and its own temporary folder; the file system,
// driver and scene manager pointers belong to that device and are valid only until TearDown drops
// it.
class EngineFiles : public testing::Test {
 protected:
  void SetUp() override {
    device_ = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
    ASSERT_NE(device_, nullptr);
    fs_ = device_->getFileSystem();
    driver_ = device_->getVideoDriver();
    smgr_ = device_->getSceneManager();
  }
  void TearDown() override { device_->drop(); }

  IrrlichtDevice* device_ = nullptr;
  io::IFileSystem* fs_ = nullptr;
  video::IVideoDriver* driver_ = nullptr;
  scene::ISceneManager* smgr_ = nullptr;
  vorn_test::TempDir dir_;
};

// The mesh is asked for as "MESHES/Rock.X" and names its texture "Textures\Rock.PNG", while the
// files on disk are "Meshes/rock.x" and "textures/rock.png"; the test expects neither lookup to
// succeed before the resolver is set and both to succeed after.
TEST_F(EngineFiles, NamesGoThroughTheResolverOnceItIsSet) {
  std::filesystem::create_directories(dir_.path("Meshes"));
  vorn_test::XMesh quad = vorn_test::xQuad(2.0f);
  quad.materials = {{{1, 1, 1, 1}, "Textures\\Rock.PNG"}};
  vorn_test::XWriter x;
  x.mesh(quad);
  dir_.write("Meshes/rock.x", x.text());
  std::filesystem::create_directories(dir_.path("textures"));
  ASSERT_TRUE(vorn_test::writePng(dir_.path("textures/rock.png"),
                                  vorn_test::Image(2, 2, {255, 0, 0, 255})));
  const io::path mesh = dir_.path("MESHES/Rock.X").c_str();
  // The relative texture name on the last line of this test is looked up against this working
  // directory.
  ASSERT_TRUE(fs_->changeWorkingDirectoryTo(dir_.dir().c_str()));

  EXPECT_FALSE(fs_->existFile(mesh));
  io::IReadFile* unresolved = fs_->createAndOpenFile(mesh);
  EXPECT_EQ(unresolved, nullptr);
  if (unresolved) unresolved->drop();

  // The same name that failed above now passes existFile, so the resolver is applied to every
  // query made after it is set.
  fs_->setFileNameResolver(resolve);
  EXPECT_TRUE(fs_->existFile(mesh));
  scene::IAnimatedMesh* loaded = smgr_->getMesh(mesh);
  ASSERT_NE(loaded, nullptr);
  ASSERT_GE(loaded->getMeshBufferCount(), 1u);
  // This texture reaches the engine only through the name stored in the .x material, so a match
  // here shows the .x loader's texture lookups also go through the resolver.
  video::ITexture* texture = loaded->getMeshBuffer(0)->getMaterial().getTexture(0);
  ASSERT_NE(texture, nullptr);
  const std::string found = dir_.path("textures/rock.png");
  // The texture is stored under the path that was actually found on disk, not under the spelling
  // the .x file gave.
  EXPECT_EQ(texture->getName().getPath(), found.c_str());
  // A third spelling, relative and in yet another case, resolves to the same path and returns the
  // cached texture instead of loading a second copy.
  EXPECT_EQ(driver_->getTexture("textures/ROCK.png"), texture);
}

// Folders named with loadable extensions must be refused by each way in: raw open, mesh, texture,
// image and height-map terrain. The resolver is set so that resolved names are refused too.
TEST_F(EngineFiles, AFolderNeverOpensAsAFile) {
  fs_->setFileNameResolver(resolve);
  for (const char* name : {"o.x", "o.png", "o.raw"}) {
    std::filesystem::create_directories(dir_.path(name));
  }
  const io::path mesh = dir_.path("o.x").c_str();
  const io::path image = dir_.path("o.png").c_str();
  const io::path heights = dir_.path("o.raw").c_str();
  io::IReadFile* file = fs_->createAndOpenFile(mesh);
  EXPECT_EQ(file, nullptr);
  if (file) file->drop();
  EXPECT_EQ(smgr_->getMesh(mesh), nullptr);
  EXPECT_EQ(driver_->getTexture(image), nullptr);
  video::IImage* picture = driver_->createImageFromFile(image);
  EXPECT_EQ(picture, nullptr);
  if (picture) picture->drop();
  EXPECT_EQ(smgr_->addTerrainSceneNode(heights), nullptr);
}

}  // namespace
