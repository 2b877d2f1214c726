// Small vs_2_0/ps_2_0 HLSL pairs in the style of the renderer's shaders,
// each drawn and checked against the values of the shader's formula.
#define GL_GLEXT_PROTOTYPES 1

#include <cmath>

#include "shader_device.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

// Adds nothing to ShaderDeviceTest; it only gives these tests their own suite name.
class HlslFeaturesTest : public vorn_test::ShaderDeviceTest {};

using vorn_test::withPixelShader;

TEST_F(HlslFeaturesTest, DepthPassWritesNormalAndDepthBuffersAtOnce) {
  // Writes two targets at once. COLOR0 holds the encoded view-space normal, with fSpecular and
  // fGlossiness in blue and alpha. COLOR1 holds depth over fDepthFactor, with fBlur in green.
  // Depth is the z of WorldView's origin, the same for every pixel.
  const s32 depthPass = addHLSL(R"(
float4x4 WorldView;
float fDepthFactor;
float fSpecular;
float fGlossiness;
float fBlur;
struct VS_INPUT { float4 Position : POSITION; float3 Normal : NORMAL; };
struct VS_OUTPUT { float4 Position : POSITION; float3 Normal : TEXCOORD0; float Depth : TEXCOORD1; };
struct PS_INPUT { float3 Normal : TEXCOORD0; float Depth : TEXCOORD1; };
struct PS_OUTPUT { float4 Normal : COLOR0; float4 Depth : COLOR1; };
VS_OUTPUT VertexShaderFunction(VS_INPUT input)
{
    VS_OUTPUT output;
    output.Position = input.Position;
    output.Normal = normalize(mul(input.Normal, (float3x3)WorldView));
    output.Depth = mul(float4(0, 0, 0, 1), WorldView).z;
    return output;
}
PS_OUTPUT PixelShaderFunction(PS_INPUT input)
{
    PS_OUTPUT output;
    float3 n = -normalize(input.Normal);
    output.Normal = float4(n.xy / (n.z + 1) / 0.8 * 0.5 + 0.5, fSpecular, fGlossiness);
    output.Depth = float4(input.Depth / fDepthFactor, fBlur, 1, 1);
    return output;
}
)",
                                setter([](video::IMaterialRendererServices* s) {
                                  // The same rotation as the expected value below, plus a
                                  // translation of 2500 along z. The row vector (0,0,0,1) times
                                  // this matrix picks out the translation, so depth is 2500 / 1000
                                  // = 2.5.
                                  core::matrix4 worldView;
                                  worldView.setRotationDegrees(core::vector3df(20, 30, 0));
                                  worldView.setTranslation(core::vector3df(0, 0, 2500));
                                  s->setVertexShaderConstant("WorldView", worldView.pointer(), 16);
                                  const f32 depthFactor = 1000, specular = 0.3f, glossiness = 0.6f,
                                            blur = 0.75f;
                                  s->setPixelShaderConstant("fDepthFactor", &depthFactor, 1);
                                  s->setPixelShaderConstant("fSpecular", &specular, 1);
                                  s->setPixelShaderConstant("fGlossiness", &glossiness, 1);
                                  s->setPixelShaderConstant("fBlur", &blur, 1);
                                }),
                                video::EMT_SOLID, "VertexShaderFunction", "PixelShaderFunction");
  const s32 showNormal = addHLSL(readBackShader("return t;"));
  // Dividing red by 4 brings 2.5 down to 0.625, so it fits a byte channel of the back buffer;
  // green, the blur, passes through unchanged.
  const s32 showDepth = addHLSL(readBackShader("return float4(t.r / 4, t.g, 0, 1);"));
  ASSERT_GE(depthPass, 0) << log.all();
  ASSERT_GE(showNormal, 0) << log.all();
  ASSERT_GE(showDepth, 0) << log.all();
  video::ITexture* normalTarget = renderTarget(video::ECF_A8R8G8B8, "normalRTT");
  // A two-channel 16-bit float target keeps 2.5 in red, where an 8-bit channel would hold at most
  // 1.
  video::ITexture* depthTarget = renderTarget(video::ECF_G16R16F, "depthRTT");
  ASSERT_NE(normalTarget, nullptr);
  ASSERT_NE(depthTarget, nullptr);
  // Order matters: COLOR0 goes to targets[0], the normal target, and COLOR1 to targets[1], the
  // depth target.
  core::array<video::IRenderTarget> targets;
  targets.push_back(video::IRenderTarget(normalTarget));
  targets.push_back(video::IRenderTarget(depthTarget));

  // A quad facing the camera (normal -z) seen through the rotation.
  core::matrix4 worldView;
  worldView.setRotationDegrees(core::vector3df(20, 30, 0));
  // The quad's normal is turned by the same rotation the shader applies through the upper 3x3 of
  // WorldView, then normalised and negated as in the pixel shader.
  core::vector3df n(0, 0, -1);
  worldView.rotateVect(n);
  n = -n.normalize();
  const double k = 0.8;
  // The shader's encoding: x and y are divided by z + 1 and by 0.8, then mapped from -1..1 to
  // 0..1.
  const double encX = n.X / (n.Z + 1) / k * 0.5 + 0.5, encY = n.Y / (n.Z + 1) / k * 0.5 + 0.5;

  ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
  driver->setRenderTarget(targets, true, true, video::SColor(0, 0, 0, 0));
  drawQuad(material(depthPass));
  driver->setRenderTarget(nullptr, false, false);
  // Each read-back quad is read right after it is drawn, since the second is drawn over the same
  // back buffer.
  video::SMaterial normalRead = material(showNormal), depthRead = material(showDepth);
  normalRead.setTexture(0, normalTarget);
  depthRead.setTexture(0, depthTarget);
  drawQuad(normalRead);
  const vorn_test::FramePixels normalFrame = vorn_test::readFramePixels(driver);
  drawQuad(depthRead);
  const vorn_test::FramePixels depthFrame = vorn_test::readFramePixels(driver);
  driver->endScene();

  // Normal and depth are the same for the whole quad, so corners and an inner point must all carry
  // the same values.
  for (u32 y : {0u, 20u, kHeight - 1}) {
    for (u32 x : {0u, 33u, kWidth - 1}) {
      const video::SColor normal = normalFrame.at(x, y), depth = depthFrame.at(x, y);
      EXPECT_NEAR(normal.getRed(), byteOf(encX), 1) << x << "," << y;
      EXPECT_NEAR(normal.getGreen(), byteOf(encY), 1) << x << "," << y;
      EXPECT_NEAR(normal.getBlue(), byteOf(0.3), 1) << x << "," << y;
      EXPECT_NEAR(normal.getAlpha(), byteOf(0.6), 1) << x << "," << y;
      // 2500 / 1000 is kept beyond 1 by the 16-bit float target
      EXPECT_NEAR(depth.getRed(), byteOf(2.5 / 4), 1) << x << "," << y;
      EXPECT_NEAR(depth.getGreen(), byteOf(0.75), 1) << x << "," << y;
    }
  }
}

// Cube map faces of 2x2 texels, uploaded first row first; the colour names
// the face and the texel.
video::SColor cubeTexel(u32 face, u32 x, u32 y) {
  // Red names the face as 20 + 30 * face, green the column and blue the row as 60 or 180. For
  // example, face 3, texel (1, 0) is (255, 110, 180, 60), and no two of the 24 texels share a
  // colour.
  return video::SColor(255, 20 + 30 * face, 60 + 120 * x, 60 + 120 * y);
}

TEST_F(HlslFeaturesTest, TexCubeReadsTheTexelTheDirectionPointsAt) {
  GLuint cube = 0;
  glGenTextures(1, &cube);
  glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
  // GL_TEXTURE_CUBE_MAP_POSITIVE_X + face walks +X, -X, +Y, -Y, +Z, -Z, the order of cubeTexel's
  // face index.
  for (u32 face = 0; face < 6; ++face) {
    u8 texels[16];
    // Texel i lies at column i % 2 and row i / 2, so the first row is uploaded first.
    for (u32 i = 0; i < 4; ++i) {
      const video::SColor c = cubeTexel(face, i % 2, i / 2);
      texels[i * 4 + 0] = c.getRed();
      texels[i * 4 + 1] = c.getGreen();
      texels[i * 4 + 2] = c.getBlue();
      texels[i * 4 + 3] = c.getAlpha();
    }
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA8, 2, 2, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texels);
  }
  // Nearest filtering reads one texel exactly. With no mipmaps uploaded, it also keeps the cube
  // map complete, which the default mipmapped minification filter would not.
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Unbinding here means the cube map is bound again only by the callback below.
  glBindTexture(GL_TEXTURE_CUBE_MAP, 0);

  f32 direction[3] = {0, 0, 0};
  // One setter serves both shaders. It reads direction by reference, so writing the array before
  // each draw decides where that draw samples.
  vorn_test::ConstantSetter* setDirection = setter([&](video::IMaterialRendererServices* s) {
    s->setPixelShaderConstant("Direction", direction, 3);
    // the cube map goes to unit 0 right before the draw
    GLint active = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, cube);
    // The previously active unit is made active again, so only unit 0's cube map binding changes.
    glActiveTexture(active);
  });
  // texCUBEproj divides by w first: a negative w turns the direction round.
  const char* const reads[] = {"texCUBE(Environment, Direction)",
                               "texCUBEproj(Environment, float4(-Direction, -1))"};

  // Face selection and face coordinates as Direct3D 9 defines them.
  struct Case {
    core::vector3df direction;
    u32 face, x, y;
  };
  // Direct3D 9 picks the face of the largest component and maps the other two to 0..1. For (1,
  // 0.5, -0.5) on +X, u = (-z / |x| + 1) / 2 = 0.75 and v = (-y / |x| + 1) / 2 = 0.25, which is
  // the centre of texel (1, 0).
  const Case cases[] = {
      {{1, 0.5f, -0.5f}, 0, 1, 0},  {{1, -0.5f, 0.5f}, 0, 0, 1}, {{-1, 0.5f, 0.5f}, 1, 1, 0},
      {{-0.5f, 1, 0.5f}, 2, 0, 1},  {{0.5f, -1, 0.5f}, 3, 1, 0}, {{0.5f, 0.5f, 1}, 4, 1, 0},
      {{0.5f, -0.5f, -1}, 5, 0, 1},
  };
  for (const char* read : reads) {
    SCOPED_TRACE(read);
    const s32 type = addHLSL(std::string(R"(
samplerCUBE Environment;
float3 Direction;
float4 VS(float4 position : POSITION) : POSITION { return position; }
float4 PS() : COLOR0 { return )") +
                                 read + "; }\n",
                             setDirection);
    ASSERT_GE(type, 0) << log.all();
    for (const Case& c : cases) {
      direction[0] = c.direction.X;
      direction[1] = c.direction.Y;
      direction[2] = c.direction.Z;
      const vorn_test::FramePixels frame = drawAndRead(material(type));
      // Exact equality holds because nearest filtering returns the stored texel unchanged.
      EXPECT_EQ(frame.at(kWidth / 2, kHeight / 2), cubeTexel(c.face, c.x, c.y))
          << c.direction.X << "," << c.direction.Y << "," << c.direction.Z;
    }
  }
  // The cube map was made with GL directly, so the test deletes it itself.
  glDeleteTextures(1, &cube);
}

TEST_F(HlslFeaturesTest, MatricesFromTheCallbackTransformRowAndColumnVectors) {
  // The engine's projection x view x world, sent as it is for a row vector
  // and transposed for a column vector, places a quad where the formula says.
  core::matrix4 projection, world;
  projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2, f32(kWidth) / kHeight, 1.f, 100.f);
  world.setTranslation(core::vector3df(1, 1, 0));
  // View is left as identity, so the engine's projection x view x world reduces to projection x
  // world. The translation moves the quad to x 1..3, y 1..2.
  const core::matrix4 wvp = projection * world;
  // The transpose is for mul(M, position), which treats position as a column vector.
  const core::matrix4 wvpTransposed = wvp.getTransposed();
  struct Case {
    const char* product;
    const core::matrix4* matrix;
  };
  const Case cases[] = {{"mul(position, WorldViewProjection)", &wvp},
                        {"mul(WorldViewProjection, position)", &wvpTransposed}};

  // The quad x 0..2, y 0..1 at z 10, in pixels: Direct3D pixel centres lie
  // on integer coordinates, y grows downwards.
  core::vector3df lo(0, 0, 10), hi(2, 1, 10);
  f32 l[4], h[4];
  // transformVect writes all four homogeneous components, so x / w and y / w give the projected
  // corners.
  wvp.transformVect(l, lo);
  wvp.transformVect(h, hi);
  // NDC -1..1 maps to 0..kWidth across and to kHeight..0 down. hi has the larger y, so it gives
  // the top edge.
  const double left = (l[0] / l[3] + 1) / 2 * kWidth, right = (h[0] / h[3] + 1) / 2 * kWidth;
  const double top = (1 - h[1] / h[3]) / 2 * kHeight, bottom = (1 - l[1] / l[3]) / 2 * kHeight;

  for (const Case& c : cases) {
    SCOPED_TRACE(c.product);
    const s32 type =
        addHLSL(std::string(R"(
float4x4 WorldViewProjection;
float4 VS(float4 position : POSITION) : POSITION { return )") +
                    c.product + R"(; }
float4 PS() : COLOR0 { return float4(1, 1, 1, 1); }
)",
                setter([&](video::IMaterialRendererServices* s) {
                  s->setVertexShaderConstant("WorldViewProjection", c.matrix->pointer(), 16);
                }));
    ASSERT_GE(type, 0) << log.all();
    // Vertex colour and normals do not matter here: the pixel shader writes white, and a red of
    // 255 marks a drawn pixel.
    const video::S3DVertex v[4] = {video::S3DVertex(0, 0, 10, 0, 0, -1, 0, 0, 0),
                                   video::S3DVertex(0, 1, 10, 0, 0, -1, 0, 0, 0),
                                   video::S3DVertex(2, 1, 10, 0, 0, -1, 0, 0, 0),
                                   video::S3DVertex(2, 0, 10, 0, 0, -1, 0, 0, 0)};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
    // No engine transform is set; positions reach the screen only through the callback's matrix.
    driver->setMaterial(material(type));
    driver->drawIndexedTriangleList(v, 4, indices, 2);
    const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
    driver->endScene();
    int wrong = 0;
    for (u32 y = 0; y < kHeight; ++y)
      for (u32 x = 0; x < kWidth; ++x) {
        // With pixel centres on integer coordinates, pixel x is covered when its centre lies in
        // [left, right).
        const bool inside = x >= left && x < right && y >= top && y < bottom;
        if ((frame.at(x, y).getRed() == 255) != inside && ++wrong <= 5)
          ADD_FAILURE() << "pixel " << x << "," << y << (inside ? " not drawn" : " drawn");
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(HlslFeaturesTest, VertexShaderIndexesAConstantArrayPerVertex) {
  // Light-pass style: each corner of the full-screen quad picks its frustum
  // corner; the pixels interpolate them linearly over each triangle.
  const core::vector3df corners[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0.5f}};
  // For corner texture coordinates (0,0), (1,0), (0,1), (1,1), the index texCoord.x + 2 *
  // texCoord.y runs 0, 1, 2, 3.
  const s32 type = addHLSL(R"(
float3 FrustumCorners[4];
struct VS_OUTPUT { float4 Position : POSITION; float3 Ray : TEXCOORD0; };
VS_OUTPUT VS(float4 position : POSITION, float2 texCoord : TEXCOORD0)
{
    VS_OUTPUT output;
    output.Position = position;
    output.Ray = FrustumCorners[texCoord.x + 2 * texCoord.y];
    return output;
}
float4 PS(float3 ray : TEXCOORD0) : COLOR0 { return float4(ray, 1); }
)",
                           setter([&](video::IMaterialRendererServices* s) {
                             // Twelve floats are read from the first X, so the four vector3df are
                             // sent as one packed run of three floats each.
                             s->setVertexShaderConstant("FrustumCorners", &corners[0].X, 12);
                           }));
  ASSERT_GE(type, 0) << log.all();
  const vorn_test::FramePixels frame = drawAndRead(material(type));

  // Triangles (top-left, top-right, bottom-left) and (bottom-right, ...).
  auto expected = [&](double u, double v) {
    // The first triangle has its corners at u, v = (0,0), (1,0), (0,1), the second at (1,1),
    // (0,1), (1,0). At (0.5, 0.5), on the shared edge, both give (1,0,0) + 0.5 * (-1,1,0) + 0.5 *
    // (-1,0,1) = (0, 0.5, 0.5).
    if (u + v <= 1)
      return corners[0] + (corners[1] - corners[0]) * f32(u) + (corners[2] - corners[0]) * f32(v);
    return corners[3] + (corners[2] - corners[3]) * f32(1 - u) +
           (corners[1] - corners[3]) * f32(1 - v);
  };
  for (u32 y = 0; y < kHeight; y += 4)
    for (u32 x = 0; x < kWidth; x += 5) {
      // uv at pixel x is x / kWidth, by the pixel-position convention. A tolerance of 2 allows for
      // interpolation rounding.
      const core::vector3df e = expected(double(x) / kWidth, double(y) / kHeight);
      const video::SColor c = frame.at(x, y);
      EXPECT_NEAR(c.getRed(), byteOf(e.X), 2) << x << "," << y;
      EXPECT_NEAR(c.getGreen(), byteOf(e.Y), 2) << x << "," << y;
      EXPECT_NEAR(c.getBlue(), byteOf(e.Z), 2) << x << "," << y;
    }
}

TEST_F(HlslFeaturesTest, ClipDiscardsPixelsWithANegativeComponent) {
  const s32 type = addHLSL(withPixelShader(R"(
float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    clip(float2(uv.x - 0.5, 0.75 - uv.y));
    return float4(0, 1, 0, 1);
}
)"));
  ASSERT_GE(type, 0) << log.all();
  const vorn_test::FramePixels frame = drawAndRead(material(type));
  // kept where u >= 0.5 and v <= 0.75: x >= 32, y <= 36 (pixels next to the
  // boundary, where interpolation rounding decides, are not checked)
  for (u32 y = 0; y < kHeight; ++y)
    for (u32 x = 0; x < kWidth; ++x) {
      if (x == 31 || x == 32 || y == 36 || y == 37) continue;
      // With columns 31 and 32 and rows 36 and 37 skipped, x > 32 and y < 36 give the same answers
      // as x >= 32 and y <= 36.
      const bool kept = x > 32 && y < 36;
      EXPECT_EQ(frame.at(x, y).getGreen(), kept ? 255u : 0u) << x << "," << y;
    }
}

TEST_F(HlslFeaturesTest, VertexInputsComeFromTheEnginesVertexLayoutsBySemantic) {
  struct Case {
    const char* name;
    video::E_VERTEX_TYPE layout;
    const char* input;  // HLSL input declaration
    const char* value;  // the float4 the vertex shader passes on
    video::SColor expected;
  };
  // Every vertex carries: normal (0.2, 0.4, 0.6), colour (10, 20, 30, 40),
  // texture coordinates (0.25, 0.5), second coordinates (0.75, 0.125),
  // tangent (0.1, 0.3, 0.5), binormal (0.9, 0.7, 0.5); missing components
  // read as Direct3D 9 gives them: 0 for y and z, 1 for w.
  const Case cases[] = {
      {"normal", video::EVT_STANDARD, "float4 a : NORMAL", "a", video::SColor(255, 51, 102, 153)},
      {"colour", video::EVT_STANDARD, "float4 a : COLOR0", "a", video::SColor(40, 10, 20, 30)},
      {"texture coordinates", video::EVT_STANDARD, "float4 a : TEXCOORD0", "a",
       video::SColor(255, 64, 128, 0)},
      {"second texture coordinates", video::EVT_2TCOORDS, "float4 a : TEXCOORD1", "a",
       video::SColor(255, 191, 32, 0)},
      {"tangent", video::EVT_TANGENTS, "float4 a : TANGENT", "a", video::SColor(255, 26, 77, 128)},
      {"binormal", video::EVT_TANGENTS, "float4 a : BINORMAL", "a",
       video::SColor(255, 230, 179, 128)},
      {"tangent as texture coordinates 1", video::EVT_TANGENTS, "float4 a : TEXCOORD1", "a",
       video::SColor(255, 26, 77, 128)},
      {"binormal as texture coordinates 2", video::EVT_TANGENTS, "float4 a : TEXCOORD2", "a",
       video::SColor(255, 230, 179, 128)},
      {"float2 input", video::EVT_STANDARD, "float2 a : TEXCOORD0", "float4(a, 0.5, 0.5)",
       video::SColor(128, 64, 128, 128)},
      {"float3 normal", video::EVT_STANDARD, "float3 a : NORMAL", "float4(a.zyx, 1)",
       video::SColor(255, 153, 102, 51)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string source = std::string(R"(
struct VS_OUTPUT { float4 Position : POSITION; float4 Value : TEXCOORD5; };
VS_OUTPUT VS(float4 position : POSITION, )") +
                               c.input + R"()
{
    VS_OUTPUT output;
    output.Position = position;
    output.Value = )" + c.value +
                               R"(;
    return output;
}
float4 PS(float4 value : TEXCOORD5) : COLOR0 { return value; }
)";
    const s32 type = addHLSL(source);
    ASSERT_GE(type, 0) << log.all();
    // Each value is times 255, rounded. Normal 0.2, 0.4, 0.6 gives 51, 102, 153, with a missing w
    // read as 1, giving 255. Tangent 0.1, 0.3, 0.5 gives 26, 77, 128; binormal 0.9, 0.7 gives 230,
    // 179. uv (0.25, 0.5) gives 64, 128, and uv2 (0.75, 0.125) gives 191, 32. SColor takes alpha
    // first.
    const video::SColor colour(40, 10, 20, 30);
    const core::vector3df normal(0.2f, 0.4f, 0.6f), tangent(0.1f, 0.3f, 0.5f),
        binormal(0.9f, 0.7f, 0.5f);
    const core::vector2df uv(0.25f, 0.5f), uv2(0.75f, 0.125f);
    // The corners are already in clip space, because the vertex shader passes position through.
    // Every vertex carries the same attributes, so interpolation leaves them unchanged at the
    // centre.
    const core::vector3df corner[4] = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
    driver->setMaterial(material(type));
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    // Each layout needs its own vertex struct; the layout passed with the array tells the driver
    // which struct it holds.
    if (c.layout == video::EVT_STANDARD) {
      video::S3DVertex v[4];
      for (int i = 0; i < 4; ++i) v[i] = video::S3DVertex(corner[i], normal, colour, uv);
      driver->drawVertexPrimitiveList(v, 4, indices, 2, c.layout, scene::EPT_TRIANGLES,
                                      video::EIT_16BIT);
    } else if (c.layout == video::EVT_2TCOORDS) {
      video::S3DVertex2TCoords v[4];
      for (int i = 0; i < 4; ++i)
        v[i] = video::S3DVertex2TCoords(corner[i], normal, colour, uv, uv2);
      driver->drawVertexPrimitiveList(v, 4, indices, 2, c.layout, scene::EPT_TRIANGLES,
                                      video::EIT_16BIT);
    } else {
      video::S3DVertexTangents v[4];
      for (int i = 0; i < 4; ++i)
        v[i] = video::S3DVertexTangents(corner[i], normal, colour, uv, tangent, binormal);
      driver->drawVertexPrimitiveList(v, 4, indices, 2, c.layout, scene::EPT_TRIANGLES,
                                      video::EIT_16BIT);
    }
    const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
    driver->endScene();
    const video::SColor got = frame.at(kWidth / 2, kHeight / 2);
    // Channels are compared one by one, allowing one step for the rounding of values such as 25.5.
    EXPECT_NEAR(got.getRed(), c.expected.getRed(), 1);
    EXPECT_NEAR(got.getGreen(), c.expected.getGreen(), 1);
    EXPECT_NEAR(got.getBlue(), c.expected.getBlue(), 1);
    EXPECT_NEAR(got.getAlpha(), c.expected.getAlpha(), 1);
  }
}

TEST_F(HlslFeaturesTest, SamplersTakeTheirRegisterElseTheNextUnitInDeclarationOrder) {
  // Second is bound to s0, so First takes unit 1 and Third unit 2.
  const s32 type = addHLSL(R"(
sampler2D First;
sampler2D Second : register(s0);
sampler2D Third;
float4 VS(float4 position : POSITION) : POSITION { return position; }
float4 PS() : COLOR0
{
    float2 uv = float2(0.5, 0.5);
    return float4(tex2D(Second, uv).r, tex2D(First, uv).g, tex2D(Third, uv).b, 1);
}
)");
  ASSERT_GE(type, 0) << log.all();
  video::SMaterial m = material(type);
  m.setTexture(0, solidTexture("red", video::SColor(255, 255, 0, 0)));
  m.setTexture(1, solidTexture("green", video::SColor(255, 0, 255, 0)));
  m.setTexture(2, solidTexture("blue", video::SColor(255, 0, 0, 255)));
  const vorn_test::FramePixels frame = drawAndRead(m);
  // Second on s0 reads red's red, First on unit 1 reads green's green, and Third on unit 2 reads
  // blue's blue; only that assignment gives white. First on unit 0 would read a green of 0 from
  // the red texture.
  EXPECT_EQ(frame.at(kWidth / 2, kHeight / 2), video::SColor(255, 255, 255, 255));
}

TEST_F(HlslFeaturesTest, EffectFileSyntaxIsParsedAndIgnored) {
  // Texture objects, sampler states and techniques, as in an effect file;
  // the sampler reads texture layer 0 with the material's filtering.
  const s32 type = addHLSL(withPixelShader(R"(
// technique in a comment { }
texture Picture <string ResourceName = "picture.png";>;
sampler2D Source : register(s0) = sampler_state
{
    Texture = <Picture>;
    MinFilter = Linear; /* } */
    AddressU = Clamp;
};
float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(Source, uv); }
technique Draw
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
    }
}
)"));
  // The braces in comments, the annotation, the sampler_state block and the technique must all be
  // skipped for this to compile.
  ASSERT_GE(type, 0) << log.all();
  video::SMaterial m = material(type);
  m.setTexture(0, solidTexture("teal", video::SColor(255, 0, 128, 128)));
  // A solid texture means neither the filter nor the address mode can change the sampled colour.
  EXPECT_EQ(drawAndRead(m).at(kWidth / 2, kHeight / 2), video::SColor(255, 0, 128, 128));
}

TEST_F(HlslFeaturesTest, IntrinsicsComputeAsInHLSL) {
  // In = (1.75, -1.25, 0.5, 2) from the callback, so nothing is folded at
  // compile time.
  struct Case {
    const char* expression;
    double expected;
  };
  // Worked values: fmod(-1.25, 1) is -0.25, plus 0.5. -1.25 % 1.75 keeps -1.25, plus 1.5. lit's z
  // is 0.5^2, since both dot products are positive. smoothstep at t = 0.25 is 0.0625 * 2.5 =
  // 0.15625. all fails on y < 0 and any succeeds, giving 0.25. float2(0.5, 1) times the rows (0.5,
  // 0) and (0.25, 1) gives 0.25 + 0.25 in x. Every expected value lies in 0..1, so the byte
  // channel can hold it.
  const Case cases[] = {
      {"frac(In.x)", 0.75},
      {"fmod(In.y, 1) + 0.5", 0.25},  // truncating, unlike GLSL's mod
      {"In.y % In.x + 1.5", 0.25},
      {"lit(In.z, In.z, In.w).z", 0.25},
      {"atan2(In.z, -In.w) / 3.14159265", (core::PI64 - std::atan(0.25)) / core::PI64},
      {"lerp(0.2, 0.6, In.z)", 0.4},
      {"saturate(In.x - 1.5) + saturate(In.y)", 0.25},
      {"pow(In.z, In.w)", 0.25},
      {"dot(normalize(float3(In.w, 0, In.w)), float3(1, 0, 0))", std::sqrt(0.5)},
      {"length(float2(0.3, 0.4) * In.w) / 2", 0.5},
      {"rsqrt(In.w * 8)", 0.25},
      {"smoothstep(0, 2, In.z)", 0.15625},
      {"step(0.6, In.z) + step(In.z, 0.6) * 0.5", 0.5},
      {"sign(In.y) * -0.5", 0.5},
      {"abs(In.y) - 1", 0.25},
      {"max(In.z, 0.3) - min(In.z, 0.3)", 0.2},
      {"exp2(-In.w) + log2(In.w * 2) / 8", 0.5},
      {"all(In > 0) ? 1 : (any(In < 0) ? 0.25 : 0.5)", 0.25},
      {"mul(float2(In.z, 1), float2x2(0.5, 0, 0.25, 1)).x", 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expression);
    const s32 type = addHLSL(std::string(R"(
float4 In;
float4 VS(float4 position : POSITION) : POSITION { return position; }
float4 PS() : COLOR0 { return float4()") +
                                 c.expression + ", 0, 0, 1); }\n",
                             setter([](video::IMaterialRendererServices* s) {
                               const f32 in[4] = {1.75f, -1.25f, 0.5f, 2.f};
                               s->setPixelShaderConstant("In", in, 4);
                             }));
    ASSERT_GE(type, 0) << log.all();
    const vorn_test::FramePixels frame = drawAndRead(material(type));
    EXPECT_NEAR(frame.at(kWidth / 2, kHeight / 2).getRed(), byteOf(c.expected), 1);
  }
}

TEST_F(HlslFeaturesTest, ScreenDerivativesFollowDirect3DAxes) {
  // uv grows right and down by one pixel's worth per pixel.
  const std::string size =
      "float2(" + std::to_string(kWidth) + ", " + std::to_string(kHeight) + ")";
  const s32 type = addHLSL(withPixelShader(R"(
float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    float2 size = )" + size + R"(;
    return float4(ddx(uv.x) * size.x * 0.5, ddy(uv.y) * size.y * 0.5, 0, 1);
}
)"));
  ASSERT_GE(type, 0) << log.all();
  const vorn_test::FramePixels frame = drawAndRead(material(type));
  // ddx(uv.x) is 1 / kWidth per pixel to the right, and times kWidth * 0.5 it gives 0.5. A y axis
  // growing upwards would make ddy negative, and the byte channel would show that as 0.
  EXPECT_NEAR(frame.at(kWidth / 2, kHeight / 2).getRed(), byteOf(0.5), 1);
  EXPECT_NEAR(frame.at(kWidth / 2, kHeight / 2).getGreen(), byteOf(0.5), 1);
}

}  // namespace
