// The scene viewer's time control: the scene time of each pass from the
// clock, pause, loop, Space and Enter press edges and the arrow keys. The
// clock is the vnTimeMs count, read across its wrap.
#pragma once

#include <cstddef>
#include <cstdint>

struct vnViewOptions;

// The keys the viewer reads, as held in this pass.
struct vnSceneViewKeys {
  bool enter;
  bool space;
  bool shift;
  bool right;
  bool left;
};

struct vnSceneViewClock {
  int32_t duration;     // the scene's length in ms
  uint32_t clockStart;  // the clock value at which the scene time reads 0
  int32_t paused;       // 1 while time stands still
  int32_t pausedTime;   // the scene time shown while paused
  int32_t looping;      // 1: the scene restarts at its end
  bool animated;        // a pass has animated: lastPausedTime is valid
  int32_t lastPausedTime;
  bool enterHeld;
  bool spaceHeld;
};

// The clock after the scene loaded at `now`: playing from 0, or from the
// options' start frame (held within the scene; a scene without a frame rate
// starts at 0), paused when the options ask.
vnSceneViewClock vnSceneViewClockStart(uint32_t now, const vnViewOptions& options, int32_t duration,
                                       int32_t firstFrame, int32_t fps);

// The scene time of this pass (at most the duration); *animate tells whether
// the scene must be posed at it (not while it stands paused at the same time
// as in the pass before).
int32_t vnSceneViewTime(vnSceneViewClock* clock, uint32_t now, bool* animate);

// Applies this pass's keys and the scene's end to the clock; t is this
// pass's scene time.
void vnSceneViewControl(vnSceneViewClock* clock, uint32_t now, int32_t t,
                        const vnSceneViewKeys& keys);

// Space for a status line with the frame, the time and the milliseconds.
constexpr size_t kStatusLineSize = 256;

// The status line "Frame=%4.2f time=%dmn%dsec%d millisec=%d" at scene time t.
void vnSceneViewStatus(char (&line)[kStatusLineSize], int32_t t, int32_t firstFrame, int32_t fps);
