// A packed demo as its user meets it: the demo packed by the real program,
// the packed executable alone in an empty folder (with the setup file beside
// it, since dialogs are off in tests) and started there without arguments,
// with a private temporary folder to see what it leaves.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"
#include "temp_dir.h"

namespace vorn_test {

class PackedPlayer : public ChildProcess {
 public:
  // Packs the script (an absolute path) into the folder's executable "demo".
  PackedPlayer(const TempDir& dir, const std::string& script, const std::string& setup)
      : dir_(dir) {
    std::filesystem::create_directories(dir.path("run"));
    std::filesystem::create_directories(tmp());
    const ProgramResult packed =
        runProgram({binPath("vorn"), "-demoexe", dir.path("run/demo"), script});
    packOutput_ = packed.err;
    std::ofstream(dir.path("run/vorn-setup.ini")) << setup;
  }

  bool packed() const { return std::filesystem::exists(dir_.path("run/demo")); }
  const std::string& packOutput() const { return packOutput_; }

  // Starts it; prepare, when given, changes how (streams, signals, group);
  // entries of the environment ("NAME=value") are set after the usual ones.
  void start(void (*prepare)(Options*) = nullptr,
             const std::vector<std::string>& environment = {}) {
    Options options{dir_.path("run"),
                    {"./demo"},
                    {"TMPDIR=" + tmp(), "SDL_AUDIODRIVER=dummy"},
                    dir_.path("player.err")};
    options.environment.insert(options.environment.end(), environment.begin(), environment.end());
    if (prepare) prepare(&options);
    launch(options);
  }
  // Waits for the end, at most the bound (against a hanging player).
  bool waitForExit(int boundSeconds = 90) { return ChildProcess::waitForExit(boundSeconds); }
  std::string tmp() const { return dir_.path("tmp"); }
  // What the temporary folder holds.
  std::vector<std::string> leftovers() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp())) {
      names.push_back(entry.path().string());
    }
    return names;
  }

 private:
  const TempDir& dir_;
  std::string packOutput_;
};

}  // namespace vorn_test
