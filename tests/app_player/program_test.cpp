// The player program's exit statuses for runs that open no display: the
// converter, the packer's usage, a path of no known kind, a cancelled file
// dialog, a cancelled setup. -1 reaches the shell as 255.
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

  dir.write("notes.txt", "no scene\n");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* err;  // a text the run writes to standard error
  };
  const std::string usage = "vorn -demoexe OUTPUT SCRIPT.demo.ini";
  const std::string noKind = dir.path("notes.txt") +
                             " is of no kind Vorn knows: a demo script (.demo.ini), a scene "
                             "(.vorn or .lws.ini) or an object (.x)";
  const Case cases[] = {
      {{}, 255, "Open Vorn scene"},
      {{"-binary"}, 255, "Open Vorn scene for binary convert"},
      {{"-binary", dir.path("missing.vorn")}, 255, "Failed to load scene"},
      // The converter writes nothing: a scene that loads is its success.
      {{"-binary", dir.path("a.vorn"), "-paused"}, 0, "binary scene already"},
      {{"-demoexe"}, 255, usage.c_str()},
      {{"-demoexe", dir.path("x.demo.ini")}, 255, usage.c_str()},
      // Said before any display or setup is tried.
      {{dir.path("notes.txt")}, 255, noKind.c_str()},
      // No setup file, and the dialog is off: the reason is given.
      {{dir.path("x.demo.ini")},
       255,
       "\"vorn-setup.ini\" was found and the \"Screen Mode\" dialog is off"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {vorn_test::binPath("vorn")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const vorn_test::ProgramResult result = vorn_test::runProgram(args);
    const std::string what = c.args.empty() ? "(no arguments)" : c.args[0];
    EXPECT_EQ(result.status, c.status) << what << "\n" << result.err;
    EXPECT_NE(result.err.find(c.err), std::string::npos) << what << "\n" << result.err;
    EXPECT_EQ(result.err.find("vorn-setup.ini", 0) != std::string::npos,
              c.args.size() == 1 && c.args[0] == dir.path("x.demo.ini"))
        << what << "\n"
        << result.err;
  }
}

}  // namespace
