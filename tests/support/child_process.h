// A program started as its own process in a folder, with its standard error
// in a file, for tests that watch it while it runs; started as careless
// users start it where a test asks (a stream closed, under nohup, in a
// process group of its own, on a kernel without close_range). Killed when
// the object goes while the program still runs.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace vorn_test {

// Makes close_range fail with ENOSYS in this process and what it starts, as
// on kernels before 5.9 (a seccomp filter; the programs tested make native
// system calls only). False when the filter cannot be installed.
inline bool refuseCloseRange() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_close_range, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The text of a file of /proc, "" when it cannot be read. A process may
// end between the opening and the reading of its files, and the reading
// then fails (ESRCH): a stream would throw for it, so plain reads are used.
inline std::string procText(const std::string& path) {
  std::string text;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
      text.append(buffer, static_cast<size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      if (got < 0) text.clear();
      break;
    }
  }
  close(fd);
  return text;
}

// True when the process has ended (gone, or a zombie nobody reaps) within
// the bound: a bound against hanging, not a speed test.
inline bool processEnds(pid_t pid, int boundSeconds = 10) {
  for (int tries = 0; tries < boundSeconds * 100; ++tries) {
    const std::string stat = procText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || stat.compare(close, 3, ") Z") == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The processes that the process started and that run under the name
// (their thread name, as ps and top show it). A zombie keeps its name until
// it is reaped but runs no more: it is not listed.
inline std::vector<pid_t> childrenNamed(pid_t parent, const std::string& name) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    const std::string stat = procText("/proc/" + std::to_string(pid) + "/stat");
    const size_t open = stat.find('(');
    const size_t close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) continue;
    // After the name: the state, then the parent.
    char state = 0;
    int ppid = 0;
    if (std::sscanf(stat.c_str() + close + 1, " %c %d", &state, &ppid) != 2) continue;
    if (ppid == parent && state != 'Z' && state != 'X' &&
        stat.substr(open + 1, close - open - 1) == name) {
      found.push_back(pid);
    }
  }
  closedir(proc);
  return found;
}

// Kills the guardian of the temporary files that the process started
// ("vorn-guardian") with SIGKILL, and waits until the process has reaped it
// and runs a new one, at most the bound (against hanging, not a speed
// test). True when it has; false also when no single guardian ran.
inline bool guardianReplacedAfterKill(pid_t parent, int boundSeconds = 10) {
  const std::vector<pid_t> guardians = childrenNamed(parent, "vorn-guardian");
  if (guardians.size() != 1 || kill(guardians[0], SIGKILL) != 0) return false;
  const pid_t killed = guardians[0];
  const std::string killedEntry = "/proc/" + std::to_string(killed);
  for (int tries = 0; tries < boundSeconds * 100; ++tries) {
    // Only a running guardian other than the killed one has taken over,
    // however the killing, the reaping and this listing fall: the killed
    // one may still be listed until its zombie state shows. The program
    // starts the new one after reaping the old, so the old one's entry is
    // gone by then; it is checked after the listing for that reason.
    const std::vector<pid_t> now = childrenNamed(parent, "vorn-guardian");
    const bool another = now.size() == 1 && now[0] != killed;
    if (another && access(killedEntry.c_str(), F_OK) != 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

class ChildProcess {
 public:
  struct Options {
    std::string folder;                    // the program's current folder
    std::vector<std::string> argv;         // argv[0] is the program's path
    std::vector<std::string> environment;  // "NAME=value", later ones win
    std::string errFile;                   // receives standard error
    bool quietOut = false;                 // standard output to /dev/null
    bool outPipe = false;                  // standard output into a pipe (see outputEnds)
    bool errHeld = false;  // standard error into a pipe that is never read (see errFull)
    std::vector<int> closedStreams{};  // standard streams closed at the start
    bool ignoreHangUp = false;         // SIGHUP ignored, as under nohup
    bool ownGroup = false;             // a process group of its own, as timeout makes
    bool closeRangeRefused = false;    // see refuseCloseRange
    bool inheritsDescriptor = false;   // one more open, as `3<file` or make's jobserver give
    std::string outFile = {};          // receives standard output when given
  };

  ChildProcess() = default;
  ~ChildProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
    if (errHeld_ >= 0) close(errHeld_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  void launch(Options options) {
    errFile_ = options.errFile;
    std::fflush(nullptr);
    int out[2] = {-1, -1};
    if (options.outPipe && pipe2(out, O_CLOEXEC) != 0) return;
    int held[2] = {-1, -1};
    if (options.errHeld && (pipe2(held, O_CLOEXEC) != 0 || fcntl(held[0], F_SETPIPE_SZ, 1) < 0)) {
      return;
    }
    pid_ = fork();
    if (pid_ != 0) {
      if (out[1] >= 0) close(out[1]);
      if (held[1] >= 0) close(held[1]);
      out_ = out[0];
      errHeld_ = held[0];
      return;
    }
    if (chdir(options.folder.c_str()) != 0) _exit(126);
    for (std::string& entry : options.environment) putenv(entry.data());
    const int err = ::open(options.errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(err, 2);
    if (err != 2) close(err);
    if (options.quietOut) dup2(::open("/dev/null", O_WRONLY), 1);
    if (!options.outFile.empty()) {
      dup2(::open(options.outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
    }
    if (options.outPipe) dup2(out[1], 1);
    if (options.errHeld) dup2(held[1], 2);
    for (int stream : options.closedStreams) close(stream);
    if (options.ignoreHangUp) ::signal(SIGHUP, SIG_IGN);
    if (options.ownGroup) setpgid(0, 0);
    if (options.inheritsDescriptor) ::open("/dev/null", O_RDONLY);
    if (options.closeRangeRefused && !refuseCloseRange()) _exit(125);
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
  // Sends the signal to the program's process group (with ownGroup).
  void signalGroup(int number) const { kill(-pid_, number); }
  // Reads the standard output pipe (with outPipe) until every copy of its
  // writing end is closed, at most the bound: true when it ended.
  bool outputEnds(int boundSeconds = 60) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(boundSeconds);
    char buffer[4096];
    while (std::chrono::steady_clock::now() < end) {
      pollfd ready = {out_, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      const ssize_t got = read(out_, buffer, sizeof buffer);
      if (got == 0) return true;
      if (got < 0 && errno != EINTR) return false;
    }
    return false;
  }
  // Waits until the standard error pipe (with errHeld), of the smallest
  // size the system allows, holds at least that many bytes; at most the
  // bound. True when it does.
  bool errHolds(int bytes, int boundSeconds = 60) const {
    for (int tries = 0; tries < boundSeconds * 100; ++tries) {
      int held = 0;
      if (ioctl(errHeld_, FIONREAD, &held) != 0) return false;
      if (held >= bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // The exit status, or minus the signal that ended it.
  int status() const { return status_; }
  pid_t pid() const { return pid_; }
  std::string err() const {
    std::ifstream in(errFile_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string errFile_;
  int out_ = -1;
  int errHeld_ = -1;
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
};

}  // namespace vorn_test
