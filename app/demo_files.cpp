// The files a demo loads, found from its script's folder as the load finds
// them and named as the packed demo looks them up, for the packer.
#include "demo_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "demo_load.h"
#include "demo_script.h"
#include "files.h"
#include "helpers.h"
#include "path_resolver.h"
#include "scene_files.h"

namespace {

namespace fs = std::filesystem;

// A folder the load runs in: its name from the demo's folder, as the packed
// demo finds it in its unpacked copy, and where the system has it, links
// followed.
struct RunFolder {
  fs::path name;
  fs::path real;
};

// Says on standard error that what the demo needs is not packed, and why.
void sayNotPacked(const std::string& what, const std::string& namedBy, const std::string& why) {
  std::fprintf(stderr, "vnDemoExeBuild: %s, named by %s, is not packed: %s\n", what.c_str(),
               namedBy.c_str(), why.c_str());
}

// The folders the script names outside the demo's folder, each named once.
class OutsideFolders {
 public:
  explicit OutsideFolders(const fs::path& demoFolder) : demoFolder_(demoFolder) {}

  // True when the folder lies outside the demo's folder; said the first time.
  bool holds(const char* directory) {
    const std::string name = vnDemoFolderName(demoFolder_.string(), directory);
    if (!vnDemoFolderOutside(name)) return false;
    if (noted_.insert(name).second) {
      sayNotPacked("folder " + (demoFolder_ / name).lexically_normal().string(), "the script",
                   "it lies outside the demo's folder " + demoFolder_.string());
    }
    return true;
  }

 private:
  fs::path demoFolder_;
  std::set<std::string> noted_;
};

// Collects the files of one list, relative to the demo's folder.
class FileList {
 public:
  FileList(const fs::path& demoFolder, std::vector<std::string>* names)
      : demoFolder_(demoFolder), names_(names) {}

  // Adds the file that the load, running in the folder, opens by the path
  // (relative to the folder, or absolute), under the name by which the
  // packed demo finds it: the folder's name joined with the path from the
  // folder, since the packed demo's folders hold no links. One that is
  // missing (when required), or whose name leads outside the demo's folder
  // or to no file or another file there, is named once on standard error,
  // with what named it, and left out.
  void add(const std::string& path, bool required, const std::string& namedBy,
           const RunFolder& at) {
    const fs::path given(path);
    const fs::path absolute = given.is_absolute() ? given : at.real / given;
    const std::string opened = vnResolvePath(absolute.lexically_normal().c_str());
    const fs::path name =
        (at.name / fs::path(opened).lexically_relative(at.real)).lexically_normal();
    const bool outside = name.empty() || *name.begin() == "..";
    if (!vnIsRegularFile(opened)) {
      if (required) note(outside ? opened : (demoFolder_ / name).string(), namedBy, "no such file");
      return;
    }
    if (outside) {
      note(opened, namedBy, "it lies outside the demo's folder " + demoFolder_.string());
      return;
    }
    const std::string packed = vnResolvePath((demoFolder_ / name).c_str());
    std::error_code failed;
    if (!vnIsRegularFile(packed) || !fs::equivalent(packed, opened, failed)) {
      note(opened, namedBy,
           "the packed demo looks for it as " + name.string() +
               ", which the demo's folder does not hold");
      return;
    }
    const std::string stored = fs::path(packed).lexically_relative(demoFolder_).string();
    if (std::find(names_->begin(), names_->end(), stored) == names_->end()) {
      names_->push_back(stored);
    }
  }

 private:
  void note(const std::string& path, const std::string& namedBy, const std::string& why) {
    if (noted_.insert(path).second) sayNotPacked(path, namedBy, why);
  }

  fs::path demoFolder_;
  std::vector<std::string>* names_;
  std::set<std::string> noted_;
};

// The scene and what it names, from its folder below the demo's folder.
void addScene(const fs::path& demoFolder, const char* directory, const char* filename,
              vnSceneFilesReader* reader, FileList* list) {
  if (!filename[0]) return;
  const std::string scene = std::string(directory) + (directory[0] ? "/" : "") + filename;
  if (vnChangeDir(demoFolder.c_str()) == 0 || (directory[0] && vnChangeDir(directory) == 0)) {
    list->add(vnNativePath(scene.c_str()), true, "the script", {"", demoFolder});
    return;
  }
  std::error_code failed;
  const RunFolder at{vnDemoFolderName(demoFolder.string(), directory), fs::current_path(failed)};
  std::vector<vnSceneFile> files;
  reader->list(filename, &files);
  for (size_t i = 0; i < files.size(); ++i) {
    list->add(files[i].path, files[i].required, i == 0 ? "the script" : scene, at);
  }
}

}  // namespace

std::string vnDemoFolderName(const std::string& scriptFolder, const char* directory) {
  const fs::path named = fs::path(scriptFolder) / vnNativePath(directory);
  fs::path found = fs::path(vnResolvePath(named.c_str())).lexically_normal();
  if (!found.has_filename()) found = found.parent_path();
  const fs::path name = found.lexically_relative(fs::path(scriptFolder).lexically_normal());
  return name == "." ? "" : name.string();
}

bool vnDemoFolderOutside(const std::string& name) {
  const fs::path path(name);
  return !path.empty() && *path.begin() == "..";
}

void vnDemoFilesList(const vnDemo& demo, const std::string& scriptFolder, vnDemoFileLists* lists) {
  std::error_code failed;
  const fs::path home = fs::current_path(failed);
  fs::path demoFolder = fs::canonical(scriptFolder, failed);
  if (failed) demoFolder = fs::path(scriptFolder).lexically_normal();
  vnSceneFilesReader reader;
  FileList data(demoFolder, &lists->data);
  FileList music(demoFolder, &lists->music);
  OutsideFolders outside(demoFolder);
  for (irr::s32 p = 0; p < demo.partCount; ++p) {
    const vnDemoPart& part = demo.parts[p];
    if (!outside.holds(part.directory)) {
      addScene(demoFolder, part.directory, part.filename, &reader, &data);
    }
    for (irr::s32 e = 0; e < part.extraCount; ++e) {
      const vnDemoExtra& extra = part.extras[e];
      if (!outside.holds(extra.directory)) {
        addScene(demoFolder, extra.directory, extra.filename, &reader, &data);
      }
    }
    if (part.music[0] && !outside.holds(demo.musicDirectory)) {
      char path[kMediaPathSize];
      vnDemoMediaPath(path, demo.musicDirectory, part.music);
      music.add(vnNativePath(path), true, "the script", {"", demoFolder});
    }
  }
  if (demo.shadersDirectory[0]) outside.holds(demo.shadersDirectory);
  fs::current_path(home, failed);
}
