// The program's own "CAB" resources: presence tests and unpacking one into a folder.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cabinet.h"
#include "exe_resources.h"
#include "helpers.h"
#include "packed_demo.h"

namespace {

// The running program's own file, also when it was moved or replaced since it started.
constexpr char kOwnProgram[] = "/proc/self/exe";
constexpr char kCabinetType[] = "CAB";
// The temporary cabinet file, written into the folder it is unpacked into.
constexpr char kTemporaryCabinet[] = "cinderbox.kql";

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    done += static_cast<size_t>(put);
  }
  return true;
}

// The table of the program's own file; a damaged table is reported once and
// counts as none.
vnResourceTableState ownTable(vnResourceTable* table) {
  static bool reported = false;
  std::string error;
  const vnResourceTableState state = vnResourceTableRead(kOwnProgram, table, &error);
  if (state == vnResourceTableState::kDamaged && !reported) {
    reported = true;
    vnErrorBox("vnResourceExists: %s\n", error.c_str());
  }
  return state;
}

}  // namespace

irr::s32 vnResourceExists(irr::s32 id) {
  vnResourceTable table;
  if (id < 0 || ownTable(&table) != vnResourceTableState::kPresent) return 0;
  return vnResourceFind(table, kCabinetType, static_cast<uint32_t>(id)) ? 1 : 0;
}

irr::s32 vnResourcesPresent() {
  if (!vnResourceExists(kResourceDemoData) || !vnResourceExists(kResourceDemoMusic)) return -1;
  return vnResourceExists(kResourceDemoLoading) ? 0 : -1;
}

irr::s32 vnResourceExtractCabinet(irr::u16 resourceId, const char* folder) {
  vnResourceTable table;
  const vnResourceTableState state = ownTable(&table);
  if (state == vnResourceTableState::kDamaged) return kExtractNotLoadable;
  const vnResourceEntry* entry = vnResourceFind(table, kCabinetType, resourceId);
  if (!entry) return kExtractNotFound;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!vnResourceRead(kOwnProgram, *entry, &bytes, &error)) {
    vnErrorBox("vnResourceExtractCabinet: %s\n", error.c_str());
    return kExtractNotLockable;
  }
  const std::string cabinet = std::string(folder) + "/" + kTemporaryCabinet;
  const int fd = open(cabinet.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return kExtractNoCabinetFile;
  const bool written = writeAll(fd, bytes);
  if (close(fd) != 0 || !written) {
    unlink(cabinet.c_str());
    return kExtractCabinetWrite;
  }
  const bool extracted = vnCabinetExtract(cabinet, folder, &error);
  unlink(cabinet.c_str());
  if (!extracted) {
    vnErrorBox("vnResourceExtractCabinet: %s\n", error.c_str());
    return kExtractCabinetFailed;
  }
  return 0;
}
