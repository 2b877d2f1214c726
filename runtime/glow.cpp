// The glow post-process: the frame shrunk into a half-size target, weighted
// by its alpha, blurred across and down, and added back onto the frame.
#include "glow.h"

#include "app_state.h"
#include "lpp_renderer.h"
#include "screen_quad.h"
#include "shader_material.h"

using namespace irr;

namespace {

// The blur's sample spread from the scene's glow radius.
constexpr f64 kGlowRadiusScale = 1000.0;

// Draws the glow quad into the target (the back buffer when null) with the
// shader, reading the source in layer 0.
void drawGlowStep(vnAppState* app, lppCtx_s* ctx, video::ITexture* target, video::ITexture* source,
                  shaderCtx_s* shader) {
  app->driver->setRenderTarget(target, false, false, video::SColor(0));
  video::SMaterial& material = ctx->screenQuadPP->getMaterial();
  material.setTexture(0, source);
  vnLppSetQuadShader(ctx->screenQuadPP, shader);
  ctx->screenQuadPP->render(app->driver);
}

}  // namespace

void vnLppPostProcess(vnAppState* app, lppCtx_s* ctx) {
  // A NaN intensity counts as on, as any value that is not 0.
  if (app->glowEffect != 0 && !(app->glowIntensity == 0.0f)) {
    vnLppGlow(app, ctx);
  }
  if (app->depthOfField != 0) {
    vnLppDof(app, ctx);
  }
}

void vnLppGlow(vnAppState* app, lppCtx_s* ctx) {
  video::ITexture** half = ctx->halfScreen;
  const f32 sampleDist = static_cast<f32>(app->glowRadius / kGlowRadiusScale);
  app->driver->copyBackBufferToTexture(half[0]);
  drawGlowStep(app, ctx, half[1], half[0], ctx->glowAlphaMulShader);
  vnIrrShaderSetFloat(ctx->glowHBlurShader, "sampleDist1", sampleDist);
  drawGlowStep(app, ctx, half[0], half[1], ctx->glowHBlurShader);
  vnIrrShaderSetFloat(ctx->glowVBlurShader, "sampleDist1", sampleDist);
  drawGlowStep(app, ctx, half[1], half[0], ctx->glowVBlurShader);
  vnIrrShaderSetFloat(ctx->glowComposeShader, "GlowIntensity", app->glowIntensity);
  drawGlowStep(app, ctx, nullptr, half[1], ctx->glowComposeShader);
}

void vnLppDof(vnAppState*, lppCtx_s*) {}
