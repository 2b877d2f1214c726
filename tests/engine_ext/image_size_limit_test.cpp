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
