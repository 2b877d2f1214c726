// Guarded temporary paths: a signal handler and a guardian process remove them.
#include "temp_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "tree_removal.h"

namespace {

// Signals after which the paths are removed in the process itself, before
// the signal ends it as it would have.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
// Signals the guardian ignores: sent to the whole process group (Ctrl-C, a
// closed terminal, kill of the group), they must not end it before the
// program it watches.
constexpr int kGuardianIgnores[] = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGUSR1,
                                    SIGUSR2, SIGALRM, SIGPIPE, SIGTSTP};
// First byte of a message to the guardian, and of its answer: make a file
// or a folder from the pattern after it, or stop guarding the path after it
// (no answer); an answer of kFailed carries the error number.
constexpr char kMakeFile = 'F';
constexpr char kMakeFolder = 'D';
constexpr char kRelease = '-';
constexpr char kFailed = '!';
// A message: its kind and a path with its NUL.
constexpr size_t kMessageSize = 1 + kGuardedPathSize;

// The guarded paths of the program, for the signal handler; an entry is used
// once its path is complete, so the handler never reads one half-written.
char gPaths[kGuardedPathCount][kGuardedPathSize];
volatile sig_atomic_t gUsed[kGuardedPathCount];
// The program's end of the guardian's socket, -1 before the guardian runs.
int gGuardian = -1;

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

// The guardian: makes and records the paths the program asks for and
// removes what is left when the socket ends with the program. It runs in a
// child of a possibly threaded program, so it uses only plain system calls
// (no allocation, no locks).
[[noreturn]] void guard(int socket) {
  struct sigaction ignore;
  std::memset(&ignore, 0, sizeof ignore);
  ignore.sa_handler = SIG_IGN;
  for (int signalNumber : kGuardianIgnores) sigaction(signalNumber, &ignore, nullptr);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  // Holds nothing of the program open (its display, its pipes) and no folder busy.
  if (socket > 0) close_range(0, static_cast<unsigned>(socket) - 1, 0);
  close_range(static_cast<unsigned>(socket) + 1, ~0U, 0);
  if (chdir("/") != 0) _exit(1);

  static char paths[kGuardedPathCount][kGuardedPathSize];
  static sig_atomic_t used[kGuardedPathCount];
  static char message[kMessageSize + 1];
  for (;;) {
    int fd;
    if (receiveMessage(socket, message, &fd) <= 0) break;
    if (fd >= 0) close(fd);
    if (message[0] != kRelease) {
      answerMake(socket, message, paths, used);
      continue;
    }
    const int entry = entryOf(paths, used, message + 1);
    if (entry >= 0) used[entry] = 0;
  }
  removeAll(paths, used);
  _exit(0);
}

// Starts the guardian and installs the signal handler, once.
bool startGuardian() {
  if (gGuardian >= 0) return true;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  const pid_t child = fork();
  if (child < 0) {
    const int saved = errno;
    close(ends[0]);
    close(ends[1]);
    errno = saved;
    return false;
  }
  if (child == 0) guard(ends[1]);
  close(ends[1]);
  gGuardian = ends[0];

  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = removeAllOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kCleanupSignals) sigaddset(&action.sa_mask, signalNumber);
  for (int signalNumber : kCleanupSignals) sigaction(signalNumber, &action, nullptr);
  return true;
}

// Has the guardian make a path from the pattern, which receives its name:
// true, with the file's descriptor in fd for a file. False with errno set.
bool make(char kind, char* pattern, int* fd) {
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
  if (!startGuardian()) return false;
  char message[kMessageSize + 1];
  message[0] = kind;
  std::memcpy(message + 1, pattern, length + 1);
  if (!sendMessage(gGuardian, message, length + 2, -1)) return false;
  const ssize_t got = receiveMessage(gGuardian, message, fd);
  if (got <= 0) {
    errno = EPIPE;
    return false;
  }
  if (message[0] == kFailed) {
    errno = got > 1 ? static_cast<unsigned char>(message[1]) : EIO;
    return false;
  }
  std::memcpy(pattern, message + 1, length + 1);
  std::memcpy(gPaths[entry], pattern, length + 1);
  gUsed[entry] = 1;
  return true;
}

}  // namespace

bool vnGuardedFolderMake(char* pattern) {
  int none;
  return make(kMakeFolder, pattern, &none);
}

int vnGuardedFileBeside(const std::string& path, const char* prefix, std::string* made) {
  std::error_code ignored;
  const std::string absolute = std::filesystem::absolute(path, ignored).string();
  const size_t slash = absolute.rfind('/');
  std::string pattern =
      (slash == std::string::npos ? "." : absolute.substr(0, slash)) + "/" + prefix + "XXXXXX";
  int fd;
  if (!make(kMakeFile, pattern.data(), &fd)) return -1;
  *made = pattern;
  return fd;
}

void vnGuardedRelease(const char* path) {
  const int entry = entryOf(gPaths, gUsed, path);
  if (entry < 0) return;
  gUsed[entry] = 0;
  char message[kMessageSize + 1];
  message[0] = kRelease;
  const size_t length = std::strlen(path);
  std::memcpy(message + 1, path, length + 1);
  sendMessage(gGuardian, message, length + 2, -1);
}
