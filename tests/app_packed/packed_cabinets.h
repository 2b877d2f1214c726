// The files a packed program carries: one of its cabinets unpacked into a
// folder and listed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cabinet.h"
#include "exe_resources.h"
#include "packing_files.h"

namespace vorn_test {

// The files of the executable's cabinet of that id (relative names, sorted),
// unpacked into the folder "unpacked-<id>" of work; a failure is added to
// the test's failures and gives no files.
inline std::vector<std::string> cabinetFiles(const std::string& executable, uint32_t id,
                                             const std::string& work) {
  vnResourceTable table;
  std::string error;
  EXPECT_EQ(vnResourceTableRead(executable, &table, &error), vnResourceTableState::kPresent)
      << error;
  const vnResourceEntry* entry = vnResourceFind(table, "CAB", id);
  if (!entry) {
    ADD_FAILURE() << "no cabinet " << id;
    return {};
  }
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(vnResourceRead(executable, *entry, &bytes, &error)) << error;
  const std::string folder = work + "/unpacked-" + std::to_string(id);
  std::filesystem::create_directories(folder);
  const std::string cabinet = work + "/cab-" + std::to_string(id);
  writeFile(cabinet, std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(vnCabinetExtract(cabinet, folder, &error)) << error;
  return treeFiles(folder);
}

// Adds a failure for each of the files (relative to the demo's folder) that
// none of the executable's demo cabinets (data, music, loading image)
// carries; the cabinets are unpacked below work.
inline void expectCarried(const std::string& executable, const std::string& work,
                          const std::set<std::string>& files) {
  std::set<std::string> carried;
  for (uint32_t id : {500u, 501u, 502u}) {
    for (const std::string& name : cabinetFiles(executable, id, work)) carried.insert(name);
  }
  for (const std::string& name : files) {
    EXPECT_EQ(carried.count(name), 1u) << name << " is loaded but not packed";
  }
}

}  // namespace vorn_test
