// A temporary folder tree for tests, removed again with everything in it;
// the current folder is put back as it was.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempTree {
 public:
  TempTree() : previous_(std::filesystem::current_path()) {
    std::string name = (std::filesystem::temp_directory_path() / "vorn-test.XXXXXX").string();
    root_ = mkdtemp(name.data());
  }
  ~TempTree() {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(root_);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The root folder, without a trailing '/'.
  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }

  // Writes a file (and its folders) below the root.
  void file(const std::string& relative, const std::string& content = "x") const {
    const std::filesystem::path full = path(relative);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
  }
  void folder(const std::string& relative) const {
    std::filesystem::create_directories(path(relative));
  }
  void enter() const { std::filesystem::current_path(root_); }

 private:
  std::filesystem::path previous_;
  std::string root_;
};
