// The run chosen from argument lists, and the mode chosen from a path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes.h"

namespace {

struct Case {
  std::vector<const char*> args;  // after the program
  bool packed;
  vnRunKind kind;
  const char* path;  // expected path (null: none)
  uint32_t flags;
  int32_t startFrame;
};

// The packed-demo answers; asked records that the question was put.
bool asked = false;
// The assignment records that the question was asked and also yields true.
bool packedYes() { return asked = true; }
bool packedNo() {
  asked = true;
  return false;
}

std::string describe(const Case& c) {
  std::string text = c.packed ? "(packed)" : "";
  for (const char* arg : c.args) text += std::string(" ") + arg;
  return text;
}

TEST(ModeChoice, ArgumentListsChooseTheRun) {
  const uint32_t save = VIEW_SAVE_BINARY;
  // Traced rules: -binary converts only as the first argument, and after a path it is ignored.
  // -demoexe packs only with exactly two more arguments; with three it runs with the path out. The
  // word after -framestart is always taken as its number, so -paused there reads as 0 and sets no
  // pause flag. The number " -12x" reads as -12, a later -framestart wins, and 99999999999 clamps
  // to INT32_MAX. The first path is used, so a.vorn wins over b.vorn. -Paused and -unknown change
  // nothing.
  const Case cases[] = {
      {{}, false, vnRunKind::Run, nullptr, save, 0},
      {{"-binary"}, false, vnRunKind::Convert, nullptr, save | VIEW_CONVERT, 0},
      {{"-binary", "a.lws.ini", "-paused"},
       false,
       vnRunKind::Convert,
       "a.lws.ini",
       save | VIEW_CONVERT,
       0},
      {{"-binary", "a.vorn"}, true, vnRunKind::Convert, "a.vorn", save | VIEW_CONVERT, 0},
      {{"a.vorn", "-binary"}, false, vnRunKind::Run, "a.vorn", save, 0},
      {{"-demoexe", "out", "d.demo.ini"}, false, vnRunKind::Pack, "out", 0, 0},
      {{"-demoexe", "out", "d.demo.ini"}, true, vnRunKind::Pack, "out", 0, 0},
      // Fewer than two arguments: how it is used, also in a packed program.
      {{"-demoexe", "d.demo.ini"}, false, vnRunKind::PackUsage, nullptr, 0, 0},
      {{"-demoexe"}, true, vnRunKind::PackUsage, nullptr, 0, 0},
      {{"-demoexe", "out", "d.demo.ini", "x"}, false, vnRunKind::Run, "out", save, 0},
      {{"a.vorn", "-framestart", "25", "-paused", "-ride"},
       true,
       vnRunKind::Packed,
       nullptr,
       save,
       0},
      {{"-framestart", "25", "-paused", "-ride", "a.vorn", "b.vorn"},
       false,
       vnRunKind::Run,
       "a.vorn",
       save | VIEW_FRAMESTART | VIEW_PAUSED | VIEW_RIDE,
       25},
      {{"a.vorn", "-framestart"}, false, vnRunKind::Run, "a.vorn", save | VIEW_FRAMESTART, 0},
      {{"-framestart", "-paused", "a.vorn"},
       false,
       vnRunKind::Run,
       "a.vorn",
       save | VIEW_FRAMESTART,
       0},
      {{"-framestart", " -12x", "a.vorn"},
       false,
       vnRunKind::Run,
       "a.vorn",
       save | VIEW_FRAMESTART,
       -12},
      {{"-framestart", "+7", "-framestart", "9", "a.vorn"},
       false,
       vnRunKind::Run,
       "a.vorn",
       save | VIEW_FRAMESTART,
       9},
      {{"-framestart", "99999999999", "a.vorn"},
       false,
       vnRunKind::Run,
       "a.vorn",
       save | VIEW_FRAMESTART,
       INT32_MAX},
      {{"-Paused", "-unknown", "a.vorn"}, false, vnRunKind::Run, "a.vorn", save, 0},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = {"vorn"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    asked = false;
    const vnRunChoice choice =
        vnChooseRun(static_cast<int>(argv.size()), argv.data(), c.packed ? packedYes : packedNo);
    EXPECT_EQ(choice.kind, c.kind) << describe(c);
    // The resources are looked at only after "-binary" and "-demoexe".
    EXPECT_EQ(asked, c.kind == vnRunKind::Run || c.kind == vnRunKind::Packed) << describe(c);
    // A packed run and the usage message carry no path, flags or frame to check.
    if (c.kind == vnRunKind::Packed || c.kind == vnRunKind::PackUsage) continue;
    if (c.path) {
      EXPECT_STREQ(choice.path, c.path) << describe(c);
    } else {
      EXPECT_EQ(choice.path, nullptr) << describe(c);
    }
    // A pack run also carries the script name, and its options are not checked.
    if (c.kind == vnRunKind::Pack) {
      EXPECT_STREQ(choice.script, "d.demo.ini");
      continue;
    }
    EXPECT_EQ(choice.options.viewFlags, c.flags) << describe(c);
    EXPECT_EQ(choice.options.startFrame, c.startFrame) << describe(c);
  }
}

TEST(ModeChoice, PathsChooseTheModeAndTheSetupDialog) {
  struct PathCase {
    const char* path;
    vnRunMode mode;
  };
  // Traced: .demo.ini anywhere in the path gives a demo, even ahead of .vorn, and .vorn anywhere
  // gives a scene, even in a folder name. The upper-case A.VORN is not recognised.
  const PathCase cases[] = {
      {"name.xml", MODE_OBJECT},
      {"a.xyz", MODE_OBJECT},
      {"mesh.x", MODE_OBJECT},
      {"scene.x.demo.ini", MODE_DEMO},
      {"scene.lws.ini.bin", MODE_SCENE},
      {"dir.vorn/a.x", MODE_SCENE},
      {"a.vorn", MODE_SCENE},
      {"A.VORN", MODE_NONE},
      {"notes.txt", MODE_NONE},
      {"a.demo.ini.vorn", MODE_DEMO},
  };
  for (const PathCase& c : cases) EXPECT_EQ(vnModeForPath(c.path), c.mode) << c.path;
  // Only demos and packed demos show the setup dialog.
  EXPECT_EQ(vnModeSetupDialog(MODE_DEMO), 1);
  EXPECT_EQ(vnModeSetupDialog(MODE_PACKED), 1);
  EXPECT_EQ(vnModeSetupDialog(MODE_SCENE), 0);
  EXPECT_EQ(vnModeSetupDialog(MODE_OBJECT), 0);
  EXPECT_EQ(vnModeSetupDialog(MODE_NONE), 0);
}

}  // namespace
