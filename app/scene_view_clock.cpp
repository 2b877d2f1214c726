// The scene viewer's clock, pause, loop and scrubbing.
#include "scene_view_clock.h"

#include <cstdio>

#include "modes.h"
#include "window.h"

namespace {

// Scrubbing per pass with an arrow held: paused and playing, times the
// step (10 with Shift, else 1).
constexpr int32_t kPausedScrubMs = 5;
// While playing, scrubbing moves the clock start instead of the paused time; with Shift a held
// arrow moves 100 ms per pass.
constexpr int32_t kPlayingScrubMs = 10;
constexpr int32_t kShiftStep = 10;

int32_t clamp(int32_t value, int32_t low, int32_t high) {
  return value < low ? low : (value > high ? high : value);
}

// The start time of a frame, in ms held within the scene.
int32_t frameStartMs(int32_t frame, int32_t firstFrame, int32_t fps, int32_t duration) {
  // A scene without a frame rate would divide by zero, so it starts at 0.
  if (fps <= 0) return 0;
  // For example, frame 50 with first frame 0 at 25 fps starts at (50 - 0) * 1000 / 25 = 2000 ms.
  const float start = static_cast<float>((static_cast<double>(frame) - firstFrame) * 1000.0 / fps);
  if (start < 0.0f) return 0;
  if (start > static_cast<float>(duration)) return duration;
  return static_cast<int32_t>(start);
}

}  // namespace

vnSceneViewClock vnSceneViewClockStart(uint32_t now, const vnViewOptions& options, int32_t duration,
                                       int32_t firstFrame, int32_t fps) {
  vnSceneViewClock clock = {};
  clock.duration = duration;
  clock.clockStart = now;
  // Moving the clock start back by the frame's start time makes the first pass already read that
  // time.
  if (options.viewFlags & VIEW_FRAMESTART)
    clock.clockStart = now - frameStartMs(options.startFrame, firstFrame, fps, duration);
  if (options.viewFlags & VIEW_PAUSED) {
    clock.paused = 1;
    // Paused from the start, the still picture is the start time that has already elapsed since
    // the moved clock start.
    clock.pausedTime = vnTimeSince(clock.clockStart, now);
  }
  return clock;
}

int32_t vnSceneViewTime(vnSceneViewClock* clock, uint32_t now, bool* animate) {
  int32_t t = clock->paused ? clock->pausedTime : vnTimeSince(clock->clockStart, now);
  if (t > clock->duration) t = clock->duration;
  *animate = !(clock->paused && clock->animated && clock->pausedTime == clock->lastPausedTime);
  clock->animated = true;
  clock->lastPausedTime = clock->pausedTime;
  return t;
}

void vnSceneViewControl(vnSceneViewClock* clock, uint32_t now, int32_t t,
                        const vnSceneViewKeys& keys) {
  // This toggles only on the press edge: enterHeld keeps last pass's key, so a held Enter flips
  // looping once.
  if (keys.enter && !clock->enterHeld) clock->looping = 1 - clock->looping;
  clock->enterHeld = keys.enter;

  if (keys.space && !clock->spaceHeld) {
    clock->paused = 1 - clock->paused;
    if (clock->paused) {
      clock->pausedTime = t;
    } else if (clock->pausedTime == clock->duration) {
      clock->clockStart = now;  // play again from the start
    } else {
      // Resuming sets the clock start back by the paused time, so play continues where it stood.
      clock->clockStart = now - clock->pausedTime;
    }
  }
  clock->spaceHeld = keys.space;

  const int32_t step = keys.shift ? kShiftStep : 1;
  int32_t direction = (keys.right ? 1 : 0) - (keys.left ? 1 : 0);
  if (clock->paused) {
    // For example, right arrow with Shift while paused: +1 * 5 * 10 = 50 ms per pass.
    clock->pausedTime += direction * kPausedScrubMs * step;
  } else {
    clock->clockStart -= direction * kPlayingScrubMs * step;
  }
  // The clamp also keeps a scrub past either end within the scene.
  clock->pausedTime = clamp(clock->pausedTime, 0, clock->duration);

  if (clock->paused) return;
  const int32_t elapsed = vnTimeSince(clock->clockStart, now);
  if (elapsed < 0) {
    // Scrubbed back before the start: stand at 0.
    clock->clockStart = now;
    clock->paused = 1;
    clock->pausedTime = 0;
  } else if (elapsed >= clock->duration) {
    if (clock->looping) {
      clock->clockStart += clock->duration;  // keeps what ran over
    } else {
      // Without looping, play stops on the last moment, paused; the next Space then restarts from
      // 0 through the branch above.
      clock->clockStart = now - clock->duration;
      clock->pausedTime = clock->duration;
      clock->paused = 1;
    }
  }
}

void vnSceneViewStatus(char (&line)[kStatusLineSize], int32_t t, int32_t firstFrame, int32_t fps) {
  // For example, t=61250, fps 25, first frame 0 gives "Frame=1531.25 time=1mn1sec2
  // millisec=61250"; the digit after "sec" is tenths of a second.
  std::snprintf(line, sizeof line, "Frame=%4.2f time=%dmn%dsec%d millisec=%d",
                firstFrame + fps * t / 1000.0, t / 1000 / 60, (t / 1000) % 60, (t / 100) % 10, t);
}
