// The scene table: its slots, loading and unloading, and what it tells of a
// loaded scene.
#include "scene_table.h"

#include <cstdint>
#include <cstring>

#include "app_state.h"
#include "camera.h"
#include "chan_eval.h"
#include "emitters.h"
#include "lights.h"
#include "objects.h"
#include "scene_animation.h"
#include "scene_items.h"
#include "scene_load.h"
#include "vnmath.h"

namespace {

vnSceneSlot slots[kSceneSlotCount];

bool inRange(irr::s32 slot) { return slot >= 0 && slot < kSceneSlotCount; }

// True when the text names the same thing as the other, case ignored; a
// scene item without a name matches nothing.
bool sameName(const char* text, const char* other) {
  return text && other && vnStricmp(text, other) == 0;
}

}  // namespace

vnSceneSlot* vnSceneSlotGet(irr::s32 slot) {
  return inRange(slot) && slots[slot].used ? &slots[slot] : nullptr;
}

bool vnSceneEngineReady() { return vnApp()->smgr != nullptr; }

irr::s32 vnSceneLoad(const char* path, irr::s32 slot, irr::s32 firstObjectId, irr::s32 firstLightId,
                     irr::s32 firstEmitterId, irr::s32 /*reuse*/, const char* folder,
                     irr::s32 extra) {
  if (!inRange(slot)) return -1;
  vnSceneSlot& s = slots[slot];
  if (s.used) vnSceneUnload(slot);
  if (vnCameraSceneLoad(slot) != 0) return -1;

  s.isExtra = extra ? 1 : 0;
  s.source = vnSceneFileOpen(path);
  if (!s.source) return -1;

  // A folder longer than the slot keeps is cut: it is only compared with the
  // folders of later loads, which the same caller cuts the same way.
  const size_t folderLength = folder ? strnlen(folder, kSceneDirectorySize - 1) : 0;
  std::memcpy(s.directory, folder ? folder : "", folderLength);
  s.directory[folderLength] = '\0';
  s.used = 1;
  s.firstObjectId = firstObjectId;
  if (!s.isExtra) vnCameraSceneReset();

  s.firstLightId = firstLightId;
  s.firstEmitterId = firstEmitterId;
  // Without a display (the scene converter) only the file is kept.
  if (!vnSceneEngineReady()) return 0;

  vnSceneLoadObjects(s);
  vnSceneLoadLights(s);
  vnSceneLoadEmitters(s, slot);
  vnSceneHide(slot);
  vnSceneAnimate(slot, 0);
  return 0;
}

void vnSceneUnload(irr::s32 slot) {
  vnSceneSlot* s = vnSceneSlotGet(slot);
  if (!s) return;
  if (vnSceneEngineReady()) {
    vnSceneForEachObject(*s, vnObjectFree);
    vnSceneForEachLight(*s, vnLightFree);
    vnSceneForEachEmitter(*s, vnEmitterFree);
  }
  vnCameraSceneUnload(slot);
  vnSceneFileClose(s->source);
  s->used = 0;
  s->source = nullptr;
}

irr::s32 vnSceneObjectCount(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s ? s->source->ObjectFuncs->count(s->source) : -1;
}

irr::s32 vnSceneLightCount(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s ? s->source->LightFuncs->count(s->source) : -1;
}

irr::s32 vnSceneEmitterCount(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s ? s->source->EmitterFuncs->count(s->source) : -1;
}

irr::s32 vnSceneDurationMs(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  if (!s) return 0;
  const SceneInfoFuncs* info = s->source->SceneInfoFuncs;
  const int64_t fps = info->framesPerSecond(s->source);
  if (fps == 0) return 0;
  // In 64 bits, so that no frame range of a file overflows; the result is
  // held to the 32-bit range.
  const int64_t frames =
      static_cast<int64_t>(info->frameEnd(s->source)) - info->frameStart(s->source);
  return vnTruncToInt(static_cast<double>(frames * 1000 / fps));
}

irr::s32 vnSceneFps(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s ? s->source->SceneInfoFuncs->framesPerSecond(s->source) : 0;
}

irr::s32 vnSceneFirstFrame(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s ? s->source->SceneInfoFuncs->frameStart(s->source) : 0;
}

irr::s32 vnSceneSaveBinary(irr::s32 slot, const char* path) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  return s ? vnSceneFileSaveBinary(s->source, path) : -1;
}

irr::s32 vnSceneFindSharedObject(const char* folder, const char* meshFileName) {
  for (irr::s32 slot = 0; slot < kSceneSlotCount; ++slot) {
    const vnSceneSlot& s = slots[slot];
    if (!s.used || !sameName(s.directory, folder)) continue;
    const irr::s32 count = s.source->ObjectFuncs->count(s.source);
    for (irr::s32 i = 0; i < count; ++i) {
      const irr::s32 id = s.firstObjectId + i;
      if (sameName(s.source->ObjectFuncs->meshFileName(s.source, i), meshFileName) &&
          vnObjectExists(id)) {
        return id;
      }
    }
  }
  return -1;
}

irr::s32 vnSceneFindObject(irr::s32 slot, const char* name) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  // Objects exist only while the display is open.
  if (!s || !vnSceneEngineReady()) return -1;
  const irr::s32 count = s->source->ObjectFuncs->count(s->source);
  for (irr::s32 i = 0; i < count; ++i) {
    const irr::s32 id = s->firstObjectId + i;
    if (sameName(s->source->ObjectFuncs->name(s->source, i), name) && vnObjectExists(id)) return id;
  }
  return -1;
}
