// The object viewer: one mesh file lit by a directional light in front of a
// dark blue background, turned with the mouse and the left and right arrows,
// moved nearer or farther with the wheel and the up and down arrows; an
// animated mesh loops at 30 frames per second.
#pragma once

#include <irrlicht.h>

// Shows the mesh at the path until the user quits (the display is open).
// Returns 0, or -1 after a message when the object did not load.
irr::s32 vnViewObject(const char* path);
