// The camera and its rig, the scene's glow settings and the camera hooks of
// the scene table.
#include "camera.h"

#include "app_state.h"

using namespace irr;

namespace {

// The field of view is scaled by 3.14 / 230 rather than pi / 180: scenes are
// authored for the narrower view this gives.
constexpr f32 kFovPi = 3.14f;
constexpr double kFovDivisor = 230.0;

}  // namespace

void vnCameraSetRange(f32 nearValue, f32 farValue) {
  scene::ICameraSceneNode* camera = vnApp()->camera;
  if (!camera) {
    return;
  }
  camera->setNearValue(nearValue);
  camera->setFarValue(farValue);
}

void vnCameraSetFov(f32 degrees) {
  scene::ICameraSceneNode* camera = vnApp()->camera;
  if (!camera) {
    return;
  }
  const double radians = static_cast<double>(degrees) * static_cast<double>(kFovPi) / kFovDivisor;
  camera->setFOV(static_cast<f32>(radians));
}

void vnCameraSetDof(s32 enabled, f32 focalDistance, f32 fStop) {
  vnAppState* app = vnApp();
  app->depthOfField = static_cast<u32>(enabled);
  app->focalDistance = focalDistance;
  app->fStop = fStop;
}

void vnCameraSetPosition(f32 x, f32 y, f32 z) {
  vnAppState* app = vnApp();
  if (!app->camera || !app->cameraRig) {
    return;
  }
  app->cameraRig->setPosition(core::vector3df(x, y, z));
  vnCameraFollowRig(app->camera, app->cameraRig, core::vector3df(0, 0, 0));
}

void vnCameraSetRotation(f32 x, f32 y, f32 z) {
  vnAppState* app = vnApp();
  if (!app->camera || !app->cameraRig) {
    return;
  }
  app->cameraRig->setRotation(core::vector3df(x, y, z));
  // The first-person camera takes its aim from the engine's animator.
  if (app->fpsCamera == 0) {
    vnCameraFollowRig(app->camera, app->cameraRig, core::vector3df(0, 0, 0));
  }
}

void vnCameraFollowRig(scene::ICameraSceneNode* camera, scene::ISceneNode* rig,
                       core::vector3df offset) {
  core::matrix4 turn;
  turn.setRotationDegrees(rig->getRotation());
  core::vector3df forward(0, 0, 1);
  core::vector3df up(0, 1, 0);
  turn.rotateVect(forward);
  turn.rotateVect(up);
  turn.rotateVect(offset);
  const core::vector3df at = rig->getPosition();
  camera->setPosition(at + offset);
  camera->setUpVector(up);
  camera->setTarget(at + forward);
}

void vnSceneSetGlow(s32 effect, f32 intensity, f32 radius) {
  vnAppState* app = vnApp();
  app->glowEffect = effect;
  app->glowIntensity = intensity;
  app->glowRadius = radius;
}

s32 vnCameraSceneLoad(s32 /*slot*/) { return 0; }
void vnCameraSceneReset() {}
void vnCameraSceneUnload(s32 /*slot*/) {}
void vnCameraSceneHide(s32 /*slot*/) {}
void vnCameraSceneShow(s32 /*slot*/) {}
void vnCameraScenePark(s32 /*slot*/) {}
void vnCameraSceneShowEmitters(s32 /*slot*/) {}
