/*
 * Tests vnStream, a read interface over four back-ends: plain files, caller memory, files loaded
 * whole into memory, and members of a tar archive. A parameterised suite runs the same getc, gets,
 * read, seek, tell, size and load checks on every back-end with the same 11 bytes, so they must
 * agree. Separate tests pin edge cases of memory seeks, how vnStreamOpen dispatches on the global
 * vnStreamMode, lookup of paths in any case, and the base-path helpers with their fixed
 * VN_STREAM_PATH_SIZE buffer. The mode, archive and base path are global, so every test that
 * changes them sets them back before it ends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tar_writer.h"
#include "temp_dir.h"
#include "vnstream.h"

namespace {

using vorn_test::TarWriter;
using vorn_test::TempDir;

// The same bytes behind each back-end.
const std::string kContent("ab\ncd\x80\xff\nxyz", 11);

// The archive is passed in from the fixture, so the tar back-end's archive outlives the stream and
// is closed in TearDown.
struct Backend {
  const char *name;
  std::function<vnStream *(const TempDir &, tarlib_arch &)> open;
};

std::vector<Backend> backends() {
  return {
      {"file",
       [](const TempDir &dir, tarlib_arch &) {
         return vnFileStreamOpen(dir.write("f.bin", kContent).c_str(), "rb");
       }},
      {"memory",
       [](const TempDir &, tarlib_arch &) {
         // The memory back-end takes a non-const pointer. The tests here only read through it.
         return vnMemStreamOpen(const_cast<char *>(kContent.data()),
                                static_cast<int32_t>(kContent.size()));
       }},
      {"loaded",
       [](const TempDir &dir, tarlib_arch &) {
         return vnStreamOpenInMemory(dir.write("f.bin", kContent).c_str(), "rb");
       }},
      {"tar",
       [](const TempDir &dir, tarlib_arch &archive) {
         // A member "x" comes first, so f.bin must be found by name and not simply taken as the
         // first member.
         const std::string tar =
             TarWriter().member("x", "pad").member("f.bin", kContent).end().bytes();
         if (tarlib_arch_open_file(&archive, dir.write("a.tar", tar).c_str()) != 0)
           return (vnStream *)nullptr;
         return vnTarStreamOpen(&archive, "f.bin", "rb");
       }},
  };
}

// Gives gtest the back-end name when it prints a parameter.
void PrintTo(const Backend &backend, std::ostream *out) { *out << backend.name; }

class StreamBackends : public testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    stream = GetParam().open(dir, archive);
    // An ASSERT in SetUp ends the test before its body runs with a null stream.
    ASSERT_NE(stream, nullptr);
  }
  void TearDown() override {
    if (stream) vnStreamClose(stream);
    // Closing the zero-initialised archive happens for every back-end, not only tar.
    tarlib_arch_close(&archive);
  }
  TempDir dir;
  tarlib_arch archive{};
  vnStream *stream = nullptr;
};

TEST_P(StreamBackends, GetcReturnsBytesAsUnsignedAndMinusOneOnlyAtTheEnd) {
  std::vector<int32_t> got;
  // Reads one more time than there are bytes: 11 values in 0..255, then -1.
  for (size_t i = 0; i <= kContent.size(); ++i) got.push_back(vnStreamGetc(stream));
  const std::vector<int32_t> want = {'a', 'b', '\n', 'c', 'd', 0x80, 0xFF, '\n', 'x', 'y', 'z', -1};
  EXPECT_EQ(got, want);
  EXPECT_EQ(vnStreamGetc(stream), -1);
}

TEST_P(StreamBackends, GetsReadsLinesAndStopsAtTheLimit) {
  char line[16];
  ASSERT_NE(vnStreamGets(line, 16, stream), nullptr);
  EXPECT_STREQ(line, "ab\n");
  // A limit of 3 leaves room for 2 characters and the terminator. "cd" comes back without its
  // newline, and the next call starts at 0x80.
  ASSERT_NE(vnStreamGets(line, 3, stream), nullptr);
  EXPECT_STREQ(line, "cd");
  ASSERT_NE(vnStreamGets(line, 16, stream), nullptr);
  EXPECT_STREQ(line, "\x80\xff\n");
  // The last line has no newline but is still returned, and only the call after it gives null.
  ASSERT_EQ(vnStreamGets(line, 16, stream), line);
  EXPECT_STREQ(line, "xyz");
  EXPECT_EQ(vnStreamGets(line, 16, stream), nullptr);
}

TEST_P(StreamBackends, ReadCopiesWholeItemsOnly) {
  ASSERT_EQ(vnStreamSeek(stream, 6, 0), 0);
  char buffer[8] = {};
  // Seeking to 6 leaves 5 bytes. Items of 2 bytes, 4 asked for, give 2 whole items, or 4 bytes.
  EXPECT_EQ(vnStreamRead(buffer, 2, 4, stream), 2u);  // 5 bytes left: two items
  EXPECT_EQ(std::string(buffer, 4), std::string("\xff\nxy", 4));
  // fread may take the bytes of a partial item; the others leave them unread.
  if (std::string(GetParam().name) != "file") {
    EXPECT_EQ(vnStreamTell(stream), 10);
    EXPECT_EQ(vnStreamGetc(stream), 'z');
  }
  vnStreamSeek(stream, 0, 2);
  // At the end, a read yields 0 items.
  EXPECT_EQ(vnStreamRead(buffer, 1, 4, stream), 0u);
}

TEST_P(StreamBackends, SeekTellAndSize) {
  // Whence 0, 1 and 2 are start, current and end. 3, then +2, gives position 5, and asking for the
  // size does not move it.
  EXPECT_EQ(vnStreamSeek(stream, 3, 0), 0);
  EXPECT_EQ(vnStreamSeek(stream, 2, 1), 0);
  EXPECT_EQ(vnStreamTell(stream), 5);
  EXPECT_EQ(vnStreamSize(stream), 11);
  EXPECT_EQ(vnStreamTell(stream), 5);
  EXPECT_EQ(vnStreamSeek(stream, 0, 2), 0);
  EXPECT_EQ(vnStreamTell(stream), 11);
  // A negative absolute target fails and leaves the position where it was.
  EXPECT_EQ(vnStreamSeek(stream, -1, 0), -1);
  EXPECT_EQ(vnStreamTell(stream), 11);
}

TEST_P(StreamBackends, LoadsWholeIntoMemory) {
  // The copy is a memory stream whose data can be read directly and whose position starts at 0,
  // whatever the source's position was.
  vnStream *memory = vnStreamLoadToMemory(stream);
  ASSERT_NE(memory, nullptr);
  ASSERT_EQ(vnStreamDataSize(memory), 11);
  EXPECT_EQ(std::string(reinterpret_cast<char *>(vnStreamData(memory)), 11), kContent);
  EXPECT_EQ(vnStreamTell(memory), 0);
  vnStreamClose(memory);
}

// Test names take the back-end name, for example All/StreamBackends.SeekTellAndSize/tar.
INSTANTIATE_TEST_SUITE_P(All, StreamBackends, testing::ValuesIn(backends()),
                         [](const testing::TestParamInfo<Backend> &info) {
                           return info.param.name;
                         });

// An offset from the end counts backwards: 3 from the end of 10 bytes is position 7, and 11 fails.
// An absolute target past the size, such as 25, is accepted. An unknown whence such as 9 returns 0
// and leaves the position unchanged.
TEST(MemoryStream, SeekCountsEndOffsetsBackwardsAndKeepsBadTargetsOut) {
  char data[] = "0123456789";
  vnStream *s = vnMemStreamOpen(data, 10);
  ASSERT_NE(s, nullptr);
  struct Case {
    int32_t offset, whence, result, pos;
  };
  const Case cases[] = {
      {4, 0, 0, 4},    {3, 1, 0, 7},    {-2, 1, 0, 5},  {3, 2, 0, 7},  {0, 2, 0, 10},
      {-1, 0, -1, 10}, {11, 2, -1, 10}, {25, 0, 0, 25}, {1, 9, 0, 25},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(vnStreamSeek(s, c.offset, c.whence), c.result) << c.offset << "," << c.whence;
    EXPECT_EQ(vnStreamTell(s), c.pos) << c.offset << "," << c.whence;
  }
  // Past the size there is nothing to read.
  char byte;
  EXPECT_EQ(vnStreamGetc(s), -1);
  EXPECT_EQ(vnStreamRead(&byte, 1, 1, s), 0u);
  char line[4];
  EXPECT_EQ(vnStreamGets(line, 4, s), nullptr);
  vnStreamClose(s);
}

// A limit of 2 holds one character, so the newline comes back alone on the next call.
TEST(MemoryStream, GetsWithRoomForOneCharacter) {
  char data[] = "a\nb";
  vnStream *s = vnMemStreamOpen(data, 3);
  char line[16];
  EXPECT_STREQ(vnStreamGets(line, 2, s), "a");
  EXPECT_STREQ(vnStreamGets(line, 2, s), "\n");
  EXPECT_STREQ(vnStreamGets(line, 16, s), "b");
  EXPECT_EQ(vnStreamGets(line, 16, s), nullptr);
  vnStreamClose(s);
}

// An empty file still gives a stream, of size 0, and the first read reports the end.
TEST(StreamOpen, EmptyFileLoadsAsEmptyMemoryStream) {
  TempDir dir;
  vnStream *s = vnStreamOpenInMemory(dir.write("empty", "").c_str(), "rb");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(vnStreamDataSize(s), 0);
  EXPECT_EQ(vnStreamGetc(s), -1);
  char line[8];
  EXPECT_EQ(vnStreamGets(line, 8, s), nullptr);
  vnStreamClose(s);
}

TEST(StreamOpen, FilesAreFoundInAnyCaseAndFoldersRefused) {
  TempDir dir;
  std::filesystem::create_directories(dir.path("Scenes/folder.vorn"));
  dir.write("Scenes/Red.Vorn", "scene");
  // The path uses a backslash and a different case from the file on disk, and still finds the
  // 5-byte file.
  vnStream *s = vnStreamOpenInMemory(dir.path("scenes\\RED.vorn").c_str(), "rb");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(vnStreamDataSize(s), 5);
  vnStreamClose(s);
  // Directories are refused in both binary and text mode.
  EXPECT_EQ(vnStreamOpen(dir.path("Scenes/folder.vorn").c_str(), "rb"), nullptr);
  EXPECT_EQ(vnStreamOpen(dir.path("Scenes").c_str(), "r"), nullptr);
}

TEST(StreamOpen, DispatchesOnTheMode) {
  TempDir dir;
  const std::string file = dir.write("m.txt", "hello");
  const std::string tar = TarWriter().member(file, "from tar").end().bytes();
  vnPackRecord pack{};
  ASSERT_EQ(tarlib_arch_open_file(&pack.archive, dir.write("p.tar", tar).c_str()), 0);

  // Returns -2 when the open fails, so a failed open cannot be mistaken for an empty stream's -1.
  auto firstByte = [&](const char *name) {
    vnStream *s = vnStreamOpen(name, "rb");
    if (!s) return -2;
    const int32_t c = vnStreamGetc(s);
    vnStreamClose(s);
    return c;
  };
  EXPECT_EQ(firstByte(file.c_str()), 'h');
  EXPECT_EQ(firstByte(dir.path("missing").c_str()), -2);

  vnStreamUseFilesInMemory();
  vnStream *s = vnStreamOpen(file.c_str(), "rb");
  ASSERT_NE(s, nullptr);
  // In this mode the file is loaded whole, so vnStreamData holds its bytes.
  EXPECT_EQ(std::string(reinterpret_cast<char *>(vnStreamData(s)), 5), "hello");
  vnStreamClose(s);

  vnStreamUseTar(&pack.archive);
  // The tar member is named with the file's full path. In tar mode that name reads the member's
  // text, and the bare "m.txt" is not found.
  EXPECT_EQ(firstByte(file.c_str()), 'f');
  EXPECT_EQ(firstByte("m.txt"), -2);
  vnStreamUsePackTar(&pack);
  EXPECT_EQ(firstByte(file.c_str()), 'f');

  // An unknown mode opens nothing.
  vnStreamMode = 7;
  EXPECT_EQ(vnStreamOpen(file.c_str(), "rb"), nullptr);
  // Sets the global mode and archive back so later tests open plain files.
  vnStreamUseFiles();
  vnStreamArchive = nullptr;
  tarlib_arch_close(&pack.archive);
}

TEST(StreamPaths, FullPathAndDirName) {
  // With an empty base, a path is returned unchanged.
  vnStreamSetBase("");
  EXPECT_STREQ(vnStreamFullPath("a/b.vorn"), "a/b.vorn");
  vnStreamSetBase("data");
  // Setting the separator returns the separator now in use.
  EXPECT_EQ(vnStreamSetSeparator('/'), '/');
  EXPECT_STREQ(vnStreamFullPath("a/b.vorn"), "data/a/b.vorn");
  vnStreamAppendBase("sub");
  EXPECT_STREQ(vnStreamBase(), "data/sub");
  vnStreamSetBase("");
  // Appending to an empty base adds no leading separator.
  vnStreamAppendBase("first");
  EXPECT_STREQ(vnStreamBase(), "first");
  vnStreamSetBase("");

  // The pairs pin which separator splits each path. A path with no separator comes back whole, and
  // one at the root gives an empty string.
  const std::pair<const char *, const char *> dirNames[] = {
      {"x/y\\z", "x"}, {"x\\z", "x"}, {"plain", "plain"}, {"/top", ""}, {"a/b/c", "a/b"},
  };
  for (const auto &[path, dir] : dirNames) EXPECT_STREQ(vnStreamDirName(path), dir) << path;
}

TEST(StreamPaths, ResultsThatDoNotFitComeBackEmpty) {
  // A name of VN_STREAM_PATH_SIZE characters leaves no room for the terminator, so every result
  // built from it is empty and the open fails.
  const std::string longName(VN_STREAM_PATH_SIZE, 'n');
  EXPECT_STREQ(vnStreamFullPath(longName.c_str()), "");
  EXPECT_STREQ(vnStreamDirName((longName + "/x").c_str()), "");
  EXPECT_EQ(vnStreamOpen(longName.c_str(), "rb"), nullptr);

  vnStreamSetBase("base");
  // A base that does not fit is rejected and the previous base stays.
  vnStreamSetBase(longName.c_str());
  EXPECT_STREQ(vnStreamBase(), "base");
  vnStreamAppendBase(longName.c_str());
  EXPECT_STREQ(vnStreamBase(), "base");
  // "base/" adds 5 characters, so PATH_SIZE - 6 more gives PATH_SIZE - 1, the longest result that
  // still fits with its terminator.
  const std::string fits(VN_STREAM_PATH_SIZE - 6, 'f');
  EXPECT_EQ(std::strlen(vnStreamFullPath(fits.c_str())), VN_STREAM_PATH_SIZE - 1u);
  vnStreamSetBase("");
}

}  // namespace
