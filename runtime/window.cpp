#include "window.h"

#include <chrono>
#include <thread>

#include "app_state.h"
#include "input.h"

void vnWindowMinimize() { vnApp()->device->minimizeWindow(); }

void vnWindowMaximize() { vnApp()->device->maximizeWindow(); }

void vnWindowRestore() { vnApp()->device->restoreWindow(); }

irr::s32 vnWindowIsActive() { return vnApp()->device->isWindowActive() ? 1 : 0; }

irr::s32 vnShouldQuit() {
  if (!vnApp()->device->run()) {
    return 1;
  }
  return vnIsKeyDown(irr::KEY_ESCAPE);
}

irr::u32 vnTimeMs() {
  // 0xFFFFFFFF marks an unset base; the first call stores its time, so it returns 0 and later
  // calls count from it.
  static irr::u32 base = 0xFFFFFFFF;
  const irr::u32 now = vnApp()->device->getTimer()->getRealTime();
  if (base == 0xFFFFFFFF) {
    base = now;
  }
  return now - base;
}

irr::s32 vnTimeSince(irr::u32 start, irr::u32 now) { return static_cast<irr::s32>(now - start); }

void vnSleep(irr::u32 milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
