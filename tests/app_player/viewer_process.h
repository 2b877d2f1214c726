// The player program started with an argument list in a folder, as its own
// process, for tests that watch its window while it runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace vorn_test {

class ViewerProcess {
 public:
  ViewerProcess(const std::string& folder, const std::vector<std::string>& args)
      : err_(folder + "/viewer.err") {
    std::vector<std::string> argv = {binPath("vorn")};
    argv.insert(argv.end(), args.begin(), args.end());
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(folder.c_str()) != 0) _exit(126);
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      const int out = ::open("/dev/null", O_WRONLY);
      dup2(out, 1);
      std::vector<char*> pointers;
      for (std::string& arg : argv) pointers.push_back(arg.data());
      pointers.push_back(nullptr);
      execv(pointers[0], pointers.data());
      _exit(127);
    }
  }
  ~ViewerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ViewerProcess(const ViewerProcess&) = delete;
  ViewerProcess& operator=(const ViewerProcess&) = delete;

  bool running() {
    int status = 0;
    if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !exited_;
  }
  // Waits for the end, at most the bound (against hanging, not a speed
  // test). True when it ended.
  bool waitForExit(int boundSeconds = 60) {
    for (int tries = 0; tries < boundSeconds * 50 && running(); ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return exited_;
  }
  int status() const { return status_; }
  std::string err() const {
    std::ifstream in(err_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string err_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace vorn_test
