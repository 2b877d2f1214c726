// First-file search, file copy and running a program without a shell.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "helpers.h"
#include "temp_tree.h"

namespace {

// Reads the whole file as bytes; a missing file gives an empty string.
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

TEST(FindFirstFile, GivesTheFirstMatchingNameOfThePatternsFolder) {
  TempTree tree;
  tree.file("data/zeta.demo.ini");
  tree.file("data/Alpha.DEMO.INI");
  tree.file("data/notes.txt");
  tree.file("data/.hidden");
  tree.enter();
  struct Case {
    std::string pattern;
    const char* first;
  };
  // The cases show matching ignores case (Alpha.DEMO.INI), accepts a backslash separator and a
  // full path, and lists dot files (.hidden comes first for *.*). A pattern in the tree root finds
  // nothing, since the files lie in data.
  const Case cases[] = {
      {"data/*.demo.ini", "Alpha.DEMO.INI"},
      {"data\\*.txt", "notes.txt"},
      {tree.path("data/*.*"), ".hidden"},
      {"data/?eta.demo.ini", "zeta.demo.ini"},
      {"data/*.vorn", nullptr},
      {"missing/*.demo.ini", nullptr},
      {"*.demo.ini", nullptr},
  };
  for (const Case& c : cases) {
    const char* found = vnFindFirstFile(c.pattern.c_str());
    if (c.first) {
      EXPECT_STREQ(found, c.first) << c.pattern;
    } else {
      EXPECT_EQ(found, nullptr) << c.pattern;
    }
  }
}

TEST(FileCopy, CopiesOverTheDestination) {
  TempTree tree;
  tree.file("player", "program bytes");
  tree.file("out/demo", "old and longer content");
  // The shorter source replaces the longer destination entirely, so no tail of the old content
  // remains.
  EXPECT_EQ(vnFileCopy(tree.path("player").c_str(), tree.path("out/demo").c_str()), 0);
  EXPECT_EQ(readAll(tree.path("out/demo")), "program bytes");
  // A failed copy returns nonzero and leaves no destination file.
  EXPECT_NE(vnFileCopy(tree.path("missing").c_str(), tree.path("out/x").c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(tree.path("out/x")));
}

TEST(RunProcess, RunsTheProgramWithItsWordsAndWaits) {
  TempTree tree;
  tree.enter();
  // Double quotes group "a b" into a single argument, and c becomes a second one.
  EXPECT_EQ(vnRunProcess("touch \"a b\" c"), 0);
  EXPECT_TRUE(std::filesystem::exists(tree.path("a b")));
  EXPECT_TRUE(std::filesystem::exists(tree.path("c")));
  // The program's failure is no failure to start it.
  EXPECT_EQ(vnRunProcess("false"), 0);
}

TEST(RunProcess, NoShellInterpretsTheLine) {
  TempTree tree;
  tree.enter();
  testing::internal::CaptureStdout();
  // echo receives the redirection and the semicolon as plain words, so no output file is written
  // and the second command does not run.
  EXPECT_EQ(vnRunProcess("echo hi > out.txt; touch extra"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "hi > out.txt; touch extra\n");
  EXPECT_FALSE(std::filesystem::exists(tree.path("out.txt")));
  EXPECT_FALSE(std::filesystem::exists(tree.path("extra")));
}

TEST(RunProcess, AProgramThatCannotStartIsReported) {
  testing::internal::CaptureStderr();
  // A program that cannot be started returns -1 and reports code 2, which is also what an empty
  // line gives.
  EXPECT_EQ(vnRunProcess("/nonexistent/cabarc -p n x.cab"), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "CreateProcess failed (2)\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(vnRunProcess(""), -1);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "CreateProcess failed (2)\n");
}
