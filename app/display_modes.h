// The display modes offered by the setup dialog: the X server's modes as the
// engine lists them, kept, ordered and labelled for the list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct vnDisplayMode {
  int32_t width;
  int32_t height;
  int32_t bits;  // bits per pixel
};

// The dialog's mode table: room for this many distinct modes; more are not kept.
constexpr int kMaxDisplayModes = 200;
// The mode the list pre-selects when the display offers it.
constexpr vnDisplayMode kRecommendedMode = {1280, 720, 32};
// Smallest width and depth a mode needs to be offered.
constexpr int32_t kMinModeWidth = 720;
constexpr int32_t kMinModeBits = 32;

// Order of two modes: width, then height, then bits, ascending; negative,
// 0 or positive as qsort expects.
int vnDisplayModeCompare(const void* a, const void* b);

// The modes to offer, in the order reported: those at least kMinModeWidth
// wide with at least kMinModeBits, each size and depth once, at most
// kMaxDisplayModes; then sorted with vnDisplayModeCompare.
std::vector<vnDisplayMode> vnDisplayModesOffered(const std::vector<vnDisplayMode>& reported);

// The list line of a mode: "%4d x %4d %2d Bits", with " (recommended)" for
// the recommended mode.
std::string vnDisplayModeLine(const vnDisplayMode& mode);

// The line to pre-select: the recommended mode, else the desktop mode, else -1.
int vnDisplayModePreselected(const std::vector<vnDisplayMode>& offered,
                             const vnDisplayMode& desktop);

// The X server's modes and the desktop mode, asked through the engine
// without opening a window. Depth 24 counts as 32 bits per pixel, the size
// X stores such pixels in. False when no display can be reached.
bool vnDisplayModesQuery(std::vector<vnDisplayMode>* reported, vnDisplayMode* desktop);
