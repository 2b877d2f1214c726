// The loading screen: the image "loading.png" in the lower right corner on
// black while a demo loads, moved left by the loading's percentage.
#pragma once

#include <irrlicht.h>

// Shows the image (looked up from the current folder; none: plain black)
// and draws one frame of the GUI on black. Returns 0.
irr::s32 vnLoadingShow();
// Moves the image left by percent pixels from its place and draws one
// frame. Returns 0.
irr::s32 vnLoadingProgress(irr::s32 percent);
// Removes the image; its texture stays in the engine's cache. Returns 0.
irr::s32 vnLoadingHide();
// Forgets the image and its texture without touching them: the engine
// frees both with the display, so this runs when the display closes.
void vnLoadingRelease();
