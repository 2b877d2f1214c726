/*
 * Holds the frame clear colour shared by vnSetClearColor and vnGetClearColor.
 */
#include "app_state.h"

namespace {

irr::u32 clearColor = 0xFF224488;

}  // namespace

void vnSetClearColor(irr::u32 color) { clearColor = color; }

irr::u32 vnGetClearColor() { return clearColor; }
