// The functions behind each run of the entry, in one place.
#pragma once

#include <cstdint>

#include "modes.h"

// 0 when the program holds a packed demo, else -1.
int32_t vnModeResourcesPresent();
// The converter ("-binary") with its path, which may be null: 0 when the
// scene loaded, else -1.
int32_t vnModeConvert(const char* path, vnViewOptions* options);
// The packer ("-demoexe"): the output executable and the demo script; 0
// when the executable was written, else -1.
int32_t vnModePack(const char* executable, const char* script);
// Plays the packed demo; 0 when it played.
int32_t vnModePlayPacked();
// Runs the mode on the path with the display open. Returns the exit status:
// 0 when the mode did what was asked, -1 when its demo, scene or object did
// not load or play (the modes report their own failures), and for MODE_NONE
// and MODE_PACKED, which it does not run.
int vnModeRun(vnRunMode mode, const char* path, vnViewOptions* options);
