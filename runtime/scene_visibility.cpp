// Showing, hiding and parking the objects, lights and emitters of a scene.
#include "app_state.h"
#include "camera.h"
#include "emitters.h"
#include "lights.h"
#include "objects.h"
#include "scene_color.h"
#include "scene_items.h"
#include "scene_table.h"

namespace {

// Where parked objects wait: far behind any camera of a demo.
constexpr irr::f32 kParkedZ = -1000000.0f;

// The loaded slot when the display is open (its items exist only then).
const vnSceneSlot* slotWithItems(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s && vnSceneEngineReady() ? s : nullptr;
}

}  // namespace

void vnSceneHide(irr::s32 slot) {
  const vnSceneSlot* s = slotWithItems(slot);
  if (!s) return;
  vnSceneForEachObject(*s, vnObjectHide);
  vnSceneForEachLight(*s, vnLightHide);
  vnSceneForEachEmitter(*s, vnEmitterHide);
  vnCameraSceneHide(slot);
}

void vnSceneShow(irr::s32 slot) {
  const vnSceneSlot* s = slotWithItems(slot);
  if (!s) return;
  vnSceneForEachObject(*s, vnObjectShow);
  vnSceneForEachLight(*s, vnLightShow);
  vnSceneForEachEmitter(*s, vnEmitterShow);
  if (!s->isExtra) {
    vnSetBackdropColor(vnSceneColor(s->source->BackdropFuncs->zenithColor(s->source), 1.0f));
  }
  vnCameraSceneShow(slot);
}

void vnSceneParkObjects(irr::s32 slot) {
  const vnSceneSlot* s = slotWithItems(slot);
  if (!s) return;
  vnSceneForEachObject(*s, [](irr::s32 id) { vnObjectSetPosition(id, 0.0f, 0.0f, kParkedZ); });
  vnSceneForEachEmitter(*s, vnEmitterHide);
  vnCameraScenePark(slot);
}

void vnSceneShowEmitters(irr::s32 slot) {
  const vnSceneSlot* s = slotWithItems(slot);
  if (!s) return;
  vnSceneForEachEmitter(*s, vnEmitterShow);
  vnCameraSceneShowEmitters(slot);
}
