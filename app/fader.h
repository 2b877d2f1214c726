// The screen fader: one coloured fade over the whole picture at a time, the
// engine GUI's in-out fader kept in the application record's fader field.
#pragma once

#include <irrlicht.h>

// Removes the current screen fader, if any.
void vnFaderDrop();
// Replaces the current fader with one that fades from the opaque colour
// (0xRRGGBB) to transparent in fadeLength milliseconds.
void vnFaderIn(irr::u32 fadeLength, irr::u32 color);
// Replaces the current fader with one that fades from transparent to the
// opaque colour; the screen stays covered until the fader is dropped.
void vnFaderOut(irr::u32 fadeLength, irr::u32 color);
