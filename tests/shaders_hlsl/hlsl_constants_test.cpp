// HLSL constants set by name from the callback with the meaning of the D3DX
// constant table, each stage with its own constants.
#include "shader_device.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

// Adds nothing to ShaderDeviceTest; it only gives these tests their own suite name.
class HlslConstantsTest : public vorn_test::ShaderDeviceTest {};

// Puts the declarations above a pass-through vertex shader and a pixel shader that outputs the
// expression in red. For example, ("float k;", "k") yields a pixel shader returning float4(k, 0,
// 0, 1).
std::string shaderReading(const std::string& declarations, const std::string& expression) {
  return declarations + R"(
float4 VS(float4 position : POSITION) : POSITION { return position; }
float4 PS() : COLOR0 { return float4()" +
         expression + ", 0, 0, 1); }\n";
}

// Fills count values of scale * index; sequence(12, 0.05f) gives 0, 0.05, ..., 0.55.
std::vector<f32> sequence(int count, f32 scale) {
  std::vector<f32> values(count);
  for (int i = 0; i < count; ++i) values[i] = scale * i;
  return values;
}

// A constant declaration, an expression that reads part of it, a callback that sets it and returns
// whether the services accepted it, and the value expected in red.
struct ConstantCase {
  const char* name;
  const char* declarations;
  const char* expression;  // read back in the red channel
  std::function<bool(video::IMaterialRendererServices*)> set;
  double expected;
};

TEST_F(HlslConstantsTest, ConstantsTakeTheValuesTheD3DXTableWouldGive) {
  // Index i holds 0.05 * i, at most 0.75 for sixteen, so every expected value fits the 0..1 range
  // of a byte channel.
  const std::vector<f32> twelve = sequence(12, 0.05f), sixteen = sequence(16, 0.05f);
  // Indices follow the packed order of the given floats. corners[2].y is float 2 * 3 + 1 = 7.
  // m[1][2] of a float4x4 is 1 * 4 + 2 = 6, and m[2][0] of a float3x3 is 2 * 3 = 6. m[3][1] of a
  // float4x3 is 3 * 3 + 1 = 10, and m[1][0][1] of float2x2 m[2] is 4 + 1 = 5. The row vector
  // (0,1,0,0) times m, and row_major m times the column (0,0,1,0), both pick row 1, column 2.
  const ConstantCase cases[] = {
      {"scalar", "float k;", "k",
       [](video::IMaterialRendererServices* s) {
         const f32 v = 0.25f;
         return s->setPixelShaderConstant("k", &v, 1);
       },
       0.25},
      {"vector", "float3 v;", "v.z",
       [](video::IMaterialRendererServices* s) {
         const f32 v[3] = {0.1f, 0.2f, 0.75f};
         return s->setPixelShaderConstant("v", v, 3);
       },
       0.75},
      {"array of float3 from 12 floats", "float3 corners[4];", "corners[2].y",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("corners", twelve.data(), 12);
       },
       twelve[7]},
      {"float array", "float weights[8];", "weights[5]",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("weights", twelve.data(), 8);
       },
       twelve[5]},
      {"float4x4 given row by row", "float4x4 m;", "m[1][2]",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", sixteen.data(), 16);
       },
       sixteen[6]},
      {"float4x4 times a row vector", "float4x4 m;", "mul(float4(0, 1, 0, 0), m).z",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", sixteen.data(), 16);
       },
       sixteen[6]},
      {"row_major float4x4", "row_major float4x4 m;", "mul(m, float4(0, 0, 1, 0)).y",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", sixteen.data(), 16);
       },
       sixteen[6]},
      {"matrices packed by rows", "#pragma pack_matrix(row_major)\nfloat4x4 m;", "m[1][2]",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", sixteen.data(), 16);
       },
       sixteen[6]},
      {"float3x3", "float3x3 m;", "m[2][0]",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", sixteen.data(), 9);
       },
       sixteen[6]},
      {"float4x3", "float4x3 m;", "m[3][1]",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", twelve.data(), 12);
       },
       twelve[10]},
      {"array of matrices", "float2x2 m[2];", "m[1][0][1]",
       [&](video::IMaterialRendererServices* s) {
         return s->setPixelShaderConstant("m", sixteen.data(), 8);
       },
       sixteen[5]},
      {"int from ints", "int n;", "n / 4.0",
       [](video::IMaterialRendererServices* s) {
         const s32 v = 1;
         return s->setPixelShaderConstant("n", &v, 1);
       },
       0.25},
      {"int from floats", "int n;", "n / 4.0",
       [](video::IMaterialRendererServices* s) {
         // The same int n is given a float here. Expecting 2 / 4.0 = 0.5 means the float must
         // arrive as the value 2.
         const f32 v = 2.f;
         return s->setPixelShaderConstant("n", &v, 1);
       },
       0.5},
      {"bool", "bool b;", "b ? 0.75 : 0.25",
       [](video::IMaterialRendererServices* s) {
         const bool v = true;
         // A single bool is passed; true selects 0.75 in the expression.
         return s->setPixelShaderConstant("b", &v, 1);
       },
       0.75},
      {"structure member", "struct Light { float a; float b; }; Light light;", "light.b",
       [](video::IMaterialRendererServices* s) {
         const f32 v = 0.5f;
         // The structure member is set by its dotted path, "light.b".
         return s->setPixelShaderConstant("light.b", &v, 1);
       },
       0.5},
  };
  for (const ConstantCase& c : cases) {
    SCOPED_TRACE(c.name);
    bool accepted = false;
    const s32 type =
        addHLSL(shaderReading(c.declarations, c.expression),
                setter([&](video::IMaterialRendererServices* s) { accepted = c.set(s); }));
    ASSERT_GE(type, 0) << log.all();
    const vorn_test::FramePixels frame = drawAndRead(material(type));
    // This fails on a name the services refused, even if the red value happens to come out close.
    EXPECT_TRUE(accepted);
    EXPECT_NEAR(frame.at(kWidth / 2, kHeight / 2).getRed(), byteOf(c.expected), 1);
  }
}

TEST_F(HlslConstantsTest, VertexAndPixelStagesHaveTheirOwnConstants) {
  // Both stages declare "Tint"; each reads the value set for its own stage.
  const f32 vertexTint = 0.25f, pixelTint = 0.5f;
  const s32 type = addHLSL(R"(
float Tint;
struct VS_OUTPUT { float4 Position : POSITION; float Tint : TEXCOORD0; };
VS_OUTPUT VS(float4 position : POSITION)
{
    VS_OUTPUT output;
    output.Position = position;
    output.Tint = Tint;
    return output;
}
float4 PS(float vertexTint : TEXCOORD0) : COLOR0 { return float4(vertexTint, Tint, 0, 1); }
)",
                           setter([&](video::IMaterialRendererServices* s) {
                             s->setVertexShaderConstant("Tint", &vertexTint, 1);
                             s->setPixelShaderConstant("Tint", &pixelTint, 1);
                           }));
  ASSERT_GE(type, 0) << log.all();
  const vorn_test::FramePixels frame = drawAndRead(material(type));
  // Red came from the vertex stage through TEXCOORD0 and is the same at every vertex, so
  // interpolation keeps 0.25. Green is the pixel stage's own Tint. If the stages shared one
  // constant, both channels would show the same value.
  EXPECT_NEAR(frame.at(kWidth / 2, kHeight / 2).getRed(), byteOf(0.25), 1);
  EXPECT_NEAR(frame.at(kWidth / 2, kHeight / 2).getGreen(), byteOf(0.5), 1);
}

TEST_F(HlslConstantsTest, ANameTheStageDoesNotUseOrARegisterIsIgnoredAndReportedOnce) {
  // Three entries are pushed on each run of the callback.
  std::vector<bool> results;
  const s32 type =
      addHLSL(shaderReading("float k;", "k"), setter([&](video::IMaterialRendererServices* s) {
                const f32 v[4] = {1, 1, 1, 1};
                results.push_back(s->setPixelShaderConstant("Missing", v, 4));
                results.push_back(s->setVertexShaderConstant("k", v, 1));  // pixel only
                results.push_back(s->setPixelShaderConstant("k", v, 1));
                // The result of the register form is not recorded; only its log message is
                // counted.
                s->setPixelShaderConstant(v, 0, 1);  // HLSL constants have no registers
              }));
  ASSERT_GE(type, 0) << log.all();
  // Three draws: the size check below shows that the callback ran exactly once for each.
  for (int frame = 0; frame < 3; ++frame) drawAndRead(material(type));
  ASSERT_EQ(results.size(), 9u);
  for (size_t i = 0; i < results.size(); i += 3) {
    // In every run, the name the shader lacks is refused, k is refused for the vertex stage whose
    // shader does not use it, and k is accepted for the pixel stage.
    EXPECT_FALSE(results[i]);
    EXPECT_FALSE(results[i + 1]);
    EXPECT_TRUE(results[i + 2]);
  }
  // Each refusal is logged only the first time, although it happens in all three frames.
  EXPECT_EQ(log.count("Missing"), 1u) << log.all();
  EXPECT_EQ(log.count(": k"), 1u) << log.all();
  EXPECT_EQ(log.count("not by register"), 1u) << log.all();
}

}  // namespace
