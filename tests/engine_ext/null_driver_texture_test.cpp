// Texture kinds, cube textures and the back-buffer copy on the null driver.
#include <gtest/gtest.h>
#include <irrlicht.h>

using namespace irr;

// On the null driver, a plain texture reports the 2D type, a cube texture is never made and
// copying the back buffer fails whether or not a target is given.
TEST(NullDriverTextures, AreTwoDimensionalAndMakeNoCubesOrCopies) {
  IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
  ASSERT_NE(device, nullptr);
  video::IVideoDriver* driver = device->getVideoDriver();

  video::ITexture* dummy = driver->addTexture(core::dimension2du(4, 4), "dummy");
  ASSERT_NE(dummy, nullptr);
  EXPECT_EQ(dummy->getTextureType(), u32(video::ETT_2D));

  video::IImage* face = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(4, 4));
  const u32 before = driver->getTextureCount();
  // One image serves as all six faces; the unchanged texture count shows that nothing was added
  // even in part.
  EXPECT_EQ(driver->addTextureCUBE("cube", face, face, face, face, face, face), nullptr);
  EXPECT_EQ(driver->getTextureCount(), before);
  face->drop();

  EXPECT_FALSE(driver->copyBackBufferToTexture(dummy));
  EXPECT_FALSE(driver->copyBackBufferToTexture(nullptr));
  device->drop();
}
