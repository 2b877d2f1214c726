/*
 * Tests the chunk walker read_form on files built in memory. WalkedFile walks each file once with
 * a callback that records every chunk's depth, parent, id, data offset and size, and it captures
 * what the walker prints. The tests compare the recorded tree with the file layout, check that
 * unknown or misplaced chunks are skipped by their size, and check that nesting reaches the limit
 * of 16-bit sizes. Damaged, truncated and mismatched files must end the walk with -1 and a fixed
 * message, and a string or property size mismatch also sets read_form_size_error. The last test
 * changes single bytes across a file and walks every variant in child processes, calling the value
 * readers on each chunk reported.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <set>
#include <string>

#include "chunk_ids.h"
#include "chunk_values.h"
#include "scene_fixtures.h"
#include "vorn_writer.h"
#include "walk_helpers.h"

namespace {

using vorn_test::ChunkCall;
using vorn_test::everyChunkKind;
using vorn_test::Run;
using vorn_test::VornWriter;
using vorn_test::WalkedFile;

TEST(ChunkWalker, SmallestFiles) {
  // The smallest file is an empty FORM: the tag, a 4-byte big-endian size of 4 and the VORN type.
  const std::string empty("FORM\0\0\0\x04VORN", 12);
  EXPECT_EQ(VornWriter().bytes(), empty);
  WalkedFile emptyWalk(empty);
  EXPECT_EQ(emptyWalk.result, 0);
  EXPECT_TRUE(emptyWalk.calls.empty());

  // SCEN data starts at 20 (a 12-byte form header, then 4 id bytes and a 4-byte size); NAME has a
  // 2-byte size, so its data starts at 20 + 6 = 26; "a.lws" with its NUL is 6 bytes; 24 bytes
  // follow the form size, 32 in all.
  const std::string named(
      "FORM\0\0\0\x18VORNSCEN\0\0\0\x0cNAME\0\x06"
      "a.lws\0",
      32);
  EXPECT_EQ(VornWriter().open("SCEN").name("a.lws").close().bytes(), named);
  WalkedFile namedWalk(named);
  EXPECT_EQ(namedWalk.result, 0);
  EXPECT_EQ(namedWalk.calls,
            (std::vector<ChunkCall>{{0, "VORN", "SCEN", 20, 12}, {1, "SCEN", "NAME", 26, 6}}));
}

TEST(ChunkWalker, RefusesFilesThatAreNoVornForm) {
  // Fewer than four bytes or a tag other than FORM give the first message; FORM followed by a
  // short, partial or different type gives the second.
  const std::pair<std::string, std::string> cases[] = {
      {"", "Not an IFF file (Missing FORM tag)\n"},
      {"FOR", "Not an IFF file (Missing FORM tag)\n"},
      {std::string("LIST\0\0\0\4VORN", 12), "Not an IFF file (Missing FORM tag)\n"},
      {"FORM", "Not a VORN scene file (Missing VORN tag)"},
      {std::string("FORM\0\0", 6), "Not a VORN scene file (Missing VORN tag)"},
      {std::string("FORM\0\0\0\4VOR", 11), "Not a VORN scene file (Missing VORN tag)"},
      {std::string("FORM\0\0\0\4ILBM", 12), "Not a VORN scene file (Missing VORN tag)"},
  };
  for (const auto &[bytes, message] : cases) {
    WalkedFile walk(bytes);
    EXPECT_EQ(walk.result, -1) << bytes;
    EXPECT_EQ(walk.err, message) << bytes;
    EXPECT_TRUE(walk.calls.empty()) << bytes;
  }
}

TEST(ChunkWalker, ReportsEveryChunkInFileOrder) {
  const std::string file = everyChunkKind();
  WalkedFile walk(file);
  ASSERT_EQ(walk.result, 0) << walk.err;
  std::vector<std::string> tree;
  for (const ChunkCall &call : walk.calls) {
    tree.push_back(std::to_string(call.depth) + " " + call.parent + " " + call.id);
    // Each offset is the first content byte, right after the id and the size.
    const size_t sizeBytes = call.depth == 0 ? 4 : 2;
    // The size is read big-endian from the 4 bytes (top level) or 2 bytes (nested) just before the
    // offset, and the id from the 4 bytes before those.
    uint32_t size = 0;
    for (size_t i = 0; i < sizeBytes; ++i)
      size = size << 8 | static_cast<uint8_t>(file[call.offset - sizeBytes + i]);
    EXPECT_EQ(size, call.size) << call;
    EXPECT_EQ(file.substr(call.offset - sizeBytes - 4, 4), call.id) << call;
  }
  // The top-level PROP at the end is reported but not entered.
  const std::vector<std::string> want = {
      "0 VORN SCEN", "1 SCEN NAME", "1 SCEN FNAM", "1 SCEN PRPS", "2 PRPS PROP", "2 PRPS PROP",
      "2 PRPS PROP", "1 SCEN CHAN", "2 CHAN NAME", "2 CHAN TYPE", "2 CHAN VALS", "3 VALS VRUN",
      "0 VORN BKDR", "1 BKDR PRPS", "2 PRPS PROP", "2 PRPS PROP", "0 VORN PROC", "1 PROC PRPS",
      "2 PRPS PROP", "0 VORN OBJE", "1 OBJE NAME", "1 OBJE FNAM", "1 OBJE XTRA", "1 OBJE PRPS",
      "2 PRPS PROP", "0 VORN FXEM", "1 FXEM NAME", "1 FXEM PRPS", "2 PRPS PROP", "0 VORN LIGH",
      "1 LIGH NAME", "1 LIGH PRPS", "2 PRPS PROP", "0 VORN CAME", "1 CAME NAME", "1 CAME PRPS",
      "2 PRPS PROP", "0 VORN SOBJ", "1 SOBJ NAME", "1 SOBJ FNAM", "1 SOBJ SURF", "2 SURF NAME",
      "2 SURF PRPS", "3 PRPS PROP", "0 VORN CGRP", "1 CGRP NAME", "1 CGRP CHAN", "2 CHAN NAME",
      "2 CHAN TYPE", "2 CHAN VALS", "3 VALS VRUN", "3 VALS VDAT", "1 CGRP CGRP", "2 CGRP NAME",
      "0 VORN PROP",
  };
  EXPECT_EQ(tree, want);
}

TEST(ChunkWalker, SkipsUnknownChunksByTheirSize) {
  // Unknown ids, and known ids where their parent does not hold them, are
  // skipped whole: nothing inside them is reported.
  VornWriter w;
  w.open("XTRA").open("NAME").str("inside").close().close();
  // SURF and VRUN are known ids, but SCEN does not hold them, so neither is entered.
  w.open("SCEN").open("SURF").name("hidden").close().chunk("VRUN", "12345678").close();
  w.open("PROP").u32(3).str("error").str("text").close();
  // PRPS is reported inside CGRP, but the PROP inside it is not.
  w.open("CGRP").open("PRPS").open("PROP").u32(1).str("x").u32(1).close().close().close();
  WalkedFile walk(w.bytes());
  ASSERT_EQ(walk.result, 0) << walk.err;
  std::vector<std::string> seen;
  for (const ChunkCall &call : walk.calls) seen.push_back(std::to_string(call.depth) + call.id);
  EXPECT_EQ(seen, (std::vector<std::string>{"0XTRA", "0SCEN", "1SURF", "1VRUN", "0PROP", "0CGRP",
                                            "1PRPS"}));
}

TEST(ChunkWalker, PadsStringsToEvenSizes) {
  struct Case {
    std::string text;
    uint32_t size;
  };
  const Case cases[] = {
      {"Light", 6}, {"Surfaces", 10}, {"", 2}, {"a", 2}, {std::string(300, 'n'), 302}};
  for (const Case &c : cases) {
    WalkedFile walk(VornWriter().open("OBJE").name(c.text).close().bytes());
    ASSERT_EQ(walk.result, 0) << c.text;
    ASSERT_EQ(walk.calls.size(), 2u);
    EXPECT_EQ(walk.calls[1].size, c.size) << c.text;
    EXPECT_STREQ(dumpvorn_ext_name_get_string(walk.stream, walk.calls[1].offset), c.text.c_str());
  }
}

// Wraps levels nested CGRPs around one channel whose only run holds the value 4.0.
std::string nestedGroups(int levels) {
  VornWriter w;
  for (int i = 0; i < levels; ++i) w.open("CGRP");
  w.chan("deep", 2, {Run::hold(1, 4.0f)});
  for (int i = 0; i < levels; ++i) w.close();
  return w.bytes();
}

int32_t deepestCall(const WalkedFile &walk) {
  // Starts at -1, so a walk that reported nothing differs from one with only top-level chunks.
  int32_t deepest = -1;
  for (const ChunkCall &call : walk.calls) deepest = std::max(deepest, call.depth);
  return deepest;
}

TEST(ChunkWalker, WalksNestedGroupsToAnyDepth) {
  WalkedFile six(nestedGroups(6));
  ASSERT_EQ(six.result, 0);
  EXPECT_EQ(deepestCall(six), 8);  // the VRUN inside VALS inside CHAN of the sixth group
  EXPECT_EQ(dumpvorn_ext_vals_get_value(six.stream, six.offsetOf("VALS"), 0), 4.0f);

  // The deepest nesting that 16-bit sizes allow: every level 6 bytes smaller.
  VornWriter w;
  // This outer group is top level with a 4-byte size, so only the nested groups are bound by 16
  // bits.
  w.open("CGRP");
  int levels = 0;
  // The loop stops at 10922 levels, since 6 * 10923 = 65538 exceeds 0xFFFF; the first nested group
  // then holds 10921 six-byte headers, 65526 bytes.
  for (; 6 * (levels + 1) <= 0xFFFF; ++levels) w.open("CGRP");
  for (int i = 0; i <= levels; ++i) w.close();
  WalkedFile deepest(w.bytes());
  EXPECT_EQ(deepest.result, 0) << deepest.err;
  EXPECT_EQ(deepestCall(deepest), levels);
}

struct Damaged {
  const char *what;
  std::string bytes;
  const char *message;
};

// Each case pairs the bytes with the one message expected, and the offsets there are data offsets.
std::vector<Damaged> damagedFiles() {
  std::vector<Damaged> cases;
  auto add = [&](const char *what, const VornWriter &w, const char *message) {
    cases.push_back({what, w.bytes(), message});
  };
  add("child past its parent",
      VornWriter().open("SCEN").open("NAME").str("a").closeDeclaring(40).close(),
      "Error: read_scen: chunk NAME at offset 26 with size 40 runs past the end of SCEN\n");
  // A form size of 1012 (4 for VORN, 8 of header and 1000) lets the form claim room for a
  // 1000-byte SCEN that the data lacks.
  add("top-level chunk past the data",
      VornWriter().open("SCEN").name("a").closeDeclaring(1000).setFormSize(1012),
      "Error: read_form: chunk SCEN at offset 20 with size 1000 runs past the end of the data\n");
  // A form size of 16 ends the form at byte 24 (8 + 16), but SCEN's 8 bytes of data run from 20 to
  // 28.
  add("top-level chunk past the form", VornWriter().open("SCEN").name("a").close().setFormSize(16),
      "Error: read_form: chunk SCEN at offset 20 with size 8 runs past the end of FORM\n");
  // After NAME "a" (data 26 to 28), three bytes are left, too few for a 6-byte chunk header.
  add("stray bytes in a group", VornWriter().open("SCEN").name("a").raw("xyz").close(),
      "Error: read_scen: chunk header at offset 28 runs past the end of SCEN\n");
  // SCEN is empty, and the five stray bytes after it are fewer than the 8 that a top-level header
  // needs.
  add("stray bytes in the form", VornWriter().open("SCEN").close().raw("12345"),
      "Error: read_form: chunk header at offset 20 runs past the end of FORM\n");
  add("form longer than the data", VornWriter().open("SCEN").close().setFormSize(100),
      "Error: read_form: unexpected end of data at offset 20\n");
  // VDAT data starts at 38: 12 form bytes, 8 for CGRP, then 6 each for CHAN, VALS and VDAT; its
  // size 8 holds the count and one float.
  add("VDAT count larger than the chunk",
      VornWriter()
          .open("CGRP")
          .open("CHAN")
          .open("VALS")
          .open("VDAT")
          .u32(1000)
          .f32(1)
          .close()
          .close()
          .close()
          .close(),
      "Error: read_vdat: 1000 values do not fit size 8 at offset 38\n");
  // 0x40000000 values of 4 bytes make 2^32 bytes, which is 0 in 32 bits, and the count must still
  // be refused.
  add("VDAT count that wraps",
      VornWriter()
          .open("CGRP")
          .open("CHAN")
          .open("VALS")
          .open("VDAT")
          .u32(0x40000000)
          .f32(1)
          .close()
          .close()
          .close()
          .close(),
      "Error: read_vdat: 1073741824 values do not fit size 8 at offset 38\n");
  // A VRUN that holds only its 4-byte count is too small.
  add("VRUN too small",
      VornWriter()
          .open("CGRP")
          .open("CHAN")
          .open("VALS")
          .open("VRUN")
          .u32(1)
          .close()
          .close()
          .close()
          .close(),
      "Error: read_vrun: size 4 at offset 38 is too small for its content\n");
  add("TYPE too small",
      VornWriter().open("CGRP").open("CHAN").open("TYPE").u16(2).close().close().close(),
      "Error: read_type: size 2 at offset 32 is too small for its content\n");
  // The NAME has no NUL, so reading the string hits the end of the data after 4 bytes, at 30.
  add("string running to the end of the data",
      VornWriter().open("SCEN").open("NAME").raw("abcd").close().close(),
      "Error: read_name: unexpected end of data at offset 30\n");
  // Type 4 is the three-float value, but only one float follows the name.
  add("property value past the end of the data",
      VornWriter().open("SCEN").open("PRPS").propHead(4, "v").f32(1).close().close().close(),
      "Error: read_prop: unexpected end of data at offset 42\n");
  return cases;
}

TEST(ChunkWalker, DamagedFilesEndTheWalkWithAMessage) {
  for (const Damaged &c : damagedFiles()) {
    WalkedFile walk(c.bytes);
    EXPECT_EQ(walk.result, -1) << c.what;
    EXPECT_EQ(walk.err, c.message) << c.what;
  }
}

TEST(ChunkWalker, EveryTruncationFails) {
  const std::string file = everyChunkKind();
  // A cut at 12 (an empty form) or at the end of a top-level chunk's data leaves only whole
  // chunks.
  std::set<size_t> topLevelEnds = {12};
  {
    WalkedFile walk(file);
    for (const ChunkCall &call : walk.calls) {
      if (call.depth == 0) topLevelEnds.insert(call.offset + call.size);
    }
  }
  for (size_t cut = 12; cut < file.size(); ++cut) {
    std::string bytes = file.substr(0, cut);
    WalkedFile asIs(bytes);
    // Untouched, the form size still claims the whole file, so every cut fails with an error
    // message.
    EXPECT_EQ(asIs.result, -1) << cut;
    EXPECT_EQ(asIs.err.rfind("Error: ", 0), 0u) << cut;

    // With the form size cut as well, only whole top-level chunks walk.
    const uint32_t formSize = static_cast<uint32_t>(cut - 8);
    // The form size is rewritten big-endian to cut - 8, so the form ends exactly at the cut.
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>(formSize >> (24 - 8 * i));
    WalkedFile resized(bytes);
    EXPECT_EQ(resized.result, topLevelEnds.count(cut) ? 0 : -1) << cut;
  }
}

TEST(ChunkWalker, MismatchedStringAndPropertySizesEndTheWalk) {
  // In the PROP cases, the size read is the 4-byte type plus the padded name plus the value:
  // "type" takes 6 and its int 4, 14 against the 18 declared with the extra u32; type 9 reads no
  // value, 6 against 10.
  const struct {
    const char *what;
    VornWriter file;
    const char *message;
  } cases[] = {
      {"NAME declared longer",
       VornWriter().open("LIGH").open("NAME").str("Light").closeDeclaring(8).raw("xx").close(),
       "Error: read_name: bytesread\\(6\\)  != nbytes expected\\(8\\)\n"},
      {"NAME without its NUL",
       VornWriter().open("OBJE").open("NAME").raw("abcd").close().name("b").close(),
       "Error: read_name: bytesread\\(10\\)  != nbytes expected\\(4\\)\n"},
      {"FNAM declared shorter",
       VornWriter()
           .open("SOBJ")
           .open("FNAM")
           .str("ball.lwo")
           .closeDeclaring(4)
           .raw("123456")
           .close(),
       "Error: read_fnam: bytesread\\(10\\)  != nbytes expected\\(4\\)\n"},
      {"PROP with extra bytes",
       VornWriter()
           .open("BKDR")
           .open("PRPS")
           .propHead(1, "type")
           .u32(1)
           .u32(2)
           .close()
           .close()
           .close(),
       "Error: read_prop: bytesread\\(14\\)  != nbytes expected\\(18\\)\n"},
      {"PROP of an unknown type with a value",
       VornWriter().open("BKDR").open("PRPS").propHead(9, "x").u32(0).close().close().close(),
       "Error: read_prop: bytesread\\(6\\)  != nbytes expected\\(10\\)\n"},
  };
  for (const auto &c : cases) {
    WalkedFile walk(c.file.bytes());
    EXPECT_EQ(walk.result, -1) << c.what;
    // The messages are regular expressions, hence the escaped parentheses.
    EXPECT_THAT(walk.err, testing::ContainsRegex(c.message)) << c.what;
    EXPECT_EQ(read_form_size_error, 1) << c.what;
  }
}

TEST(ChunkWalker, PropertyOfAnUnknownTypeWithoutValueWalks) {
  WalkedFile walk(
      VornWriter().open("BKDR").open("PRPS").propHead(9, "x").close().close().close().bytes());
  EXPECT_EQ(walk.result, 0) << walk.err;
}

// Changed bytes anywhere in a file: the walker, and value readers called on
// every chunk it reports, never crash or read outside the data.
void readEverything(vnStream *stream, int32_t, uint32_t, uint32_t id, int32_t offset, uint32_t) {
  // Every reader runs on every chunk whatever its id, so each must cope with content of another
  // kind.
  dumpvorn_ext_name_get_string(stream, offset);
  dumpvorn_ext_prop_get_name(stream, offset);
  dumpvorn_ext_prop_get_string(stream, offset);
  dumpvorn_ext_prop_get_float_at(stream, offset, 2);
  dumpvorn_ext_vdat_get_value(stream, offset, 3);
  // VALS chunks are also sampled from -2 to 7, covering negative samples and samples past the
  // runs.
  if (id == ID_VALS) {
    for (int32_t sample = -2; sample < 8; ++sample)
      dumpvorn_ext_vals_get_value(stream, offset, sample);
  }
}

TEST(ChunkWalker, SurvivesChangedBytes) {
  VornWriter w;
  w.open("SCEN")
      .name("s")
      .open("PRPS")
      .propInt("i", 1)
      .propString("t", "ab")
      .propVec3("v", 1, 2, 3)
      .close();
  w.chan("c", 2, {Run::hold(2, 1), Run::list({2, 3})}).close();
  w.open("CGRP").name("g").open("CGRP").name("h").close().close();
  const std::string file = w.bytes();
  std::vector<std::string> files;
  // Each byte after the FORM tag is set once to 0x00 and once to 0xff, two variants per byte.
  for (size_t at = 4; at < file.size(); ++at) {
    for (char change : {'\x00', '\xff'}) {
      files.push_back(file);
      files.back()[at] = change;
    }
  }
  // The files are walked one after the other in a child process; a walk
  // that ends the process (a string or property size mismatch, status 1)
  // makes the next child start after it.
  auto *next = static_cast<volatile size_t *>(
      mmap(nullptr, sizeof(size_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  // next lives in shared anonymous memory, so the index a child has reached is still seen by the
  // parent after the child exits.
  ASSERT_NE(next, MAP_FAILED);
  *next = 0;
  while (*next < files.size()) {
    const vorn_test::ForkedRun run = vorn_test::runForked([&] {
      dumpvorn_ext_set_callback(readEverything);
      // The index advances only after a file is walked, so a child that exits inside read_form
      // leaves next on that file.
      for (; *next < files.size(); *next = *next + 1) {
        std::string &bytes = files[*next];
        vnStream *stream = vnMemStreamOpen(bytes.data(), static_cast<int32_t>(bytes.size()));
        read_form(stream);
        vnStreamClose(stream);
      }
      return 0;
    });
    // Any sanitizer or runtime error report on standard error fails the test for the file at next.
    EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << *next << ": " << run.err;
    EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << *next << ": " << run.err;
    // Status 0 means the child got through every remaining file; any other status but 1, such as
    // -1 for a signal, fails and stops the loop.
    if (run.status != 1) {
      EXPECT_EQ(run.status, 0) << *next << ": " << run.err;
      break;
    }
    // A status-1 exit must come with the walker's error message; the parent then steps past that
    // file and starts a new child.
    EXPECT_NE(run.err.find("Error: read_"), std::string::npos) << *next << ": " << run.err;
    *next = *next + 1;
  }
  munmap(const_cast<size_t *>(next), sizeof(size_t));
}

}  // namespace
