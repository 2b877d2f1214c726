// Images whose header declares more pixels than the OpenGL driver's largest
// texture are refused before they are decoded, in every way an image loads.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>

#include "image_writer.h"
#include "temp_dir.h"

using namespace irr;

namespace {

class ImageSizeLimit : public testing::Test {
 protected:
  void SetUp() override {
    SIrrlichtCreationParameters params;
    params.DriverType = video::EDT_OPENGL;
    params.WindowSize = core::dimension2du(64, 64);
    device_ = createDeviceEx(params);
    ASSERT_NE(device_, nullptr);
    driver_ = device_->getVideoDriver();
    driver_->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  }
  void TearDown() override {
    if (device_) {
      device_->closeDevice();
      device_->run();
      device_->drop();
    }
  }

  // Whether the file loads as a texture and as an image (the way height
  // maps and cube faces load).
  bool loads(const std::string& path) {
    video::ITexture* texture = driver_->getTexture(path.c_str());
    if (texture) driver_->removeTexture(texture);
    video::IImage* image = driver_->createImageFromFile(path.c_str());
    if (image) image->drop();
    EXPECT_EQ(texture != nullptr, image != nullptr) << path;
    return texture && image;
  }

  IrrlichtDevice* device_ = nullptr;
  video::IVideoDriver* driver_ = nullptr;
  vorn_test::TempDir dir_;
};

TEST_F(ImageSizeLimit, AnImageLargerThanTheLargestTextureIsRefused) {
  const core::dimension2du largest = driver_->getMaxTextureSize();
  ASSERT_GT(largest.Width, 0u);
  ASSERT_LT(largest.Width, 20000u);
  // One pixel past the limit in either direction, in each format the
  // writers make; the largest size itself still loads.
  const struct {
    uint32_t width, height;
    bool loads;
  } sizes[] = {
      {largest.Width, 1, true},
      {1, largest.Height, true},
      {largest.Width + 1, 1, false},
      {1, largest.Height + 1, false},
  };
  for (const char* extension : {"png", "jpg", "bmp", "tga"}) {
    for (const auto& size : sizes) {
      const std::string path = dir_.path(std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + "." + extension);
      SCOPED_TRACE(path);
      ASSERT_TRUE(vorn_test::writeImage(path, vorn_test::Image(size.width, size.height)));
      EXPECT_EQ(loads(path), size.loads);
    }
  }
  // A small file that claims 20000 x 20000 pixels (1.2 GB decoded).
  const std::string huge = dir_.path("huge.png");
  ASSERT_TRUE(vorn_test::writeBlankPng(huge, 20000, 20000));
  EXPECT_FALSE(loads(huge));
}

}  // namespace

namespace {

// The engine on the null driver, whose largest texture is 65536: images,
// textures and terrains whose data would not fit the engine's 32-bit sizes.
class ImageDataSize : public testing::Test {
 protected:
  void SetUp() override {
    device_ = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
    ASSERT_NE(device_, nullptr);
    driver_ = device_->getVideoDriver();
  }
  void TearDown() override {
    if (device_) device_->drop();
  }

  // Loads the file with the loader the driver would pick, that loader
  // limited to the given largest texture; the decoded size, or none.
  bool loadWithLimit(const std::string& path, u32 largest, core::dimension2du* size) {
    io::IReadFile* file = device_->getFileSystem()->createAndOpenFile(path.c_str());
    if (!file) return false;
    video::IImage* image = nullptr;
    for (u32 i = driver_->getImageLoaderCount(); i-- > 0;) {
      video::IImageLoader* loader = driver_->getImageLoader(i);
      if (!loader->isALoadableFileExtension(path.c_str())) continue;
      loader->setLargestImage(core::dimension2du(largest, largest));
      file->seek(0);
      image = loader->loadImage(file);
      break;
    }
    file->drop();
    if (!image) return false;
    *size = image->getDimension();
    image->drop();
    return true;
  }

  IrrlichtDevice* device_ = nullptr;
  video::IVideoDriver* driver_ = nullptr;
  vorn_test::TempDir dir_;
};

TEST_F(ImageDataSize, LoadersRefuseImagesWhoseBytesPassTheLimit) {
  ASSERT_EQ(driver_->getMaxTextureSize(), core::dimension2du(65536, 65536));
  // Small files declaring sizes whose decoded bytes wrap 32 bits to nothing
  // or pass the largest signed 32-bit number.
  const struct {
    const char* name;
    uint32_t width, height;
  } declared[] = {
      {"rgba.png", 65536, 16384}, {"rgba.png", 32768, 32768}, {"rgb.png", 65536, 65536},
      {"a.tga", 32768, 32768},    {"a.tga", 65535, 65535},    {"a.bmp", 32768, 32768},
      {"a.bmp", 65536, 16384},    {"a.ppm", 65536, 65536},
  };
  for (const auto& row : declared) {
    const std::string path =
        dir_.path(std::to_string(row.width) + "x" + std::to_string(row.height) + row.name);
    SCOPED_TRACE(path);
    const std::string name = row.name;
    const bool png = name.find(".png") != std::string::npos;
    ASSERT_TRUE(png ? vorn_test::writeBlankPng(path, row.width, row.height, name[3] == 'a')
                    : vorn_test::writeDeclaredImage(path, row.width, row.height));
    core::dimension2du size;
    for (u32 largest : {32768u, 65536u}) EXPECT_FALSE(loadWithLimit(path, largest, &size));
    // The driver's own way in, with its largest texture of 65536.
    video::IImage* image = driver_->createImageFromFile(path.c_str());
    EXPECT_EQ(image, nullptr);
    if (image) image->drop();
    EXPECT_EQ(driver_->getTexture(path.c_str()), nullptr);
  }
}

TEST_F(ImageDataSize, ImagesAsWideAsTheLimitDecodeWhole) {
  // One row of the largest width, each pixel told apart from the fill.
  vorn_test::Image row(32768, 1, {200, 40, 10, 255});
  for (const char* name : {"wide.png", "wide.jpg", "wide.bmp", "wide.tga"}) {
    const std::string path = dir_.path(name);
    SCOPED_TRACE(path);
    ASSERT_TRUE(vorn_test::writeImage(path, row));
    video::IImage* image = driver_->createImageFromFile(path.c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDimension(), core::dimension2du(32768, 1));
    const video::SColor last = image->getPixel(32767, 0);
    EXPECT_NEAR(last.getRed(), 200, 4);
    EXPECT_NEAR(last.getGreen(), 40, 4);
    EXPECT_NEAR(last.getBlue(), 10, 4);
    image->drop();
  }
}

TEST_F(ImageDataSize, ImagesAndTexturesThatCannotBeHeldAreNotMade) {
  const struct {
    video::ECOLOR_FORMAT format;
    uint32_t width, height;
  } refused[] = {
      {video::ECF_A8R8G8B8, 32768, 32768},  // 4 GiB: wraps to nothing
      {video::ECF_R8G8B8, 65536, 65536},    // 12 GiB: wraps to nothing
      {video::ECF_A8R8G8B8, 32768, 16384},  // 2 GiB: past the largest signed size
      {video::ECF_A1R5G5B5, 65536, 32768},
  };
  static u8 pixels[16];
  for (const auto& row : refused) {
    const core::dimension2du size(row.width, row.height);
    SCOPED_TRACE(testing::Message() << row.width << "x" << row.height);
    EXPECT_EQ(driver_->createImage(row.format, size), nullptr);
    EXPECT_EQ(driver_->createImageFromData(row.format, size, pixels, true, false), nullptr);
    EXPECT_EQ(driver_->addTexture(size, "refused", row.format), nullptr);
  }
  video::IImage* small = driver_->createImage(video::ECF_A8R8G8B8, core::dimension2du(16, 16));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->getImageDataSizeInBytes(), 16u * 16 * 4);
  small->drop();
}

TEST_F(ImageDataSize, ATerrainWiderThanItsVerticesCanCountIsNotMade) {
  // The terrain makes a square of vertices as wide as its height map.
  const struct {
    uint32_t width;
    bool made;
  } maps[] = {{65536, false}, {257, true}};
  for (const auto& map : maps) {
    const std::string path = dir_.path(std::to_string(map.width) + "_height.png");
    SCOPED_TRACE(path);
    ASSERT_TRUE(vorn_test::writeBlankPng(path, map.width, 1));
    scene::ITerrainSceneNode* terrain =
        device_->getSceneManager()->addTerrainSceneNode(path.c_str());
    EXPECT_EQ(terrain != nullptr, map.made);
    if (terrain) terrain->remove();
  }
}

}  // namespace
