// The Windows filter-list block of the open-file dialog, read into filters.
#include "file_filter.h"

#include <gtest/gtest.h>

#include <string>

TEST(FileFilter, ReadsTheOpenSceneListInOrder) {
  // Each entry is a label and a pattern list, each ended by a NUL; the literal's own terminator
  // adds the final NUL that ends the block. The patterns within one entry are split at semicolons,
  // and *.* is expected to come back as *.
  const char* block =
      "Vorn Scene (.vorn)\0*.vorn\0"
      "Vorn Scene (lws.ini)\0*.lws.ini;*.lws.ini.bin\0"
      "All\0*.*\0";
  const std::vector<vnFileFilter> filters = vnParseFilterList(block);
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].label, "Vorn Scene (.vorn)");
  EXPECT_EQ(filters[0].globs, std::vector<std::string>({"*.vorn"}));
  EXPECT_EQ(filters[1].label, "Vorn Scene (lws.ini)");
  EXPECT_EQ(filters[1].globs, std::vector<std::string>({"*.lws.ini", "*.lws.ini.bin"}));
  EXPECT_EQ(filters[2].label, "All");
  EXPECT_EQ(filters[2].globs, std::vector<std::string>({"*"}));
}

TEST(FileFilter, EmptyBlocksAndDanglingLabelsGiveNoFilter) {
  EXPECT_TRUE(vnParseFilterList(nullptr).empty());
  EXPECT_TRUE(vnParseFilterList("\0").empty());
  // A trailing label with no pattern after it is dropped, so only X yields a filter.
  const std::vector<vnFileFilter> filters = vnParseFilterList("X\0*.x\0Label only\0");
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].label, "X");
}
