// Making the renderer when the display opens: its targets, and the display
// refused with the renderer's message when one of its shader files cannot
// be read or compiled. The shader loader looks in the current folder first,
// so a broken copy there stands in for the file beside the program.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app_state.h"
#include "renderer_scene.h"
#include "temp_dir.h"

using namespace irr;

namespace {

std::string programFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string shippedShader(const std::string& name) {
  std::ifstream file(programFolder() + "/shaders/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class RendererCreate : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder.dir());
  }
  void TearDown() override {
    if (vnApp()->device) {
      vnDeviceDestroy();
      vnApp()->device = nullptr;
    }
    std::filesystem::current_path(previous_);
  }

  vorn_test::TempDir folder;

 private:
  std::filesystem::path previous_;
};

TEST_F(RendererCreate, MakesItsTargetsAtScreenAndHalfSize) {
  // An odd size: the half-size targets round down.
  ASSERT_EQ(vnDeviceCreate(129, 97, 32, 0, 0, 0, 1, 0), 0);
  video::IVideoDriver* driver = vnApp()->driver;
  struct Target {
    const char* name;
    u32 width, height;
    video::ECOLOR_FORMAT format;
  };
  const Target targets[] = {{"depthRTT", 129, 97, video::ECF_G16R16F},
                            {"normalRTT", 129, 97, video::ECF_A8R8G8B8},
                            {"lightRTT", 129, 97, video::ECF_A8R8G8B8},
                            {"HalfScreen[0]", 64, 48, video::ECF_A8R8G8B8},
                            {"HalfScreen[1]", 64, 48, video::ECF_A8R8G8B8}};
  for (const Target& t : targets) {
    video::ITexture* texture = driver->findTexture(t.name);
    ASSERT_NE(texture, nullptr) << t.name;
    EXPECT_TRUE(texture->isRenderTarget()) << t.name;
    EXPECT_EQ(texture->getSize(), core::dimension2du(t.width, t.height)) << t.name;
    EXPECT_EQ(texture->getColorFormat(), t.format) << t.name;
  }
  // Mip maps stay as the display set them.
  EXPECT_TRUE(driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS));
  vnDeviceDestroy();
  vnApp()->device = nullptr;
}

// Destroying twice is harmless; frames then draw plainly in the clear colour.
TEST_F(RendererCreate, DestroyedTwiceTheFramesDrawPlain) {
  ASSERT_EQ(vnDeviceCreate(64, 48, 32, 0, 0, 0, 1, 0), 0);
  vnRendererDestroy(vnApp());
  vnRendererDestroy(vnApp());
  EXPECT_EQ(vnApp()->driver->findTexture("normalRTT"), nullptr);
  vnSetClearColor(0xFF336699);
  ASSERT_TRUE(vnApp()->device->run());
  vnDrawFrame();
  const vorn_test::FramePixels frame = vorn_test::readFramePixels(vnApp()->driver);
  EXPECT_EQ(frame.at(32, 24).color & 0xFFFFFF, 0x336699u);
  vnDeviceDestroy();
  vnApp()->device = nullptr;
}

// Only a 32-bit display gets the renderer: any other depth ends the opening.
TEST_F(RendererCreate, AColourDepthOtherThan32BitsEndsTheDisplayOpening) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(vnDeviceCreate(64, 48, 16, 0, 0, 0, 1, 0), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("LPP only for 32bpp\nfails to create renderer\n"), std::string::npos) << said;
  vnDeviceDestroy();
  vnApp()->device = nullptr;
}

TEST_F(RendererCreate, AShaderFileThatFailsEndsTheDisplayOpening) {
  struct Case {
    const char* file;
    std::string text;
    const char* message;
  };
  const Case cases[] = {
      {"LppDepthClear.hlsl", "//VORN_PP:X:BAD:\n" + shippedShader("LppDepthClear.hlsl"),
       "failed to create shader LppDepthClear.hlsl"},
      {"LppLightPass.hlsl", shippedShader("LppLightPass.hlsl") + "\nthis is not hlsl\n",
       "failed to set gpu for shader LppLightPass.hlsl"},
      // Only the variants with a reflection image see the broken line.
      {"LppFinalPass.hlsl",
       "//VORN_PP:D:TEX_REFLECIMG:this is not hlsl\n" + shippedShader("LppFinalPass.hlsl"),
       "failed to set gpu for shader reflec LppFinalPass.hlsl"},
      {"GlowHVBlur.hlsl", "float4 PSfunc() : COLOR0 { return undeclared; }\n",
       "failed to set gpu for shader GlowHVBlur.hlsl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_FALSE(shippedShader(c.file).empty());
    folder.write(c.file, c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(vnDeviceCreate(64, 48, 32, 0, 0, 0, 1, 0), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(std::string(c.message) + "\nfails to create renderer\n"), std::string::npos)
        << said;
    std::filesystem::remove(folder.path(c.file));
    vnDeviceDestroy();
    vnApp()->device = nullptr;
  }
}

}  // namespace
