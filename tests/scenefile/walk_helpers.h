// Walks scene file bytes held in memory and records what the walker did.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "chunk_walker.h"
#include "dump_printer.h"
#include "vnstream.h"

namespace vorn_test {

inline std::string idText(uint32_t id) {
  char text[5];
  return id_to_text(id, text);
}

struct ChunkCall {
  int32_t depth;
  std::string parent;
  std::string id;
  int32_t offset;
  uint32_t size;

  bool operator==(const ChunkCall &o) const {
    return depth == o.depth && parent == o.parent && id == o.id && offset == o.offset &&
           size == o.size;
  }
};

inline std::ostream &operator<<(std::ostream &out, const ChunkCall &c) {
  return out << "(" << c.depth << " " << c.parent << " " << c.id << " @" << c.offset << " ["
             << c.size << "])";
}

inline std::vector<ChunkCall> &recordedCalls() {
  static std::vector<ChunkCall> calls;
  return calls;
}

inline void recordCall(vnStream *, int32_t depth, uint32_t parent, uint32_t id, int32_t offset,
                       uint32_t size) {
  recordedCalls().push_back({depth, idText(parent), idText(id), offset, size});
}

// A file in memory, walked once with a recording callback; the stream stays
// open for the value readers.
class WalkedFile {
 public:
  explicit WalkedFile(const std::string &bytes, int32_t mode = DUMP_SILENT) : bytes_(bytes) {
    stream = vnMemStreamOpen(bytes_.data(), static_cast<int32_t>(bytes_.size()));
    recordedCalls().clear();
    dumpvorn_ext_set_callback(recordCall);
    dump_mode = mode;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    result = read_form(stream);
    out = testing::internal::GetCapturedStdout();
    err = testing::internal::GetCapturedStderr();
    dump_mode = DUMP_SILENT;
    dumpvorn_ext_set_callback(nullptr);
    calls = recordedCalls();
  }
  ~WalkedFile() { vnStreamClose(stream); }
  WalkedFile(const WalkedFile &) = delete;
  WalkedFile &operator=(const WalkedFile &) = delete;

  // The data offset of the n-th reported chunk with this id.
  int32_t offsetOf(const std::string &id, size_t n = 0) const {
    for (const ChunkCall &call : calls) {
      if (call.id == id && n-- == 0) return call.offset;
    }
    ADD_FAILURE() << "no chunk " << id;
    return 0;
  }

  vnStream *stream = nullptr;
  int32_t result = 0;
  std::vector<ChunkCall> calls;
  std::string out, err;

 private:
  std::string bytes_;
};

// Runs body in a child process; its exit status (-1 when it did not exit
// normally) and what it wrote on standard error.
struct ForkedRun {
  int status = -1;
  std::string err;
};

inline ForkedRun runForked(const std::function<int()> &body) {
  ForkedRun run;
  FILE *err = std::tmpfile();
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fileno(err), 2);
    if (!std::freopen("/dev/null", "w", stdout)) _exit(126);
    _exit(body());
  }
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  std::rewind(err);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, err)) > 0) run.err.append(buffer, n);
  std::fclose(err);
  return run;
}

}  // namespace vorn_test
