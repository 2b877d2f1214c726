// The scene viewer: shows one scene with its animation under keyboard
// control (Space pauses, Enter loops, arrows scrub, Shift speeds them up)
// with a status line; also the converter entry of "-binary", which loads the
// scene, offers it to the binary save and stops without a display loop.
#pragma once

#include <cstdint>

struct vnViewOptions;

// Views (or, with VIEW_CONVERT, converts) the scene at the path; a null path
// in a converter run asks with the converter's file dialog. Returns 0, or -1
// when that dialog was cancelled or the scene did not load ("Failed to load
// scene"). The display must be open unless VIEW_CONVERT is set.
int32_t vnViewScene(const char* path, vnViewOptions* options);
