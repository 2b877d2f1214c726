// Posing a loaded scene at a time: every animated value read afresh and set
// on the camera, glow, lights, emitters and objects.
#include "scene_animation.h"

#include <cstdint>

#include "camera.h"
#include "emitters.h"
#include "lights.h"
#include "objects.h"
#include "scene_color.h"
#include "scene_table.h"
#include "surface_state.h"

namespace {

// An object's surfaces at the time being posed.
SurfaceState animationSurfaces[NOF_SURFACE_MAX];

// Poses the scene's camera (a scene that is not an extra) and returns its
// position. A scene without cameras leaves the camera where it is and gives
// the origin, so an extra's objects then keep their own positions.
vnVec3 poseCamera(const vnSceneSlot& slot, float t) {
  SceneSource* source = slot.source;
  const CameraFuncs* cameras = source->CameraFuncs;
  const irr::s32 count = cameras->count(source);
  if (count <= 0) return {0.0f, 0.0f, 0.0f};
  irr::s32 c = source->SceneInfoFuncs->cameraAt(source, t);
  if (c < 0) {
    c = 0;
  } else if (c >= count) {
    c = count - 1;
  }
  if (!slot.isExtra) {
    float horizontal = 0.0f;
    float vertical = 0.0f;
    cameras->fovAngles(source, c, &horizontal, &vertical, t);
    vnCameraSetFov(horizontal);
    irr::s32 enabled = 0;
    float focalDistance = 0.0f;
    float fStop = 0.0f;
    cameras->depthOfField(source, c, &enabled, &focalDistance, &fStop, t);
    vnCameraSetDof(enabled, focalDistance, fStop);
  }
  const vnVec3 p = cameras->transform(source, c, PARAM_POSITION, t);
  if (!slot.isExtra) {
    vnCameraSetPosition(p.x, p.y, p.z);
    const vnVec3 r = cameras->transform(source, c, PARAM_ROTATION_YXZ, t);
    vnCameraSetRotation(r.x, r.y, r.z);
  }
  return p;
}

void poseLights(const vnSceneSlot& slot, float t) {
  SceneSource* source = slot.source;
  const LightFuncs* lights = source->LightFuncs;
  const irr::s32 count = lights->count(source);
  for (irr::s32 i = 0; i < count; ++i) {
    const irr::s32 id = slot.firstLightId + i;
    const vnVec3 p = lights->transform(source, i, PARAM_POSITION, t);
    vnLightSetPosition(id, p.x, p.y, p.z);
    const vnVec3 r = lights->transform(source, i, PARAM_ROTATION_YXZ, t);
    vnLightSetRotation(id, r.x, r.y, r.z);
    vnLightSetColor(id, vnSceneColor(lights->color(source, i, t), lights->intensity(source, i, t)));
    if (lights->type(source, i) == 2) {
      float cone = 0.0f;
      float edge = 0.0f;
      lights->coneAngles(source, i, &cone, &edge, t);
      vnLightSetSpot(id, cone - edge, cone);
    }
    if (lights->falloff(source, i) != 0) vnLightSetRange(id, lights->range(source, i, t));
  }
}

void poseEmitters(const vnSceneSlot& slot, float t) {
  SceneSource* source = slot.source;
  const EmitterFuncs* emitters = source->EmitterFuncs;
  const irr::s32 count = emitters->count(source);
  for (irr::s32 i = 0; i < count; ++i) {
    const irr::s32 id = slot.firstEmitterId + i;
    const vnVec3 p = emitters->transform(source, i, PARAM_POSITION, t);
    vnEmitterSetPosition(id, p.x, p.y, p.z);
    const vnVec3 r = emitters->transform(source, i, PARAM_ROTATION_YXZ, t);
    vnEmitterSetRotation(id, r.x, r.y, r.z);
    const vnVec3 v = emitters->velocity(source, i);
    vnEmitterSetDirection(id, v.x, v.y, v.z);
    const vnVec3 g = emitters->gravity(source, i);
    vnEmitterSetGravity(id, g.x, g.y, g.z);
    vnEmitterSetRate(id, emitters->birthRate(source, i, t));
    vnEmitterSetLifeTime(id, emitters->lifeTime(source, i));
  }
}

// The animation frame of an object with n frames at t ms, counted from its
// own first frame and held to 0..n.
float objectFrame(irr::s32 framesPerSecond, irr::s32 t, irr::s32 n) {
  const int64_t product = static_cast<int64_t>(framesPerSecond) * t;
  float f = static_cast<float>(static_cast<double>(product) / 1000.0);
  if (f > static_cast<float>(n)) {
    f = static_cast<float>(n);
  } else if (f < 0.0f) {
    f = 0.0f;
  }
  return f;
}

void poseObjects(const vnSceneSlot& slot, irr::s32 t, vnVec3 cameraPosition) {
  SceneSource* source = slot.source;
  const ObjectFuncs* objects = source->ObjectFuncs;
  const float time = static_cast<float>(t);
  const irr::s32 framesPerSecond = source->SceneInfoFuncs->framesPerSecond(source);
  const irr::s32 count = objects->count(source);
  for (irr::s32 i = 0; i < count; ++i) {
    if (objects->isEmpty(source, i) != 0) continue;
    const irr::s32 id = slot.firstObjectId + i;
    vnVec3 q = objects->transform(source, i, PARAM_POSITION, time);
    if (slot.isExtra) {
      q.x -= cameraPosition.x;
      q.y -= cameraPosition.y;
      q.z -= cameraPosition.z;
    }
    vnObjectSetPosition(id, q.x, q.y, q.z);
    const vnVec3 r = objects->transform(source, i, PARAM_ROTATION_YXZ, time);
    vnObjectSetRotation(id, r.x, r.y, r.z);
    const vnVec3 s = objects->transform(source, i, PARAM_SCALE, time);
    vnObjectSetScale(id, s.x * 100.0f, s.y * 100.0f, s.z * 100.0f);
    const irr::s32 n = vnObjectFrameCount(id);
    if (n > 1) vnObjectSetFrame(id, objectFrame(framesPerSecond, t, n));
    // The surface array holds NOF_SURFACE_MAX states: surfaces beyond them
    // were reported at load and are left out.
    irr::s32 surfaces = objects->surfaceCount(source, i);
    if (surfaces > NOF_SURFACE_MAX) surfaces = NOF_SURFACE_MAX;
    objects->surfacesAt(source, i, animationSurfaces, time);
    vnObjectSurfacesUpdate(id, surfaces, animationSurfaces, t);
  }
}

}  // namespace

void vnSceneAnimate(irr::s32 slot, irr::s32 t) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  // The engine items exist only while the display is open.
  if (!s || !vnSceneEngineReady()) return;
  SceneSource* source = s->source;
  const float time = static_cast<float>(t);
  if (!s->isExtra) {
    const ProcessingFuncs* processing = source->ProcessingFuncs;
    vnSceneSetGlow(processing->glowEffect(source), processing->glowIntensity(source, time),
                   processing->glowRadius(source, time));
  }
  const vnVec3 cameraPosition = poseCamera(*s, time);
  vnLightSetAmbient(vnSceneColor(source->LightFuncs->ambientColor(source, time), 1.0f));
  if (!s->isExtra) poseLights(*s, time);
  poseEmitters(*s, time);
  poseObjects(*s, t, cameraPosition);
}
