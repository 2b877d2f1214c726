// Extraction slots: private folders under the temporary folder, removed on every way out.
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "helpers.h"
#include "packed_demo.h"
#include "temp_guard.h"
#include "text_buffer.h"
#include "tree_removal.h"

namespace {

// The base name of the slot folders; mkdtemp makes each one unique and private.
constexpr char TheDemoExtractDir[] = "TheDemoExtractDir";

// A slot's path is set while its folder exists (from its creation, before
// it is in use).
vnExtractSlot gSlots[kExtractSlotCount];
// Where the process was when the first slot was made: the current folder
// goes back there before a slot folder is removed.
char gHomeFolder[kExtractSlotPathSize];

bool validSlot(irr::s32 slot) { return slot >= 0 && slot < kExtractSlotCount; }

// Leaves the folder when the current folder is it or lies inside it.
void leaveFolder(const char* folder) {
  char current[kExtractSlotPathSize];
  if (!getcwd(current, sizeof current)) return;
  const size_t length = std::strlen(folder);
  if (std::strncmp(current, folder, length) != 0 ||
      (current[length] != '\0' && current[length] != '/')) {
    return;
  }
  if (gHomeFolder[0] == '\0' || chdir(gHomeFolder) != 0) {
    if (chdir("/") != 0) return;
  }
}

void closeAllAtExit() { vnExtractSlotsCloseAll(); }

// Clears the table, remembers the current folder and installs the cleanup
// at exit, at the first use of any slot operation. Signals and other ends
// are left to the guarded folders.
void initSlots() {
  static bool initialized = false;
  if (initialized) return;
  initialized = true;
  std::memset(gSlots, 0, sizeof gSlots);
  if (!getcwd(gHomeFolder, sizeof gHomeFolder)) gHomeFolder[0] = '\0';
  std::atexit(closeAllAtExit);
}

// The temporary folder as an absolute path: a relative TMPDIR is taken from
// the folder the process started in, since slots change the current folder.
std::string temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
  if (folder[0] != '/') folder = std::string(gHomeFolder) + "/" + folder;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

// Makes the slot's fresh private folder; false after a message.
bool makeSlotFolder(irr::s32 slot) {
  std::string pattern =
      temporaryFolder() + "/" + TheDemoExtractDir + "." + std::to_string(slot) + ".XXXXXX";
  if (pattern.size() >= kExtractSlotPathSize) {
    vnErrorBox("vnExtractSlotOpen: temporary folder name too long: %s\n", pattern.c_str());
    return false;
  }
  if (!vnGuardedFolderMake(pattern.data())) {
    vnErrorBox("vnExtractSlotOpen: Failed to create %s: %s\n", pattern.c_str(),
               std::strerror(errno));
    return false;
  }
  vnCopyToBuffer(gSlots[slot].path, pattern);
  return true;
}

// Removes the slot's folder, leaving it first, and clears the slot; false
// after a trace when the folder could not be removed.
bool removeSlotFolder(irr::s32 slot) {
  vnExtractSlot& entry = gSlots[slot];
  leaveFolder(entry.path);
  const bool removed = vnDeleteTree(entry.path) != 0;
  if (removed) {
    vnGuardedRelease(entry.path);
  } else {
    vnDebugPrint("!! ERROR: vnExtractSlotClose: Failed to delete %s", entry.path);
  }
  entry.path[0] = '\0';
  entry.inUse = 0;
  return removed;
}

}  // namespace

irr::s32 vnExtractSlotOpen(irr::s32 slot, irr::s32 resourceId) {
  initSlots();
  if (!validSlot(slot)) return -1;
  if (gSlots[slot].inUse) vnExtractSlotClose(slot);
  if (!makeSlotFolder(slot)) return -1;
  const irr::s32 result =
      vnResourceExtractCabinet(static_cast<irr::u16>(resourceId), gSlots[slot].path);
  if (result != 0) {
    // Nothing of a failed cabinet stays behind.
    removeSlotFolder(slot);
    return result;
  }
  gSlots[slot].inUse = 1;
  if (vnExtractSlotEnter(slot) != 0) {
    removeSlotFolder(slot);
    return -1;
  }
  return 0;
}

irr::s32 vnExtractSlotEnter(irr::s32 slot) {
  initSlots();
  if (!validSlot(slot) || !gSlots[slot].inUse) return -1;
  return chdir(gSlots[slot].path) == 0 ? 0 : -1;
}

irr::s32 vnExtractSlotClose(irr::s32 slot) {
  initSlots();
  if (!validSlot(slot) || !gSlots[slot].inUse || gSlots[slot].path[0] == '\0') return -1;
  return removeSlotFolder(slot) ? 0 : -1;
}

void vnExtractSlotsCloseAll() {
  for (int slot = 0; slot < kExtractSlotCount; ++slot) {
    if (gSlots[slot].path[0] != '\0') removeSlotFolder(slot);
  }
}

irr::s32 vnDeleteTree(const char* folder) {
  // A folder that is not there was not removed: the caller asked for the wrong one.
  struct stat info;
  if (!folder || lstat(folder, &info) != 0) return 0;
  return vnRemoveTree(folder) ? 1 : 0;
}
