// The files a demo loads, found from its script's folder as the load finds
// them, for the packer.
#include "demo_files.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "demo_load.h"
#include "demo_script.h"
#include "files.h"
#include "helpers.h"
#include "path_resolver.h"
#include "scene_files.h"

namespace {

namespace fs = std::filesystem;

// Collects the files of one list, relative to the demo's folder.
class FileList {
 public:
  FileList(const fs::path& demoFolder, std::vector<std::string>* names)
      : demoFolder_(demoFolder), names_(names) {}

  // Adds the file (relative to the current folder, or absolute) as it stands
  // on disk; one that is missing (when required) or outside the demo's
  // folder is named on standard error, with what named it.
  void add(const std::string& path, bool required, const std::string& namedBy) {
    std::error_code failed;
    const fs::path current = fs::current_path(failed);
    const fs::path absolute = fs::path(path).is_absolute() ? fs::path(path) : current / path;
    const std::string found = vnResolvePath(absolute.lexically_normal().c_str());
    if (!vnIsRegularFile(found)) {
      if (required) note(found, namedBy, "no such file");
      return;
    }
    const fs::path inside = fs::path(found).lexically_relative(demoFolder_);
    if (inside.empty() || *inside.begin() == "..") {
      note(found, namedBy, ("it lies outside the demo's folder " + demoFolder_.string()).c_str());
      return;
    }
    if (std::find(names_->begin(), names_->end(), inside.string()) == names_->end()) {
      names_->push_back(inside.string());
    }
  }

 private:
  static void note(const std::string& path, const std::string& namedBy, const char* why) {
    std::fprintf(stderr, "vnDemoExeBuild: %s, named by %s, is not packed: %s\n", path.c_str(),
                 namedBy.c_str(), why);
  }

  fs::path demoFolder_;
  std::vector<std::string>* names_;
};

// The scene and what it names, from its folder below the demo's folder.
void addScene(const fs::path& demoFolder, const char* directory, const char* filename,
              FileList* list) {
  if (!filename[0]) return;
  const std::string scene = std::string(directory) + (directory[0] ? "/" : "") + filename;
  if (vnChangeDir(demoFolder.c_str()) == 0 || (directory[0] && vnChangeDir(directory) == 0)) {
    list->add((demoFolder / vnNativePath(scene.c_str())).string(), true, "the script");
    return;
  }
  std::vector<vnSceneFile> files;
  vnSceneFilesList(filename, &files);
  for (size_t i = 0; i < files.size(); ++i) {
    list->add(files[i].path, files[i].required, i == 0 ? "the script" : scene);
  }
}

}  // namespace

void vnDemoFilesList(const vnDemo& demo, const std::string& scriptFolder, vnDemoFileLists* lists) {
  std::error_code failed;
  const fs::path home = fs::current_path(failed);
  fs::path demoFolder = fs::canonical(scriptFolder, failed);
  if (failed) demoFolder = fs::path(scriptFolder).lexically_normal();
  FileList data(demoFolder, &lists->data);
  FileList music(demoFolder, &lists->music);
  for (irr::s32 p = 0; p < demo.partCount; ++p) {
    const vnDemoPart& part = demo.parts[p];
    addScene(demoFolder, part.directory, part.filename, &data);
    for (irr::s32 e = 0; e < part.extraCount; ++e) {
      addScene(demoFolder, part.extras[e].directory, part.extras[e].filename, &data);
    }
    if (part.music[0]) {
      char path[kMediaPathSize];
      vnDemoMediaPath(path, demo.musicDirectory, part.music);
      music.add((demoFolder / vnNativePath(path)).string(), true, "the script");
    }
  }
  fs::current_path(home, failed);
}
