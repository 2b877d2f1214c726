// The setup dialog's modes: which are kept, their order, their lines and
// the pre-selected line.
#include "display_modes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Traced: 640x480, 719x576 and the 16-bit mode are dropped, and the duplicate 1280x720x32 is kept
// once; the rest are sorted by width, height and bits. Widths and heights are padded to four
// characters. 1280x720x32 carries the recommended label and is preselected at index 2, ahead of
// the desktop's 1920x1080.
TEST(DisplayModes, KeptOnceInOrderAndLabelled) {
  const std::vector<vnDisplayMode> reported = {
      {1920, 1080, 32}, {640, 480, 32},   {1280, 720, 32}, {1280, 720, 16}, {1024, 768, 32},
      {1280, 720, 32},  {1280, 1024, 32}, {720, 576, 32},  {719, 576, 32},  {1280, 720, 64},
  };
  const std::vector<vnDisplayMode> offered = vnDisplayModesOffered(reported);
  const std::vector<std::string> expected = {
      " 720 x  576 32 Bits", "1024 x  768 32 Bits", "1280 x  720 32 Bits (recommended)",
      "1280 x  720 64 Bits", "1280 x 1024 32 Bits", "1920 x 1080 32 Bits",
  };
  ASSERT_EQ(offered.size(), expected.size());
  for (size_t i = 0; i < offered.size(); ++i) EXPECT_EQ(vnDisplayModeLine(offered[i]), expected[i]);
  EXPECT_EQ(vnDisplayModePreselected(offered, {1920, 1080, 32}), 2);
}

TEST(DisplayModes, PreselectionFallsBackToTheDesktopThenNothing) {
  const std::vector<vnDisplayMode> offered =
      vnDisplayModesOffered({{1280, 1024, 32}, {1920, 1080, 32}});
  // Without 1280x720x32, the desktop mode is chosen, here at index 1; if that is missing too, the
  // result is -1.
  EXPECT_EQ(vnDisplayModePreselected(offered, {1920, 1080, 32}), 1);
  EXPECT_EQ(vnDisplayModePreselected(offered, {800, 600, 32}), -1);
  // A display with no mode of 720 pixels at 32 bits offers an empty list.
  EXPECT_TRUE(vnDisplayModesOffered({{640, 480, 32}, {1920, 1080, 24}}).empty());
}

TEST(DisplayModes, TheTableHoldsAtMostItsRoom) {
  std::vector<vnDisplayMode> reported;
  // The reported widths run downward from 2000. Only the first kMaxDisplayModes are kept, widths
  // 2000 down to 2000-kMaxDisplayModes+1, and sorting then puts the smallest first.
  for (int32_t i = 0; i < kMaxDisplayModes + 50; ++i) reported.push_back({2000 - i, 1000, 32});
  const std::vector<vnDisplayMode> offered = vnDisplayModesOffered(reported);
  ASSERT_EQ(offered.size(), static_cast<size_t>(kMaxDisplayModes));
  // The first reported are kept, then sorted.
  EXPECT_EQ(offered.front().width, 2000 - kMaxDisplayModes + 1);
  EXPECT_EQ(offered.back().width, 2000);
}

TEST(DisplayModes, CompareOrdersWidthHeightBits) {
  const vnDisplayMode a = {800, 600, 32}, b = {800, 600, 32}, c = {800, 601, 16}, d = {801, 1, 1},
                      e = {800, 600, 16};
  EXPECT_EQ(vnDisplayModeCompare(&a, &b), 0);
  EXPECT_LT(vnDisplayModeCompare(&a, &c), 0);
  // Width decides first: c (800 wide, height 601) sorts before d (801 wide) despite d's height of
  // 1.
  EXPECT_LT(vnDisplayModeCompare(&c, &d), 0);
  EXPECT_GT(vnDisplayModeCompare(&a, &e), 0);
}

}  // namespace
