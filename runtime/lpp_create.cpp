// Making and removing the light pre-pass renderer: its render targets, the
// variants of its shader files and its two screen quads.
#include <initializer_list>
#include <new>

#include "app_state.h"
#include "helpers.h"
#include "lpp_renderer.h"
#include "screen_quad.h"
#include "shader_file.h"
#include "shader_material.h"

using namespace irr;

namespace {

// A define list holds at most this many entries, its terminating null
// included: the reflective final variants name six defines.
constexpr u32 kDefineListSize = 10;

// Define names of the variant bits, bit 0 first.
const char* const kDepthBits[] = {"TEX_NORM", "TEX_SPEC", "TEX_GLOS", "DOF"};
const char* const kFinalBits[] = {"TEX_COLOR", "TEX_LUMINOSITY", "TEX_DIFFUSE", "TEX_REFLECTIVITY",
                                  "TEX_NORMAL"};
const char* const kLightDefines[kLppLightVariants] = {"DISTANT", "POINT", "SPOTLIGHT"};

// The define list of a variant: the leading name when there is one, then the
// names of the bits that are set, in bit order.
struct DefineList {
  const char* names[kDefineListSize] = {};

  DefineList(const char* leading, const char* const* bitNames, u32 bitCount, u32 bits) {
    u32 n = 0;
    if (leading) {
      names[n++] = leading;
    }
    for (u32 b = 0; b < bitCount; ++b) {
      if (bits & (1u << b)) {
        names[n++] = bitNames[b];
      }
    }
  }
};

// One shader variant created and registered; null after the message that
// names the step that failed ("reflec " marks the reflective final pass).
shaderCtx_s* compileShader(const char* file, const DefineList& defines, const char* kind = "") {
  shaderCtx_s* shader = vnIrrShaderCreate(file, defines.names);
  if (!shader) {
    vnErrorBox("failed to create shader %s%s", kind, file);
    return nullptr;
  }
  if (vnIrrShaderSetupGpuMaterial(shader) != 0) {
    vnIrrShaderFree(shader);  // never registered, never drawn
    vnErrorBox("failed to set gpu for shader %s%s", kind, file);
    return nullptr;
  }
  return shader;
}

// Compiles the variants of one file, one per value of the bits below count;
// false at the first failure.
bool compileVariants(shaderCtx_s** shaders, u32 count, const char* file, const char* leading,
                     const char* const* bitNames, u32 bitCount, const char* kind = "") {
  for (u32 bits = 0; bits < count; ++bits) {
    shaders[bits] = compileShader(file, DefineList(leading, bitNames, bitCount, bits), kind);
    if (!shaders[bits]) {
      return false;
    }
  }
  return true;
}

bool compileShaders(lppCtx_s* ctx) {
  const DefineList none(nullptr, nullptr, 0, 0);
  if (!(ctx->depthClearShader = compileShader("LppDepthClear.hlsl", none)) ||
      !compileVariants(ctx->depthPassShader, kLppDepthVariants, "LppDepthPass.hlsl", nullptr,
                       kDepthBits, 4) ||
      !(ctx->lightClearShader = compileShader("LppLightClear.hlsl", none))) {
    return false;
  }
  for (u32 i = 0; i < kLppLightVariants; ++i) {
    if (!(ctx->lightPassShader[i] =
              compileShader("LppLightPass.hlsl", DefineList(kLightDefines[i], nullptr, 0, 0)))) {
      return false;
    }
  }
  return compileVariants(ctx->finalPassShader, kLppFinalVariants, "LppFinalPass.hlsl", nullptr,
                         kFinalBits, 5) &&
         compileVariants(ctx->finalReflectShader, kLppFinalReflectVariants, "LppFinalPass.hlsl",
                         "TEX_REFLECIMG", kFinalBits, 5, "reflec ") &&
         (ctx->glowAlphaMulShader = compileShader("GlowAlphaMul.hlsl", none)) &&
         (ctx->glowHVBlurShader = compileShader("GlowHVBlur.hlsl", none)) &&
         (ctx->glowHBlurShader = compileShader("GlowHBlur.hlsl", none)) &&
         (ctx->glowVBlurShader = compileShader("GlowVBlur.hlsl", none)) &&
         (ctx->glowComposeShader = compileShader("GlowCompose.hlsl", none));
}

// A render target; null after "failed to create <what>".
video::ITexture* addTarget(video::IVideoDriver* driver, core::dimension2du size, const char* name,
                           video::ECOLOR_FORMAT format, const char* what) {
  video::ITexture* target = driver->addRenderTargetTexture(size, name, format);
  if (!target) {
    vnErrorBox("failed to create %s", what);
  }
  return target;
}

// The targets, made without mip maps and with 32-bit colour; the driver's two
// flags are put back afterwards, also when a target fails.
bool addTargets(vnAppState* app, lppCtx_s* ctx) {
  video::IVideoDriver* driver = app->driver;
  const bool mipMaps = driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
  const bool always32 = driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT);
  driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
  driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);
  const core::dimension2du screen(app->screenWidth, app->screenHeight);
  const core::dimension2du half(app->screenWidth / 2, app->screenHeight / 2);
  const bool made =
      (ctx->depthRTT = addTarget(driver, screen, "depthRTT", video::ECF_G16R16F, "depthRTT")) &&
      (ctx->normalRTT = addTarget(driver, screen, "normalRTT", video::ECF_A8R8G8B8, "normalRTT")) &&
      (ctx->lightRTT = addTarget(driver, screen, "lightRTT", video::ECF_A8R8G8B8, "lightRTT")) &&
      (ctx->halfScreen[0] =
           addTarget(driver, half, "HalfScreen[0]", video::ECF_A8R8G8B8, "HalfScreen")) &&
      (ctx->halfScreen[1] =
           addTarget(driver, half, "HalfScreen[1]", video::ECF_A8R8G8B8, "HalfScreen"));
  driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
  driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, always32);
  return made;
}

// Samplers of a screen pass read their target with clamping, linear or
// point filtered.
void setScreenLayer(video::SMaterial& material, u32 layer, video::ITexture* texture, bool linear) {
  material.setTexture(layer, texture);
  video::SMaterialLayer& l = material.TextureLayer[layer];
  l.BilinearFilter = linear;
  l.TrilinearFilter = false;
  l.TextureWrapU = video::ETC_CLAMP_TO_EDGE;
  l.TextureWrapV = video::ETC_CLAMP_TO_EDGE;
}

bool addQuads(lppCtx_s* ctx) {
  ctx->screenQuad = new (std::nothrow) CScreenQuad();
  if (!ctx->screenQuad) {
    vnErrorBox("failed to alloc Screen Quad");
    return false;
  }
  setScreenLayer(ctx->screenQuad->getMaterial(), 0, ctx->depthRTT, false);
  setScreenLayer(ctx->screenQuad->getMaterial(), 1, ctx->normalRTT, true);
  ctx->screenQuadPP = new (std::nothrow) CScreenQuad();
  if (!ctx->screenQuadPP) {
    vnErrorBox("failed to alloc Screen Quad PP");
    return false;
  }
  setScreenLayer(ctx->screenQuadPP->getMaterial(), 0, ctx->halfScreen[0], true);
  // Each render target has a depth buffer of its own that nothing clears:
  // the glow quad, which lies on the near plane and covers its target, is
  // drawn without a depth test.
  ctx->screenQuadPP->getMaterial().ZBuffer = video::ECFN_ALWAYS;
  return true;
}

}  // namespace

lppCtx_s* vnLppCreate(vnAppState* app) {
  if (!app->driver->queryFeature(video::EVDF_RENDER_TO_TARGET)) {
    vnErrorBox("Driver does not support render to target");
    return nullptr;
  }
  if (app->screenBits != 32) {
    vnErrorBox("LPP only for 32bpp");
    return nullptr;
  }
  lppCtx_s* ctx = new (std::nothrow) lppCtx_s();
  if (!ctx) {
    return nullptr;
  }
  if (addTargets(app, ctx)) {
    ctx->renderTargets = new core::array<video::IRenderTarget>();
    ctx->renderTargets->push_back(video::IRenderTarget(ctx->normalRTT));
    ctx->renderTargets->push_back(video::IRenderTarget(ctx->depthRTT));
    if (compileShaders(ctx) && addQuads(ctx)) {
      return ctx;
    }
  }
  vnLppDestroy(app, ctx);
  return nullptr;
}

void vnLppDestroy(vnAppState* app, lppCtx_s* ctx) {
  video::ITexture* const targets[] = {ctx->depthRTT, ctx->normalRTT, ctx->lightRTT,
                                      ctx->halfScreen[0], ctx->halfScreen[1]};
  for (video::ITexture* target : targets) {
    if (target) {
      app->driver->removeTexture(target);
    }
  }
  delete ctx->renderTargets;
  delete ctx->screenQuad;
  delete ctx->screenQuadPP;
  // The shader records are read by their materials' callbacks while frames
  // are drawn; no frame is drawn once the renderer is gone.
  for (shaderCtx_s* shader : {ctx->depthClearShader, ctx->lightClearShader, ctx->glowAlphaMulShader,
                              ctx->glowHVBlurShader, ctx->glowHBlurShader, ctx->glowVBlurShader,
                              ctx->glowComposeShader}) {
    vnIrrShaderFree(shader);
  }
  for (shaderCtx_s* shader : ctx->depthPassShader) vnIrrShaderFree(shader);
  for (shaderCtx_s* shader : ctx->lightPassShader) vnIrrShaderFree(shader);
  for (shaderCtx_s* shader : ctx->finalPassShader) vnIrrShaderFree(shader);
  for (shaderCtx_s* shader : ctx->finalReflectShader) vnIrrShaderFree(shader);
  delete ctx;
}
