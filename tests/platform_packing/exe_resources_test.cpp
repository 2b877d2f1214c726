// Resource table appended to an executable: round trips, replacement and damaged tables.
#include "exe_resources.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <filesystem>
#include <functional>

#include "packing_files.h"
#include "temp_dir.h"

namespace {

using vorn_test::folderNames;
using vorn_test::readFile;

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The text begins with the ELF magic bytes, so it looks like an executable's start.
const std::string kProgram =
    "\x7f"
    "ELF program bytes that stand for the player";

// A program file with two resources, written through the table writer.
std::string makePacked(const vorn_test::TempDir& dir) {
  const std::string program = dir.write("program", kProgram);
  // The mode is set to 0755 so the round trip can check that the packed copy keeps it.
  chmod(program.c_str(), 0755);
  std::string error;
  const std::string packed = dir.path("packed");
  // Two resources of type CAB with ids 500 and 501, holding 12 and 5 bytes.
  EXPECT_TRUE(vnResourceWriteCopy(
      program, packed, {{"CAB", 500, bytesOf("data cabinet")}, {"CAB", 501, bytesOf("music")}},
      &error))
      << error;
  return packed;
}

// zlib CRC-32 started from 0 over size bytes beginning at from.
uint32_t crcOf(const std::string& bytes, size_t from, size_t size) {
  return static_cast<uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()) + from, static_cast<uInt>(size)));
}

// Writes value little-endian in place over size bytes; for example, 0x1234 with size 2 stores 0x34
// then 0x12. The range at..at+size must already exist.
void putLe(std::string* bytes, size_t at, uint64_t value, size_t size) {
  for (size_t i = 0; i < size; ++i) (*bytes)[at + i] = static_cast<char>(value >> (8 * i));
}

// Makes the checksums of the trailer (and the records of count entries) hold
// again after a change, so that the bounds checks are what finds the damage.
void resealTable(std::string* bytes, size_t count) {
  // The records lie just before the trailer, count records long. At trailer+24 is the CRC of the
  // records, and at trailer+28 the CRC of the trailer's first 28 bytes. Those 28 bytes include the
  // records CRC, so it must be written first.
  const size_t trailer = bytes->size() - kResourceTrailerSize;
  const size_t records = trailer - count * kResourceEntrySize;
  putLe(bytes, trailer + 24, crcOf(*bytes, records, count * kResourceEntrySize), 4);
  putLe(bytes, trailer + 28, crcOf(*bytes, trailer, 28), 4);
}

TEST(ExeResources, RoundTripKeepsProgramAndEntries) {
  vorn_test::TempDir dir;
  const std::string packed = makePacked(dir);
  vnResourceTable table;
  std::string error;
  ASSERT_EQ(vnResourceTableRead(packed, &table, &error), vnResourceTableState::kPresent) << error;
  EXPECT_EQ(table.programSize, kProgram.size());
  EXPECT_EQ(readFile(packed).substr(0, kProgram.size()), kProgram);
  ASSERT_EQ(table.entries.size(), 2u);
  const vnResourceEntry* music = vnResourceFind(table, "CAB", 501);
  ASSERT_NE(music, nullptr);
  Bytes bytes;
  ASSERT_TRUE(vnResourceRead(packed, *music, &bytes, &error)) << error;
  EXPECT_EQ(bytes, bytesOf("music"));
  EXPECT_EQ(vnResourceFind(table, "CAB", 502), nullptr);
  EXPECT_EQ(vnResourceFind(table, "BIN", 500), nullptr);
  struct stat info;
  ASSERT_EQ(stat(packed.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);
  // Only the written file is left: no temporary file beside it.
  EXPECT_EQ(folderNames(dir.dir()), (std::vector<std::string>{"packed", "program"}));
}

// An empty file, a 5-byte file shorter than any trailer, and a program with no table all read as
// absent. Each reports the whole file as the program.
TEST(ExeResources, PlainProgramHasNoTable) {
  vorn_test::TempDir dir;
  vnResourceTable table;
  std::string error;
  for (const std::string& bytes : {std::string(), std::string("short"), kProgram}) {
    const std::string program = dir.write("program", bytes);
    EXPECT_EQ(vnResourceTableRead(program, &table, &error), vnResourceTableState::kAbsent);
    EXPECT_EQ(table.programSize, bytes.size());
    EXPECT_TRUE(table.entries.empty());
  }
}

// A new table replaces the old one rather than being appended. Id 500 gets new bytes and 501 keeps
// its own. Writing with the same file as source and target works, and the expected size holds only
// one program, 8 + 5 resource bytes, two records and one trailer.
TEST(ExeResources, UpdateReplacesInsteadOfStacking) {
  vorn_test::TempDir dir;
  const std::string packed = makePacked(dir);
  const std::string repacked = dir.path("repacked");
  std::string error;
  ASSERT_TRUE(vnResourceWriteCopy(packed, repacked, {{"CAB", 500, bytesOf("new data")}}, &error))
      << error;
  // The same update again, in place: the file must not grow.
  ASSERT_TRUE(vnResourceWriteCopy(repacked, repacked, {{"CAB", 500, bytesOf("new data")}}, &error))
      << error;
  vnResourceTable table;
  ASSERT_EQ(vnResourceTableRead(repacked, &table, &error), vnResourceTableState::kPresent);
  EXPECT_EQ(table.programSize, kProgram.size());
  ASSERT_EQ(table.entries.size(), 2u);
  Bytes data, music;
  ASSERT_TRUE(vnResourceRead(repacked, *vnResourceFind(table, "CAB", 500), &data, &error));
  ASSERT_TRUE(vnResourceRead(repacked, *vnResourceFind(table, "CAB", 501), &music, &error));
  EXPECT_EQ(data, bytesOf("new data"));
  EXPECT_EQ(music, bytesOf("music"));
  EXPECT_EQ(readFile(repacked).size(), kProgram.size() + std::string("new data").size() +
                                           std::string("music").size() + 2 * kResourceEntrySize +
                                           kResourceTrailerSize);
}

// The output buffer starts non-empty, so reading the empty resource must clear it.
TEST(ExeResources, EmptyResourceAndBadTypes) {
  vorn_test::TempDir dir;
  const std::string program = dir.write("program", kProgram);
  std::string error;
  ASSERT_TRUE(vnResourceWriteCopy(program, dir.path("out"), {{"CAB", 7, {}}}, &error)) << error;
  vnResourceTable table;
  ASSERT_EQ(vnResourceTableRead(dir.path("out"), &table, &error), vnResourceTableState::kPresent);
  Bytes bytes{1};
  ASSERT_TRUE(vnResourceRead(dir.path("out"), table.entries.at(0), &bytes, &error)) << error;
  EXPECT_TRUE(bytes.empty());
  // An empty type, a five-letter one and one with an inner NUL are each refused, and no output
  // file is made.
  for (const std::string& type : {std::string(), std::string("CABIN"), std::string("A\0B", 3)}) {
    EXPECT_FALSE(vnResourceWriteCopy(program, dir.path("bad"), {{type, 1, {}}}, &error));
    EXPECT_FALSE(std::filesystem::exists(dir.path("bad")));
  }
}

// One way to damage a packed file: its label, the change made to the file's bytes, and the table
// state reading must then report.
struct Damage {
  const char* name;
  std::function<void(std::string*)> apply;
  vnResourceTableState state;  // what reading the table gives
};

TEST(ExeResources, DamagedTablesAreRefused) {
  // Layout of the packed file: program, "data cabinet" (12), "music" (5),
  // two records, trailer.
  const size_t dataAt = kProgram.size();
  // Dropping the last byte loses the trailer, so the file reads as a plain program, not as
  // damaged. Cutting bytes out of a resource keeps the table bytes intact, but their offsets then
  // no longer fit the file.
  const std::vector<Damage> cases = {
      {"trailer cut off at the end", [](std::string* b) { b->pop_back(); },
       vnResourceTableState::kAbsent},
      {"resource bytes cut out", [&](std::string* b) { b->erase(dataAt + 2, 4); },
       vnResourceTableState::kDamaged},
      {"trailer byte flipped", [](std::string* b) { (*b)[b->size() - 20] ^= 1; },
       vnResourceTableState::kDamaged},
      {"record byte flipped",
       [](std::string* b) { (*b)[b->size() - kResourceTrailerSize - 10] ^= 1; },
       vnResourceTableState::kDamaged},
      {"unknown version",
       [](std::string* b) {
         // Sets the version at trailer+8 to 2 and reseals both checksums, so only the version
         // check can refuse it.
         putLe(b, b->size() - kResourceTrailerSize + 8, 2, 4);
         resealTable(b, 2);
       },
       vnResourceTableState::kDamaged},
      {"count larger than the file",
       [](std::string* b) {
         // Sets the count at trailer+12 to 200 records, far more than the file holds. The records
         // CRC is taken over zero bytes, which gives 0, so the trailer check still passes and the
         // bounds check must catch it.
         putLe(b, b->size() - kResourceTrailerSize + 12, 200, 4);
         resealTable(b, 0);
       },
       vnResourceTableState::kDamaged},
      {"huge count",
       [](std::string* b) {
         // The largest 32-bit count, whose span in bytes far exceeds any file.
         putLe(b, b->size() - kResourceTrailerSize + 12, 0xFFFFFFFFu, 4);
         resealTable(b, 0);
       },
       vnResourceTableState::kDamaged},
      {"start past the records",
       [](std::string* b) {
         // The data start at trailer+16 is set to the file size, past the records.
         putLe(b, b->size() - kResourceTrailerSize + 16, b->size(), 8);
         resealTable(b, 2);
       },
       vnResourceTableState::kDamaged},
      {"entry size past the records",
       [](std::string* b) {
         // The record next to the trailer has its size at +16 set to 1000, more than the bytes
         // between the data start and the records.
         putLe(b, b->size() - kResourceTrailerSize - kResourceEntrySize + 16, 1000, 8);
         resealTable(b, 2);
       },
       vnResourceTableState::kDamaged},
      {"entry size wrapping around",
       [](std::string* b) {
         // An all-ones size makes offset plus size wrap around to one below the offset.
         putLe(b, b->size() - kResourceTrailerSize - kResourceEntrySize + 16, ~0ull, 8);
         resealTable(b, 2);
       },
       vnResourceTableState::kDamaged},
      {"entry before the start",
       [](std::string* b) {
         // The offset at +8 of the record next to the trailer is set to 0, which lies inside the
         // program.
         putLe(b, b->size() - kResourceTrailerSize - kResourceEntrySize + 8, 0, 8);
         resealTable(b, 2);
       },
       vnResourceTableState::kDamaged},
      {"same entry twice",
       [](std::string* b) {
         // Writes id 500 into the record next to the trailer at +4, giving two records the same
         // type and id.
         putLe(b, b->size() - kResourceTrailerSize - kResourceEntrySize + 4, 500, 4);
         resealTable(b, 2);
       },
       vnResourceTableState::kDamaged},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.name);
    vorn_test::TempDir dir;
    std::string bytes = readFile(makePacked(dir));
    damage.apply(&bytes);
    const std::string file = dir.write("damaged", bytes);
    vnResourceTable table;
    std::string error;
    EXPECT_EQ(vnResourceTableRead(file, &table, &error), damage.state);
    // On damage, no entries are returned. Copying from the damaged file must fail and leave an
    // existing target with its old contents.
    if (damage.state == vnResourceTableState::kDamaged) {
      EXPECT_NE(error.find("damaged resource table"), std::string::npos) << error;
      EXPECT_TRUE(table.entries.empty());
      // A damaged table is not carried into a copy, and the target stays as it was.
      const std::string target = dir.write("target", "old");
      EXPECT_FALSE(vnResourceWriteCopy(file, target, {{"CAB", 502, bytesOf("x")}}, &error));
      EXPECT_EQ(readFile(target), "old");
    }
  }
}

// A flipped byte inside the first resource leaves the table readable, since the table checksums do
// not cover resource bytes. Reading id 500 then fails its checksum while 501 still reads.
TEST(ExeResources, DamagedResourceBytesFailTheirChecksum) {
  vorn_test::TempDir dir;
  std::string bytes = readFile(makePacked(dir));
  bytes[kProgram.size() + 3] ^= 0x40;  // inside "data cabinet"
  const std::string file = dir.write("damaged", bytes);
  vnResourceTable table;
  std::string error;
  ASSERT_EQ(vnResourceTableRead(file, &table, &error), vnResourceTableState::kPresent);
  Bytes data;
  EXPECT_FALSE(vnResourceRead(file, *vnResourceFind(table, "CAB", 500), &data, &error));
  EXPECT_NE(error.find("checksum"), std::string::npos) << error;
  Bytes music;
  EXPECT_TRUE(vnResourceRead(file, *vnResourceFind(table, "CAB", 501), &music, &error));
  // Keeping the damaged entry in a copy is refused; replacing it works.
  EXPECT_FALSE(vnResourceWriteCopy(file, dir.path("copy"), {}, &error));
  EXPECT_TRUE(vnResourceWriteCopy(file, dir.path("copy"), {{"CAB", 500, bytesOf("ok")}}, &error))
      << error;
}

// Covers a missing source and a target in a missing folder. The error names the target path, and
// only program remains afterward, so no partial or temporary file is left behind.
TEST(ExeResources, FailedWriteLeavesNothing) {
  vorn_test::TempDir dir;
  const std::string program = dir.write("program", kProgram);
  std::string error;
  EXPECT_FALSE(vnResourceWriteCopy(dir.path("missing"), dir.path("out"), {}, &error));
  EXPECT_FALSE(vnResourceWriteCopy(program, dir.path("no/such/folder/out"), {}, &error));
  EXPECT_NE(error.find("no/such/folder/out"), std::string::npos) << error;
  EXPECT_EQ(folderNames(dir.dir()), (std::vector<std::string>{"program"}));
}

}  // namespace
