// Direct3D assembly shaders through addShaderMaterial, with constants set by
// register.
#include "shader_device.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

class AsmShaderTest : public vorn_test::ShaderDeviceTest {
 protected:
  // Every assembly material in these tests builds on EMT_SOLID, and the result is the new material
  // type or -1.
  s32 addAssembly(const char* vertex, const char* pixel,
                  video::IShaderConstantSetCallBack* callback) {
    return gpu->addShaderMaterial(vertex, pixel, callback, video::EMT_SOLID);
  }
};

// m4x4 multiplies the position by c0 to c3, and the texture coordinate passes through unchanged.
const char* const kTransformVS = R"(vs_2_0
dcl_position v0
dcl_texcoord0 v1
m4x4 oPos, v0, c0
mov oT0, v1
)";

// The sampled texel is multiplied by pixel constant c2.
const char* const kTexturePS = R"(ps_2_0
dcl t0.xy
dcl_2d s0
texld r0, t0, s0
mul r0, r0, c2
mov oC0, r0
)";

TEST_F(AsmShaderTest, RegisterConstantsTransformAndColourAQuad) {
  // c0..c3 scale the quad to half size; c2 of the pixel shader tints the
  // texture.
  const s32 type =
      addAssembly(kTransformVS, kTexturePS, setter([](video::IMaterialRendererServices* s) {
                    const f32 rows[16] = {0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
                    // The count is in registers of four floats each, so 4 covers all 16 values:
                    // the x and y scale of 0.5 shrinks the quad to its middle half.
                    s->setVertexShaderConstant(rows, 0, 4);
                    const f32 tint[4] = {0.5f, 1, 1, 1};
                    // Tint 0.5 on red only: orange 255 gives about 128 red, while green 128 passes
                    // unchanged.
                    s->setPixelShaderConstant(tint, 2, 1);
                  }));
  ASSERT_GE(type, 0) << log.all();
  video::SMaterial m = material(type);
  m.setTexture(0, solidTexture("orange", video::SColor(255, 255, 128, 0)));
  const vorn_test::FramePixels frame = drawAndRead(m);
  for (u32 y = 0; y < kHeight; ++y)
    for (u32 x = 0; x < kWidth; ++x) {
      // The middle half runs from a quarter to three quarters of each side, matching the 0.5
      // scale.
      const bool inside =
          x >= kWidth / 4 && x < 3 * kWidth / 4 && y >= kHeight / 4 && y < 3 * kHeight / 4;
      const video::SColor c = frame.at(x, y);
      if (inside) {
        EXPECT_NEAR(c.getRed(), byteOf(0.5), 1) << x << "," << y;
        EXPECT_EQ(c.getGreen(), 128u) << x << "," << y;
      } else {
        // Outside the shrunk quad the red channel is expected to be 0.
        EXPECT_EQ(c.getRed(), 0u) << x << "," << y;
      }
    }
}

TEST_F(AsmShaderTest, RelativeAddressingReadsTheConstantFile) {
  // Each vertex picks c10 or c11 by its u; the colour runs from one to the
  // other across the quad.
  const s32 type = addAssembly(R"(vs_2_0
dcl_position v0
dcl_texcoord0 v1
mova a0.x, v1.x
mov oPos, v0
mov oT0, c10[a0.x]
)",
                               R"(ps_2_0
dcl t0
mov oC0, t0
)",
                               setter([](video::IMaterialRendererServices* s) {
                                 const f32 registers[8] = {0, 0.25f, 1, 1, 1, 0.25f, 0, 1};
                                 // Two registers starting at c10 give c10 = (0, 0.25, 1, 1) and
                                 // c11 = (1, 0.25, 0, 1), so u = 0 picks blue and u = 1 picks red.
                                 s->setVertexShaderConstant(registers, 10, 2);
                               }));
  ASSERT_GE(type, 0) << log.all();
  const vorn_test::FramePixels frame = drawAndRead(material(type));
  for (u32 x : {0u, 16u, 32u, 63u}) {
    // At x = 32 and kWidth 64, u is 0.5, so red and blue are both expected near byteOf(0.5), with
    // green at 0.25 throughout.
    const double u = double(x) / kWidth;
    EXPECT_NEAR(frame.at(x, 20).getRed(), byteOf(u), 1) << x;
    EXPECT_NEAR(frame.at(x, 20).getBlue(), byteOf(1 - u), 1) << x;
    EXPECT_NEAR(frame.at(x, 20).getGreen(), byteOf(0.25), 1) << x;
  }
}

TEST_F(AsmShaderTest, DefinedRegistersKeepTheirValues) {
  // c1 comes from "def"; setting c1 from the callback does not change it.
  const s32 type = addAssembly(R"(vs_1_1
dcl_position v0
mov oPos, v0
)",
                               R"(ps_2_0
def c1, 0.25, 0.5, 0.75, 1
add r0, c1, c0
mov oC0, r0
)",
                               setter([](video::IMaterialRendererServices* s) {
                                 const f32 registers[8] = {0.25f, 0, 0, 0, 1, 1, 1, 1};
                                 // The callback writes c0 = (0.25, 0, 0, 0) and c1 = (1, 1, 1, 1);
                                 // only c0 is expected to take effect.
                                 s->setPixelShaderConstant(registers, 0, 2);
                               }));
  ASSERT_GE(type, 0) << log.all();
  const video::SColor c = drawAndRead(material(type)).at(kWidth / 2, kHeight / 2);
  // def c1 plus c0 gives (0.5, 0.5, 0.75); had c1 been overwritten, every channel would reach 1.
  EXPECT_NEAR(c.getRed(), byteOf(0.5), 1);
  EXPECT_NEAR(c.getGreen(), byteOf(0.5), 1);
  EXPECT_NEAR(c.getBlue(), byteOf(0.75), 1);
}

TEST_F(AsmShaderTest, PixelShader11SamplesItsTextureStage) {
  const s32 type = addAssembly(R"(vs.1.1
dcl_position v0
dcl_texcoord v1
mov oPos, v0
mov oT0, v1
)",
                               R"(ps.1.1
tex t0
mul r0, t0, c1
)",
                               setter([](video::IMaterialRendererServices* s) {
                                 const f32 tint[4] = {1, 0.5f, 1, 1};
                                 // Green is halved in pixel constant c1.
                                 s->setPixelShaderConstant(tint, 1, 1);
                               }));
  ASSERT_GE(type, 0) << log.all();
  video::SMaterial m = material(type);
  m.setTexture(0, solidTexture("yellow", video::SColor(255, 255, 255, 0)));
  const video::SColor c = drawAndRead(m).at(kWidth / 2, kHeight / 2);
  // Yellow (255, 255, 0) times (1, 0.5, 1) gives full red, about 128 green and no blue.
  EXPECT_EQ(c.getRed(), 255u);
  EXPECT_NEAR(c.getGreen(), byteOf(0.5), 1);
  EXPECT_EQ(c.getBlue(), 0u);
}

TEST_F(AsmShaderTest, MaterialFogBlendsAfterThePixelShader) {
  // View depth w = 4 with linear fog from 2 to 6: half fog colour.
  const s32 type = addAssembly(R"(vs_2_0
dcl_position v0
def c0, 4, 4, 4, 4
mul oPos, v0, c0
)",
                               "ps_2_0\ndef c0, 1, 0, 0, 1\nmov oC0, c0\n", nullptr);
  ASSERT_GE(type, 0) << log.all();
  // The blue fog runs linearly from 2 to 6, per pixel and not by range.
  driver->setFog(video::SColor(0, 0, 0, 255), video::EFT_FOG_LINEAR, 2.f, 6.f, 0.f, true, false);
  video::SMaterial m = material(type);
  // Without FogEnable on the material the global fog settings would not apply.
  m.FogEnable = true;
  const video::SColor c = drawAndRead(m).at(kWidth / 2, kHeight / 2);
  // At depth 4 the fog factor is (6 - 4) / (6 - 2) = 0.5, so the red output and the blue fog each
  // contribute half.
  EXPECT_NEAR(c.getRed(), byteOf(0.5), 1);
  EXPECT_NEAR(c.getBlue(), byteOf(0.5), 1);
}

}  // namespace
