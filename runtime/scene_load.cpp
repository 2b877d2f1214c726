// Creating a scene's objects, lights and emitters when it loads.
#include "scene_load.h"

#include <string>

#include "emitters.h"
#include "helpers.h"
#include "lights.h"
#include "objects.h"
#include "scene_color.h"
#include "surface_state.h"
#include "terrain.h"
#include "text_buffer.h"

namespace {

// A mesh file name with its terminator: the names scene files give.
constexpr size_t kMeshNameSize = 256;

irr::u32 verbose = 0;
// The mesh file name of the object being loaded.
char meshName[kMeshNameSize];
// An object's surfaces at time 0.
SurfaceState loadSurfaces[NOF_SURFACE_MAX];

void loadObject(vnSceneSlot& slot, irr::s32 i, irr::s32 renderOptions) {
  SceneSource* source = slot.source;
  const ObjectFuncs* objects = source->ObjectFuncs;
  const irr::s32 id = slot.firstObjectId + i;
  if (objects->isEmpty(source, i) != 0) return;

  // A name that does not fit leaves the buffer empty; the scene file
  // library hands out an empty name for one that did not fit its own buffer.
  // Either way there is no file to load: the object is left out.
  vnCopyToBuffer(meshName, objects->meshFileName(source, i));
  if (meshName[0] == '\0') {
    const char* name = objects->name(source, i);
    vnErrorBox("vnSceneLoad: The object id=%d '%s' has no mesh file name of at most %d characters",
               id, name ? name : "(null)", static_cast<int>(sizeof meshName) - 1);
    return;
  }
  // A terrain node cannot be shared: every user of a terrain builds its own.
  const irr::s32 shared =
      vnIsTerrain(meshName) ? -1 : vnSceneFindSharedObject(slot.directory, meshName);
  if (shared == -1) {
    vnObjectLoad(meshName, id);
  } else {
    vnObjectClone(id, shared);
  }
  if (vnObjectExists(id) == 0 && verbose) {
    vnErrorBox("The object id=%d '%s' cannot be loaded", id, meshName);
  }
  if ((renderOptions & 1) && (objects->shadowOptions(source, i) & 2)) vnObjectCastShadows(id);

  const irr::s32 n = objects->surfaceCount(source, i);
  if (n > NOF_SURFACE_MAX) {
    vnErrorBox(
        "The object id=%d '%s' numSurfaces=%d > NOF_SURFACE_MAX=%d. Will result in corruption", id,
        meshName, n, NOF_SURFACE_MAX);
  }
  // The accessor fills NOF_SURFACE_MAX states at the most; the object gets
  // the whole count, reports it once more and keeps its first ones.
  objects->surfacesAt(source, i, loadSurfaces, 0.0f);
  vnObjectSurfacesUpdate(id, n, loadSurfaces, 0);

  if (slot.isExtra) vnObjectAttachToCamera(id);
  vnObjectLoadedHook(id);
  const float translucency = objects->translucency(source, i);
  const float transparency = objects->transparency(source, i);
  if (translucency != 0.0f) {
    vnObjectSetTranslucent(id);
  } else if (transparency != 0.0f) {
    vnObjectSetOpacity(id, 100.0f - 100.0f * transparency);
  }
}

void loadEmitter(vnSceneSlot& slot, irr::s32 slotNumber, irr::s32 i) {
  SceneSource* source = slot.source;
  const EmitterFuncs* emitters = source->EmitterFuncs;
  const irr::s32 id = slot.firstEmitterId + i;
  const char* image = emitters->image(source, i);
  if (!image) {
    if (verbose) vnErrorBox("fxemitter id=%d : image file='%s' not set", id, "(null)");
  } else {
    const vnVec3 g = emitters->generatorSize(source, i);
    const float size = emitters->particleSize(source, i);
    if (g.x == 0.0f && g.y == 0.0f && g.z == 0.0f) {
      const irr::s32 object = vnSceneFindObject(slotNumber, emitters->name(source, i));
      if (object == -1) {
        vnErrorBox("fxemitter mesh id=%d image file='%s' cannot find object ", id, image);
      } else {
        vnEmitterCreateMesh(id, object, image, size);
      }
    } else {
      vnEmitterCreateBox(id, image, size, emitters->lifeTime(source, i),
                         emitters->explosion(source, i) * 45.0f, g.x, g.y, g.z);
    }
    if (vnEmitterExists(id) == 0 && verbose) {
      vnErrorBox("The fxemitter id=%d image file='%s' cannot be loaded", id, image);
    }
    vnEmitterSetLimit(id, emitters->particleLimit(source, i));
  }
  if (slot.isExtra) vnEmitterAttachToCamera(id);
}

}  // namespace

void vnSceneSetVerbose(irr::u32 flag) { verbose = flag; }

void vnSceneLoadObjects(vnSceneSlot& slot) {
  SceneSource* source = slot.source;
  const irr::s32 renderOptions = source->SceneInfoFuncs->renderOptions(source);
  const irr::s32 count = source->ObjectFuncs->count(source);
  for (irr::s32 i = 0; i < count; ++i) loadObject(slot, i, renderOptions);
}

void vnSceneLoadLights(vnSceneSlot& slot) {
  if (slot.isExtra) return;
  SceneSource* source = slot.source;
  const LightFuncs* lights = source->LightFuncs;
  const irr::s32 count = lights->count(source);
  for (irr::s32 i = 0; i < count; ++i) {
    const irr::s32 id = slot.firstLightId + i;
    vnLightCreate(id);
    switch (lights->type(source, i)) {
      case 0:
        vnLightSetDirectional(id);
        break;
      case 2: {
        float cone = 0.0f;
        float edge = 0.0f;
        lights->coneAngles(source, i, &cone, &edge, 0.0f);
        vnLightSetSpot(id, cone, edge);
        break;
      }
      default:
        vnLightSetPoint(id);
        break;
    }
    if (lights->falloff(source, i) != 0) vnLightSetRange(id, lights->range(source, i, 0.0f));
    vnLightSetColor(
        id, vnSceneColor(lights->color(source, i, 0.0f), lights->intensity(source, i, 0.0f)));
  }
}

void vnSceneLoadEmitters(vnSceneSlot& slot, irr::s32 slotNumber) {
  const irr::s32 count = slot.source->EmitterFuncs->count(slot.source);
  for (irr::s32 i = 0; i < count; ++i) loadEmitter(slot, slotNumber, i);
}
