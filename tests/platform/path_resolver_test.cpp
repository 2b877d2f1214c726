// The file-name resolver on a small tree whose names differ from the asked
// ones in letter case.
#include "path_resolver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_dir.h"

namespace {

TEST(PathResolver, FindsEachComponentAsWindowsWould) {
  vorn_test::TempDir dir;
  std::filesystem::create_directories(dir.path("Scenes/Meshes"));
  dir.write("Scenes/Meshes/Rock.x", "");
  dir.write("Scenes/red.vorn", "");
  // Two entries differing only in case, and three that fold alike.
  dir.write("Both.png", "");
  dir.write("both.png", "");
  dir.write("tEx.png", "");
  dir.write("TEX.png", "");
  dir.write("Tex.png", "");
  dir.write("file.txt", "");
  // One folder unpacked under two spellings, as archives made on Windows do.
  std::filesystem::create_directories(dir.path("Textures"));
  std::filesystem::create_directories(dir.path("textures"));
  dir.write("Textures/a.png", "");
  dir.write("textures/b.png", "");
  dir.write("Textures/c.png", "");
  dir.write("textures/c.png", "");
  const std::string root = dir.dir() + "/";

  const struct {
    const char* asked;
    const char* found;  // relative to the folder
  } cases[] = {
      {"Scenes/red.vorn", "Scenes/red.vorn"},            // exact
      {"Scenes/RED.vorn", "Scenes/red.vorn"},            // one component off
      {"scenes/meshes/ROCK.X", "Scenes/Meshes/Rock.x"},  // several off
      {"scenes\\MESHES\\rock.x", "Scenes/Meshes/Rock.x"},
      {"scenes/meshes/", "Scenes/Meshes/"},
      {"scenes/./Meshes/../RED.VORN", "Scenes/./Meshes/../red.vorn"},
      {"both.png", "both.png"},  // the exact one wins
      {"Both.png", "Both.png"},
      {"BOTH.PNG", "Both.png"},  // else the first in byte order
      {"tex.PNG", "TEX.png"},
      {"scenes/none.vorn", "scenes/none.vorn"},  // nothing matches: as asked
      {"FILE.TXT/x", "FILE.TXT/x"},              // a file where a folder is expected
      {"file.txt/x", "file.txt/x"},
      // Every spelling reaches both halves of a folder unpacked twice.
      {"textures/a.png", "Textures/a.png"},
      {"TEXTURES/b.png", "textures/b.png"},
      {"TEXTURES/A.PNG", "Textures/a.png"},
      {"Textures/B.png", "textures/b.png"},
      // Both hold the file: the exactly spelled folder, else byte order.
      {"textures/c.png", "textures/c.png"},
      {"TEXTURES/C.PNG", "Textures/c.png"},
      {"textures/d.png", "textures/d.png"},  // in neither: as asked
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(vnResolvePath((root + c.asked).c_str()), root + c.found);
  }
}

TEST(PathResolver, RelativeNamesAreFoundInTheCurrentFolder) {
  vorn_test::TempDir dir;
  dir.write("Demo.ini", "");
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.dir());
  EXPECT_EQ(vnResolvePath("DEMO.INI"), "Demo.ini");
  EXPECT_EQ(vnResolvePath("./demo.ini"), "./Demo.ini");
  EXPECT_EQ(vnResolvePath(""), "");
  // The current folder unpacked under a second spelling: a name missing
  // here is found in the other one, by its absolute path.
  std::filesystem::create_directories(dir.path("Scenes"));
  std::filesystem::create_directories(dir.path("scenes"));
  dir.write("Scenes/a.vorn", "");
  dir.write("scenes/b.vorn", "");
  std::filesystem::current_path(dir.path("Scenes"));
  EXPECT_EQ(vnResolvePath("A.VORN"), "a.vorn");
  EXPECT_EQ(vnResolvePath("B.vorn"),
            std::filesystem::canonical(dir.path("scenes/b.vorn")).string());
  EXPECT_EQ(vnResolvePath("c.vorn"), "c.vorn");
  std::filesystem::current_path(before);
}

}  // namespace
