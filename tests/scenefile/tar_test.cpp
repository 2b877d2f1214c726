/*
 * Tests the tar reader. A fixture writes archive bytes built by TarWriter into a temporary file,
 * opens them with tarlib_arch_open at an optional base offset, and closes the archive after each
 * test. The tests check the entry table that the open builds: its count, sizes and header offsets.
 * They then read members back through tarlib_open, tarlib_read, tarlib_seek and tarlib_tell, where
 * members are found by exact name and several can be open at once. The default-archive calls and
 * the octal field parser are tested on their own.
 */
#include <gtest/gtest.h>

#include <string>

#include "tar_writer.h"
#include "tarlib.h"
#include "temp_dir.h"

namespace {

using vorn_test::TarWriter;
using vorn_test::TempDir;

class TarArchive : public testing::Test {
 protected:
  // TearDown closes the archive after every test, also when the open failed or was never called;
  // archive starts zeroed.
  void TearDown() override { tarlib_arch_close(&archive); }

  // base is where the archive starts inside the file; entry header offsets are counted from it.
  int32_t open(const std::string &bytes, int32_t base = 0) {
    return tarlib_arch_open(&archive, dir.write("a.tar", bytes).c_str(), base);
  }
  std::string readAll(const char *name) {
    tarlib_member *m = tarlib_open(&archive, name, "rb");
    if (!m) return "<none>";
    std::string data;
    char c;
    while (tarlib_read(&c, 1, 1, m) == 1) data += c;
    tarlib_close(m);
    return data;
  }

  TempDir dir;
  tarlib_arch archive{};
};

TEST_F(TarArchive, IndexesMembersWithTheirOffsets) {
  ASSERT_EQ(open(TarWriter().member("a.txt", "hello").member("b.txt", "second").end().bytes()), 0);
  ASSERT_EQ(archive.entryCount, 2);
  EXPECT_EQ(archive.entries[0].size, 5);
  EXPECT_EQ(archive.entries[0].headerOffset, 0);
  // Each member takes a 512-byte header plus its data rounded up to 512, so "hello" uses one data
  // block and the second header sits at 512 + 512 = 1024.
  EXPECT_EQ(archive.entries[1].headerOffset, 1024);
  EXPECT_EQ(readAll("a.txt"), "hello");
  EXPECT_EQ(readAll("b.txt"), "second");
  // Names are matched with their case.
  EXPECT_EQ(readAll("A.TXT"), "<none>");
}

TEST_F(TarArchive, StartsAtABaseOffset) {
  const std::string tar =
      std::string(300, 'j') + TarWriter().member("a.txt", "hello").end().bytes();
  ASSERT_EQ(open(tar, 300), 0);
  ASSERT_EQ(archive.entryCount, 1);
  // The 300 junk bytes lie before the base, so the header offset counted from the base is 0.
  EXPECT_EQ(archive.entries[0].headerOffset, 0);
  tarlib_member *m = tarlib_open(&archive, "a.txt", "rb");
  ASSERT_NE(m, nullptr);
  // An opened member's file position is at its data: 300 base bytes plus the 512-byte header give
  // 812.
  EXPECT_EQ(ftell(m->file), 812);
  tarlib_close(m);
  EXPECT_EQ(readAll("a.txt"), "hello");
}

TEST_F(TarArchive, SkipsFoldersAndGrowsItsTable) {
  TarWriter tar;
  tar.directory("dir/").member("dir/b", "b");
  for (int i = 0; i < 20; ++i) tar.member("m" + std::to_string(i), std::string(i * 100, 'x'));
  ASSERT_EQ(open(tar.end().bytes()), 0);
  // The "dir/" entry is left out of the table: "dir/b" plus the 20 m-members make 21.
  ASSERT_EQ(archive.entryCount, 21);
  EXPECT_EQ(readAll("dir/"), "<none>");
  EXPECT_EQ(readAll("dir/b"), "b");
  EXPECT_EQ(readAll("m19"), std::string(1900, 'x'));
}

TEST_F(TarArchive, EndOfFileWithoutZeroBlocksKeepsTheMembersFound) {
  testing::internal::CaptureStdout();
  ASSERT_EQ(open(TarWriter().member("a.txt", "hello").bytes()), 0);
  // With no zero blocks after the last member, reading the next header at 1024 (printed as hex
  // 0400) fails, yet the open returns 0 and keeps the member already found.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "getheader: failed to read at 0400\n");
  EXPECT_EQ(archive.entryCount, 1);
  EXPECT_EQ(readAll("a.txt"), "hello");
}

TEST_F(TarArchive, EmptyArchiveHasNoTable) {
  ASSERT_EQ(open(TarWriter().end().bytes()), 0);
  EXPECT_EQ(archive.entryCount, 0);
  // An archive without members allocates no table.
  EXPECT_EQ(archive.entries, nullptr);
  EXPECT_EQ(tarlib_open(&archive, "", "rb"), nullptr);
}

TEST_F(TarArchive, SeekAndReadStayInsideTheMember) {
  ASSERT_EQ(open(TarWriter().member("nine", "123456789").member("next", "NEXT").end().bytes()), 0);
  tarlib_member *m = tarlib_open(&archive, "nine", "rb");
  ASSERT_NE(m, nullptr);
  char buffer[40] = {};
  // A 9-byte member holds only two whole 4-byte items, so 2 items (8 bytes) of the 10 asked for
  // are read and the position ends at 8.
  EXPECT_EQ(tarlib_read(buffer, 4, 10, m), 2u);
  EXPECT_EQ(std::string(buffer), "12345678");
  EXPECT_EQ(tarlib_tell(m), 8);

  struct Case {
    int32_t offset, whence, result, position;
  };
  // whence 0, 1 and 2 count from the start, the current position and the end, and from the end a
  // positive offset moves backward (2 from the end of 9 is 7). Seeking to exactly 9 works; past it
  // or before 0 fails and keeps the position; whence 3 is refused.
  const Case cases[] = {
      {9, 0, 0, 9},  {10, 0, -1, 9}, {-1, 0, -1, 9}, {2, 2, 0, 7}, {-3, 1, 0, 4},
      {6, 1, -1, 4}, {0, 3, -1, 4},  {-1, 2, -1, 4}, {0, 2, 0, 9},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(tarlib_seek(m, c.offset, c.whence), c.result) << c.offset << "," << c.whence;
    EXPECT_EQ(tarlib_tell(m), c.position) << c.offset << "," << c.whence;
  }
  // At the end nothing more is read, and a zero item size reads nothing.
  EXPECT_EQ(tarlib_read(buffer, 1, 5, m), 0u);
  EXPECT_EQ(tarlib_read(buffer, 0, 5, m), 0u);
  tarlib_close(m);
}

TEST_F(TarArchive, SeveralMembersOpenAtOnce) {
  ASSERT_EQ(open(TarWriter().member("a", "AAAA").member("b", "BBBB").end().bytes()), 0);
  tarlib_member *a = tarlib_open(&archive, "a", "rb");
  // Mode "r" is accepted like "rb"; each member keeps its own position, so each first read sees
  // its own data.
  tarlib_member *b = tarlib_open(&archive, "b", "r");
  char ca, cb;
  ASSERT_EQ(tarlib_read(&ca, 1, 1, a), 1u);
  ASSERT_EQ(tarlib_read(&cb, 1, 1, b), 1u);
  EXPECT_EQ(ca, 'A');
  EXPECT_EQ(cb, 'B');
  tarlib_close(a);
  tarlib_close(b);
}

TEST_F(TarArchive, NameFillingTheWholeFieldIsMatchedOnItsHundredBytes) {
  const std::string name(100, 'n');
  ASSERT_EQ(open(TarWriter().member(name, "long").end().bytes()), 0);
  EXPECT_EQ(readAll(name.c_str()), "long");
  // The 100-byte name field has no room for a NUL, so matching stops at 100 bytes and does not
  // take in the header bytes after it.
  EXPECT_EQ(readAll((name + "0000644").c_str()), "<none>");
}

TEST_F(TarArchive, SizeFieldOutOfRangeFailsTheOpen) {
  // 77777777777 octal is 8^11 - 1, beyond int32_t, so the open fails and leaves no table.
  ASSERT_EQ(open(TarWriter().memberWithSizeField("big", "77777777777", "").end().bytes()), -1);
  EXPECT_EQ(archive.entries, nullptr);
}

TEST_F(TarArchive, MemberPastTheEndOfTheFileReadsWhatIsThere) {
  std::string tar = TarWriter().memberWithSizeField("cut", TarWriter::octal(5000), "abc").bytes();
  tar.resize(512 + 3);
  testing::internal::CaptureStdout();
  ASSERT_EQ(open(tar), 0);
  // The printed message is dropped; only the table and the read matter here.
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(archive.entryCount, 1);
  EXPECT_EQ(readAll("cut"), "abc");
  // The member holds only what the file has, so loading it whole asks for
  // those bytes and not for the size its header claims.
  EXPECT_EQ(archive.entries[0].size, 3);
}

TEST_F(TarArchive, OpenFailures) {
  EXPECT_EQ(tarlib_arch_open_file(&archive, dir.path("missing.tar").c_str()), -1);
  const std::string longPath = dir.path(std::string(80, 'p'));
  dir.write(std::string(80, 'p'), TarWriter().end().bytes());
  // The file exists, so this open fails on its path alone.
  EXPECT_EQ(tarlib_arch_open_file(&archive, longPath.c_str()), -1);
  EXPECT_EQ(tarlib_open(nullptr, "a", "rb"), nullptr);
}

TEST_F(TarArchive, DefaultArchive) {
  EXPECT_EQ(tarlib_open_default("a", "rb"), nullptr);
  ASSERT_EQ(open(TarWriter().member("a", "x").end().bytes()), 0);
  EXPECT_EQ(tarlib_set_default(&archive), 0);
  tarlib_member *m = tarlib_open_default("a", "rb");
  ASSERT_NE(m, nullptr);
  tarlib_close(m);
  // The default is cleared before TearDown closes the archive, so no later test sees a default
  // that points at a closed archive.
  tarlib_set_default(nullptr);
}

TEST(TarOctal, ReadsDigitsAndSkipsTheRest) {
  // Leading spaces are skipped and a trailing space or NUL ends the number; 8 and 9 still count as
  // digits ("99" is 9*8 + 9 = 81); an all-space field is 0; 2^31 - 1 is the largest value and 2^31
  // gives -1.
  const std::pair<std::string, int32_t> cases[] = {
      {"00000000012 ", 10},
      {std::string("0000000012\0\0", 12), 10},
      {"   17      ", 15},
      {"99", 81},
      {"", 0},
      {"17777777777", 2147483647},
      {"20000000000", -1},
  };
  for (const auto &[text, value] : cases) {
    std::string field = text;
    // Each text is padded with spaces to the 12-byte field.
    field.resize(12, ' ');
    EXPECT_EQ(tarlib_octal(field.c_str(), 12), value) << text;
  }
  // A name counts as a directory when it ends in '/'; the empty name does not.
  EXPECT_EQ(tarlib_is_dir("dir/"), 1);
  EXPECT_EQ(tarlib_is_dir("dir/b"), 0);
  EXPECT_EQ(tarlib_is_dir(""), 0);
}

}  // namespace
