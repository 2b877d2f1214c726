// The object viewer's state and what one pass of input does to it: turning
// by drag and arrow keys, camera distance by wheel and arrow keys, and the
// frame of an animated mesh looping at 30 frames per second.
#pragma once

#include <irrlicht.h>

// The input of one pass.
struct vnObjectViewInput {
  irr::s32 buttons;  // 1 left, 2 right, 3 both
  irr::s32 mouseX;
  irr::s32 mouseY;
  irr::s32 wheel;
  bool left;
  bool right;
  bool up;
  bool down;
};

struct vnObjectViewState {
  irr::f32 size;       // the object's extent along Z; 20 for a flat object
  irr::f32 rotationX;  // degrees
  irr::f32 rotationY;
  irr::f32 cameraZ;  // the camera's place on the Z axis
  bool dragging;     // the left button was down alone in the previous pass
  irr::s32 lastX;
  irr::s32 lastY;
  irr::s32 lastWheel;
};

// What a pass changed, to be handed to the object and the camera.
struct vnObjectViewChange {
  bool rotation;
  bool camera;
};

// The state at start for the object's extent along Z and the input at start:
// no rotation, camera at -1.5 times the size.
vnObjectViewState vnObjectViewStart(irr::f32 extentZ, const vnObjectViewInput& input);

// Applies one pass of input: drag, keys, wheel, in that order.
vnObjectViewChange vnObjectViewStep(vnObjectViewState* state, const vnObjectViewInput& input);

// The frame (relative to the first) to show after elapsed milliseconds of a
// mesh with frameCount frames played at 30 frames per second in a loop.
irr::f32 vnObjectViewFrame(irr::s32 frameCount, irr::u32 elapsedMs);
