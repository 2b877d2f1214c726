// Guarded temporary paths: a signal handler and a guardian process remove them.
#include "temp_guard.h"

#include <errno.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "tree_removal.h"

namespace {

// Signals after which the paths are removed in the process itself, before
// the signal ends it as it would have.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
// What ps and top show for the guardian (at most 15 characters, the limit
// of a thread name).
constexpr char kGuardianName[] = "vorn-guardian";
// First byte of a message to the guardian, and of its answer: make a file
// or a folder of the path after it (answered), or stop guarding the path
// after it (not answered); an answer of kFailed carries the error number.
constexpr char kMakeFile = 'F';
constexpr char kMakeFolder = 'D';
constexpr char kRelease = '-';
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
// The end of a pattern that the program replaces by random characters of
// the alphabet, as mkdtemp does.
constexpr char kUniqueSuffix[] = "XXXXXX";
constexpr size_t kUniqueLength = sizeof kUniqueSuffix - 1;
constexpr char kNameAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Names tried before a make gives up when each one exists already: six
// random characters clash only by chance, so a run of clashes this long
// means that something else is wrong.
constexpr int kNameAttempts = 100;

// Guarded paths. An entry is marked used only once its path is complete,
// through a lock-free flag, so a signal handler on any thread never reads
// one half-written.
struct PathTable {
  char paths[kGuardedPathCount][kGuardedPathSize];
  std::atomic<bool> used[kGuardedPathCount];
};
static_assert(std::atomic<bool>::is_always_lock_free, "the signal handler reads the flags");

// The program's guarded paths. A guardian starts with its own copy, taken
// at the fork, and keeps it up to date from the program's messages.
PathTable gPaths;
// Held while the program asks the guardian for something, changes its
// table or replaces the guardian: the program's threads and the thread that
// waits for the guardian do so one at a time.
std::mutex gGuardianLock;
// The program's end of the guardian's socket, -1 while no guardian runs,
// and the guardian's process.
int gGuardian = -1;
pid_t gGuardianProcess = -1;

}  // namespace

void (*vnGuardianMadeHook)() = nullptr;

namespace {

// The first unused entry of the table, kGuardedPathCount when it is full.
int freeEntry(const PathTable& table) {
  int entry = 0;
  while (entry < kGuardedPathCount && table.used[entry]) ++entry;
  return entry;
}

// The used entry of the table that holds the path, -1 when none does.
int entryOf(const PathTable& table, const char* path) {
  for (int i = 0; i < kGuardedPathCount; ++i) {
    if (table.used[i] && std::strcmp(table.paths[i], path) == 0) return i;
  }
  return -1;
}

// Puts the path (shorter than kGuardedPathSize) in the entry and marks it used.
void record(PathTable& table, int entry, const char* path) {
  std::memcpy(table.paths[entry], path, std::strlen(path) + 1);
  table.used[entry] = true;
}

void removeAll(const PathTable& table) {
  for (int i = 0; i < kGuardedPathCount; ++i) {
    if (table.used[i]) vnRemoveTree(table.paths[i]);
  }
}

void removeAllOnSignal(int signalNumber) {
  removeAll(gPaths);
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// Blocks every signal in the calling thread while it lives: a process
// forked or a thread started meanwhile begins with every signal blocked,
// so no handler of the program runs in it before it is ready.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved_);
  }
  ~SignalsBlocked() { pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t saved_;
};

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

// The guardian's answer to a request to make the path the program named:
// it makes the path itself and records it before answering, so no moment
// exists at which the path is there and unguarded. An answer of the
// request's kind tells that it is made.
void answerMake(int socket, const char* message, PathTable& table) {
  const int entry = freeEntry(table);
  const char* path = message + 1;
  int fd = -1;
  bool made = false;
  if (entry == kGuardedPathCount) {
    errno = EMFILE;
  } else if (message[0] == kMakeFile) {
    fd = open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    made = fd >= 0;
  } else {
    made = mkdir(path, S_IRWXU) == 0;
  }
  if (!made) {
    const char failed[] = {kFailed, static_cast<char>(errno)};
    sendMessage(socket, failed, sizeof failed, -1);
    return;
  }
  record(table, entry, path);
  if (vnGuardianMadeHook) vnGuardianMadeHook();
  sendMessage(socket, message, 1, fd);
  if (fd >= 0) close(fd);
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
// removes what is left when the socket ends with the program. Its table
// starts as the program's was at the fork, so a replacement takes over
// every path guarded so far at once. It runs in a child of a threaded
// program, so it uses only plain system calls (no allocation, no locks).
[[noreturn]] void guard(int socket) {
  // A session of its own: a signal to the program's process group (Ctrl-C,
  // a closed terminal, kill -9 of the group) does not reach it, so it
  // outlives the program to clean up after it.
  setsid();
  nameGuardian();
  // The program's cleanup handlers, inherited by a guardian started after
  // them, act on the program's paths: here the signals take their default
  // action before the mask, full since the fork, is cleared.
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

  static char message[kMessageSize + 1];
  for (;;) {
    int fd;
    if (receiveMessage(kGuardianSocket, message, &fd) <= 0) break;
    if (fd >= 0) close(fd);
    if (message[0] == kRelease) {
      const int entry = entryOf(gPaths, message + 1);
      if (entry >= 0) gPaths.used[entry] = false;
    } else {
      answerMake(kGuardianSocket, message, gPaths);
    }
  }
  removeAll(gPaths);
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

// Reaps the guardian process, which has ended or is ending.
void reap(pid_t process) {
  while (waitpid(process, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void* watchGuardian(void* process);

// Starts the guardian when none runs, with a thread that waits for its end,
// and installs the signal handlers; gGuardianLock is held. False with errno
// set when it cannot start.
bool startGuardian() {
  if (gGuardian >= 0) return true;
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return false;
  ends[0] = aboveStandardStreams(ends[0]);
  ends[1] = aboveStandardStreams(ends[1]);
  pid_t child = -1;
  if (ends[0] >= 0 && ends[1] >= 0) {
    SignalsBlocked blocked;
    child = fork();
    if (child == 0) guard(ends[1]);
  }
  if (child < 0) {
    const int saved = errno;
    if (ends[0] >= 0) close(ends[0]);
    if (ends[1] >= 0) close(ends[1]);
    errno = saved;
    return false;
  }
  close(ends[1]);
  pthread_t watcher;
  int error;
  {
    SignalsBlocked blocked;
    error = pthread_create(&watcher, nullptr, watchGuardian,
                           reinterpret_cast<void*>(static_cast<intptr_t>(child)));
  }
  if (error != 0) {
    // A guardian whose end would go unnoticed is not kept. It holds the
    // paths guarded so far and would remove them when its socket closes,
    // so it is killed first.
    kill(child, SIGKILL);
    close(ends[0]);
    reap(child);
    errno = error;
    return false;
  }
  pthread_detach(watcher);
  gGuardian = ends[0];
  gGuardianProcess = child;
  installCleanupHandlers();
  return true;
}

// True when a failed exchange with the guardian means that it has ended.
bool guardianGone(ssize_t got) { return got == 0 || errno == EPIPE || errno == ECONNRESET; }

// After the guardian ended before the program (a user killed it): reaps it
// and starts a new one that takes over the paths still guarded;
// gGuardianLock is held. Returns the process that ended, for tellReplaced.
pid_t replaceGuardian() {
  const pid_t ended = gGuardianProcess;
  close(gGuardian);
  gGuardian = -1;
  reap(ended);
  gGuardianProcess = -1;
  startGuardian();
  return ended;
}

// Says on standard error, the first time, that the ended guardian process
// (-1: none) was replaced. Called without gGuardianLock: writing may block
// (a full pipe, a paused terminal) and the guarding must not wait for it.
void tellReplaced(const char* caller, pid_t ended) {
  static std::atomic<bool> told{false};
  if (ended < 0 || told.exchange(true)) return;
  const int saved = errno;
  std::fprintf(stderr,
               "%s: the guardian process %d of the temporary files ended; a new one takes "
               "over\n",
               caller, static_cast<int>(ended));
  errno = saved;
}

// The thread of one guardian: waits, with every signal blocked, until the
// guardian process ends, and replaces it unless the program has done so
// already. So a guardian's end is noticed at once, whatever the program's
// other threads are doing.
void* watchGuardian(void* process) {
  const pid_t guardian = static_cast<pid_t>(reinterpret_cast<intptr_t>(process));
  siginfo_t info;
  // Left for replaceGuardian to reap; a failure means that it is gone too.
  while (waitid(P_PID, static_cast<id_t>(guardian), &info, WEXITED | WNOWAIT) < 0 &&
         errno == EINTR) {
  }
  pid_t ended = -1;
  {
    std::lock_guard<std::mutex> lock(gGuardianLock);
    if (gGuardianProcess == guardian) ended = replaceGuardian();
  }
  tellReplaced("watchGuardian", ended);
  return nullptr;
}

// Stops guarding the entry's path, in the program and in the guardian, which
// is replaced when it is found ended (its process then in ended);
// gGuardianLock is held.
void release(int entry, pid_t* ended) {
  gPaths.used[entry] = false;
  if (gGuardian >= 0 && !sendPath(kRelease, gPaths.paths[entry]) && guardianGone(-1)) {
    *ended = replaceGuardian();
  }
}

// Replaces the pattern's last kUniqueLength characters by random ones of
// the alphabet; false with errno set when no random bytes can be had.
bool chooseName(char* pattern, size_t length) {
  unsigned char random[kUniqueLength];
  if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) return false;
  for (size_t i = 0; i < kUniqueLength; ++i) {
    pattern[length - kUniqueLength + i] = kNameAlphabet[random[i] % (sizeof kNameAlphabet - 1)];
  }
  return true;
}

// Has the guardian make a path of a name the program chooses from the
// pattern, which receives it: true, with the file's descriptor in fd for a
// file. A guardian found ended is replaced (its process then in ended) and
// asked again, once. False with errno set; nothing is left then.
// gGuardianLock is held.
bool makeGuarded(char kind, char* pattern, int* fd, pid_t* ended) {
  *fd = -1;
  const size_t length = std::strlen(pattern);
  if (pattern[0] != '/' || length < kUniqueLength ||
      std::strcmp(pattern + length - kUniqueLength, kUniqueSuffix) != 0) {
    errno = EINVAL;
    return false;
  }
  if (length >= static_cast<size_t>(kGuardedPathSize)) {
    errno = ENAMETOOLONG;
    return false;
  }
  const int entry = freeEntry(gPaths);
  if (entry == kGuardedPathCount) {
    errno = EMFILE;
    return false;
  }
  char name[kGuardedPathSize];
  std::memcpy(name, pattern, length + 1);
  bool replaced = false;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    if (!chooseName(name, length) || !startGuardian()) return false;
    // Guarded before it is asked for: should the guardian end between
    // making the path and answering, the path is still known by its name.
    record(gPaths, entry, name);
    char answer[kMessageSize + 1];
    const ssize_t got = sendPath(kind, name) ? receiveMessage(gGuardian, answer, fd) : -1;
    if (got > 0 && answer[0] != kFailed) {
      std::memcpy(pattern, name, length + 1);
      return true;
    }
    if (got > 0) {
      // Refused: the guardian made nothing and keeps nothing.
      gPaths.used[entry] = false;
      errno = got > 1 ? static_cast<unsigned char>(answer[1]) : EIO;
      if (errno == EEXIST) continue;
      return false;
    }
    // No answer: the path may have been made. The replacement guardian
    // takes it over until it is removed here; another name is asked for.
    const int saved = errno;
    const bool gone = guardianGone(got);
    if (gone) *ended = replaceGuardian();
    std::remove(name);
    release(entry, ended);
    if (!gone || replaced) {
      errno = gone ? EPIPE : saved;
      return false;
    }
    replaced = true;
  }
  errno = EEXIST;
  return false;
}

// makeGuarded under gGuardianLock, then the word on a replaced guardian.
bool make(const char* caller, char kind, char* pattern, int* fd) {
  pid_t ended = -1;
  bool made;
  {
    std::lock_guard<std::mutex> lock(gGuardianLock);
    made = makeGuarded(kind, pattern, fd, &ended);
  }
  tellReplaced(caller, ended);
  return made;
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
      (slash == std::string::npos ? "." : absolute.substr(0, slash)) + "/" + prefix + kUniqueSuffix;
  int fd;
  if (!make("vnGuardedFileBeside", kMakeFile, pattern.data(), &fd)) return -1;
  *made = pattern;
  return fd;
}

void vnGuardedRelease(const char* path) {
  pid_t ended = -1;
  {
    std::lock_guard<std::mutex> lock(gGuardianLock);
    const int entry = entryOf(gPaths, path);
    if (entry >= 0) release(entry, &ended);
  }
  tellReplaced("vnGuardedRelease", ended);
}
