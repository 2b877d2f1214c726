// One pass of the object viewer's input: turning, camera distance and the animation frame.
#include "object_view_state.h"

namespace {

// The size used for an object without depth along Z.
constexpr irr::f32 kFlatObjectSize = 20.0f;
// The camera starts this many sizes in front of the object.
constexpr irr::f32 kCameraStartSizes = -1.5f;
// Degrees of turn per pixel of drag and per pass of a held arrow key.
constexpr irr::f32 kDragDegreesPerPixel = 0.5f;
constexpr irr::f32 kKeyDegrees = 1.0f;
// Camera steps as fractions of the size: per wheel notch, per pass of a key.
constexpr irr::f32 kWheelStepsPerSize = 20.0f;
constexpr irr::f32 kKeyStepsPerSize = 40.0f;
// Animated meshes play at this rate.
constexpr irr::s32 kFramesPerSecond = 30;

}  // namespace

vnObjectViewState vnObjectViewStart(irr::f32 extentZ, const vnObjectViewInput& input) {
  vnObjectViewState state = {};
  state.size = extentZ == 0.0f ? kFlatObjectSize : extentZ;
  state.cameraZ = kCameraStartSizes * state.size;
  state.lastX = input.mouseX;
  state.lastY = input.mouseY;
  state.lastWheel = input.wheel;
  return state;
}

vnObjectViewChange vnObjectViewStep(vnObjectViewState* state, const vnObjectViewInput& input) {
  vnObjectViewChange change = {false, false};
  if (input.buttons == 1) {
    // The first pass of a drag only takes the starting position.
    if (!state->dragging) {
      state->lastX = input.mouseX;
      state->lastY = input.mouseY;
      state->dragging = true;
    } else {
      if (input.mouseX != state->lastX) {
        state->rotationY -=
            kDragDegreesPerPixel * static_cast<irr::f32>(input.mouseX - state->lastX);
        state->lastX = input.mouseX;
        change.rotation = true;
      }
      if (input.mouseY != state->lastY) {
        state->rotationX -=
            kDragDegreesPerPixel * static_cast<irr::f32>(input.mouseY - state->lastY);
        state->lastY = input.mouseY;
        change.rotation = true;
      }
    }
  } else {
    state->dragging = false;
  }
  if (input.left) {
    state->rotationY += kKeyDegrees;
    change.rotation = true;
  } else if (input.right) {
    state->rotationY -= kKeyDegrees;
    change.rotation = true;
  }
  if (input.wheel != state->lastWheel) {
    state->cameraZ +=
        static_cast<irr::f32>(input.wheel - state->lastWheel) * state->size / kWheelStepsPerSize;
    state->lastWheel = input.wheel;
    change.camera = true;
  }
  if (input.up) {
    state->cameraZ -= state->size / kKeyStepsPerSize;
    change.camera = true;
  } else if (input.down) {
    state->cameraZ += state->size / kKeyStepsPerSize;
    change.camera = true;
  }
  return change;
}

irr::f32 vnObjectViewFrame(irr::s32 frameCount, irr::u32 elapsedMs) {
  const irr::s32 periodMs = frameCount * 1000 / kFramesPerSecond;
  if (periodMs <= 0) return 0.0f;
  return static_cast<irr::f32>(elapsedMs % static_cast<irr::u32>(periodMs)) * kFramesPerSecond /
         1000.0f;
}
