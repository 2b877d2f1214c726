// The test-side writers make files the engine reads back as written: images
// of every written format, and .x meshes with materials and animation keys.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>

#include "image_writer.h"
#include "temp_dir.h"
#include "x_writer.h"

using namespace irr;
using vorn_test::Image;

namespace {

// Each test gets a fresh device on the null driver, so images and meshes load with no rendering,
// and a temporary directory that files are written to and read back from.
class Writers : public ::testing::Test {
 protected:
  void SetUp() override {
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_NULL;
    params.LoggingLevel = ELL_NONE;
    device_ = createDeviceEx(params);
    ASSERT_NE(device_, nullptr);
  }
  void TearDown() override {
    // Guarded because the assertion in SetUp can leave device_ null; drop releases the reference
    // createDeviceEx returned.
    if (device_) device_->drop();
  }
  IrrlichtDevice* device_ = nullptr;
  vorn_test::TempDir temp_;
};

TEST_F(Writers, ImagesReadBackPixelForPixel) {
  // Opaque base colour with two distinct corner pixels, one half-transparent, so flipped rows,
  // swapped channels or lost alpha fail at a known pixel.
  Image pixels(3, 2, {10, 20, 30, 255});
  pixels.set(0, 0, {255, 0, 0, 128});
  pixels.set(2, 1, {0, 200, 100, 255});
  const Image flat(16, 16, {200, 40, 90, 255});  // JPEG keeps flat areas, not single pixels
  // alpha is off for BMP and JPEG, so only colour is compared there; tolerance is 4 only for lossy
  // JPEG, and exact elsewhere.
  struct Case {
    const char* name;
    const Image& img;
    bool alpha;
    int tolerance;
  } cases[] = {{"a.png", pixels, true, 0},
               {"a.bmp", pixels, false, 0},
               {"a.tga", pixels, true, 0},
               {"a.jpg", flat, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Image& img = c.img;
    ASSERT_TRUE(vorn_test::writeImage(temp_.path(c.name), img));
    video::IImage* read =
        device_->getVideoDriver()->createImageFromFile(temp_.path(c.name).c_str());
    ASSERT_NE(read, nullptr);
    // The size is checked first so the pixel loop stays inside the image that was read back.
    ASSERT_EQ(read->getDimension(), core::dimension2du(img.width, img.height));
    for (u32 y = 0; y < img.height; ++y) {
      for (u32 x = 0; x < img.width; ++x) {
        const video::SColor got = read->getPixel(x, y);
        const vorn_test::Rgba want = img.at(x, y);
        EXPECT_NEAR(got.getRed(), want[0], c.tolerance) << x << "," << y;
        EXPECT_NEAR(got.getGreen(), want[1], c.tolerance) << x << "," << y;
        EXPECT_NEAR(got.getBlue(), want[2], c.tolerance) << x << "," << y;
        if (c.alpha) {
          EXPECT_EQ(got.getAlpha(), want[3]) << x << "," << y;
        }
      }
    }
    // The image from createImageFromFile belongs to the caller, so it is dropped once per case.
    read->drop();
  }
}

TEST_F(Writers, StaticMeshKeepsVerticesMaterialsAndTextureNames) {
  ASSERT_TRUE(vorn_test::writePng(temp_.path("t.png"), Image(2, 2)));
  // Two quads joined into one mesh; the test expects one mesh buffer for each of the two
  // materials.
  vorn_test::XMesh m = vorn_test::xJoin(vorn_test::xQuad(2), vorn_test::xQuad(1, 3, 0, 0, 1));
  // t.png is written beforehand so the loader can find it; alpha 0.5 becomes 127.5 and rounds to
  // 127 or 128, hence the tolerance of 1.
  m.materials = {{{1, 0, 0, 0.5f}, "t.png"}, {{0, 1, 0, 1}, ""}};
  vorn_test::XWriter x;
  x.mesh(m);
  temp_.write("m.x", x.text());
  scene::IAnimatedMesh* mesh = device_->getSceneManager()->getMesh(temp_.path("m.x").c_str());
  ASSERT_NE(mesh, nullptr);
  // A mesh written without animation keys reports at most one frame.
  EXPECT_LE(mesh->getFrameCount(), 1u);
  ASSERT_EQ(mesh->getMeshBufferCount(), 2u);
  const video::SMaterial& red = mesh->getMeshBuffer(0)->getMaterial();
  EXPECT_EQ(red.DiffuseColor.getRed(), 255u);
  EXPECT_NEAR(red.DiffuseColor.getAlpha(), 128, 1);
  ASSERT_NE(red.getTexture(0), nullptr);
  // Only a substring is required, so a directory prefix on the stored path still passes.
  EXPECT_NE(std::string(red.getTexture(0)->getName().getPath().c_str()).find("t.png"),
            std::string::npos);
  EXPECT_EQ(mesh->getMeshBuffer(1)->getMaterial().DiffuseColor.getGreen(), 255u);
  // The first quad alone: 4 corners, and 2 triangles of 3 indices give 6.
  EXPECT_EQ(mesh->getMeshBuffer(0)->getVertexCount(), 4u);
  EXPECT_EQ(mesh->getMeshBuffer(0)->getIndexCount(), 6u);
}

TEST_F(Writers, FrameHierarchyWithKeysIsAnimated) {
  vorn_test::XFrame root{"Root", {0, 0, 0}, {vorn_test::xQuad(1)}, {}};
  root.children.push_back({"Arm", {1, 0, 0}, {vorn_test::xQuad(1, 0, 0, 0)}, {}});
  vorn_test::XWriter x;
  x.frame(root)
      .positionKeys("Root", {{0, {0, 0, 0}}, {10, {5, 0, 0}}})
      .rotationKeys("Arm", {{0, {1, 0, 0, 0}}, {10, {1, 0, 0, 0}}})
      .scaleKeys("Arm", {{0, {1, 1, 1}}, {10, {2, 2, 2}}});
  temp_.write("a.x", x.text());
  scene::IAnimatedMesh* mesh = device_->getSceneManager()->getMesh(temp_.path("a.x").c_str());
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->getFrameCount(), 10u);  // the engine counts up to the last key
  // Keyed frames make a skinned mesh, one joint per frame: Root and Arm give 2.
  ASSERT_EQ(mesh->getMeshType(), scene::EAMT_SKINNED);
  EXPECT_EQ(static_cast<scene::ISkinnedMesh*>(mesh)->getJointCount(), 2u);
}

}  // namespace
