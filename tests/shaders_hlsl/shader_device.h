// A test device for Direct3D 9 style shaders on the engine's OpenGL driver:
// a small window, the engine's log captured, full-screen quads in clip space
// and pixels read back.
#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <functional>
#include <string>
#include <vector>

#include "frame_pixels.h"

namespace vorn_test {

// Keeps the engine's log lines instead of printing them.
class LogRecorder : public irr::IEventReceiver {
 public:
  bool OnEvent(const irr::SEvent& event) override {
    if (event.EventType != irr::EET_LOG_TEXT_EVENT) return false;
    lines.push_back(event.LogEvent.Text);
    return true;
  }
  // Number of lines that contain the text.
  size_t count(const std::string& text) const {
    size_t n = 0;
    for (const std::string& line : lines) n += line.find(text) != std::string::npos;
    return n;
  }
  std::string all() const {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  std::vector<std::string> lines;
};

// Sets constants at every draw through a test's function.
class ConstantSetter : public irr::video::IShaderConstantSetCallBack {
 public:
  using Function = std::function<void(irr::video::IMaterialRendererServices*)>;
  explicit ConstantSetter(Function function) : function_(std::move(function)) {}
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32) override {
    function_(services);
  }

 private:
  Function function_;
};

// Vertex shader that passes a clip-space quad through with its texture
// coordinates; withPixelShader adds a pixel shader "PS" to it.
inline std::string withPixelShader(const std::string& pixelShader) {
  return R"(
struct VS_OUTPUT { float4 Position : POSITION; float2 TexCoord : TEXCOORD0; };
VS_OUTPUT VS(float4 position : POSITION, float2 texCoord : TEXCOORD0)
{
    VS_OUTPUT output;
    output.Position = position;
    output.TexCoord = texCoord;
    return output;
}
)" + pixelShader;
}

class ShaderDeviceTest : public ::testing::Test {
 public:
  static constexpr irr::u32 kWidth = 64;
  static constexpr irr::u32 kHeight = 48;

 protected:
  void SetUp() override {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = irr::video::EDT_OPENGL;
    params.WindowSize = irr::core::dimension2du(kWidth, kHeight);
    params.Bits = 32;
    params.WithAlphaChannel = true;
    params.EventReceiver = &log;
    device = irr::createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    driver = device->getVideoDriver();
    gpu = driver->getGPUProgrammingServices();
    ASSERT_NE(gpu, nullptr);
    ASSERT_TRUE(device->run());
  }

  void TearDown() override {
    for (ConstantSetter* setter : setters) setter->drop();
    if (!device) return;
    device->closeDevice();
    device->run();
    device->drop();
  }

  // A callback owned by the test.
  ConstantSetter* setter(ConstantSetter::Function function) {
    setters.push_back(new ConstantSetter(std::move(function)));
    return setters.back();
  }

  irr::s32 addHLSL(const std::string& source,
                   irr::video::IShaderConstantSetCallBack* callback = nullptr,
                   irr::video::E_MATERIAL_TYPE base = irr::video::EMT_SOLID,
                   const char* vertexEntry = "VS", const char* pixelEntry = "PS") {
    return gpu->addHighLevelShaderMaterial(source.c_str(), vertexEntry, irr::video::EVST_VS_2_0,
                                           source.c_str(), pixelEntry, irr::video::EPST_PS_2_0,
                                           callback, base);
  }

  // Reads texture layer 0 (sampler Source) texel by texel over the frame:
  // the body turns the texel t into the colour written.
  static std::string readBackShader(const std::string& body) {
    return withPixelShader(
        "sampler2D Source;\nfloat4 PS(float2 uv : TEXCOORD0) : COLOR0\n{\n"
        "    float4 t = tex2D(Source, uv + float2(0.5 / " +
        std::to_string(kWidth) + ", 0.5 / " + std::to_string(kHeight) + "));\n    " + body +
        "\n}\n");
  }

  // An unlit material of the shader type that ignores and keeps depth.
  static irr::video::SMaterial material(irr::s32 type) {
    irr::video::SMaterial m;
    m.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(type);
    m.Lighting = false;
    m.ZBuffer = irr::video::ECFN_ALWAYS;
    m.ZWriteEnable = false;
    m.BackfaceCulling = false;
    for (irr::u32 i = 0; i < irr::video::MATERIAL_MAX_TEXTURES; ++i)
      m.TextureLayer[i].BilinearFilter = false;
    return m;
  }

  // Two triangles covering the target in clip space at depth z, with texture
  // coordinates (0,0) at the top left as Direct3D 9 sees them.
  void drawQuad(const irr::video::SMaterial& m, irr::f32 z = 0.f) {
    using irr::video::S3DVertex;
    const irr::video::SColor white(255, 255, 255, 255);
    S3DVertex v[4] = {
        S3DVertex(-1, -1, z, 0, 0, -1, white, 0, 1), S3DVertex(-1, 1, z, 0, 0, -1, white, 0, 0),
        S3DVertex(1, 1, z, 0, 0, -1, white, 1, 0), S3DVertex(1, -1, z, 0, 0, -1, white, 1, 1)};
    const irr::u16 indices[6] = {0, 1, 2, 0, 2, 3};
    driver->setMaterial(m);
    driver->setTransform(irr::video::ETS_WORLD, irr::core::matrix4());
    driver->drawIndexedTriangleList(v, 4, indices, 2);
  }

  // Clears, draws one full-screen quad and reads the frame back.
  FramePixels drawAndRead(const irr::video::SMaterial& m) {
    EXPECT_TRUE(driver->beginScene(true, true, irr::video::SColor(0, 0, 0, 0)));
    drawQuad(m);
    const FramePixels frame = readFramePixels(driver);
    driver->endScene();
    return frame;
  }

  // A 1x1 texture of one colour.
  irr::video::ITexture* solidTexture(const char* name, irr::video::SColor colour) {
    irr::video::IImage* image =
        driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(1, 1));
    image->setPixel(0, 0, colour);
    irr::video::ITexture* texture = driver->addTexture(name, image);
    image->drop();
    return texture;
  }

  irr::video::ITexture* renderTarget(irr::video::ECOLOR_FORMAT format, const char* name) {
    return driver->addRenderTargetTexture(irr::core::dimension2du(kWidth, kHeight), name, format);
  }

  LogRecorder log;
  irr::IrrlichtDevice* device = nullptr;
  irr::video::IVideoDriver* driver = nullptr;
  irr::video::IGPUProgrammingServices* gpu = nullptr;
  std::vector<ConstantSetter*> setters;
};

// Channel value as the 8-bit frame buffer stores v in 0..1.
inline irr::u32 byteOf(double v) { return static_cast<irr::u32>(v * 255.0 + 0.5); }

}  // namespace vorn_test
