// Extraction slots on the program's own resources: the test program packs a
// copy of itself and runs one test in that copy, which then unpacks its own
// cabinets; the first run checks what the copy left behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cabinet.h"
#include "child_process.h"
#include "exe_resources.h"
#include "packed_demo.h"
#include "packing_files.h"
#include "run_program.h"
#include "temp_dir.h"
#include "temp_guard.h"
#include "tree_removal.h"

namespace {

using vorn_test::folderNames;
using vorn_test::readFile;
using vorn_test::writeFile;

namespace fs = std::filesystem;

// Set in the packed copy: which checks it runs.
constexpr char kChildMode[] = "VORN_PACKED_TEST_MODE";

std::vector<uint8_t> cabinetOf(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(vnCabinetWrite(folder, names, &bytes, &error)) << error;
  return bytes;
}

std::string currentFolder() { return fs::current_path().string(); }

// The parent: packs a copy of this program with the given cabinets, runs the
// named test in it with its own temporary folder, and returns how it ended.
class PackedCopy {
 public:
  explicit PackedCopy(const std::vector<vnResourceData>& resources) {
    fs::create_directories(tmp());
    std::string error;
    program_ = dir_.path("packed-test");
    EXPECT_TRUE(vnResourceWriteCopy("/proc/self/exe", program_, resources, &error)) << error;
  }
  vorn_test::ProgramResult run(const std::string& test, const std::string& mode) {
    setenv(kChildMode, mode.c_str(), 1);
    const std::string oldTmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "";
    setenv("TMPDIR", tmp().c_str(), 1);
    vorn_test::ProgramResult result =
        vorn_test::runProgram({program_, "--gtest_filter=" + test, "--gtest_brief=1"});
    unsetenv(kChildMode);
    if (oldTmp.empty()) {
      unsetenv("TMPDIR");
    } else {
      setenv("TMPDIR", oldTmp.c_str(), 1);
    }
    return result;
  }
  std::string tmp() const { return dir_.path("tmp"); }
  const std::string& program() const { return program_; }
  const vorn_test::TempDir& dir() const { return dir_; }

 private:
  vorn_test::TempDir dir_;
  std::string program_;
};

// Cabinets of the tests: 500 with nested folders, 501 with a name leaving
// its folder, 502 bytes that are no cabinet; no 503.
std::vector<vnResourceData> testCabinets(const vorn_test::TempDir& source) {
  writeFile(source.path("data/intro.demo.ini"), "[part.1]");
  writeFile(source.path("data/scenes/deep/t.png"), "texture");
  writeFile(source.path("data/scenes/a.vorn"), "scene");
  std::vector<vnResourceData> resources;
  resources.push_back(
      {"CAB", 500,
       cabinetOf(source.path("data"), {"intro.demo.ini", "scenes/a.vorn", "scenes/deep/t.png"})});
  std::vector<uint8_t> evil = cabinetOf(source.path("data"), {"scenes/a.vorn"});
  // A stored name replaced by one of the same length that leaves the folder.
  const std::string stored = "scenes\\a.vorn";
  const std::string bad = "..\\..\\evil.vx";
  auto at = std::search(evil.begin(), evil.end(), stored.begin(), stored.end());
  EXPECT_NE(at, evil.end());
  std::copy(bad.begin(), bad.end(), at);
  resources.push_back({"CAB", 501, evil});
  resources.push_back({"CAB", 502, std::vector<uint8_t>(300, 'x')});
  return resources;
}

void childUnpacks() {
  const std::string tmp = std::getenv("TMPDIR");
  const std::string home = currentFolder();
  EXPECT_EQ(vnResourcesPresent(), 0);
  EXPECT_EQ(vnResourceExists(500), 1);
  EXPECT_EQ(vnResourceExists(503), 0);

  ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
  const std::string slot = currentFolder();
  EXPECT_EQ(slot.rfind(tmp + "/TheDemoExtractDir.1.", 0), 0u) << slot;
  EXPECT_EQ(readFile("scenes/deep/t.png"), "texture");
  EXPECT_EQ(readFile("intro.demo.ini"), "[part.1]");
  EXPECT_FALSE(fs::exists("cinderbox.kql"));
  EXPECT_EQ(fs::status(slot).permissions() & fs::perms::all, fs::perms::owner_all);

  // Opening a slot in use replaces its folder.
  ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
  EXPECT_FALSE(fs::exists(slot));
  const std::string second = currentFolder();
  EXPECT_NE(second, slot);

  // Refused names, a damaged cabinet and a missing one leave nothing behind.
  EXPECT_EQ(vnExtractSlotOpen(2, 501), kExtractCabinetFailed);
  EXPECT_EQ(vnExtractSlotOpen(3, 502), kExtractCabinetFailed);
  EXPECT_EQ(vnExtractSlotOpen(4, 503), kExtractNotFound);
  EXPECT_EQ(folderNames(tmp), std::vector<std::string>{fs::path(second).filename().string()});

  EXPECT_EQ(vnExtractSlotOpen(kExtractSlotCount, 500), -1);
  EXPECT_EQ(vnExtractSlotEnter(2), -1);
  EXPECT_EQ(vnExtractSlotEnter(-1), -1);
  EXPECT_EQ(vnExtractSlotClose(2), -1);
  EXPECT_EQ(vnExtractSlotClose(kExtractSlotCount), -1);

  // Closing the slot the current folder lies in leaves it first.
  ASSERT_EQ(chdir("scenes/deep"), 0);
  EXPECT_EQ(vnExtractSlotClose(1), 0);
  EXPECT_EQ(currentFolder(), home);
  EXPECT_FALSE(fs::exists(second));
  EXPECT_EQ(vnExtractSlotEnter(1), -1);

  // A temporary folder whose slot names do not fit is refused.
  setenv("TMPDIR", (tmp + "/" + std::string(kExtractSlotPathSize, 'd')).c_str(), 1);
  EXPECT_EQ(vnExtractSlotOpen(6, 500), -1);
  setenv("TMPDIR", tmp.c_str(), 1);
  EXPECT_TRUE(folderNames(tmp).empty());

  // A slot still open at exit is removed then.
  ASSERT_EQ(vnExtractSlotOpen(5, 500), 0);
}

TEST(ExtractSlots, UnpackTheProgramsOwnCabinets) {
  const char* mode = std::getenv(kChildMode);
  if (mode && std::string(mode) == "unpack") return childUnpacks();
  if (mode) GTEST_SKIP();
  vorn_test::TempDir source;
  PackedCopy copy(testCabinets(source));
  const vorn_test::ProgramResult result =
      copy.run("ExtractSlots.UnpackTheProgramsOwnCabinets", "unpack");
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(result.err.find("evil.vx"), std::string::npos) << result.err;
  EXPECT_TRUE(folderNames(copy.tmp()).empty());
  EXPECT_FALSE(fs::exists(copy.dir().path("evil.vx")));
  EXPECT_FALSE(fs::exists(copy.tmp() + "/../evil.vx"));
}

TEST(ExtractSlots, DamagedTableIsRefused) {
  const char* mode = std::getenv(kChildMode);
  if (mode && std::string(mode) == "damaged") {
    EXPECT_EQ(vnResourcesPresent(), -1);
    EXPECT_EQ(vnResourceExists(500), 0);
    EXPECT_EQ(vnExtractSlotOpen(1, 500), kExtractNotLoadable);
    return;
  }
  if (mode) GTEST_SKIP();
  vorn_test::TempDir source;
  PackedCopy copy(testCabinets(source));
  // One byte of the entry records flipped: the table fails its checksum.
  std::string bytes = readFile(copy.program());
  bytes[bytes.size() - kResourceTrailerSize - 5] ^= 1;
  std::ofstream(copy.program(), std::ios::binary | std::ios::trunc) << bytes;
  const vorn_test::ProgramResult result = copy.run("ExtractSlots.DamagedTableIsRefused", "damaged");
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_NE(result.err.find("damaged resource table"), std::string::npos) << result.err;
  EXPECT_TRUE(folderNames(copy.tmp()).empty());
}

TEST(ExtractSlots, SignalsRemoveTheSlots) {
  const char* mode = std::getenv(kChildMode);
  if (mode && std::string(mode) == "signal") {
    ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
    ASSERT_EQ(vnExtractSlotOpen(2, 500), 0);
    kill(getpid(), SIGTERM);
    pause();
    return;
  }
  if (mode) GTEST_SKIP();
  vorn_test::TempDir source;
  PackedCopy copy(testCabinets(source));
  const vorn_test::ProgramResult result = copy.run("ExtractSlots.SignalsRemoveTheSlots", "signal");
  EXPECT_EQ(result.status, -1);  // ended by the signal, not by exit
  EXPECT_TRUE(folderNames(copy.tmp()).empty());
}

// The ways a process can end that no handler sees, by the mode's name.
void childEnds(const std::string& how) {
  ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
  ASSERT_EQ(vnExtractSlotOpen(2, 500), 0);
  if (how == "abort") std::abort();
  if (how == "crash") raise(SIGSEGV);
  kill(getpid(), how == "SIGKILL" ? SIGKILL : how == "SIGQUIT" ? SIGQUIT : SIGUSR1);
  pause();
}

TEST(ExtractSlots, EveryOtherEndRemovesTheSlots) {
  const char* mode = std::getenv(kChildMode);
  if (mode) {
    if (std::string(mode).rfind("end-", 0) == 0) childEnds(std::string(mode).substr(4));
    return;
  }
  vorn_test::TempDir source;
  PackedCopy copy(testCabinets(source));
  for (const char* how : {"SIGKILL", "SIGQUIT", "SIGUSR1", "abort", "crash"}) {
    SCOPED_TRACE(how);
    const vorn_test::ProgramResult result =
        copy.run("ExtractSlots.EveryOtherEndRemovesTheSlots", std::string("end-") + how);
    EXPECT_NE(result.status, 0);
    // The guardian removes them once the program is gone: a bound, not a speed test.
    for (int tries = 0; tries < 500 && !folderNames(copy.tmp()).empty(); ++tries) usleep(10000);
    EXPECT_TRUE(folderNames(copy.tmp()).empty());
  }
}

// Started with standard output closed: what the program prints never
// reaches the guardian, whose answers stay in step with the requests.
void childWithoutStandardOutput() {
  close(STDOUT_FILENO);
  ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
  std::printf("printed while standard output is closed\n");
  std::fflush(stdout);
  ASSERT_EQ(vnExtractSlotOpen(2, 500), 0);
  EXPECT_EQ(readFile("intro.demo.ini"), "[part.1]");
  EXPECT_EQ(vnExtractSlotClose(1), 0);
  EXPECT_EQ(vnExtractSlotClose(2), 0);
}

// The guardian killed while a slot is open: it is reaped and replaced with
// no request of the program, the new guardian takes over the slot, and the
// program then ends by SIGKILL.
void childOutlivesItsGuardian() {
  ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
  ASSERT_TRUE(vorn_test::guardianReplacedAfterKill(getpid()));
  ASSERT_EQ(vnExtractSlotOpen(2, 500), 0);
  ASSERT_EQ(vnExtractSlotOpen(3, 500), 0);
  EXPECT_EQ(vnExtractSlotClose(3), 0);
  EXPECT_EQ(vorn_test::childrenNamed(getpid(), "vorn-guardian").size(), 1u);
  if (testing::Test::HasFailure()) return;
  kill(getpid(), SIGKILL);
}

// Present while the next guardian is to end between making a path and
// answering for it.
std::string gArmed;

// Each guardian ends between making a path and answering, once for a
// folder and once for a file: the program removes the path nobody answered
// for and has a new guardian make another; it then ends by SIGKILL.
void childOutlivesGuardiansThatMake() {
  gArmed = fs::read_symlink("/proc/self/exe").parent_path() / "armed";
  vnGuardianMadeHook = [] {
    if (unlink(gArmed.c_str()) == 0) raise(SIGKILL);
  };
  const std::string tmp = std::getenv("TMPDIR");
  writeFile(gArmed, "");
  ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
  EXPECT_FALSE(fs::exists(gArmed));
  EXPECT_EQ(folderNames(tmp).size(), 1u);
  writeFile(gArmed, "");
  std::string work;
  const int fd = vnGuardedFileBeside(tmp + "/output", ".work-", &work);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_FALSE(fs::exists(gArmed));
  EXPECT_EQ(folderNames(tmp).size(), 2u);
  if (testing::Test::HasFailure()) return;
  kill(getpid(), SIGKILL);
}

TEST(ExtractSlots, GuardingSurvivesCarelessStarts) {
  const char* mode = std::getenv(kChildMode);
  if (mode && std::string(mode) == "no-stdout") return childWithoutStandardOutput();
  if (mode && std::string(mode) == "guardian-killed") return childOutlivesItsGuardian();
  if (mode && std::string(mode) == "guardian-killed-making") {
    return childOutlivesGuardiansThatMake();
  }
  if (mode) GTEST_SKIP();
  vorn_test::TempDir source;
  PackedCopy copy(testCabinets(source));
  const struct {
    const char* mode;
    int status;  // -1: ended by SIGKILL
    bool told;   // a guardian was replaced, which the program says once
  } cases[] = {
      {"no-stdout", 0, false},
      {"guardian-killed", -1, true},
      {"guardian-killed-making", -1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const vorn_test::ProgramResult result =
        copy.run("ExtractSlots.GuardingSurvivesCarelessStarts", c.mode);
    EXPECT_EQ(result.status, c.status) << result.out << result.err;
    const size_t told = result.err.find("guardian process");
    EXPECT_EQ(told != std::string::npos, c.told) << result.err;
    if (told != std::string::npos) {
      EXPECT_EQ(result.err.find("guardian process", told + 1), std::string::npos) << result.err;
    }
    // The guardian removes them once the program is gone: a bound, not a speed test.
    for (int tries = 0; tries < 500 && !folderNames(copy.tmp()).empty(); ++tries) usleep(10000);
    EXPECT_TRUE(folderNames(copy.tmp()).empty()) << result.err;
  }
}

TEST(ExtractSlots, RelativeTemporaryFolderGivesAbsoluteSlots) {
  const char* mode = std::getenv(kChildMode);
  if (mode && std::string(mode) == "relative") {
    const std::string home = currentFolder();
    setenv("TMPDIR", "relative-tmp", 1);
    fs::create_directory("relative-tmp");
    ASSERT_EQ(vnExtractSlotOpen(1, 500), 0);
    const std::string slot = currentFolder();
    EXPECT_EQ(slot.rfind(home + "/relative-tmp/TheDemoExtractDir.1.", 0), 0u) << slot;
    // The next slot lies beside the first, not inside it.
    ASSERT_EQ(vnExtractSlotOpen(2, 500), 0);
    EXPECT_EQ(currentFolder().rfind(home + "/relative-tmp/TheDemoExtractDir.2.", 0), 0u);
    EXPECT_EQ(vnExtractSlotClose(1), 0);
    EXPECT_EQ(vnExtractSlotClose(2), 0);
    EXPECT_EQ(currentFolder(), home);
    EXPECT_TRUE(folderNames(home + "/relative-tmp").empty());
    return;
  }
  if (mode) GTEST_SKIP();
  vorn_test::TempDir source;
  PackedCopy copy(testCabinets(source));
  const fs::path home = fs::current_path();
  fs::current_path(copy.dir().path(""));
  const vorn_test::ProgramResult result =
      copy.run("ExtractSlots.RelativeTemporaryFolderGivesAbsoluteSlots", "relative");
  fs::current_path(home);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
}

TEST(TreeRemoval, RemovesNestedFoldersAndNeverFollowsLinks) {
  vorn_test::TempDir dir;
  writeFile(dir.path("keep/file.txt"), "kept");
  const std::string tree = dir.path("tree");
  for (int i = 0; i < 300; ++i) writeFile(tree + "/many/f" + std::to_string(i), "x");
  writeFile(tree + "/a/b/c/d/e.txt", "deep");
  fs::create_directory_symlink(dir.path("keep"), tree + "/a/folder-link");
  fs::create_symlink(dir.path("keep/file.txt"), tree + "/file-link");
  EXPECT_TRUE(vnRemoveTree(tree.c_str()));
  EXPECT_FALSE(fs::exists(tree));
  EXPECT_EQ(readFile(dir.path("keep/file.txt")), "kept");
  EXPECT_TRUE(vnRemoveTree(tree.c_str()));   // already gone
  EXPECT_EQ(vnDeleteTree(tree.c_str()), 0);  // nothing there to delete: a failure
  EXPECT_EQ(vnDeleteTree(dir.path("keep").c_str()), 1);
  EXPECT_FALSE(fs::exists(dir.path("keep")));
  EXPECT_FALSE(vnRemoveTree(""));
}

}  // namespace
