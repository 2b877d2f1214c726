/*
 * Tests the scene dump printer through WalkedFile in its pretty, raw and silent modes, and the
 * dumpvorn program run as a separate process. Each case builds a file with VornWriter and compares
 * the whole printed text, including chunk sizes in raw mode, indentation at depth, long names and
 * the messages for damaged input. The DumpTool fixture writes the bytes into a temporary directory
 * and runs the binary on that path. The same expected texts serve both the in-process walker and
 * the tool, so the two must print identically.
 */
#include <gtest/gtest.h>

#include <string>

#include "run_program.h"
#include "scene_fixtures.h"
#include "temp_dir.h"
#include "vorn_writer.h"
#include "walk_helpers.h"

namespace {

using vorn_test::ProgramResult;
using vorn_test::TempDir;
using vorn_test::VornWriter;
using vorn_test::WalkedFile;

// The smallest scene: SCEN with a name and an empty PRPS. In the raw dump, SCEN [18] is NAME's
// 6-byte header and 6 bytes of name plus PRPS's empty 6-byte header. FORM [30] adds the 4-byte
// VORN tag and SCEN's 8-byte header.
std::string sceneNameOnly() {
  return VornWriter().open("SCEN").name("a.lws").open("PRPS").close().close().bytes();
}

const char *const kSceneNamePretty =
    "{ VORN\n"
    "  { Scene\n"
    "      Name \"a.lws\"\n"
    "    { Properties\n"
    "    }\n"
    "  }\n"
    "}\n";

// Every kind of leaf, an unknown chunk inside the scene and one at the top.
std::string everyLeaf() {
  VornWriter w;
  w.open("SCEN").name("s.lws").open("PRPS");
  w.propInt("frameStart", 1).propFloat("framesPerSecond", 25).propString("image", "a b.png");
  w.propVec3("zenith", 0.1f, 0.2f, 0.3f)
      .propInt2("resolution", 640, 480)
      .propFloat2("squeeze", 1.5f, -2);
  // propHead writes a property header with no value, which prints as number and name only.
  w.propHead(7, "odd").close().close();
  // One hold run and one list run, so the dump must show both VRUN and VDAT leaves.
  w.chan("renderCamera", 2, {vorn_test::Run::hold(3, 0.5f), vorn_test::Run::list({1, 2.25f})});
  // XTRA is unknown inside the scene and prints by its id alone.
  w.chunk("XTRA", "abc").close();
  // A PROP at the top level, outside any PRPS, prints as a bare "Property" line without its
  // contents.
  w.chunk("PROP", "oops");
  return w.bytes();
}

const char *const kEveryLeafPretty =
    "{ VORN\n"
    "  { Scene\n"
    "      Name \"s.lws\"\n"
    "    { Properties\n"
    "        Property 1 \"frameStart\" 1\n"
    "        Property 2 \"framesPerSecond\" 25\n"
    "        Property 3 \"image\"\"a b.png\"\n"
    "        Property 4 \"zenith\" 0.1 0.2 0.30000001\n"
    "        Property 5 \"resolution\" 640 480\n"
    "        Property 6 \"squeeze\" 1.5 -2\n"
    "        Property 7 \"odd\"\n"
    "    }\n"
    "    { Channel\n"
    "        Name \"renderCamera\"\n"
    "        Type 2\n"
    "      { Values\n"
    "          VRUN 3 0.5\n"
    "          VDAT 2 1 2.25\n"
    "      }\n"
    "    }\n"
    "    XTRA\n"
    "  }\n"
    "  Property\n"
    "}\n";

const char *const kEveryLeafRaw =
    "FORM [305]\n"
    "VORN\n"
    "SCEN [281]\n"
    "\tNAME [6] \"s.lws\"\n"
    "\tPRPS [180]\n"
    "\t\tPROP [20] 1 \"frameStart\" 1\n"
    "\t\tPROP [24] 2 \"framesPerSecond\" 25\n"
    "\t\tPROP [18] 3 \"image\"\"a b.png\"\n"
    "\t\tPROP [24] 4 \"zenith\" 0.1 0.2 0.30000001\n"
    "\t\tPROP [24] 5 \"resolution\" 640 480\n"
    "\t\tPROP [20] 6 \"squeeze\" 1.5 -2\n"
    "\t\tPROP [8] 7 \"odd\"\n"
    "\tCHAN [68]\n"
    "\t\tNAME [14] \"renderCamera\"\n"
    "\t\tTYPE [4] 2\n"
    "\tVALS [32]\n"
    "\t\t\tVRUN [8] 3 0.5\n"
    "\t\t\tVDAT [12] 2 1 2.25\n"
    "\tXTRA [3]\n"
    "PROP [4]\n";

TEST(DumpPrinter, PrettyAndRawTrees) {
  EXPECT_EQ(WalkedFile(sceneNameOnly(), DUMP_PRETTY).out, kSceneNamePretty);
  EXPECT_EQ(WalkedFile(sceneNameOnly(), DUMP_RAW).out,
            "FORM [30]\nVORN\nSCEN [18]\n\tNAME [6] \"a.lws\"\n\tPRPS [0]\n");
  EXPECT_EQ(WalkedFile(everyLeaf(), DUMP_PRETTY).out, kEveryLeafPretty);
  EXPECT_EQ(WalkedFile(everyLeaf(), DUMP_RAW).out, kEveryLeafRaw);
  // Silent mode prints nothing even for a file holding every chunk kind.
  EXPECT_EQ(WalkedFile(vorn_test::everyChunkKind(), DUMP_SILENT).out, "");
}

TEST(DumpPrinter, IndentsDeepLevelsInTheSamePattern) {
  VornWriter w;
  for (int i = 0; i < 10; ++i) w.open("CGRP");
  w.name("deep");
  for (int i = 0; i < 10; ++i) w.close();
  const std::string file = w.bytes();

  const std::string pretty = WalkedFile(file, DUMP_PRETTY).out;
  // The expected strings pin the indentation at a shallow level and at the deepest level of the
  // ten nested groups.
  EXPECT_NE(pretty.find("\n" + std::string(12, ' ') + "{ ChannelGroup\n" + std::string(14, ' ') +
                        "{ ChannelGroup\n"),
            std::string::npos);
  EXPECT_NE(
      pretty.find("\n" + std::string(20, ' ') + "{ ChannelGroup\n" + std::string(24, ' ') +
                  "Name \"deep\"\n" + std::string(20, ' ') + "}\n" + std::string(18, ' ') + "}\n"),
      std::string::npos);

  const std::string raw = WalkedFile(file, DUMP_RAW).out;
  // Each nested CGRP is 6 bytes larger than the one inside it, because each nested header is 6
  // bytes.
  EXPECT_NE(raw.find("\n" + std::string(4, '\t') + "CGRP [36]\n" + std::string(5, '\t') +
                     "CGRP [30]\n" + std::string(6, '\t') + "CGRP [24]\n" + std::string(7, '\t') +
                     "CGRP [18]\n" + std::string(8, '\t') + "CGRP [12]\n" + std::string(10, '\t') +
                     "NAME [6] \"deep\"\n"),
            std::string::npos)
      << raw;
}

TEST(DumpPrinter, LongStringsArePrintedWhole) {
  const std::string name(400, 'x');
  const std::string out =
      WalkedFile(VornWriter().open("LIGH").name(name).close().bytes(), DUMP_PRETTY).out;
  // A 400-character name must appear unbroken.
  EXPECT_NE(out.find("      Name \"" + name + "\"\n"), std::string::npos);
}

TEST(DumpPrinter, ErrorsGoToStandardError) {
  // The name "a" takes 2 bytes, so NAME ends at offset 28, where SCEN's data begins at 20. The 3
  // bytes of "xyz" cannot hold a 6-byte header, which gives the offset in the message. Output
  // printed before the error stays on stdout.
  WalkedFile damaged(VornWriter().open("SCEN").name("a").raw("xyz").close().bytes(), DUMP_PRETTY);
  EXPECT_EQ(damaged.out, "{ VORN\n  { Scene\n      Name \"a\"\n");
  EXPECT_EQ(damaged.err, "Error: read_scen: chunk header at offset 28 runs past the end of SCEN\n");
}

class DumpTool : public testing::Test {
 protected:
  // Each call writes the same scene.vorn in the fixture's directory and runs the tool with that
  // path as its only argument.
  ProgramResult dump(const std::string &bytes) {
    return vorn_test::runProgram({tool, dir.write("scene.vorn", bytes)});
  }
  const std::string tool = vorn_test::binPath("dumpvorn");
  TempDir dir;
};

TEST_F(DumpTool, PrintsTheTree) {
  ProgramResult result = dump(sceneNameOnly());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kSceneNamePretty);
  EXPECT_EQ(result.err, "");

  result = dump(everyLeaf());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, kEveryLeafPretty);
}

TEST_F(DumpTool, ExitStatusesAndMessages) {
  for (const std::vector<std::string> &args :
       {std::vector<std::string>{tool}, {tool, "a.vorn", "b.vorn"}}) {
    const ProgramResult usage = vorn_test::runProgram(args);
    EXPECT_EQ(usage.status, 1);
    EXPECT_EQ(usage.err, "Usage: " + tool + " [> dump.dat] scene.vorn\n");
    EXPECT_EQ(usage.out, "");
  }

  const ProgramResult missing = vorn_test::runProgram({tool, dir.path("missing.vorn")});
  EXPECT_EQ(missing.status, 255);
  // This message has no trailing newline, unlike the read errors.
  EXPECT_EQ(missing.err, "Cannot open file " + dir.path("missing.vorn"));

  // A valid FORM header of size 4 whose tag is not VORN.
  const ProgramResult notVorn = dump(std::string("FORM\0\0\0\4ILBM", 12));
  EXPECT_EQ(notVorn.status, 255);
  EXPECT_EQ(notVorn.err, "Not a VORN scene file (Missing VORN tag)");
  EXPECT_EQ(notVorn.out, "");

  const ProgramResult empty = dump("");
  EXPECT_EQ(empty.status, 255);
  EXPECT_EQ(empty.err, "Not an IFF file (Missing FORM tag)\n");

  // The file is 38 bytes. SCEN's data starts at offset 20 and declares 18 bytes, and 20 + 18 = 38
  // runs past the 28 kept bytes.
  const ProgramResult cut = dump(sceneNameOnly().substr(0, 28));
  EXPECT_EQ(cut.status, 255);
  EXPECT_EQ(
      cut.err,
      "Error: read_form: chunk SCEN at offset 20 with size 18 runs past the end of the data\n");

  // NAME declares 8 bytes but holds only the 6 of "Light" and its terminator. The reader reports
  // the mismatch with status 1, not 255.
  const ProgramResult mismatch = dump(VornWriter()
                                          .open("LIGH")
                                          .open("NAME")
                                          .str("Light")
                                          .closeDeclaring(8)
                                          .raw("xx")
                                          .close()
                                          .bytes());
  EXPECT_EQ(mismatch.status, 1);
  EXPECT_EQ(mismatch.out, "{ VORN\n  { Light\n      Name \"Light\"\n");
  EXPECT_EQ(mismatch.err, "Error: read_name: bytesread(6)  != nbytes expected(8)\n");
}

}  // namespace
