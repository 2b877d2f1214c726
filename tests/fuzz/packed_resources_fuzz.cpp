// Fuzz target: what a packed demo reads from its own program file: the
// appended resource table, each resource's bytes, and a cabinet unpacked
// with the check of every name it holds. The input is a program file; its
// first resource, when there is one, is taken as the cabinet.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "cabinet.h"
#include "exe_resources.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string program = vorn_fuzz::writeInput(data, size, "program");
  std::string error;
  vnResourceTable table;
  std::string cabinet = program;
  if (vnResourceTableRead(program, &table, &error) == vnResourceTableState::kPresent) {
    for (const vnResourceEntry& entry : table.entries) {
      std::vector<uint8_t> bytes;
      if (!vnResourceRead(program, entry, &bytes, &error)) continue;
      if (cabinet == program) {
        cabinet = vorn_fuzz::writeInput(bytes.data(), bytes.size(), "demo.cab");
      }
    }
  }
  // Unpacked into a slot of its own: a name that escaped the slot would
  // leave a file beside it, so the slot's folder must hold nothing new.
  const std::string slot = vorn_fuzz::inputFolder().path("slot");
  std::filesystem::create_directory(slot);
  vnCabinetExtract(cabinet, slot, &error);
  std::error_code ignored;
  std::filesystem::remove_all(slot, ignored);
  for (const auto& item : std::filesystem::directory_iterator(vorn_fuzz::inputFolder().dir())) {
    const std::string name = item.path().filename().string();
    if (name != "program" && name != "demo.cab") __builtin_trap();
  }
  // The name check on its own, on the whole input as a name.
  vnCabinetNameIsSafe(std::string(reinterpret_cast<const char*>(data), size), &error);
  return 0;
}
