// Keeps, orders and labels the display modes of the setup dialog.
#include "display_modes.h"

#include <algorithm>
#include <cstdio>

namespace {

// Filters, deduplicates, orders and labels display modes for the setup list. sameMode matches
// width, height and bits, and it drives the duplicate check, the " (recommended)" label and the
// pre-selection. vnDisplayModeCompare serves both qsort-style callers and the std::sort in
// vnDisplayModesOffered. vnDisplayModePreselected returns an index into the sorted vector that
// vnDisplayModesOffered returns.
bool sameMode(const vnDisplayMode& a, const vnDisplayMode& b) {
  return a.width == b.width && a.height == b.height && a.bits == b.bits;
}

// Compares rather than subtracts, so values near the int32 limits cannot overflow the result.
int compareValues(int32_t a, int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

int vnDisplayModeCompare(const void* a, const void* b) {
  const vnDisplayMode& left = *static_cast<const vnDisplayMode*>(a);
  const vnDisplayMode& right = *static_cast<const vnDisplayMode*>(b);
  if (int order = compareValues(left.width, right.width)) return order;
  if (int order = compareValues(left.height, right.height)) return order;
  return compareValues(left.bits, right.bits);
}

std::vector<vnDisplayMode> vnDisplayModesOffered(const std::vector<vnDisplayMode>& reported) {
  std::vector<vnDisplayMode> kept;
  for (const vnDisplayMode& mode : reported) {
    if (mode.width < kMinModeWidth || mode.bits < kMinModeBits) continue;
    bool known = false;
    for (const vnDisplayMode& other : kept) known = known || sameMode(mode, other);
    if (known) continue;
    // The cap applies only after filtering and deduplication, so just distinct qualifying modes
    // count: of 250 such modes, the first 200 in reported order are kept.
    if (kept.size() == kMaxDisplayModes) break;
    kept.push_back(mode);
  }
  // Sorting comes after the cap, so which modes survive depends on reported order, not on size.
  std::sort(kept.begin(), kept.end(), [](const vnDisplayMode& a, const vnDisplayMode& b) {
    return vnDisplayModeCompare(&a, &b) < 0;
  });
  return kept;
}

std::string vnDisplayModeLine(const vnDisplayMode& mode) {
  char line[64];
  std::snprintf(line, sizeof line, "%4d x %4d %2d Bits%s", mode.width, mode.height, mode.bits,
                sameMode(mode, kRecommendedMode) ? " (recommended)" : "");
  return line;
}

int vnDisplayModePreselected(const std::vector<vnDisplayMode>& offered,
                             const vnDisplayMode& desktop) {
  int desktopLine = -1;
  for (size_t i = 0; i < offered.size(); ++i) {
    // The recommended mode wins even after an earlier desktop match: with offered {1024x768x32
    // desktop, 1280x720x32}, the result is 1.
    if (sameMode(offered[i], kRecommendedMode)) return static_cast<int>(i);
    if (desktopLine < 0 && sameMode(offered[i], desktop)) desktopLine = static_cast<int>(i);
  }
  return desktopLine;
}
