// The files a process opens in a folder tree, told by inotify: watches on
// the folder and every folder below it, set before the process starts; the
// names of the files opened (relative to the tree, folders left out) once it
// has run.
#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace vorn_test {

class OpenedFiles {
 public:
  explicit OpenedFiles(const std::string& root) : root_(root), fd_(inotify_init1(IN_NONBLOCK)) {
    watch(root);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.is_directory()) watch(entry.path().string());
    }
  }
  ~OpenedFiles() {
    if (fd_ >= 0) close(fd_);
  }
  OpenedFiles(const OpenedFiles&) = delete;
  OpenedFiles& operator=(const OpenedFiles&) = delete;

  bool watching() const { return fd_ >= 0 && !folders_.empty(); }

  // The files opened since the watches were set, relative to the tree.
  std::set<std::string> names() {
    alignas(inotify_event) char buffer[1 << 16];
    for (;;) {
      const ssize_t length = read(fd_, buffer, sizeof buffer);
      if (length <= 0) break;
      for (ssize_t at = 0; at < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        if (!(event->mask & IN_ISDIR) && event->len > 0) {
          const std::string path = folders_[event->wd] + "/" + event->name;
          opened_.insert(std::filesystem::path(path).lexically_relative(root_).string());
        }
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return opened_;
  }

 private:
  void watch(const std::string& folder) {
    const int wd = inotify_add_watch(fd_, folder.c_str(), IN_OPEN);
    if (wd >= 0) folders_[wd] = folder;
  }

  std::string root_;
  int fd_;
  std::map<int, std::string> folders_;
  std::set<std::string> opened_;
};

}  // namespace vorn_test
