// Fuzz target: a demo script read into the demo record.
#include <cstdint>

#include "demo_script.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::writeInput(data, size, "fuzz.demo.ini");
  // One record for the whole run: the parser clears it itself, and a fresh
  // record of this size per input spends the run in page faults.
  static vnDemo demo;
  vnDemoParseIni(&demo, path.c_str());
  return 0;
}
