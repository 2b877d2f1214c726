// The demo run loop: plays a loaded demo against the millisecond clock of
// the engine device, switching parts, music, extras, post-effect entries,
// faders and palettes by their times, animating the current scene and
// drawing one frame per pass.
#pragma once

#include <irrlicht.h>

struct vnDemo;

// Plays until the clock reaches the last part (which only marks the end) or
// the user quits (Escape, window closed). Returns 0.
irr::s32 vnDemoRun(vnDemo* demo);
