// Hands a fuzz input to readers that open files by name: every input is
// written to a file in one private folder per process, removed at exit.
#pragma once

#include <cstdint>
#include <string>

#include "temp_dir.h"

namespace vorn_fuzz {

inline const vorn_test::TempDir& inputFolder() {
  static const vorn_test::TempDir folder;
  return folder;
}

// Writes the input to the file of this name in the private folder and
// returns its path.
inline std::string writeInput(const uint8_t* data, size_t size, const char* name) {
  return inputFolder().write(name, std::string(reinterpret_cast<const char*>(data), size));
}

}  // namespace vorn_fuzz
