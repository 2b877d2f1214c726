// The player program's exit statuses for runs that open no display: the
// converter, a cancelled file dialog, a cancelled setup. -1 reaches the
// shell as 255.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "run_program.h"
#include "temp_dir.h"
#include "vorn_writer.h"

namespace {

TEST(PlayerProgram, RunsWithoutADisplayEndAsTheyShould) {
  vorn_test::TempDir dir;
  vorn_test::VornWriter scene;
  scene.open("SCEN").name("a.lws").open("PRPS").propInt("frameStart", 0).close().close();
  dir.write("a.vorn", scene.bytes());
  ASSERT_EQ(chdir(dir.dir().c_str()), 0);
  unsetenv("DISPLAY");

  struct Case {
    std::vector<std::string> args;
    const char* err;  // a text the run writes to standard error
  };
  const Case cases[] = {
      {{}, "Open Vorn scene"},
      {{"-binary"}, "Open Vorn scene for binary convert"},
      {{"-binary", dir.path("missing.vorn")}, "Failed to load scene"},
      {{"-binary", dir.path("a.vorn"), "-paused"}, "binary scene already"},
      // No setup file, and the dialog is off: the reason is given.
      {{dir.path("x.demo.ini")},
       "\"vorn-setup.ini\" was found and the \"Screen Mode\" dialog is off"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {vorn_test::binPath("vorn")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const vorn_test::ProgramResult result = vorn_test::runProgram(args);
    const std::string what = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(result.status, 255) << what << "\n" << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << what << "\n" << result.err;
  }
}

}  // namespace
