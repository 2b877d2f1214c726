// Walking the items of a loaded scene by their derived ids: item i of a
// kind has the slot's first id of that kind plus i.
#pragma once

#include "scene_table.h"

// Calls visit(id) for every object of the scene that is not empty.
template <typename Visit>
void vnSceneForEachObject(const vnSceneSlot& slot, Visit visit) {
  SceneSource* source = slot.source;
  const irr::s32 count = source->ObjectFuncs->count(source);
  for (irr::s32 i = 0; i < count; ++i) {
    if (source->ObjectFuncs->isEmpty(source, i) == 0) visit(slot.firstObjectId + i);
  }
}

// Calls visit(id) for every light of a scene that is not an extra; an
// extra's lights were never created.
template <typename Visit>
void vnSceneForEachLight(const vnSceneSlot& slot, Visit visit) {
  if (slot.isExtra) return;
  SceneSource* source = slot.source;
  const irr::s32 count = source->LightFuncs->count(source);
  for (irr::s32 i = 0; i < count; ++i) visit(slot.firstLightId + i);
}

// Calls visit(id) for every emitter of the scene.
template <typename Visit>
void vnSceneForEachEmitter(const vnSceneSlot& slot, Visit visit) {
  SceneSource* source = slot.source;
  const irr::s32 count = source->EmitterFuncs->count(source);
  for (irr::s32 i = 0; i < count; ++i) visit(slot.firstEmitterId + i);
}
