// Surfaces on the null driver: channel textures, the fixed-function material
// rules, flags, outlines, and shader surfaces with their textures, cube
// maps, time and parameters (the null driver registers no shader, so their
// materials take type -1 after the message).
#include "surfaces.h"

#include <gmock/gmock.h>

#include <cstring>

#include "app_fixture.h"
#include "shader_file.h"

using namespace irr;
using ::testing::HasSubstr;
using vorn_test::blankSurface;

namespace {

// A shader whose annotation uses every kind of texture slot and two
// parameters; the body is never compiled on the null driver.
const char* const kShader = R"(// test shader
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
//config baseMaterial : onetexture_blend
//config tangents
//texture 0 color
//texture 1 BaseColor
//texture 2 Bump
//texture 3 env.png cube
//texture 5 far.png
//float Tint : 0.5; pixel
//float other : 1; pixel
// [VORN_END]
float4 PS() : COLOR0 { return float4(1, 1, 1, 1); }
)";

class Surfaces : public vorn_test::AppFixture {
 protected:
  // AppFixture::SetUp must run first so that temp and the driver exist. An ASSERT failing inside
  // the loop stops SetUp, and the test body is then not run.
  void SetUp() override {
    AppFixture::SetUp();
    // All five PNGs hold the same pixels with full alpha, so any difference the tests see between
    // them comes from the file name alone.
    vorn_test::Image img(2, 2, {10, 20, 30, 255});
    for (const char* name : {"base.png", "upper.PNG", "refl.png", "bump.png", "other.png"})
      ASSERT_TRUE(vorn_test::writePng(temp.path(name), img, true));
    temp.write("shade.hlsl", kShader);
  }

  // Comparing a context or material slot against this pointer checks that the surface got the same
  // texture the driver holds for that name.
  video::ITexture* texture(const char* name) { return vnApp()->driver->getTexture(name); }

  // Builds the context and sets the material up; returns the messages.
  std::string setUp(surfaceCtx_s& ctx, video::SMaterial& m, const SurfaceState& s,
                    u32 terrain = 0) {
    // Both calls run inside one capture, so the returned string holds the messages of init and of
    // material setup together; terrain is passed only to the material step.
    std::string shown;
    capture(
        [&] {
          vnSurfaceInit(&ctx, &s);
          vnSurfaceSetupMaterial(&ctx, m, &s, terrain);
        },
        &shown);
    return shown;
  }
};

// One surface with a loadable base colour, a missing specularity image, a loadable reflection
// image and a plain glossiness value; only the missing file should produce a message.
TEST_F(Surfaces, ChannelTexturesLoadAndFailuresAreReported) {
  SurfaceState s = blankSurface("hull");
  s.channels[SURFACE_BASE_COLOR].textureImage = "base.png";
  s.channels[SURFACE_SPECULARITY].textureImage = "missing.png";
  s.channels[SURFACE_REFLECTION_IMAGE].textureImage = "refl.png";
  s.channels[SURFACE_GLOSSINESS].value.f[0] = 0.25f;
  surfaceCtx_s ctx;
  // The 0xab fill makes any field the init skipped look like garbage, so the null and zero checks
  // below show that init wrote those fields.
  std::memset(&ctx, 0xab, sizeof ctx);  // vnSurfaceInit zeroes what it does not set
  video::SMaterial m;
  const std::string shown = setUp(ctx, m, s);
  // Exact equality means base.png and refl.png loaded without any message.
  EXPECT_EQ(shown, "Surface 'hull': can't load texture 'missing.png'\n");
  EXPECT_EQ(ctx.channelTextures[SURFACE_BASE_COLOR], texture("base.png"));
  EXPECT_EQ(ctx.channelTextures[SURFACE_SPECULARITY], nullptr);
  EXPECT_NE(ctx.channelTextures[SURFACE_REFLECTION_IMAGE], nullptr);
  // A channel with no image name gets a null texture, not the 0xab pattern.
  EXPECT_EQ(ctx.channelTextures[SURFACE_DIFFUSE], nullptr);
  EXPECT_EQ(ctx.useShader, 0u);
  EXPECT_EQ(ctx.shader, nullptr);
  EXPECT_EQ(ctx.needsTangents, 0u);
  // Plain channel values reach the context unchanged.
  EXPECT_FLOAT_EQ(ctx.channels[SURFACE_GLOSSINESS].value.f[0], 0.25f);
  // The mip-map flag is back as it was after the reflection image.
  EXPECT_TRUE(vnApp()->driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS));
  // A name written on Windows loads the same file.
  std::filesystem::create_directory(temp.path("tex"));
  // The file sits in a subdirectory but the surface names it with a backslash; it must load with
  // no message.
  ASSERT_TRUE(vorn_test::writePng(temp.path("tex/w.png"), vorn_test::Image(1, 1)));
  // The same ctx, already filled by the first run, is initialised again, so init must not depend
  // on a fresh context.
  s = blankSurface();
  s.channels[SURFACE_BASE_COLOR].textureImage = "tex\\w.png";
  EXPECT_EQ(setUp(ctx, m, s), "");
  EXPECT_NE(ctx.channelTextures[SURFACE_BASE_COLOR], nullptr);
}

// Each case starts from EMT_LIGHTMAP and sets a mesh texture, diffuse alpha, reflection image and
// options, and bump image; the expected type and layers show how these combine. Base.png and
// upper.PNG hold the same pixels, yet only base.png gives the alpha-channel type. Reflection
// option 1 changes nothing, a bump takes layer 1 from the reflection, and a bump that fails to
// load still picks the parallax type.
TEST_F(Surfaces, FixedFunctionMaterialFollowsTextureAlphaReflectionAndBump) {
  struct Case {
    const char* what;
    const char* layer0;  // the mesh's own texture
    u32 diffuseAlpha;
    const char* reflection;
    s32 reflectionOptions;
    const char* bump;
    video::E_MATERIAL_TYPE type;
    const char* layerTextures[2];  // expected layers 0 and 1 ("-" none)
  } cases[] = {
      {"png with alpha",
       "base.png",
       255,
       nullptr,
       0,
       nullptr,
       video::EMT_TRANSPARENT_ALPHA_CHANNEL,
       {"base.png", "-"}},
      {"upper-case PNG",
       "upper.PNG",
       255,
       nullptr,
       0,
       nullptr,
       video::EMT_SOLID,
       {"upper.PNG", "-"}},
      {"upper-case PNG, see-through",
       "upper.PNG",
       128,
       nullptr,
       0,
       nullptr,
       video::EMT_TRANSPARENT_VERTEX_ALPHA,
       {"upper.PNG", "-"}},
      {"diffuse alpha",
       nullptr,
       128,
       nullptr,
       0,
       nullptr,
       video::EMT_TRANSPARENT_VERTEX_ALPHA,
       {"-", "-"}},
      {"diffuse alpha and bump",
       nullptr,
       128,
       nullptr,
       0,
       "bump.png",
       video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA,
       {"bump.png", "-"}},
      {"reflection option 1", nullptr, 255, "refl.png", 1, nullptr, video::EMT_SOLID, {"-", "-"}},
      {"reflection beside a texture",
       "upper.PNG",
       255,
       "refl.png",
       2,
       nullptr,
       video::EMT_REFLECTION_2_LAYER,
       {"upper.PNG", "refl.png"}},
      {"reflection alone",
       nullptr,
       255,
       "refl.png",
       3,
       nullptr,
       video::EMT_REFLECTION_2_LAYER,
       {"refl.png", "-"}},
      {"see-through reflection",
       nullptr,
       100,
       "refl.png",
       2,
       nullptr,
       video::EMT_TRANSPARENT_REFLECTION_2_LAYER,
       {"refl.png", "-"}},
      {"bump beside a texture",
       "upper.PNG",
       255,
       nullptr,
       0,
       "bump.png",
       video::EMT_PARALLAX_MAP_SOLID,
       {"upper.PNG", "bump.png"}},
      {"bump takes the reflection's layer",
       "upper.PNG",
       255,
       "refl.png",
       2,
       "bump.png",
       video::EMT_PARALLAX_MAP_SOLID,
       {"upper.PNG", "bump.png"}},
      {"bump that does not load",
       nullptr,
       255,
       nullptr,
       0,
       "nobump.png",
       video::EMT_PARALLAX_MAP_SOLID,
       {"-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SurfaceState s = blankSurface();
    s.channels[SURFACE_REFLECTION_IMAGE].textureImage = c.reflection;
    s.channels[SURFACE_REFLECTION_OPTIONS].value.i[0] = c.reflectionOptions;
    s.channels[SURFACE_BUMP].textureImage = c.bump;
    video::SMaterial m;
    // No case expects EMT_LIGHTMAP, so every expected type shows that setup replaced it.
    m.MaterialType = video::EMT_LIGHTMAP;
    if (c.layer0) m.setTexture(0, texture(c.layer0));
    // Alpha below 255 selects a vertex-alpha or transparent reflection type. The check after setup
    // shows alpha is set back to 255 in every case.
    m.DiffuseColor.setAlpha(c.diffuseAlpha);
    surfaceCtx_s ctx;
    setUp(ctx, m, s);
    EXPECT_EQ(m.MaterialType, c.type);
    EXPECT_EQ(m.DiffuseColor.getAlpha(), 255u);
    for (u32 layer = 0; layer < 2; ++layer) {
      const char* want = c.layerTextures[layer];
      // "-" means the layer must be empty; any other name is compared with the driver's texture of
      // that name.
      EXPECT_EQ(m.getTexture(layer), std::strcmp(want, "-") ? texture(want) : nullptr) << layer;
    }
    // Every bump case, including the one whose image fails, sets the parallax parameter to 0.035
    // and asks for tangents.
    if (c.bump) {
      EXPECT_FLOAT_EQ(m.MaterialTypeParam, 0.035f);
      EXPECT_EQ(ctx.needsTangents, 1u);
    }
  }
}

// A terrain turns fog on and gets a LOD bias of -16 on layer 0 and -4 on layer 1, where a mesh has
// -8 on all four. Sidedness 3 turns culling off, while 0 and 1 leave it on.
TEST_F(Surfaces, FlagsForTerrainsMeshesAndSidedness) {
  struct Case {
    u32 terrain;
    s32 sidedness;
    bool culling;
    bool fog;
    s8 bias[4];
  } cases[] = {
      {1, 0, true, true, {-16, -4, -8, -8}},
      {0, 0, true, false, {-8, -8, -8, -8}},
      {0, 3, false, false, {-8, -8, -8, -8}},
      {0, 1, true, false, {-8, -8, -8, -8}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "terrain " << c.terrain << " sidedness " << c.sidedness);
    SurfaceState s = blankSurface();
    s.channels[SURFACE_SIDEDNESS].value.i[0] = c.sidedness;
    video::SMaterial m;
    m.MaterialType = video::EMT_LIGHTMAP;
    surfaceCtx_s ctx;
    setUp(ctx, m, s, c.terrain);
    EXPECT_EQ(m.BackfaceCulling, c.culling);
    EXPECT_EQ(m.FogEnable, c.fog);
    // Normal normalisation is on in every case.
    EXPECT_TRUE(m.NormalizeNormals);
    for (u32 layer = 0; layer < 4; ++layer) EXPECT_EQ(m.TextureLayer[layer].LODBias, c.bias[layer]);
    // A terrain keeps its own material; a mesh gets the fixed-function one.
    EXPECT_EQ(m.MaterialType, c.terrain ? video::EMT_LIGHTMAP : video::EMT_SOLID);
  }
}

// With outlines on, a line size below 1 gives wireframe and keeps the thickness. A size of 1 or
// more gives a point cloud with that size as thickness. Sizes of 0 or below clear both flags, and
// NaN acts like a size below 1. With outlines off, nothing changes.
TEST_F(Surfaces, OutlinesFollowTheLineSizeOnlyWhenSwitchedOn) {
  struct Case {
    u32 outlines;
    f32 size;
    bool wireframe;
    bool points;
    f32 thickness;
  } cases[] = {
      {1, 0.5f, true, false, 7},  {1, 2.0f, false, true, 2},  {1, 1.0f, false, true, 1},
      {1, 0.0f, false, false, 7}, {1, -1.f, false, false, 7}, {1, NAN, true, false, 7},
      {0, 2.0f, true, true, 7},  // switched off: the flags stay as they were
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.outlines << " " << c.size);
    SurfaceState s = blankSurface();
    s.channels[SURFACE_RENDER_OUTLINES].value.u[0] = c.outlines;
    s.channels[SURFACE_LINE_SIZE].value.f[0] = c.size;
    video::SMaterial m;
    // Both flags start true and thickness at 7, so each case shows which flags the update clears
    // or keeps.
    m.Wireframe = m.PointCloud = true;
    m.Thickness = 7;
    // A value-initialised context with no shader; the update runs here without any init.
    surfaceCtx_s ctx{};
    vnSurfaceUpdate(&ctx, m, &s, 0);
    EXPECT_EQ(m.Wireframe, c.wireframe);
    EXPECT_EQ(m.PointCloud, c.points);
    EXPECT_FLOAT_EQ(m.Thickness, c.thickness);
  }
}

TEST_F(Surfaces, ShaderSurfaceBindsReferencesFilesAndCubeMaps) {
  SurfaceState s = blankSurface();
  s.hasShader = 1;
  s.shaderName = "shade.hlsl";
  s.channels[SURFACE_BASE_COLOR].textureImage = "base.png";
  video::SMaterial m;
  video::ITexture* other = texture("other.png");
  // Filling every layer with other.png tells a slot left alone apart from one that was emptied.
  for (u32 layer = 0; layer < 4; ++layer) m.setTexture(layer, other);
  surfaceCtx_s ctx;
  const std::string shown = setUp(ctx, m, s);
  ASSERT_NE(ctx.shader, nullptr);
  EXPECT_EQ(ctx.useShader, 1u);
  EXPECT_EQ(ctx.needsTangents, 1u);  // the shader asks for tangents
  // On the null driver the GPU material is refused with this message, but setup still goes on to
  // bind the textures.
  EXPECT_THAT(shown, HasSubstr("vnIrrShaderSetupGpuMaterial(shade.hlsl) failed\n"));
  // No material renderer for the refused shader.
  EXPECT_EQ(m.MaterialType, video::EMT_FORCE_32BIT);
  // Lighting is off for a shader surface even though no renderer exists; when the shader cannot be
  // created at all, lighting stays on.
  EXPECT_FALSE(m.Lighting);
  // onetexture_blend: additive, no depth writes.
  u32 bits;
  // MaterialTypeParam is a float that carries packed bits here, so memcpy reads its four bytes as
  // an integer.
  std::memcpy(&bits, &m.MaterialTypeParam, 4);
  EXPECT_EQ(bits, 0x111u);
  EXPECT_FALSE(m.ZWriteEnable);
  // Slot 0 "color" is the BaseColor channel's texture.
  EXPECT_EQ(m.getTexture(0), texture("base.png"));
  // Slot 1 "BaseColor" is no reference: a file of that name, missing.
  EXPECT_THAT(shown, HasSubstr("Shader 'shade.hlsl': can't load texture 'BaseColor'\n"));
  // A slot whose file fails to load keeps the texture the layer already had.
  EXPECT_EQ(m.getTexture(1), other);
  // Slot 2 refers to the Bump channel, which has no image.
  EXPECT_THAT(shown, HasSubstr("Shader 'shade.hlsl': can't load texture '' (ref='Bump')\n"));
  // A reference to a channel with no image is reported with the empty name and the reference, and
  // the layer is kept.
  EXPECT_EQ(m.getTexture(2), other);
  // Slot 3: a cube map whose faces are missing; the layer is emptied.
  EXPECT_THAT(shown, HasSubstr("CubeMap: Fail to load 'env00.png'\n"));
  // A failed cube map, unlike a failed plain file, leaves its layer empty.
  EXPECT_EQ(m.getTexture(3), nullptr);
  // Slot 5 loads (and reports) but binds nowhere.
  EXPECT_THAT(shown, HasSubstr("Shader 'shade.hlsl': can't load texture 'far.png'\n"));
}

// Face files are the base name plus a two-digit index before the extension, so env.png needs
// env00.png through env05.png. Face 3 is left out, and the exact match shows that only the first
// missing face is reported.
TEST_F(Surfaces, CubeMapsLoadSixFacesAndReportTheFirstMissing) {
  for (int i = 0; i < 6; ++i) {
    if (i == 3) continue;
    char name[32];
    std::snprintf(name, sizeof name, "env%02d.png", i);
    ASSERT_TRUE(vorn_test::writePng(temp.path(name), vorn_test::Image(2, 2)));
  }
  std::string shown;
  video::ITexture* cube = nullptr;
  capture([&] { cube = vnCubeMapLoad("env.png"); }, &shown);
  EXPECT_EQ(cube, nullptr);
  EXPECT_EQ(shown, "CubeMap: Fail to load 'env03.png'\n");
  // With no sky files at all, face 00 is the first one missing; the index goes before the .jpg
  // just as before .png.
  capture([&] { cube = vnCubeMapLoad("sky.jpg"); }, &shown);
  EXPECT_EQ(shown, "CubeMap: Fail to load 'sky00.jpg'\n");
  // The null driver makes no cube textures.
  for (int i = 0; i < 6; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "box%02d.png", i);
    ASSERT_TRUE(vorn_test::writePng(temp.path(name), vorn_test::Image(2, 2)));
  }
  // All six faces load, so this failure comes from making the cube texture, and its message names
  // the base file instead of a face.
  capture([&] { cube = vnCubeMapLoad("box.png"); }, &shown);
  EXPECT_EQ(cube, nullptr);
  EXPECT_EQ(shown, "Fail to create cube map for 'box.png'\n");
  // A 300-character name with no extension still ends in a face-load message and a null result.
  capture([&] { cube = vnCubeMapLoad(std::string(300, 'x').c_str()); }, &shown);
  EXPECT_EQ(cube, nullptr);
  EXPECT_THAT(shown, HasSubstr("CubeMap: Fail to load"));
}

TEST_F(Surfaces, ShaderTimeAndParametersFollowEachStep) {
  SurfaceState s = blankSurface();
  s.hasShader = 1;
  s.shaderName = "shade.hlsl";
  video::SMaterial m;
  surfaceCtx_s ctx;
  setUp(ctx, m, s);
  ASSERT_NE(ctx.shader, nullptr);
  // A count of 4 leaves params[4] out of the update.
  s.paramCount = 4;
  s.params[0] = {"tint", 0.25f};
  s.params[1] = {"nothing", 9.0f};
  s.params[2] = {"TINT", 0.75f};  // same parameter: the later value wins
  s.params[3] = {"Other", 3.0f};
  s.params[4] = {"other", 8.0f};  // past paramCount: not applied
  // A step time of 2500 gives a shader time of 2.5, as 2500 / 1000. Names match the annotation's
  // Tint and other without regard to case, in annotation order. The unknown "nothing" is dropped,
  // so params[0] ends at 0.75 and params[1] at 3.
  vnSurfaceUpdate(&ctx, m, &s, 2500);
  EXPECT_FLOAT_EQ(ctx.shader->shaderTime, 2.5f);
  EXPECT_FLOAT_EQ(ctx.shader->params[0].values[0], 0.75f);
  EXPECT_FLOAT_EQ(ctx.shader->params[1].values[0], 3.0f);
  // A step whose description has lost its shader leaves the shader alone.
  s.hasShader = 0;
  // With hasShader cleared, time 4000 would give 4.0, but the shader time stays at 2.5.
  vnSurfaceUpdate(&ctx, m, &s, 4000);
  EXPECT_FLOAT_EQ(ctx.shader->shaderTime, 2.5f);
}

// When shader creation fails, useShader stays 1 with a null shader. The material type and lighting
// are left as they were, but sidedness 3 still turns culling off.
TEST_F(Surfaces, AShaderThatCannotBeCreatedLeavesFlagsOnly) {
  SurfaceState s = blankSurface();
  s.hasShader = 1;
  s.shaderName = "nowhere.hlsl";
  s.channels[SURFACE_SIDEDNESS].value.i[0] = 3;
  video::SMaterial m;
  m.MaterialType = video::EMT_LIGHTMAP;
  surfaceCtx_s ctx;
  const std::string shown = setUp(ctx, m, s);
  EXPECT_EQ(shown, "Cannot vnIrrShaderCreate('nowhere.hlsl') failed\n");
  EXPECT_EQ(ctx.useShader, 1u);
  EXPECT_EQ(ctx.shader, nullptr);
  EXPECT_EQ(m.MaterialType, video::EMT_LIGHTMAP);
  EXPECT_FALSE(m.BackfaceCulling);
  EXPECT_TRUE(m.Lighting);
  // The update must accept a context whose shader is null.
  vnSurfaceUpdate(&ctx, m, &s, 1000);  // no shader to update
}

// Reference names match without regard to case: "color" is the base colour channel and
// "REFRACTIONINDEX" is IOR, while "BaseColor", "IOR", "Glow" and the empty name are not names at
// all.
TEST_F(Surfaces, ChannelReferenceNamesIgnoreCase) {
  SurfaceState s = blankSurface();
  s.channels[SURFACE_IOR].textureImage = "ior.png";
  const struct {
    const char* name;
    s32 found;
    s32 channel;
  } cases[] = {{"color", 1, SURFACE_BASE_COLOR},
               {"REFRACTIONINDEX", 1, SURFACE_IOR},
               {"ReflectionImage", 1, 35},
               {"RefractionImage", 1, 36},
               {"BaseColor", 0, 0},
               {"IOR", 0, 0},
               {"Glow", 0, 0},
               {"", 0, 0}};
  for (const auto& c : cases) {
    // Sentinels for the outputs; they are checked only when the name is found.
    s32 channel = -1;
    const char* image = "unset";
    EXPECT_EQ(vnSurfaceChannelFind(&s, c.name, &channel, &image), c.found) << c.name;
    if (c.found) {
      EXPECT_EQ(channel, c.channel) << c.name;
      // Pointer equality shows that the image returned is the channel's own string.
      EXPECT_EQ(image, s.channels[c.channel].textureImage) << c.name;
    }
  }
}

}  // namespace
