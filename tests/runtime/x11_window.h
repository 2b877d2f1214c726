// What the display tests ask of the X server about the engine's window. Kept
// apart because Xlib's macros clash with GoogleTest's names.
#pragma once

#include <irrlicht.h>

#include <string>

// The window's caption (WM_NAME).
std::string windowCaption(irr::video::IVideoDriver* driver);

// Asks the window to close as a window manager does: a WM_DELETE_WINDOW
// message sent from a connection of its own.
void requestWindowClose(irr::video::IVideoDriver* driver);
