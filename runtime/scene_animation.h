// Scene animation: poses a loaded scene of the scene table at a time by
// reading every animated value through its accessors and setting it on the
// engine objects, lights, emitters, camera and glow. Keeps no state and
// allocates nothing, so a scene can be posed at any time in any order.
#pragma once

#include <irrlicht.h>

// Poses the slot's scene at t milliseconds. An extra leaves glow, camera and
// lights as they are, sets the ambient colour, and places its objects at
// their offset from its own camera. Nothing for a slot out of range or free.
void vnSceneAnimate(irr::s32 slot, irr::s32 t);
