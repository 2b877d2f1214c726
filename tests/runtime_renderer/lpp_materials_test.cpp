// The renderer's material choices without a display (the engine's null
// driver): which materials it leaves to the engine, and the depth and final
// variants with their texture layers and surface mark.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "app_state.h"
#include "lpp_renderer.h"
#include "shader_callback.h"
#include "shader_file.h"
#include "surfaces.h"

using namespace irr;

namespace {

// A material renderer that says it is transparent.
class TransparentRenderer : public video::IMaterialRenderer {
 public:
  // Only this method is overridden; the first test registers it so the "transparent material" case
  // gets a material type the engine reports as transparent.
  bool isTransparent() const override { return true; }
};

// Shader records that stand for the variants: each material type names the
// array and the index it came from.
constexpr s32 kDepthBase = 100, kFinalBase = 200, kReflectBase = 300;

// Each test gets a fresh null-driver device and a zeroed app state, and the three shader arrays of
// ctx point into shaders, whose material types are base plus index, so MaterialType alone tells
// which variant was chosen.
class LppMaterials : public testing::Test {
 protected:
  void SetUp() override {
    device = createDevice(video::EDT_NULL);
    ASSERT_NE(device, nullptr);
    app = vnApp();
    // The app state is shared by every test, so it is zeroed to keep settings such as depthOfField
    // from one test out of the next.
    std::memset(app, 0, sizeof *app);
    app->driver = device->getVideoDriver();
    // Sized once before any address is taken: fill stores pointers into the vector, and growing it
    // later would leave the slots pointing at freed storage.
    shaders.resize(kLppDepthVariants + kLppFinalVariants + kLppFinalReflectVariants);
    u32 next = 0;
    // next runs on across the three calls, so each array gets its own slice; final variant 3, for
    // one, is the shader with type 203.
    auto fill = [&](shaderCtx_s** slots, u32 count, s32 base) {
      for (u32 i = 0; i < count; ++i) {
        shaderCtx_s* shader = &shaders[next++];
        shader->materialType = base + static_cast<s32>(i);
        slots[i] = shader;
      }
    };
    fill(ctx.depthPassShader, kLppDepthVariants, kDepthBase);
    fill(ctx.finalPassShader, kLppFinalVariants, kFinalBase);
    fill(ctx.finalReflectShader, kLppFinalReflectVariants, kReflectBase);
    ctx.lightRTT = texture(99);
  }
  void TearDown() override {
    // Zeroed before the drop so app->driver does not outlive the device that owns it.
    std::memset(app, 0, sizeof *app);
    device->drop();
  }

  // Textures are only stored in the layers, never used: stand-ins will do.
  static video::ITexture* texture(uintptr_t n) { return reinterpret_cast<video::ITexture*>(n); }

  static void expectMarked(const video::SMaterial& m, const surfaceCtx_s& surface) {
    u32 param, handle;
    // MaterialTypeParam and MaterialTypeParam2 are floats, so their bits are copied out as u32
    // rather than converted.
    std::memcpy(&param, &m.MaterialTypeParam, sizeof param);
    std::memcpy(&handle, &m.MaterialTypeParam2, sizeof handle);
    EXPECT_EQ(param, SURFACE_MARKER);
    // The handle has to lead back to this surface's own channels, not to a copy.
    EXPECT_EQ(vnShaderMarkedSurface(handle), surface.channels);
  }

  static void expectLayers(const video::SMaterial& m, std::vector<video::ITexture*> layers) {
    // Layers past the expected ones must still hold the 7 that filledMaterial put there, so the
    // list is padded with it.
    layers.resize(video::MATERIAL_MAX_TEXTURES, texture(7));  // untouched layers
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i) {
      EXPECT_EQ(m.getTexture(i), layers[i]) << "layer " << i;
    }
  }

  // A material whose four layers hold the stand-in 7.
  static video::SMaterial filledMaterial() {
    video::SMaterial m;
    for (u32 i = 0; i < video::MATERIAL_MAX_TEXTURES; ++i) m.setTexture(i, texture(7));
    return m;
  }

  IrrlichtDevice* device = nullptr;
  vnAppState* app = nullptr;
  lppCtx_s ctx{};
  std::vector<shaderCtx_s> shaders;
};

TEST_F(LppMaterials, LeavesToTheEngineWhatItCannotLight) {
  TransparentRenderer* renderer = new TransparentRenderer();
  const s32 transparentType = app->driver->addMaterialRenderer(renderer);
  // The driver keeps its own reference, so this one is released straight away.
  renderer->drop();
  struct Case {
    const char* what;
    u32 useShader;
    s32 materialType;
    f32 transparency;
    bool transparencyMap;
    s32 excluded;
  };
  // Only the plain case stays with the renderer: its own shader file, a transparent type, a
  // nonzero or NaN transparency, or a transparency map alone each excludes the surface.
  const Case cases[] = {
      {"plain", 0, video::EMT_SOLID, 0.0f, false, 0},
      {"own shader file", 1, video::EMT_SOLID, 0.0f, false, 1},
      {"transparent material", 0, transparentType, 0.0f, false, 1},
      {"transparency value", 0, video::EMT_SOLID, 0.25f, false, 1},
      {"transparency NaN", 0, video::EMT_SOLID, std::nanf(""), false, 1},
      {"transparency map only", 0, video::EMT_SOLID, 0.0f, true, 1},
  };
  for (const Case& c : cases) {
    surfaceCtx_s surface{};
    surface.useShader = c.useShader;
    surface.channels[SURFACE_TRANSPARENCY].kind = CHANNEL_KIND_FLOAT;
    surface.channels[SURFACE_TRANSPARENCY].value.f[0] = c.transparency;
    surface.channelTextures[SURFACE_TRANSPARENCY] = c.transparencyMap ? texture(1) : nullptr;
    video::SMaterial m;
    m.MaterialType = static_cast<video::E_MATERIAL_TYPE>(c.materialType);
    EXPECT_EQ(vnLppIsExcluded(app, m, &surface), c.excluded) << c.what;
  }
}

TEST_F(LppMaterials, DepthVariantPacksItsMapsInOrder) {
  video::ITexture *bump = texture(1), *spec = texture(2), *gloss = texture(3);
  struct Case {
    video::ITexture *bump, *spec, *gloss;
    u32 depthOfField;
    s32 variant;
    std::vector<video::ITexture*> layers;
  };
  // The cases show the variant as bump 1, specularity 2, glossiness 4 and depth of field 8, with
  // the maps packed in that order, skipping the missing ones; bump and glossiness with depth of
  // field give 1 + 4 + 8 = 13.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, 0, 0, {}},           {bump, nullptr, gloss, 0, 5, {bump, gloss}},
      {bump, nullptr, gloss, 1, 13, {bump, gloss}},    {nullptr, spec, nullptr, 0, 2, {spec}},
      {bump, spec, gloss, 1, 15, {bump, spec, gloss}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "variant " << c.variant);
    surfaceCtx_s surface{};
    surface.channelTextures[SURFACE_BUMP] = c.bump;
    surface.channelTextures[SURFACE_SPECULARITY] = c.spec;
    surface.channelTextures[SURFACE_GLOSSINESS] = c.gloss;
    // Depth of field changes only the variant, never the layers.
    app->depthOfField = c.depthOfField;
    video::SMaterial m = filledMaterial();
    vnLppDepthMaterial(app, &ctx, &surface, m);
    EXPECT_EQ(m.MaterialType, kDepthBase + c.variant);
    expectLayers(m, c.layers);
    expectMarked(m, surface);
  }
}

TEST_F(LppMaterials, FinalVariantPacksItsMapsAndEndsWithTheLightBuffer) {
  video::ITexture *colour = texture(1), *luminosity = texture(2), *diffuse = texture(3),
                  *image = texture(4), *reflectivity = texture(5), *bump = texture(6),
                  *light = texture(99);
  struct Case {
    const char* what;
    std::vector<video::ITexture*> maps;  // colour, luminosity, diffuse, image, reflectivity, bump
    s32 options;
    s32 type;
    std::vector<video::ITexture*> layers;
  };
  // The light buffer always takes the layer after the packed maps. The reflection shaders are used
  // only when options is above 1 and the image gets a layer; "bump without reflection" has no
  // image, so reflectivity and bump are left out and only luminosity (2) counts.
  const Case cases[] = {
      {"no maps", {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}, 0, kFinalBase, {light}},
      {"image with options 1",
       {nullptr, nullptr, nullptr, image, nullptr, nullptr},
       1,
       kFinalBase,
       {light}},
      {"colour and image with options 2",
       {colour, nullptr, nullptr, image, nullptr, nullptr},
       2,
       kReflectBase + 1,
       {colour, image, light}},
      {"bump without reflection",
       {nullptr, luminosity, nullptr, nullptr, reflectivity, bump},
       2,
       kFinalBase + 2,
       {luminosity, light}},
      {"image, reflectivity and bump",
       {nullptr, nullptr, nullptr, image, reflectivity, bump},
       3,
       kReflectBase + 8 + 16,
       {image, reflectivity, bump, light}},
      // The light buffer keeps the last layer: maps beyond the other three
      // are left out, so their variant reads the channel values.
      {"too many maps",
       {colour, nullptr, diffuse, image, reflectivity, bump},
       2,
       kReflectBase + 1 + 4,
       {colour, diffuse, image, light}},
      {"three colour maps and an image",
       {colour, luminosity, diffuse, image, nullptr, nullptr},
       2,
       kFinalBase + 7,
       {colour, luminosity, diffuse, light}},
  };
  // Same order as the maps field of Case.
  const SurfaceChannel channels[6] = {SURFACE_BASE_COLOR,   SURFACE_LUMINOSITY,
                                      SURFACE_DIFFUSE,      SURFACE_REFLECTION_IMAGE,
                                      SURFACE_REFLECTIVITY, SURFACE_BUMP};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    surfaceCtx_s surface{};
    for (u32 i = 0; i < 6; ++i) surface.channelTextures[channels[i]] = c.maps[i];
    surface.channels[SURFACE_REFLECTION_OPTIONS].kind = CHANNEL_KIND_INT;
    // The reflection options are read from an int channel, so the kind has to be set along with
    // the value.
    surface.channels[SURFACE_REFLECTION_OPTIONS].value.i[0] = c.options;
    video::SMaterial m = filledMaterial();
    vnLppFinalMaterial(app, &ctx, &surface, m);
    EXPECT_EQ(m.MaterialType, c.type);
    expectLayers(m, c.layers);
    expectMarked(m, surface);
    // The light buffer is read unfiltered and clamped; the maps keep their
    // layer's own filtering and wrapping.
    const video::SMaterialLayer& lightLayer = m.TextureLayer[c.layers.size() - 1];
    EXPECT_FALSE(lightLayer.BilinearFilter);
    EXPECT_FALSE(lightLayer.TrilinearFilter);
    EXPECT_EQ(lightLayer.AnisotropicFilter, 0);
    EXPECT_EQ(lightLayer.TextureWrapU, video::ETC_CLAMP_TO_EDGE);
    EXPECT_EQ(lightLayer.TextureWrapV, video::ETC_CLAMP_TO_EDGE);
    // Layer 0 holds a map only when there is more than one expected layer; it keeps the
    // SMaterialLayer defaults of bilinear filtering and repeat wrapping.
    if (c.layers.size() > 1) {
      EXPECT_TRUE(m.TextureLayer[0].BilinearFilter);
      EXPECT_EQ(m.TextureLayer[0].TextureWrapU, video::ETC_REPEAT);
    }
  }
}

}  // namespace
