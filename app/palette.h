// The palette interface of demo scripts: the operations that the demo
// loading and the run loop call for a part's palette keys. Palettes change
// nothing in the picture, so every operation accepts its arguments and does
// nothing.
#pragma once

#include <irrlicht.h>

void vnPaletteLoad(const char* path, irr::s32 id);
// Always 1: every id counts as loaded.
irr::s32 vnPaletteIsLoaded(irr::s32 id);
void vnPaletteSetColor(irr::s32 id, irr::s32 channel, irr::s32 value);
void vnPaletteUnload(irr::s32 id);
void vnPaletteApply(irr::s32 id);
void vnPaletteReset();
