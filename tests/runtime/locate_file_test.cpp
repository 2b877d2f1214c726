// The search order of shader files and the setup file, the file test, and
// the program's own path and folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "helpers.h"
#include "runtime_limits.h"
#include "temp_dir.h"
#include "temp_tree.h"

namespace {

// A file beside the test program, removed again by the destructor.
class ProgramFolderFile {
 public:
  // The relative name is appended directly to vnExeDirectory(), with no separator added, because
  // the ProgramPath test below expects that folder to end in '/'.
  explicit ProgramFolderFile(const std::string& relative)
      : path_(std::string(vnExeDirectory()) + relative) {
    // Folders such as "shaders/" below the program folder must exist before the stream opens, or
    // the file is not created and the lookups below find nothing.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path());
    std::ofstream(path_) << "x";
  }
  ~ProgramFolderFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::string uniqueName(const char* stem) {
  // These files go beside the program, not into the temporary tree, so the process id keeps the
  // names of runs of separate processes apart.
  return std::string("locate-") + stem + "-" + std::to_string(getpid()) + ".hlsl";
}

}  // namespace

TEST(ProgramPath, ArgumentZeroIsTheProgramAndItsFolderEndsInASlash) {
  // On Linux, /proc/self/exe links to the full path of the running program.
  const std::string program = std::filesystem::read_symlink("/proc/self/exe").string();
  ASSERT_GE(vnArgCount(), 1);
  EXPECT_EQ(vnArgGet(0), program);
  // An index equal to the count, and a negative index, are both out of range and give a null
  // pointer.
  EXPECT_EQ(vnArgGet(vnArgCount()), nullptr);
  EXPECT_EQ(vnArgGet(-1), nullptr);
  // Everything up to and including the last '/', so "/opt/vorn/tests" gives "/opt/vorn/".
  const std::string folder = program.substr(0, program.rfind('/') + 1);
  EXPECT_EQ(vnExeDirectory(), folder);
}

TEST(LocateFile, FindsTheFirstReadableCandidateInOrder) {
  TempTree tree;
  tree.enter();
  const std::string inCurrent = uniqueName("current");
  const std::string inShaders = uniqueName("shaders");
  const std::string inProgram = uniqueName("program");
  const std::string inProgramShaders = uniqueName("program-shaders");
  const std::string nowhere = uniqueName("nowhere");
  tree.file(inCurrent);
  tree.file("shaders/" + inShaders);
  // The same name in the current folder and in its shaders/ folder: the current folder must win.
  tree.file("shaders/" + inCurrent);
  tree.folder(nowhere);  // a folder is no file
  const ProgramFolderFile programFile(inProgram);
  const ProgramFolderFile programShadersFile("shaders/" + inProgramShaders);
  // The program folder's shaders/ copy of inShaders must lose to the current folder's shaders/
  // copy.
  const ProgramFolderFile programShadersDuplicate("shaders/" + inShaders);

  // Compared as pointers: a name found as given comes back as the argument itself, not as a copy.
  EXPECT_EQ(vnLocateFile(inCurrent.c_str()), inCurrent.c_str()) << "the caller's own pointer";
  // Taken together, the order is the current folder, its shaders/ folder, the program folder, then
  // the program folder's shaders/ folder.
  EXPECT_EQ(vnLocateFile(inShaders.c_str()), "shaders/" + inShaders);
  EXPECT_EQ(vnLocateFile(inProgram.c_str()), programFile.path());
  EXPECT_EQ(vnLocateFile(inProgramShaders.c_str()), programShadersFile.path());
  // A name found nowhere, here only a folder, also returns the caller's own pointer.
  EXPECT_EQ(vnLocateFile(nowhere.c_str()), nowhere.c_str()) << "the caller's own pointer";
}

TEST(LocateFile, NamesAreFoundWithBackslashesAndInAnyCase) {
  TempTree tree;
  tree.file("shaders/lpp/Depth.hlsl");
  tree.file("glow/Blur.hlsl");
  tree.file("Setup.INI");
  tree.enter();
  // Backslashes act as separators, and the returned path is spelled as the file is on disk.
  EXPECT_STREQ(vnLocateFile("lpp\\Depth.hlsl"), "shaders/lpp/Depth.hlsl");
  EXPECT_STREQ(vnLocateFile("glow\\Blur.hlsl"), "glow/Blur.hlsl");
  // Folder and file names both match regardless of case; the disk spelling comes back.
  EXPECT_STREQ(vnLocateFile("LPP\\depth.HLSL"), "shaders/lpp/Depth.hlsl");
  EXPECT_STREQ(vnLocateFile("setup.ini"), "Setup.INI");
  EXPECT_EQ(vnFileExists("glow\\Blur.hlsl"), 1);
  EXPECT_EQ(vnFileExists("GLOW/blur.hlsl"), 1);
}

TEST(LocateFile, NamesInLongFoldersAreFoundInAnyCase) {
  // A relative name longer than the longest current folder, written in
  // another case than the file on disk.
  TempTree tree;
  tree.enter();
  const std::string folder = vorn_test::folderOfLength(".", kMaxFolderPath + 100);
  tree.file(folder + "/Long.hlsl");
  EXPECT_EQ(vnLocateFile((folder + "/LONG.hlsl").c_str()), folder + "/Long.hlsl");
}

TEST(LocateFile, NamesTooLongForTheBufferAreNotFound) {
  TempTree tree;
  tree.enter();
  const std::string name(3000, 'n');
  // A 3000-character name does not fit the buffer, so the search is skipped and the caller's
  // pointer returned.
  EXPECT_EQ(vnLocateFile(name.c_str()), name.c_str());
}

TEST(FileExists, OnlyReadableFilesCount) {
  TempTree tree;
  tree.file("scene.vorn");
  tree.file("locked.vorn");
  tree.folder("folder");
  // The file stays present but no one may read it, which vnFileExists must count as absent.
  std::filesystem::permissions(tree.path("locked.vorn"), std::filesystem::perms::none);
  EXPECT_EQ(vnFileExists(tree.path("scene.vorn").c_str()), 1);
  EXPECT_EQ(vnFileExists(tree.path("missing.vorn").c_str()), 0);
  EXPECT_EQ(vnFileExists(tree.path("folder").c_str()), 0);
  if (geteuid() != 0) {  // root reads every file
    EXPECT_EQ(vnFileExists(tree.path("locked.vorn").c_str()), 0);
  }
}
