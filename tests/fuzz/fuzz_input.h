// Hands a fuzz input to readers that open files by name: every input is
// written to a file in a private folder made once per process and removed
// when the process ends.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vorn_fuzz {

// The folder's name lives on the heap for the whole process, so that the
// removal at exit still finds it after static objects are gone.
inline const std::string& inputFolder() {
  static const std::string* folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    auto* pattern = new std::string(std::string(tmp && *tmp ? tmp : "/tmp") + "/vornfuzz.XXXXXX");
    if (!mkdtemp(pattern->data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(inputFolder(), ignored);
    });
    return pattern;
  }();
  return *folder;
}

// Writes the input to the file of this name in the private folder and
// returns its path.
inline std::string writeInput(const uint8_t* data, size_t size, const char* name) {
  const std::string path = inputFolder() + "/" + name;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  return path;
}

}  // namespace vorn_fuzz
