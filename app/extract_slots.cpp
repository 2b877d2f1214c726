// Extraction slots: private folders under the temporary folder, removed on every way out.
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "helpers.h"
#include "packed_demo.h"
#include "text_buffer.h"
#include "tree_removal.h"

namespace {

// The base name of the slot folders; mkdtemp makes each one unique and private.
constexpr char TheDemoExtractDir[] = "TheDemoExtractDir";
// Signals after which the slot folders are removed before the process ends.
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

vnExtractSlot gSlots[kExtractSlotCount];
// 1 while a slot's folder exists (from its creation, before it is in use);
// read by the signal handler, so it is set only once the path is complete.
volatile sig_atomic_t gFolderExists[kExtractSlotCount];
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

// Removes every slot folder with system calls only; the handler then lets
// the signal end the process as it would have.
void removeAllOnSignal(int signalNumber) {
  for (int slot = 0; slot < kExtractSlotCount; ++slot) {
    if (gFolderExists[slot]) vnRemoveTree(gSlots[slot].path);
  }
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

void closeAllAtExit() { vnExtractSlotsCloseAll(); }

// Clears the table, remembers the current folder and installs the cleanup
// on signals and at exit, at the first use of any slot operation.
void initSlots() {
  static bool initialized = false;
  if (initialized) return;
  initialized = true;
  std::memset(gSlots, 0, sizeof gSlots);
  if (!getcwd(gHomeFolder, sizeof gHomeFolder)) gHomeFolder[0] = '\0';
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_handler = removeAllOnSignal;
  sigemptyset(&action.sa_mask);
  for (int signalNumber : kCleanupSignals) sigaddset(&action.sa_mask, signalNumber);
  for (int signalNumber : kCleanupSignals) sigaction(signalNumber, &action, nullptr);
  std::atexit(closeAllAtExit);
}

std::string temporaryFolder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string folder = tmp && *tmp ? tmp : "/tmp";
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
  if (!mkdtemp(pattern.data())) {
    vnErrorBox("vnExtractSlotOpen: Failed to create %s: %s\n", pattern.c_str(),
               std::strerror(errno));
    return false;
  }
  vnCopyToBuffer(gSlots[slot].path, pattern);
  gFolderExists[slot] = 1;
  return true;
}

// Removes the slot's folder, leaving it first, and clears the slot.
void removeSlotFolder(irr::s32 slot) {
  vnExtractSlot& entry = gSlots[slot];
  leaveFolder(entry.path);
  if (!vnDeleteTree(entry.path)) {
    vnDebugPrint("!! ERROR: vnExtractSlotClose: Failed to delete %s", entry.path);
  }
  gFolderExists[slot] = 0;
  entry.path[0] = '\0';
  entry.inUse = 0;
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
  removeSlotFolder(slot);
  return 0;
}

void vnExtractSlotsCloseAll() {
  for (int slot = 0; slot < kExtractSlotCount; ++slot) {
    if (gFolderExists[slot]) removeSlotFolder(slot);
  }
}

irr::s32 vnDeleteTree(const char* folder) { return vnRemoveTree(folder) ? 1 : 0; }
