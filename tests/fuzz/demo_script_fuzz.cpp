// Fuzz target: a demo script read into the demo record.
#include <cstdint>
#include <new>

#include "demo_script.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::writeInput(data, size, "fuzz.demo.ini");
  auto* demo = new (std::nothrow) vnDemo();
  if (!demo) return 0;
  vnDemoParseIni(demo, path.c_str());
  delete demo;
  return 0;
}
