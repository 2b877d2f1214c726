/*
 * Keeps the light pre-pass renderer in a file-local pointer and picks, for each frame, between it
 * and the plain frame. vnRenderFrame uses the renderer only after vnRendererCreate has made it,
 * and falls back to the plain frame once vnRendererDestroy clears the pointer.
 */
#include "frame.h"

#include "app_state.h"
#include "lpp_renderer.h"
#include "text_overlay.h"

namespace {

lppCtx_s* renderer = nullptr;

}  // namespace

irr::s32 vnRendererCreate(vnAppState* app, irr::u8 enable) {
  vnTextClear();
  if (!enable) {
    return 0;
  }
  renderer = vnLppCreate(app);
  // When creation fails the pointer stays null, so frames are drawn plain.
  return renderer ? 0 : -1;
}

void vnRendererDestroy(vnAppState* app) {
  if (renderer) {
    vnLppDestroy(app, renderer);
    renderer = nullptr;
  }
}

void vnRenderFrame(vnAppState* app, irr::u8 lightPrePass) {
  if (lightPrePass && renderer) {
    vnLppRender(app, renderer);
  } else {
    vnRenderFramePlain(app);
  }
}

void vnDrawFrame() { vnRenderFrame(vnApp(), vnApp()->lightPrePass); }

void vnRenderFramePlain(vnAppState* app) {
  app->driver->beginScene(true, true, irr::video::SColor(vnGetClearColor()));
  app->smgr->drawAll();
  app->gui->drawAll();
  vnTextDrawAll(app);
  app->driver->endScene();
}
