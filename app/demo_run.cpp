// The demo run loop: one part switch at most, then extras, palette,
// post-effect entries, faders, the scene's pose and one frame per pass.
#include "demo_run.h"

#include <cstdint>

#include "camera.h"
#include "demo_script.h"
#include "fader.h"
#include "frame.h"
#include "music.h"
#include "palette.h"
#include "post_effect.h"
#include "scene_animation.h"
#include "scene_table.h"
#include "window.h"

namespace {

// Where t stands against a time window [time, time + length). The end is
// summed in 64 bits: script values near the 32-bit limits must not wrap.
bool insideWindow(irr::s32 t, irr::s32 time, irr::s32 length) {
  return t >= time && static_cast<int64_t>(t) < static_cast<int64_t>(time) + length;
}
bool pastWindow(irr::s32 t, irr::s32 time, irr::s32 length) {
  return static_cast<int64_t>(t) >= static_cast<int64_t>(time) + length;
}
// The clock read from a start time, wrapped to 32 bits rather than overflowing.
irr::s32 since(irr::s32 t, irr::s32 start) {
  return static_cast<irr::s32>(static_cast<int64_t>(t) - start);
}

struct RunState {
  irr::u32 clockStart = 0;
  irr::s32 t = 0;
  irr::s32 currentIndex = -1;
  vnDemoPart* current = nullptr;
  vnDemoPart* previous = nullptr;
  irr::s32 currentScene = -1;
  irr::s32 currentMusic = -1;
  irr::s32 currentPalette = -1;
  vnDemoShaderEntry* activeEntry = nullptr;
  vnDemoFader* activeFader = nullptr;
};

// Leaves the scene that is showing for the new part's scene: hides it and
// the previous part's extras, stops the running entry and the fader, and
// unloads what the previous part asked to flush.
void leaveScene(const vnDemo& demo, RunState& run) {
  vnSceneHide(run.currentScene);
  if (!run.previous) return;
  for (irr::s32 k = 0; k < run.previous->extraCount; ++k) {
    const vnDemoExtra& extra = run.previous->extras[k];
    if (extra.sceneSlot == -1) continue;
    vnSceneHide(extra.sceneSlot);
    if (extra.flushObjects) vnSceneUnload(extra.sceneSlot);
  }
  if (demo.shadersEnabled && run.activeEntry) {
    vnCamShaderStop(run.activeEntry->shaderId);
    run.activeEntry->active = 0;
    run.activeEntry = nullptr;
  }
  if (run.activeFader) {
    vnFaderDrop();
    run.activeFader->active = 0;
    run.activeFader = nullptr;
  }
  if (run.previous->flushObjects) vnSceneUnload(run.currentScene);
}

// Makes the next part current. False when it is the last part, which only
// marks the end.
bool switchPart(vnDemo& demo, RunState& run, irr::u32 now) {
  run.previous = run.current;
  run.currentIndex += 1;
  run.current = &demo.parts[run.currentIndex];
  if (run.currentIndex == demo.partCount - 1) return false;
  vnDemoPart& part = *run.current;

  if (part.musicId != -1 && run.currentMusic != -1) vnMusicStop(run.currentMusic);
  if (part.sceneSlot != -1 && run.currentScene != -1) leaveScene(demo, run);
  if (part.musicId != -1) {
    run.currentMusic = part.musicId;
    vnMusicPlay(part.musicId);
  }
  if (part.timeReset) {
    run.clockStart = now;
    run.t = 0;
  }
  vnCameraSetRange(part.cameraNear, part.cameraFar);
  if (part.sceneSlot != -1) {
    run.currentScene = part.sceneSlot;
    vnSceneShow(part.sceneSlot);
    for (irr::s32 k = 0; k < part.extraCount; ++k) {
      const irr::s32 slot = part.extras[k].sceneSlot;
      if (slot == -1) continue;
      vnSceneParkObjects(slot);
      vnSceneShow(slot);
    }
  }
  return true;
}

// Extras show their emitters and play inside their window, then are parked.
void runExtras(vnDemoPart& part, irr::s32 t) {
  for (irr::s32 k = 0; k < part.extraCount; ++k) {
    vnDemoExtra& extra = part.extras[k];
    if (extra.sceneSlot == -1) continue;
    if (insideWindow(t, extra.time, extra.length) && !extra.visible) {
      vnSceneShowEmitters(extra.sceneSlot);
      extra.visible = 1;
    } else if (pastWindow(t, extra.time, extra.length) && extra.visible) {
      vnSceneParkObjects(extra.sceneSlot);
      extra.visible = 0;
    }
    if (extra.visible) vnSceneAnimate(extra.sceneSlot, since(t, extra.time));
  }
}

// Post-effect entries run once each, one at a time.
void runShaderEntries(vnDemoPart& part, RunState& run) {
  for (irr::s32 k = 0; k < part.shaderCount; ++k) {
    vnDemoShaderEntry& entry = part.shaders[k];
    if (entry.shaderId == -1) continue;
    if (insideWindow(run.t, entry.time, entry.length) && !entry.active && !entry.done) {
      if (run.activeEntry) {
        vnCamShaderStop(run.activeEntry->shaderId);
        run.activeEntry->active = 0;
        run.activeEntry->done = 1;
      }
      vnCamShaderStart(entry.shaderId);
      entry.active = 1;
      run.activeEntry = &entry;
    } else if (pastWindow(run.t, entry.time, entry.length) && entry.active) {
      vnCamShaderStop(entry.shaderId);
      entry.active = 0;
      entry.done = 1;
      run.activeEntry = nullptr;
    }
  }
}

// Faders run once each; a new one drops the one before.
void runFaders(vnDemoPart& part, RunState& run) {
  for (irr::s32 k = 0; k < part.faderCount; ++k) {
    vnDemoFader& fader = part.faders[k];
    if (insideWindow(run.t, fader.time, fader.length) && !fader.active && !fader.done) {
      if (run.activeFader) {
        vnFaderDrop();
        run.activeFader->active = 0;
        run.activeFader->done = 1;
      }
      const irr::u32 fadeLength = static_cast<irr::u32>(fader.fadeLength);
      const irr::u32 color = static_cast<irr::u32>(fader.color);
      if (fader.fadeOut) {
        vnFaderOut(fadeLength, color);
      } else {
        vnFaderIn(fadeLength, color);
      }
      fader.active = 1;
      run.activeFader = &fader;
    } else if (pastWindow(run.t, fader.time, fader.length) && fader.active) {
      vnFaderDrop();
      fader.active = 0;
      fader.done = 1;
      run.activeFader = nullptr;
    }
  }
}

}  // namespace

irr::s32 vnDemoRun(vnDemo* demo) {
  RunState run;
  run.clockStart = vnTimeMs();
  vnPaletteReset();
  if (!demo || demo->partCount <= 0) return 0;
  for (;;) {
    if (vnShouldQuit()) return 0;
    const irr::u32 now = vnTimeMs();
    run.t = vnTimeSince(run.clockStart, now);
    const irr::s32 next = run.currentIndex + 1;
    if (next < demo->partCount && run.t >= demo->parts[next].time) {
      if (!switchPart(*demo, run, now)) return 0;
    }
    if (run.current) {
      vnDemoPart& part = *run.current;
      runExtras(part, run.t);
      if (part.paletteId != -1 && part.paletteId != run.currentPalette) {
        run.currentPalette = part.paletteId;
        vnPaletteApply(part.paletteId);
      }
      if (demo->shadersEnabled) runShaderEntries(part, run);
      runFaders(part, run);
      if (run.currentScene != -1) vnSceneAnimate(run.currentScene, since(run.t, part.start));
    }
    vnDrawFrame();
  }
}
