// A temporary folder for a test's fixture files, removed with everything in
// it when the test ends.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn_test {

class TempDir {
 public:
  TempDir() {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vorn-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempDir(const TempDir &) = delete;
  TempDir &operator=(const TempDir &) = delete;

  const std::string &dir() const { return dir_; }
  std::string path(const std::string &name) const { return dir_ + "/" + name; }

  // Writes the bytes to the named file in the folder and returns its path.
  std::string write(const std::string &name, const std::string &bytes) const {
    const std::string file = path(name);
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file);
    return file;
  }
  std::string write(const std::string &name, const std::vector<uint8_t> &bytes) const {
    return write(name, std::string(bytes.begin(), bytes.end()));
  }

 private:
  std::string dir_;
};

// A folder below the base whose absolute name is exactly length characters
// long, made of components of at most 201 characters; the caller makes it.
inline std::string folderOfLength(const std::string &base, size_t length) {
  std::string folder = base;
  while (length - folder.size() > 202) folder += "/" + std::string(200, 'd');
  return folder + "/" + std::string(length - folder.size() - 1, 'e');
}

}  // namespace vorn_test
