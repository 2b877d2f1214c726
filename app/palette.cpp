// Palette operations: accepted and ignored, since palettes change nothing in
// the picture.
#include "palette.h"

void vnPaletteLoad(const char*, irr::s32) {}

irr::s32 vnPaletteIsLoaded(irr::s32) { return 1; }

void vnPaletteSetColor(irr::s32, irr::s32, irr::s32) {}

void vnPaletteUnload(irr::s32) {}

void vnPaletteApply(irr::s32) {}

void vnPaletteReset() {}
