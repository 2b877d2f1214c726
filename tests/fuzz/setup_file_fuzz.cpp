// Fuzz target: the setup file read into the display settings.
#include <cstdint>

#include "fuzz_input.h"
#include "setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::writeInput(data, size, "vorn-setup.ini");
  vnSettings settings{};
  vnSetupReadFile(&settings, path.c_str());
  return 0;
}
