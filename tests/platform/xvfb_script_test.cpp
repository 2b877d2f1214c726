// scripts/with-xvfb.sh stops with a message when it cannot make its folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "run_program.h"
#include "temp_dir.h"

namespace {

// What stands at a path: absent, or its modification time in nanoseconds.
long long stamp(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return -1;
  return info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
}

TEST(WithXvfbScript, ATemporaryFolderThatCannotBeMadeStopsTheScript) {
  vorn_test::TempDir temp;
  const std::string regularFile = temp.write("file", "x");
  const std::string marker = temp.path("ran");
  // Folders that even root cannot make: under a regular file, under a
  // folder that does not exist.
  for (const std::string& tmpdir : {regularFile, temp.path("missing/deeper")}) {
    SCOPED_TRACE(tmpdir);
    const long long displayBefore = stamp("/display");
    const long long logBefore = stamp("/xvfb.log");
    const vorn_test::ProgramResult result =
        vorn_test::runProgram({"/usr/bin/env", "TMPDIR=" + tmpdir, "/bin/bash", VORN_WITH_XVFB,
                               "/usr/bin/touch", marker});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("with-xvfb: cannot make a folder in " + tmpdir), std::string::npos)
        << result.err;
    EXPECT_FALSE(std::filesystem::exists(marker)) << "the command ran";
    EXPECT_EQ(stamp("/display"), displayBefore) << "/display was written";
    EXPECT_EQ(stamp("/xvfb.log"), logBefore) << "/xvfb.log was written";
  }
}

}  // namespace
