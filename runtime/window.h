// Window and loop services of the open display, the clock and sleeping.
#pragma once

#include <irrlicht.h>

void vnWindowMinimize();
void vnWindowMaximize();
void vnWindowRestore();
irr::s32 vnWindowIsActive();
// Pumps the window's messages (input reaches the event receiver here); 1
// when the window was closed or the device stopped, or when Escape is held.
irr::s32 vnShouldQuit();
// Milliseconds of the engine's real-time clock since the first call. That
// clock is monotonic: setting the time of day does not move it.
irr::u32 vnTimeMs();
// The milliseconds from start to now, two vnTimeMs counts: negative when
// start lies ahead, and right when the count wrapped past 2^32 in between
// (the counts' difference modulo 2^32, read as signed).
irr::s32 vnTimeSince(irr::u32 start, irr::u32 now);
void vnSleep(irr::u32 milliseconds);
