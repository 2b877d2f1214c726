// Camera and camera rig: the camera's clip range, field of view and
// depth-of-field values, the rig that scene animation moves and turns, the
// camera placed from the rig, the scene's glow settings and the per-scene
// camera hooks of the scene table.
#pragma once

#include <irrlicht.h>

// Near value, then far value of the camera.
void vnCameraSetRange(irr::f32 nearValue, irr::f32 farValue);
// Field of view from an angle in degrees: the engine receives
// degrees * 3.14 / 230 radians as its vertical field of view.
void vnCameraSetFov(irr::f32 degrees);
// Stores the depth-of-field switch, focal distance and f-stop in the
// application record.
void vnCameraSetDof(irr::s32 enabled, irr::f32 focalDistance, irr::f32 fStop);
// Moves the rig, then places and aims the camera from it.
void vnCameraSetPosition(irr::f32 x, irr::f32 y, irr::f32 z);
// Turns the rig (degrees); the camera follows unless it is the first-person
// camera, which aims itself.
void vnCameraSetRotation(irr::f32 x, irr::f32 y, irr::f32 z);
// Places the camera at the rig's position plus the turned offset, with the
// rig's turned +Y as up vector and its turned +Z as the direction of view.
void vnCameraFollowRig(irr::scene::ICameraSceneNode* camera, irr::scene::ISceneNode* rig,
                       irr::core::vector3df offset);
// Stores the glow switch, intensity and radius in the application record.
void vnSceneSetGlow(irr::s32 effect, irr::f32 intensity, irr::f32 radius);

// Per-scene hooks of the scene table, called with the slot index. The load
// hook returns 0 (a non-zero result would fail the load); the others do
// nothing.
irr::s32 vnCameraSceneLoad(irr::s32 slot);
void vnCameraSceneReset();
void vnCameraSceneUnload(irr::s32 slot);
void vnCameraSceneHide(irr::s32 slot);
void vnCameraSceneShow(irr::s32 slot);
void vnCameraScenePark(irr::s32 slot);
void vnCameraSceneShowEmitters(irr::s32 slot);
