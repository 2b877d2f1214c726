// The object viewer: one mesh turned and zoomed with mouse and keys.
#include "object_viewer.h"

#include "camera.h"
#include "frame.h"
#include "helpers.h"
#include "input.h"
#include "lights.h"
#include "object_view_state.h"
#include "objects.h"
#include "window.h"

namespace {

// The viewer's object and light.
constexpr irr::s32 kObjectId = 1;
constexpr irr::s32 kLightId = 1;
// Dark blue behind the object.
constexpr irr::u32 kBackdropColor = 0x113366;
// Sleep per pass while the window is not active.
constexpr irr::u32 kInactiveSleepMs = 20;

// Samples the mouse and the arrow keys once per pass; nonzero key results become true.
vnObjectViewInput readInput() {
  vnObjectViewInput input;
  input.buttons = vnMouseButtons();
  input.mouseX = vnMouseX();
  input.mouseY = vnMouseY();
  input.wheel = vnMouseWheel();
  input.left = vnKeyArrowLeft() != 0;
  input.right = vnKeyArrowRight() != 0;
  input.up = vnKeyArrowUp() != 0;
  input.down = vnKeyArrowDown() != 0;
  return input;
}

}  // namespace

irr::s32 vnViewObject(const char* path) {
  vnObjectLoad(path, kObjectId);
  // The load's result is not checked; whether the object id exists decides.
  if (!vnObjectExists(kObjectId)) {
    vnErrorBox("Failed to load object %s\n", path);
    return -1;
  }
  // A flat object's extent of 0 becomes a size of 20 in vnObjectViewStart.
  const irr::f32 extentZ = vnObjectExtentZ(kObjectId);
  vnLightCreate(kLightId);
  vnLightSetDirectional(kLightId);
  vnSetBackdropColor(kBackdropColor);
  // The starting state takes the current mouse and wheel as its reference, so earlier movement is
  // ignored. Example: a wheel at 5 at start and 7 on the next pass moves the camera by 2 * size /
  // 20.
  vnObjectViewState state = vnObjectViewStart(extentZ, readInput());
  // Set once here because the loop updates rotation and camera only when a pass changes them.
  vnObjectSetRotation(kObjectId, 0, 0, 0);
  vnCameraSetPosition(0, 0, state.cameraZ);
  const irr::s32 frameCount = vnObjectFrameCount(kObjectId);
  // Frames count from here. Example: 60 frames give a 2000 ms period, so at 2500 ms frame 500 * 30
  // / 1000 = 15 shows.
  const irr::u32 startMs = vnTimeMs();

  while (!vnShouldQuit()) {
    const vnObjectViewChange change = vnObjectViewStep(&state, readInput());
    if (change.rotation) vnObjectSetRotation(kObjectId, state.rotationX, state.rotationY, 0);
    if (change.camera) vnCameraSetPosition(0, 0, state.cameraZ);
    // A mesh of one frame is not animated.
    if (frameCount > 1) {
      vnObjectSetFrame(kObjectId, vnObjectViewFrame(frameCount, vnTimeMs() - startMs));
    }
    vnDrawFrame();
    // The pause keeps an inactive window from drawing at full speed.
    if (!vnWindowIsActive()) vnSleep(kInactiveSleepMs);
  }
  vnObjectFree(kObjectId);
  return 0;
}
