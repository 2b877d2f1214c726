// Runs one of the project's programs and collects what it wrote and how it
// ended.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vorn_test {

struct ProgramResult {
  int status = -1;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// The path of a file in the build's tests folder, which holds this test
// program.
inline std::string testsPath(const std::string &file) {
  char self[4096];
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string exe(self, length > 0 ? static_cast<size_t>(length) : 0);
  return exe.substr(0, exe.rfind('/') + 1) + file;
}

// The path of a program in the build's bin folder, beside the tests folder.
inline std::string binPath(const std::string &program) {
  const std::string testsDir = testsPath("");
  const std::string buildDir = testsDir.substr(0, testsDir.rfind('/', testsDir.size() - 2));
  return buildDir + "/bin/" + program;
}

inline ProgramResult runProgram(const std::vector<std::string> &args) {
  ProgramResult result;
  FILE *out = std::tmpfile();
  FILE *err = std::tmpfile();
  if (!out || !err) return result;
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    std::vector<char *> argv;
    for (const std::string &arg : args) argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
    result.status = WEXITSTATUS(status);
  }
  auto slurp = [](FILE *file) {
    std::string text;
    std::rewind(file);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
    std::fclose(file);
    return text;
  };
  result.out = slurp(out);
  result.err = slurp(err);
  return result;
}

}  // namespace vorn_test
