// A packed demo as its user meets it: the demo packed by the real program,
// the packed executable alone in an empty folder (with the setup file beside
// it, since dialogs are off in tests) and started there without arguments,
// with a private temporary folder to see what it leaves.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "run_program.h"
#include "temp_dir.h"

namespace vorn_test {

class PackedPlayer {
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
  ~PackedPlayer() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  PackedPlayer(const PackedPlayer&) = delete;
  PackedPlayer& operator=(const PackedPlayer&) = delete;

  bool packed() const { return std::filesystem::exists(dir_.path("run/demo")); }
  const std::string& packOutput() const { return packOutput_; }

  void start() {
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir_.path("run").c_str()) != 0) _exit(126);
      setenv("TMPDIR", tmp().c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      const int err = ::open(dir_.path("player.err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      execl("./demo", "./demo", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  // Waits for the end, at most the bound (against a hanging player).
  bool waitForExit(int boundSeconds = 90) {
    for (int tries = 0; tries < boundSeconds * 20 && running(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exited_;
  }
  bool running() {
    if (exited_ || pid_ <= 0) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
    }
    return !exited_;
  }
  void signal(int number) { kill(pid_, number); }
  // The exit status, or minus the signal that ended it.
  int status() const { return status_; }
  std::string err() const {
    std::ifstream in(dir_.path("player.err"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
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
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace vorn_test
