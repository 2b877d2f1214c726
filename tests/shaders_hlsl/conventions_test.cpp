// HLSL shaders draw as under Direct3D 9: full-screen quads cover each pixel
// once, uv (0,0) of a render target is its top-left pixel and texel centres
// lie half a pixel in, clip-space depth runs 0..w and agrees with the
// engine's own fixed-function depth.
#include <cmath>

#include "shader_device.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

using vorn_test::withPixelShader;

// Adds nothing to ShaderDeviceTest; it only gives these tests their own suite name.
class ConventionsTest : public vorn_test::ShaderDeviceTest {};

TEST_F(ConventionsTest, FullScreenQuadCoversEveryPixelOnce) {
  // Additive blending: a pixel drawn twice would hold twice the value.
  const s32 add =
      addHLSL(withPixelShader("float4 PS() : COLOR0 { return float4(0.25, 0.25, 0.25, 0.25); }"),
              nullptr, video::EMT_ONETEXTURE_BLEND);
  // copy returns what it reads from texture layer 0, and is used to bring the render target's
  // contents onto the back buffer where readFramePixels can read them.
  const s32 copy = addHLSL(readBackShader("return t;"));
  ASSERT_GE(add, 0) << log.all();
  ASSERT_GE(copy, 0) << log.all();
  video::SMaterial additive = material(add);
  // Source times one plus destination times one. From a cleared 0, a pixel covered once holds
  // 0.25, a pixel covered twice holds 0.5, and a pixel missed stays at 0, so one read shows both
  // gaps and overlaps.
  additive.MaterialTypeParam = video::pack_textureBlendFunc(video::EBF_ONE, video::EBF_ONE);
  video::ITexture* target = renderTarget(video::ECF_A8R8G8B8, "coverage");
  ASSERT_NE(target, nullptr);

  // The first pass draws the quad straight to the back buffer. The second draws it into the render
  // target and then copies that target to the back buffer.
  for (bool throughTarget : {false, true}) {
    SCOPED_TRACE(throughTarget ? "render target" : "back buffer");
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
    if (throughTarget) {
      // The target is cleared to transparent black as well, because additive blending needs a zero
      // start there too.
      driver->setRenderTarget(target, true, true, video::SColor(0, 0, 0, 0));
      drawQuad(additive);
      // Returning to the back buffer without clearing keeps the clear made by beginScene.
      driver->setRenderTarget(nullptr, false, false);
      video::SMaterial show = material(copy);
      show.setTexture(0, target);
      drawQuad(show);
    } else {
      drawQuad(additive);
    }
    // The frame is read before endScene, while it still holds what was just drawn.
    const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
    driver->endScene();
    // wrong counts every bad pixel, but only the first five get a message, so a shifted quad does
    // not flood the log.
    int wrong = 0;
    for (u32 y = 0; y < kHeight; ++y)
      for (u32 x = 0; x < kWidth; ++x) {
        const video::SColor c = frame.at(x, y);
        // Alpha is checked together with red because the blend adds alpha too; a doubled pixel
        // would show 0.5 in both.
        if (c.getRed() != byteOf(0.25) || c.getAlpha() != byteOf(0.25)) {
          if (++wrong <= 5) ADD_FAILURE() << "pixel " << x << "," << y << " red " << c.getRed();
        }
      }
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(ConventionsTest, TextureUvZeroIsTopLeftTexelAndCentresAreHalfATexelIn) {
  // Pass 1 writes the Direct3D pixel position as uv at the pixel's centre;
  // pass 2 samples it at uv + half a texel with point filtering, so each
  // pixel must read its own texel back.
  const s32 writeUv = addHLSL(
      withPixelShader("float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return float4(uv, 0, 1); }"));
  const s32 copy = addHLSL(readBackShader("return t;"));
  ASSERT_GE(writeUv, 0) << log.all();
  ASSERT_GE(copy, 0) << log.all();
  video::ITexture* target = renderTarget(video::ECF_A8R8G8B8, "uv");
  ASSERT_NE(target, nullptr);

  ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
  driver->setRenderTarget(target, true, true, video::SColor(0, 0, 0, 0));
  drawQuad(material(writeUv));
  driver->setRenderTarget(nullptr, false, false);
  video::SMaterial show = material(copy);
  show.setTexture(0, target);
  drawQuad(show);
  const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
  driver->endScene();

  // Every fifth row and seventh column is sampled. A one-texel shift would change red or green at
  // every sampled pixel, so these samples are enough.
  for (u32 y = 0; y < kHeight; y += 5)
    for (u32 x = 0; x < kWidth; x += 7) {
      const video::SColor c = frame.at(x, y);
      // Pixel x stored x / kWidth in its own texel. Reading a neighbouring texel would be off by a
      // whole 1 / kWidth step, more than the one byte of rounding that is allowed.
      EXPECT_NEAR(c.getRed(), byteOf(double(x) / kWidth), 1) << x << "," << y;
      EXPECT_NEAR(c.getGreen(), byteOf(double(y) / kHeight), 1) << x << "," << y;
    }
}

TEST_F(ConventionsTest, ImageTextureUvZeroIsItsFirstRow) {
  // A 2x2 image: red, green on its first row; blue, white on its second.
  video::IImage* image = driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(2, 2));
  image->setPixel(0, 0, video::SColor(255, 255, 0, 0));
  image->setPixel(1, 0, video::SColor(255, 0, 255, 0));
  image->setPixel(0, 1, video::SColor(255, 0, 0, 255));
  image->setPixel(1, 1, video::SColor(255, 255, 255, 255));
  // The texture is made from the image here, so the test's reference to the image can be dropped
  // right after.
  video::ITexture* texture = driver->addTexture("quadrants", image);
  image->drop();
  // Source is sampled at the interpolated uv without any offset, so the top-left of the screen
  // must read the image's first row.
  const s32 show = addHLSL(withPixelShader(R"(
sampler2D Source;
float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(Source, uv); }
)"));
  ASSERT_GE(show, 0) << log.all();
  video::SMaterial m = material(show);
  m.setTexture(0, texture);
  const vorn_test::FramePixels frame = drawAndRead(m);
  // Each probe lies well inside one quarter of the frame, away from the texel boundary. Red at the
  // top-left therefore means uv (0,0) reached the image's first row.
  EXPECT_EQ(frame.at(10, 10), video::SColor(255, 255, 0, 0));
  EXPECT_EQ(frame.at(50, 10), video::SColor(255, 0, 255, 0));
  EXPECT_EQ(frame.at(10, 40), video::SColor(255, 0, 0, 255));
  EXPECT_EQ(frame.at(50, 40), video::SColor(255, 255, 255, 255));
}

// One draw sequence for the depth test: an optional red quad, then a green quad, and the colour
// expected at the frame's centre.
struct DepthCase {
  const char* name;
  f32 firstZ;   // red quad, drawn first; NAN: none
  f32 secondZ;  // green quad
  // Clipped cases expect the cleared black with alpha 0, because nothing is drawn over it.
  video::SColor expected;
};

TEST_F(ConventionsTest, ClipSpaceDepthRunsFromZeroToW) {
  const video::SColor red(255, 255, 0, 0), green(255, 0, 255, 0), black(0, 0, 0, 0);
  // With ECFN_LESS the second quad passes only if it is strictly nearer than what the first wrote.
  // 0.2 after 0.6 passes and shows green; 0.6 after 0.2 fails and leaves red.
  const DepthCase cases[] = {
      {"nearer drawn last wins", 0.6f, 0.2f, green},
      {"farther drawn last loses", 0.2f, 0.6f, red},
      {"depth 0 is the near plane, drawn", NAN, 0.f, green},
      {"depth just short of 1 is drawn", NAN, 0.999f, green},
      {"in front of the near plane is clipped", NAN, -0.25f, black},
      {"behind the far plane is clipped", NAN, 1.25f, black},
  };
  // The callback copies current into Colour whenever it runs, so writing red or green here just
  // before a drawQuad decides that quad's colour.
  f32 current[4] = {0, 0, 0, 0};
  const s32 type =
      addHLSL(withPixelShader("float4 Colour; float4 PS() : COLOR0 { return Colour; }"),
              setter([&](video::IMaterialRendererServices* s) {
                s->setPixelShaderConstant("Colour", current, 4);
              }));
  ASSERT_GE(type, 0) << log.all();
  video::SMaterial m = material(type);
  // Depth writes must be on so the first quad leaves its depth for the second to be tested
  // against; under LESS a tie fails rather than passes.
  m.ZBuffer = video::ECFN_LESS;
  m.ZWriteEnable = true;
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case clears colour and depth first, so nothing from the previous case decides the
    // result.
    ASSERT_TRUE(driver->beginScene(true, true, black));
    // NAN marks cases without a first quad. isnan is needed because NAN never compares equal to
    // anything.
    if (!std::isnan(c.firstZ)) {
      const f32 r[4] = {1, 0, 0, 1};
      std::copy(r, r + 4, current);
      drawQuad(m, c.firstZ);
    }
    const f32 g[4] = {0, 1, 0, 1};
    std::copy(g, g + 4, current);
    drawQuad(m, c.secondZ);
    const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
    driver->endScene();
    // Only the centre pixel is checked, where both quads overlap.
    EXPECT_EQ(frame.at(kWidth / 2, kHeight / 2), c.expected);
  }
}

TEST_F(ConventionsTest, ShaderDepthMatchesTheEnginesFixedFunctionDepth) {
  // A fixed-function red quad 10 units away; shader quads through the same
  // camera just in front of it show, just behind it stay hidden.
  const s32 type = addHLSL(R"(
float4x4 WorldViewProjection;
float4 VS(float4 position : POSITION) : POSITION { return mul(position, WorldViewProjection); }
float4 PS() : COLOR0 { return float4(0, 1, 0, 1); }
)",
                           setter([this](video::IMaterialRendererServices* s) {
                             // Projection times view times world is read from the driver each time
                             // the callback runs, so it sees the transforms set for this draw. The
                             // shader multiplies position on the left, as a row vector.
                             core::matrix4 wvp = driver->getTransform(video::ETS_PROJECTION);
                             wvp *= driver->getTransform(video::ETS_VIEW);
                             wvp *= driver->getTransform(video::ETS_WORLD);
                             s->setVertexShaderConstant("WorldViewProjection", wvp.pointer(), 16);
                           }));
  ASSERT_GE(type, 0) << log.all();
  core::matrix4 projection;
  // 90 degree field of view, near plane 1, far plane 100. At distance 10 a gap of 0.1 in z is a
  // small depth difference, so both cases come out right only if shader depth and fixed-function
  // depth agree closely.
  projection.buildProjectionMatrixPerspectiveFovLH(core::PI / 2, f32(kWidth) / kHeight, 1.f, 100.f);

  struct Case {
    f32 distance;
    video::SColor expected;
  };
  const video::SColor red(255, 255, 0, 0), green(255, 0, 255, 0);
  // 9.9 lies in front of the red quad at 10 and must show green; 10.1 lies behind it and must
  // leave red.
  for (const Case& c : {Case{9.9f, green}, Case{10.1f, red}}) {
    SCOPED_TRACE(c.distance);
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
    // Projection and view are set inside the scene, before either quad; the callback reads them
    // when the shaded quad is drawn.
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, core::matrix4());
    const u16 indices[6] = {0, 1, 2, 0, 2, 3};
    auto quadAt = [&](f32 z, video::SColor colour, const video::SMaterial& m) {
      // A 4 by 4 quad centred on the view axis at depth z covers the frame centre, with its normal
      // towards the camera.
      video::S3DVertex v[4] = {video::S3DVertex(-2, -2, z, 0, 0, -1, colour, 0, 1),
                               video::S3DVertex(-2, 2, z, 0, 0, -1, colour, 0, 0),
                               video::S3DVertex(2, 2, z, 0, 0, -1, colour, 1, 0),
                               video::S3DVertex(2, -2, z, 0, 0, -1, colour, 1, 1)};
      driver->setMaterial(m);
      // World is reset to identity before each quad, since the callback reads it for the shaded
      // one.
      driver->setTransform(video::ETS_WORLD, core::matrix4());
      driver->drawIndexedTriangleList(v, 4, indices, 2);
    };
    video::SMaterial fixed;
    // With lighting off the vertex colour shows as given, and with culling off the winding of the
    // fixed-function quad cannot hide it.
    fixed.Lighting = false;
    fixed.BackfaceCulling = false;
    quadAt(10.f, red, fixed);
    video::SMaterial shaded = material(type);
    shaded.ZBuffer = video::ECFN_LESSEQUAL;
    quadAt(c.distance, green, shaded);
    const vorn_test::FramePixels frame = vorn_test::readFramePixels(driver);
    driver->endScene();
    EXPECT_EQ(frame.at(kWidth / 2, kHeight / 2), c.expected);
  }
}

TEST_F(ConventionsTest, MaterialFogBlendsIntoTheColourAfterThePixelShader) {
  // A red quad at view depth w = 4, fogged towards blue by the driver's fog
  // when its material enables fog.
  const s32 type = addHLSL(R"(
float4 VS(float4 position : POSITION) : POSITION { return position * 4; }
float4 PS() : COLOR0 { return float4(1, 0, 0, 1); }
)");
  ASSERT_GE(type, 0) << log.all();
  struct Case {
    const char* name;
    bool fogEnable;
    video::E_FOG_TYPE fogType;
    double factor;  // share of the shader's colour
  };
  // Expected shares of red at depth 4. Linear fog gives (6 - 4) / (6 - 2) = 0.5. Exponential gives
  // e^-(0.25 * 4) = e^-1. Squared exponential gives e^-((0.25 * 4)^2), also e^-1. With fog off the
  // colour stays fully red.
  const Case cases[] = {
      {"fog off", false, video::EFT_FOG_LINEAR, 1.0},
      {"linear from 2 to 6", true, video::EFT_FOG_LINEAR, (6.0 - 4.0) / (6.0 - 2.0)},
      {"exponential, density 0.25", true, video::EFT_FOG_EXP, std::exp(-0.25 * 4)},
      {"squared exponential, density 0.25", true, video::EFT_FOG_EXP2, std::exp(-1.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fog colour blue, start 2, end 6, density 0.25; true turns on per-pixel fog and false leaves
    // range fog off. setFog is called on every pass because the fog type changes from case to
    // case.
    driver->setFog(video::SColor(0, 0, 0, 255), c.fogType, 2.f, 6.f, 0.25f, true, false);
    video::SMaterial m = material(type);
    m.FogEnable = c.fogEnable;
    const video::SColor got = drawAndRead(m).at(kWidth / 2, kHeight / 2);
    // Red holds the shader colour's share and blue the fog colour's share, each within one step of
    // rounding.
    EXPECT_NEAR(got.getRed(), byteOf(c.factor), 1);
    EXPECT_NEAR(got.getBlue(), byteOf(1 - c.factor), 1);
  }
}

}  // namespace
