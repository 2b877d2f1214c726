// The engine work of a scene load: objects, lights and emitters of an opened
// slot created under its ids, with the reports the load gives.
#pragma once

#include "scene_table.h"

// Objects: loaded, or cloned when a loaded scene of the same folder has the
// mesh already; surfaces set up at time 0; an extra's hung on the camera rig.
void vnSceneLoadObjects(vnSceneSlot& slot);
// Lights of a scene that is not an extra, with type, range and colour at 0.
void vnSceneLoadLights(vnSceneSlot& slot);
// Box emitters, and mesh emitters on the object of the emitter's name in the
// same slot; an extra's hung on the camera rig.
void vnSceneLoadEmitters(vnSceneSlot& slot, irr::s32 slotNumber);
