// Cabinets: checked names, nested folders, pattern lists and damaged cabinets.
#include "cabinet.h"

#include <gtest/gtest.h>
#include <libgcab.h>

#include <filesystem>

#include "packing_files.h"
#include "temp_dir.h"

namespace {

using vorn_test::readFile;
using vorn_test::treeFiles;
using vorn_test::writeFile;

namespace fs = std::filesystem;

// Every file under the folder, relative, in sorted order.

// A cabinet written with libgcab itself, so that any name can be stored.
std::string rawCabinet(const vorn_test::TempDir& dir,
                       const std::vector<std::pair<std::string, std::string>>& files) {
  // The cabinet is built directly with libgcab, uncompressed, so the name checks of the cabinet
  // code under test are bypassed. This lets unsafe names be stored for the extraction tests.
  GCabCabinet* cabinet = gcab_cabinet_new();
  GCabFolder* folder = gcab_folder_new(GCAB_COMPRESSION_NONE);
  for (const auto& [name, text] : files) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    GCabFile* file = gcab_file_new_with_bytes(name.c_str(), bytes);
    // Each file is stored under its name exactly as given; FALSE asks for no recursion.
    EXPECT_TRUE(gcab_folder_add_file(folder, file, FALSE, nullptr, nullptr)) << name;
    g_object_unref(file);
    g_bytes_unref(bytes);
  }
  EXPECT_TRUE(gcab_cabinet_add_folder(cabinet, folder, nullptr));
  const std::string path = dir.path("raw.cab");
  GFile* target = g_file_new_for_path(path.c_str());
  // Replace overwrites any raw.cab left by an earlier call in the same folder.
  GFileOutputStream* out =
      g_file_replace(target, nullptr, FALSE, G_FILE_CREATE_NONE, nullptr, nullptr);
  EXPECT_TRUE(
      gcab_cabinet_write_simple(cabinet, G_OUTPUT_STREAM(out), nullptr, nullptr, nullptr, nullptr));
  // The stream is closed before returning, so the cabinet is fully on disk when extraction opens
  // it.
  g_output_stream_close(G_OUTPUT_STREAM(out), nullptr, nullptr);
  g_object_unref(out);
  g_object_unref(target);
  g_object_unref(folder);
  g_object_unref(cabinet);
  return path;
}

// A name passes only when it is relative and stays inside the target. The component .. with either
// slash is refused, while .. inside a name, as in a..b.txt or ..a, is fine. Absolute paths, drive
// letters, empty names, a trailing separator and . alone are all refused.
TEST(Cabinet, NameChecks) {
  const struct {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.txt", true},
      {"scenes/sub/a.vorn", true},
      {"scenes\\sub\\a.vorn", true},
      {"./a.txt", true},
      {"a..b.txt", true},
      {"..a", true},
      {"../a.txt", false},
      {"a/../../b", false},
      {"scenes\\..\\..\\b", false},
      {"a/..", false},
      {"/etc/passwd", false},
      {"\\temp\\x", false},
      {"C:\\windows\\x", false},
      {"c:x", false},
      {"", false},
      {"scenes/", false},
      {".", false},
      {"./", false},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(vnCabinetNameIsSafe(c.name, &error), c.safe) << c.name;
    // Every refused name must also come with a message.
    if (!c.safe) {
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
}

TEST(Cabinet, PatternsCollectNestedFilesOnce) {
  vorn_test::TempDir dir;
  const std::string base = dir.path("demo");
  writeFile(base + "/intro.demo.ini", "[part.1]");
  writeFile(base + "/loading.png", "png");
  writeFile(base + "/scenes/a.vorn", "scene a");
  writeFile(base + "/scenes/B.VORN", "scene b");
  writeFile(base + "/scenes/mesh.x", "mesh");
  writeFile(base + "/scenes/deep/t.png", "texture");
  writeFile(base + "/scenes/notes.txt", "not packed");
  fs::create_directories(base + "/scenes/folder.vorn");  // a folder is not a file
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(vnCabinetCollectFiles(base,
                                    {"scenes/*.vorn", "scenes\\*.x", "scenes/deep/*.PNG",
                                     "scenes/*.vorn", "missing/*.x", "./*.png", "intro.demo.ini"},
                                    &names, &error))
      << error;
  EXPECT_EQ(names,
            (std::vector<std::string>{"scenes/B.VORN", "scenes/a.vorn", "scenes/mesh.x",
                                      "scenes/deep/t.png", "loading.png", "intro.demo.ini"}));
}

// A plain name that does not exist fails, unlike a pattern in a missing folder. So does any
// pattern that reaches outside the base, by .. or by an absolute path.
TEST(Cabinet, PatternsThatFail) {
  vorn_test::TempDir dir;
  writeFile(dir.path("base/a.x"), "a");
  writeFile(dir.path("outside/b.x"), "b");
  for (const char* pattern : {"loading.png", "../outside/*.x", "/tmp/*.x"}) {
    std::vector<std::string> names;
    std::string error;
    EXPECT_FALSE(vnCabinetCollectFiles(dir.path("base"), {pattern}, &names, &error)) << pattern;
    EXPECT_FALSE(error.empty());
  }
}

TEST(Cabinet, RoundTripUnpacksSubFolders) {
  vorn_test::TempDir dir;
  const std::string base = dir.path("demo");
  std::string big;
  // The 100000 bytes cycle through 23 letters, which is repetitive enough that compression should
  // at least halve the size.
  for (int i = 0; i < 100000; ++i) big += static_cast<char>('a' + i % 23);
  writeFile(base + "/top.demo.ini", "[part.1]\nfilename=a.vorn");
  writeFile(base + "/scenes/a.vorn", big);
  // Bytes with NUL and 0xff check that file contents are carried as binary, not text.
  writeFile(base + "/scenes/deep/er/t.png", std::string("\0\1\2\xff", 4));
  const std::vector<std::string> names = {"top.demo.ini", "scenes/a.vorn", "scenes/deep/er/t.png"};
  std::vector<uint8_t> cabinet;
  std::string error;
  ASSERT_TRUE(vnCabinetWrite(base, names, &cabinet, &error)) << error;
  EXPECT_LT(cabinet.size(), big.size() / 2);  // stored compressed
  const std::string file = dir.write("demo.cab", cabinet);
  const std::string slot = dir.path("slot");
  fs::create_directories(slot);
  ASSERT_TRUE(vnCabinetExtract(file, slot, &error)) << error;
  // The tree is listed in sorted order, which differs from the order the names were packed in.
  EXPECT_EQ(treeFiles(slot),
            (std::vector<std::string>{"scenes/a.vorn", "scenes/deep/er/t.png", "top.demo.ini"}));
  for (const std::string& name : names) {
    EXPECT_EQ(readFile(slot + "/" + name), readFile(base + "/" + name)) << name;
  }
}

TEST(Cabinet, EmptyCabinetUnpacksToNothing) {
  vorn_test::TempDir dir;
  std::vector<uint8_t> cabinet;
  std::string error;
  // Zero names must still give a cabinet that extracts without error.
  ASSERT_TRUE(vnCabinetWrite(dir.dir(), {}, &cabinet, &error)) << error;
  const std::string file = dir.write("empty.cab", cabinet);
  fs::create_directories(dir.path("slot"));
  EXPECT_TRUE(vnCabinetExtract(file, dir.path("slot"), &error)) << error;
  EXPECT_TRUE(treeFiles(dir.path("slot")).empty());
}

// Each unsafe name sits beside good.txt. Extraction must fail and name the bad entry. The slot is
// nested under root, so a file escaping by one .. would land in root and show in the tree; only
// slot/good.txt may appear there.
TEST(Cabinet, UnsafeNamesAreRefusedAndNothingIsWrittenForThem) {
  for (const char* evil : {"../evil.txt", "..\\evil.txt", "sub/../../evil.txt", "/tmp/evil.txt",
                           "\\evil.txt", "C:\\evil.txt"}) {
    SCOPED_TRACE(evil);
    vorn_test::TempDir dir;
    const std::string cab = rawCabinet(dir, {{"good.txt", "good"}, {evil, "evil"}});
    const std::string slot = dir.path("root/slot");
    fs::create_directories(slot);
    std::string error;
    EXPECT_FALSE(vnCabinetExtract(cab, slot, &error));
    EXPECT_NE(error.find("evil.txt"), std::string::npos) << error;
    EXPECT_EQ(treeFiles(dir.path("root")), (std::vector<std::string>{"slot/good.txt"}));
    // The absolute target counts only when it holds this test's text, so an unrelated file already
    // at that path does not fail the check.
    EXPECT_FALSE(fs::exists("/tmp/evil.txt") && readFile("/tmp/evil.txt") == "evil");
  }
}

// Every damaged form must fail with a message, and anything written must lie under slot/.
TEST(Cabinet, DamagedCabinetsFailWithoutWritingOutside) {
  vorn_test::TempDir dir;
  writeFile(dir.path("src/a.txt"), std::string(5000, 'a'));
  writeFile(dir.path("src/sub/b.txt"), std::string(5000, 'b'));
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(vnCabinetWrite(dir.path("src"), {"a.txt", "sub/b.txt"}, &good, &error)) << error;
  const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"empty file", {}},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
      {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"not a cabinet", std::vector<uint8_t>(200, 'x')},
      {"compressed data damaged",
       [&] {
         auto bad = good;
         // Flips bits in the twenty bytes ending 20 bytes before the end of the file.
         for (size_t i = bad.size() - 40; i < bad.size() - 20; ++i) bad[i] ^= 0x5a;
         return bad;
       }()},
      {"wrong file count",
       [&] {
         auto bad = good;
         // Offsets 28 and 29 hold the 16-bit file count in a cabinet header; both are set to 0xff.
         bad[28] = 0xff;
         bad[29] = 0xff;
         return bad;
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    // A fresh folder for each case keeps files from one case out of the next case's tree check.
    vorn_test::TempDir run;
    const std::string file = run.write("bad.cab", bytes);
    const std::string slot = run.path("root/slot");
    fs::create_directories(slot);
    EXPECT_FALSE(vnCabinetExtract(file, slot, &error));
    EXPECT_FALSE(error.empty());
    for (const std::string& written : treeFiles(run.path("root"))) {
      // A string whose last "slot/" starts at position 0 begins with "slot/".
      EXPECT_EQ(written.rfind("slot/", 0), 0u) << written;
    }
  }
}

}  // namespace
