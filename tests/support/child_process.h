// A program started as its own process in a folder, with its standard error
// in a file, for tests that watch it while it runs. Killed when the object
// goes while the program still runs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vorn_test {

class ChildProcess {
 public:
  struct Options {
    std::string folder;                    // the program's current folder
    std::vector<std::string> argv;         // argv[0] is the program's path
    std::vector<std::string> environment;  // "NAME=value", later ones win
    std::string errFile;                   // receives standard error
    bool quietOut = false;                 // standard output to /dev/null
    std::string outFile = {};              // receives standard output when given
  };

  ChildProcess() = default;
  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void launch(Options options) {
    errFile_ = options.errFile;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ != 0) return;
    if (chdir(options.folder.c_str()) != 0) _exit(126);
    for (std::string& entry : options.environment) putenv(entry.data());
    const int err = ::open(options.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    if (options.quietOut) dup2(::open("/dev/null", O_WRONLY), 1);
    if (!options.outFile.empty()) {
      dup2(::open(options.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    }
    std::vector<char*> argv;
    for (std::string& arg : options.argv) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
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
  // Waits for the end, at most the bound (so that a hanging program fails
  // the test instead of blocking it; not a speed test). True when it ended.
  bool waitForExit(int boundSeconds = 60) {
    for (int tries = 0; tries < boundSeconds * 50 && running(); ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return exited_;
  }
  void signal(int number) const { kill(pid_, number); }
  // The exit status, or minus the signal that ended it.
  int status() const { return status_; }
  pid_t pid() const { return pid_; }
  std::string err() const {
    std::ifstream in(errFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string errFile_;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace vorn_test
