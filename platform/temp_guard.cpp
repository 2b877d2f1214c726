// Guarded temporary paths: a signal handler and a guardian process remove them.
#include "temp_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "tree_removal.h"

namespace {

// Signals after which the paths are removed in the process itself, before
// the signal ends it as it would have.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What ps and top show for the guardian (at most 15 characters, the limit
// of a thread name).
constexpr char kGuardianName[] = "vorn-guardian";
// First byte of a message to the guardian, and of its answer: make a file
// or a folder from the pattern after it (answered), stop guarding the path
// after it, or guard the existing path after it (not answered); an answer
// of kFailed carries the error number.
constexpr char kMakeFile = 'F';
constexpr char kMakeFolder = 'D';
constexpr char kRelease = '-';
constexpr char kAdopt = '+';
constexpr char kFailed = '!';
// A message: its kind and a path with its NUL.
constexpr size_t kMessageSize = 1 + kGuardedPathSize;
// The guardian's socket in the guardian: the first descriptor after the
// standard streams, which it closes with everything else.
constexpr int kGuardianSocket = STDERR_FILENO + 1;
// /proc/self/stat holds 52 numbers of at most 20 digits and a name of at
// most 64 bytes: this buffer holds it whole.
constexpr size_t kStatSize = 2048;
// The fields of /proc/self/stat that give where the argument area starts
// and ends, counted from 1.
constexpr int kArgStartField = 48;
constexpr int kArgEndField = 49;

// The guarded paths of the program, for the signal handler; an entry is used
// once its path is complete, so the handler never reads one half-written.
char gPaths[kGuardedPathCount][kGuardedPathSize];
volatile sig_atomic_t gUsed[kGuardedPathCount];
// The program's end of the guardian's socket, -1 while no guardian runs,
// and the guardian's process.
int gGuardian = -1;
pid_t gGuardianProcess = -1;

// The first unused entry of a table, kGuardedPathCount when it is full.
int freeEntry(const volatile sig_atomic_t* used) {
  int entry = 0;
  while (entry < kGuardedPathCount && used[entry]) ++entry;
  return entry;
}

// The used entry of a table that holds the path, -1 when none does.
int entryOf(const char (*paths)[kGuardedPathSize], const volatile sig_atomic_t* used,
            const char* path) {
  for (int i = 0; i < kGuardedPathCount; ++i) {
    if (used[i] && std::strcmp(paths[i], path) == 0) return i;
  }
  return -1;
}

void removeAll(char (*paths)[kGuardedPathSize], const volatile sig_atomic_t* used) {
  for (int i = 0; i < kGuardedPathCount; ++i) {
    if (used[i]) vnRemoveTree(paths[i]);
  }
}

void removeAllOnSignal(int signalNumber) {
  removeAll(gPaths, gUsed);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Sends the message, with the descriptor when it is not -1.
bool sendMessage(int socket, const char* message, size_t size, int fd) {
  iovec part = {const_cast<char*>(message), size};
  msghdr header;
  std::memset(&header, 0, sizeof header);
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  if (fd >= 0) {
    header.msg_control = control;
    header.msg_controllen = sizeof control;
    cmsghdr* rights = CMSG_FIRSTHDR(&header);
    rights->cmsg_level = SOL_SOCKET;
    rights->cmsg_type = SCM_RIGHTS;
    rights->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(rights), &fd, sizeof(int));
  }
  return sendmsg(socket, &header, MSG_NOSIGNAL) == static_cast<ssize_t>(size);
}

// Sends the guardian a message of the kind with the path after it.
bool sendPath(char kind, const char* path) {
  char message[kMessageSize + 1];
  const size_t length = std::strlen(path);
  message[0] = kind;
  std::memcpy(message + 1, path, length + 1);
  return sendMessage(gGuardian, message, length + 2, -1);
}

// Receives one message as a text into buffer (kMessageSize + 1 bytes) and
// the descriptor sent with it (-1 when none): its length, 0 when the other
// end is gone, -1 on failure.
ssize_t receiveMessage(int socket, char* buffer, int* fd) {
  iovec part = {buffer, kMessageSize};
  msghdr header;
  std::memset(&header, 0, sizeof header);
  header.msg_iov = &part;
  header.msg_iovlen = 1;
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
  header.msg_control = control;
  header.msg_controllen = sizeof control;
  ssize_t got;
  do {
    got = recvmsg(socket, &header, MSG_CMSG_CLOEXEC);
  } while (got < 0 && errno == EINTR);
  *fd = -1;
  if (got <= 0) return got;
  buffer[got] = '\0';
  const cmsghdr* rights = CMSG_FIRSTHDR(&header);
  if (rights && rights->cmsg_type == SCM_RIGHTS) std::memcpy(fd, CMSG_DATA(rights), sizeof(int));
  return got;
}

// The guardian's answer to a request to make a path: it makes the path
// itself and records it before answering, so no moment exists at which the
// path is there and unguarded.
void answerMake(int socket, char* message, char (*paths)[kGuardedPathSize], sig_atomic_t* used) {
  const int entry = freeEntry(used);
  char* pattern = message + 1;
  int fd = -1;
  bool made = false;
  if (entry == kGuardedPathCount) {
    errno = EMFILE;
  } else if (message[0] == kMakeFile) {
    fd = mkostemp(pattern, O_CLOEXEC);
    made = fd >= 0;
  } else {
    made = mkdtemp(pattern) != nullptr;
  }
  if (!made) {
    const char failed[] = {kFailed, static_cast<char>(errno)};
    sendMessage(socket, failed, sizeof failed, -1);
    return;
  }
  const size_t length = std::strlen(pattern);
  std::memcpy(paths[entry], pattern, length + 1);
  used[entry] = 1;
  sendMessage(socket, message, length + 1, fd);
  if (fd >= 0) close(fd);
}

// Records an existing path in a free entry of the table; a full table
// leaves it unguarded.
void adopt(const char* path, char (*paths)[kGuardedPathSize], sig_atomic_t* used) {
  const int entry = freeEntry(used);
  if (entry == kGuardedPathCount) return;
  std::memcpy(paths[entry], path, std::strlen(path) + 1);
  used[entry] = 1;
}

// Names the guardian in ps and top: its thread name, and its argument area
// (what ps -f and /proc/PID/cmdline show) overwritten with the name, found
// through /proc/self/stat. Plain system calls only (see guard).
void nameGuardian() {
  prctl(PR_SET_NAME, kGuardianName);
  char stat[kStatSize];
  const int fd = open("/proc/self/stat", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  const ssize_t got = read(fd, stat, sizeof stat - 1);
  close(fd);
  if (got <= 0) return;
  stat[got] = '\0';
  // The name in parentheses may hold blanks: fields are counted from the
  // last ')', which ends the second one.
  const char* at = std::strrchr(stat, ')');
  if (!at) return;
  unsigned long long area[2] = {0, 0};
  int field = 2;
  for (++at; *at != '\0' && field <= kArgEndField; ++at) {
    if (*at == ' ') {
      ++field;
    } else if (field >= kArgStartField && *at >= '0' && *at <= '9') {
      unsigned long long& value = area[field - kArgStartField];
      value = value * 10 + static_cast<unsigned>(*at - '0');
    }
  }
  if (area[1] <= area[0]) return;
  char* start = reinterpret_cast<char*>(static_cast<uintptr_t>(area[0]));
  const size_t size = static_cast<size_t>(area[1] - area[0]);
  std::memset(start, 0, size);
  std::memcpy(start, kGuardianName, std::min(sizeof kGuardianName - 1, size - 1));
}

// The guardian: makes and records the paths the program asks for and
// removes what is left when the socket ends with the program. It runs in a
// child of a possibly threaded program, so it uses only plain system calls
// (no allocation, no locks).
[[noreturn]] void guard(int socket) {
  // A session of its own: a signal to the program's process group (Ctrl-C,
  // a closed terminal, kill -9 of the group) does not reach it, so it
  // outlives the program to clean up after it.
  setsid();
  nameGuardian();
  // The program's cleanup handlers, inherited by a guardian started after
  // them, act on the program's paths: here the signals take their default
  // action.
  for (int signalNumber : kCleanupSignals) signal(signalNumber, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Holds nothing of the program open (its display, its pipes, its end of
  // this socket) and no folder busy. closefrom falls back on the entries of
  // /proc/self/fd where close_range is refused (kernels before 5.9, seccomp
  // filters); where neither works it ends the guardian, and the program's
  // guarded paths are refused.
  if (dup2(socket, kGuardianSocket) < 0) _exit(1);
  for (int fd = 0; fd < kGuardianSocket; ++fd) close(fd);
  closefrom(kGuardianSocket + 1);
  if (chdir("/") != 0) _exit(1);

  static char paths[kGuardedPathCount][kGuardedPathSize];
  static sig_atomic_t used[kGuardedPathCount];
  static char message[kMessageSize + 1];
  for (;;) {
    int fd;
    if (receiveMessage(kGuardianSocket, message, &fd) <= 0) break;
    if (fd >= 0) close(fd);
    if (message[0] == kRelease) {
      const int entry = entryOf(paths, used, message + 1);
      if (entry >= 0) used[entry] = 0;
    } else if (message[0] == kAdopt) {
      adopt(message + 1, paths, used);
    } else {
      answerMake(kGuardianSocket, message, paths, used);
    }
  }
  removeAll(paths, used);
  _exit(0);
}

// The descriptor moved to 3 or above (the original closed), or -1: never a
// standard stream, which the program writes to even when it was closed at
// its start.
int aboveStandardStreams(int fd) {
  if (fd > STDERR_FILENO) return fd;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  const int saved = errno;
  close(fd);
  errno = saved;
  return moved;
}

// Installs the cleanup handler, once, for each signal whose action is the
// default one: a signal the program ignores (as under nohup) or handles
// itself stays so.
void installCleanupHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = removeAllOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kCleanupSignals) sigaddset(&action.sa_mask, signalNumber);
  for (int signalNumber : kCleanupSignals) {
    struct sigaction current;
    if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
      sigaction(signalNumber, &action, nullptr);
    }
  }
}

// Starts the guardian when none runs, hands it the paths guarded so far and
// installs the signal handlers. False with errno set when it cannot start.
bool startGuardian() {
  if (gGuardian >= 0) return true;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  ends[0] = aboveStandardStreams(ends[0]);
  ends[1] = aboveStandardStreams(ends[1]);
  const pid_t child = ends[0] >= 0 && ends[1] >= 0 ? fork() : -1;
  if (child < 0) {
    const int saved = errno;
    if (ends[0] >= 0) close(ends[0]);
    if (ends[1] >= 0) close(ends[1]);
    errno = saved;
    return false;
  }
  if (child == 0) guard(ends[1]);
  close(ends[1]);
  gGuardian = ends[0];
  gGuardianProcess = child;
  installCleanupHandlers();
  for (int entry = 0; entry < kGuardedPathCount; ++entry) {
    if (gUsed[entry]) sendPath(kAdopt, gPaths[entry]);
  }
  return true;
}

// True when a failed exchange with the guardian means that it has ended.
bool guardianGone(ssize_t got) { return got == 0 || errno == EPIPE || errno == ECONNRESET; }

// After the guardian ended before the program (a user killed it): reaps it,
// says so on standard error the first time, and starts a new one that takes
// over the paths still guarded.
void replaceGuardian(const char* caller) {
  close(gGuardian);
  gGuardian = -1;
  while (waitpid(gGuardianProcess, nullptr, 0) < 0 && errno == EINTR) {
  }
  static bool told = false;
  if (!told) {
    told = true;
    std::fprintf(stderr,
                 "%s: the guardian process %d of the temporary files ended; a new one "
                 "takes over\n",
                 caller, static_cast<int>(gGuardianProcess));
  }
  gGuardianProcess = -1;
  startGuardian();
}

// Has the guardian make a path from the pattern, which receives its name:
// true, with the file's descriptor in fd for a file. A guardian found ended
// is replaced and asked again. False with errno set.
bool make(const char* caller, char kind, char* pattern, int* fd) {
  *fd = -1;
  const size_t length = std::strlen(pattern);
  if (pattern[0] != '/' || length >= static_cast<size_t>(kGuardedPathSize)) {
    errno = pattern[0] != '/' ? EINVAL : ENAMETOOLONG;
    return false;
  }
  const int entry = freeEntry(gUsed);
  if (entry == kGuardedPathCount) {
    errno = EMFILE;
    return false;
  }
  char answer[kMessageSize + 1];
  ssize_t got = -1;
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!startGuardian()) return false;
    got = sendPath(kind, pattern) ? receiveMessage(gGuardian, answer, fd) : -1;
    if (got > 0) break;
    if (!guardianGone(got)) return false;
    replaceGuardian(caller);
  }
  if (got <= 0) {
    errno = EPIPE;
    return false;
  }
  if (answer[0] == kFailed) {
    errno = got > 1 ? static_cast<unsigned char>(answer[1]) : EIO;
    return false;
  }
  std::memcpy(pattern, answer + 1, length + 1);
  std::memcpy(gPaths[entry], pattern, length + 1);
  gUsed[entry] = 1;
  return true;
}

}  // namespace

bool vnGuardedFolderMake(char* pattern) {
  int none;
  return make("vnGuardedFolderMake", kMakeFolder, pattern, &none);
}

int vnGuardedFileBeside(const std::string& path, const char* prefix, std::string* made) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(path, ignored).string();
  const size_t slash = absolute.rfind('/');
  std::string pattern =
      (slash == std::string::npos ? "." : absolute.substr(0, slash)) + "/" + prefix + "XXXXXX";
  int fd;
  if (!make("vnGuardedFileBeside", kMakeFile, pattern.data(), &fd)) return -1;
  *made = pattern;
  return fd;
}

void vnGuardedRelease(const char* path) {
  const int entry = entryOf(gPaths, gUsed, path);
  if (entry < 0) return;
  gUsed[entry] = 0;
  if (!sendPath(kRelease, path) && guardianGone(-1)) {
    replaceGuardian("vnGuardedRelease");
  }
}
