// The process's standard streams, and running another program without a shell.
#include "process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

void vnOpenClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    // Only a stream that fcntl reports as closed (EBADF) is reopened; any other failure leaves it
    // as it is.
    if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // Takes the lowest free descriptor: this stream's while the ones before it are open.
    const int fd = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    // When an earlier stream could not be reopened, its number is the lowest free one and receives
    // this descriptor, which is then closed again.
    if (fd >= 0 && fd != stream) close(fd);
  }
}

std::vector<std::string> vnSplitCommandLine(const char* commandLine) {
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  for (const char* p = commandLine ? commandLine : ""; *p != '\0'; ++p) {
    // A quote toggles quoting and starts a word, so `a "b c"` gives {"a", "b c"} and `""` gives
    // one empty word.
    if (*p == '"') {
      quoted = !quoted;
      inWord = true;
    } else if ((*p == ' ' || *p == '\t') && !quoted) {
      if (inWord) {
        words.push_back(word);
        word.clear();
        inWord = false;
      }
    } else {
      word += *p;
      inWord = true;
    }
  }
  if (inWord) {
    words.push_back(word);
  }
  return words;
}

int vnRunAndWait(const char* commandLine) {
  std::vector<std::string> words = vnSplitCommandLine(commandLine);
  if (words.empty()) {
    return ENOENT;
  }
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  argv.push_back(nullptr);
  pid_t child = 0;
  const int error = posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
  if (error != 0) {
    return error;
  }
  int status = 0;
  // Retries a wait cut short by a signal; the child's exit status is not looked at.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}
