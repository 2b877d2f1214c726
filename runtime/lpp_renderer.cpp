#include "lpp_renderer.h"

#include "app_state.h"
#include "frame.h"
#include "helpers.h"

lppCtx_s* vnLppCreate(vnAppState* app) {
  if (!app->driver->queryFeature(irr::video::EVDF_RENDER_TO_TARGET)) {
    vnErrorBox("Driver does not support render to target");
    return nullptr;
  }
  if (app->screenBits != 32) {
    vnErrorBox("LPP only for 32bpp");
    return nullptr;
  }
  return new lppCtx_s();
}

void vnLppDestroy(vnAppState*, lppCtx_s* ctx) { delete ctx; }

void vnLppRender(vnAppState* app, lppCtx_s*) { vnRenderFramePlain(app); }
