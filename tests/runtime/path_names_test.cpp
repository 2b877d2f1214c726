// Path splitting, absolute paths and the current folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "helpers.h"
#include "runtime_limits.h"
#include "temp_dir.h"
#include "temp_tree.h"

TEST(PathNames, SplitIntoFolderAndFileName) {
  struct Case {
    const char* path;
    const char* folder;
    const char* fileName;
  };
  const Case cases[] = {
      {"/data/scene.vorn", "/data/", "scene.vorn"},
      {"scene.vorn", "", "scene.vorn"},
      {"parts/intro/", "parts/intro/", ""},
      {"parts\\intro\\scene.vorn", "parts\\intro\\", "scene.vorn"},
      {"a/b\\c.x", "a/b\\", "c.x"},
      {"/", "/", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    // The folder is everything up to and including the last '/' or '\\', whichever comes later, so
    // "a/b\\c.x" gives "a/b\\"; the file name is the rest and is empty after a trailing separator.
    EXPECT_STREQ(vnPathDirectory(c.path), c.folder) << c.path;
    EXPECT_STREQ(vnPathFileName(c.path), c.fileName) << c.path;
  }
}

TEST(PathNames, PartsTooLongForTheirBufferAreRefused) {
  const std::string longName(263, 'n');
  // 263 name characters are returned whole, and 264 give "", so a longer name yields nothing
  // rather than a cut one.
  EXPECT_EQ(vnPathFileName(("/d/" + longName).c_str()), longName);
  EXPECT_STREQ(vnPathFileName(("/d/" + longName + "n").c_str()), "");
  // Folders are used whole up to the longest current folder, never cut.
  const std::string deep = "/" + std::string(200, 'f') + "/" + std::string(200, 'g') + "/";
  // A 403-character folder is returned whole.
  EXPECT_EQ(vnPathDirectory((deep + "x").c_str()), deep);
  // The longest current folder (kMaxFolderPath - 1 characters) with its
  // separator; one character more is refused.
  const std::string longest = "/" + std::string(kMaxFolderPath - 2, 'f') + "/";
  EXPECT_EQ(vnPathDirectory((longest + "x").c_str()), longest);
  // Two characters over the limit: the folder call returns a null pointer, where the file-name
  // call returns "".
  EXPECT_EQ(vnPathDirectory(("/f" + longest + "x").c_str()), nullptr);
  // The current folder is told whole up to the same length, else not at all.
  TempTree tree;
  // kMaxFolderPath - 1 characters are reported; exactly kMaxFolderPath gives "".
  for (const size_t length : {kMaxFolderPath - 1, kMaxFolderPath}) {
    const std::string folder = vorn_test::folderOfLength(tree.root(), length);
    std::filesystem::create_directories(folder);
    // Asserted, because a failed change would compare the wrong folder.
    ASSERT_NE(vnChangeDir(folder.c_str()), 0);
    EXPECT_EQ(vnCurrentDir(), length < kMaxFolderPath ? folder : "");
  }
}

TEST(PathNames, FullPathResolvesAgainstTheCurrentFolder) {
  TempTree tree;
  tree.folder("sub");
  tree.enter();
  // The expected paths below append "/...", so this folder is read back without a trailing '/'.
  const std::string root = vnCurrentDir();
  struct Case {
    const char* path;
    std::string full;
  };
  const Case cases[] = {
      {"scene.vorn", root + "/scene.vorn"},
      {"sub/../b/./c.x", root + "/b/c.x"},
      {"sub\\c.x", root + "/sub/c.x"},
      {".", root},
      {"sub/", root + "/sub/"},
      {"/abs/olute/../x", "/abs/x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    // ".." and "." are folded away, backslashes become '/', a trailing '/' is kept, "." gives the
    // folder with no '/', and "" gives "".
    EXPECT_EQ(vnPathFull(c.path), c.full) << c.path;
  }
  // 260 characters in all give ""; 259 are returned whole.
  EXPECT_STREQ(vnPathFull(("/" + std::string(259, 'p')).c_str()), "");
  EXPECT_EQ(vnPathFull(("/" + std::string(258, 'p')).c_str()), "/" + std::string(258, 'p'));
}

TEST(PathNames, ChangeDirSetsTheCurrentFolderOrLeavesIt) {
  TempTree tree;
  tree.folder("parts/intro");
  tree.enter();
  const std::string root = vnCurrentDir();
  // A failed change returns 0 and leaves the current folder as it was.
  EXPECT_EQ(vnChangeDir("missing"), 0);
  EXPECT_EQ(vnCurrentDir(), root);
  // Backslashes are accepted as separators here too.
  EXPECT_NE(vnChangeDir("parts\\intro"), 0);
  EXPECT_EQ(vnCurrentDir(), root + "/parts/intro");
  EXPECT_NE(vnChangeDir(".."), 0);
  EXPECT_EQ(vnCurrentDir(), root + "/parts");
}
