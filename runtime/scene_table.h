// The scene table: 60 numbered slots, each holding one opened scene file and
// the engine objects, lights and particle emitters made from it under
// consecutive ids. Loading, unloading, showing, hiding and parking work on a
// slot by its number; every operation on a slot out of range (0 to 59) or
// free does nothing and returns the value it names for that case.
#pragma once

#include <irrlicht.h>

#include "scene_source.h"
#include "surface_state.h"

// Slots in the table: the demo script numbers its parts and extras below this.
constexpr irr::s32 kSceneSlotCount = 60;
// The scene folder kept per slot, terminator included.
constexpr size_t kSceneDirectorySize = 256;
// Surfaces of one object that a load or a pose hands to the object: the
// scene file library fills at most this many surface states.
constexpr irr::s32 NOF_SURFACE_MAX = SURFACE_STATE_MAX;

// One slot. Object i of the scene has id firstObjectId + i whether or not it
// was created; the same holds for lights and emitters.
struct vnSceneSlot {
  irr::u32 used;     // 1 while the slot holds a loaded scene
  irr::u32 isExtra;  // 1 when loaded as an extra (rides with the camera, no lights)
  irr::s32 firstObjectId;
  irr::s32 firstLightId;
  irr::s32 firstEmitterId;
  SceneSource* source;                  // owned by the slot; null when free
  char directory[kSceneDirectorySize];  // the scene's folder as the caller gave it
};

// The slot when its number is in range and it holds a loaded scene, else
// null. The scene animation works on the same table through it.
vnSceneSlot* vnSceneSlotGet(irr::s32 slot);
// True while the display is open: a slot's engine objects, lights and
// emitters exist only then, and without it the table keeps only the files.
bool vnSceneEngineReady();

// Loads the scene file into the slot (unloading what it held), creating its
// objects, lights (not for an extra) and emitters under the given first ids;
// the scene ends hidden and posed at time 0. reuse has no effect: an object
// whose mesh file a loaded scene of the same folder already uses is cloned.
// Returns 0, or -1 when the slot is out of range or the file cannot be opened
// (the slot is then free). Without an open display only the file is opened.
irr::s32 vnSceneLoad(const char* path, irr::s32 slot, irr::s32 firstObjectId, irr::s32 firstLightId,
                     irr::s32 firstEmitterId, irr::s32 reuse, const char* folder, irr::s32 extra);
// Frees the scene's objects, lights and emitters and closes its file.
void vnSceneUnload(irr::s32 slot);
// Hides the scene's objects, lights (not for an extra) and emitters.
void vnSceneHide(irr::s32 slot);
// Shows them; for a scene that is not an extra the backdrop's zenith colour
// becomes the frame clear colour.
void vnSceneShow(irr::s32 slot);
// Moves every object to (0, 0, -1000000) and hides the emitters.
void vnSceneParkObjects(irr::s32 slot);
// Shows the scene's emitters.
void vnSceneShowEmitters(irr::s32 slot);
// Non-zero: loads report objects and emitters that cannot be loaded.
void vnSceneSetVerbose(irr::u32 flag);

// The scene file's number of objects, lights (also for an extra) and
// emitters, or -1 for a slot out of range or free.
irr::s32 vnSceneObjectCount(irr::s32 slot);
irr::s32 vnSceneLightCount(irr::s32 slot);
irr::s32 vnSceneEmitterCount(irr::s32 slot);
// (frameEnd - frameStart) x 1000 / framesPerSecond, truncated; 0 for a slot
// out of range or free and when the frame rate is 0.
irr::s32 vnSceneDurationMs(irr::s32 slot);
// The frame rate and the first frame, or 0 for a slot out of range or free.
irr::s32 vnSceneFps(irr::s32 slot);
irr::s32 vnSceneFirstFrame(irr::s32 slot);
// Writes the slot's scene as a binary scene file: -1 for a slot out of range
// or free, else the scene file library's answer (-1 while no writer exists).
irr::s32 vnSceneSaveBinary(irr::s32 slot, const char* path);

// The id of a created object of a loaded scene in the folder (case ignored)
// whose mesh file name is the same (case ignored), or -1.
irr::s32 vnSceneFindSharedObject(const char* folder, const char* meshFileName);
// The id of the created object of that name (case ignored) in the slot, or -1.
irr::s32 vnSceneFindObject(irr::s32 slot, const char* name);
