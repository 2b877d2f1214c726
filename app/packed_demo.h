// The packed demo: an executable that carries a whole demo in its "CAB"
// resources (500 data, 501 music, 502 loading image, 503 default data)
// unpacks each into a private extraction slot folder under the temporary
// folder, opens the display, loads and plays the demo and removes the slot
// folders again, on every way out.
#pragma once

#include <irrlicht.h>

// Slots of the extraction table: numbers 0 to kExtractSlotCount - 1.
constexpr int kExtractSlotCount = 10;
// A slot's folder path, with its NUL.
constexpr size_t kExtractSlotPathSize = 2048;

// The resource ids of a packed demo's cabinets.
constexpr irr::u16 kResourceDemoData = 500;
constexpr irr::u16 kResourceDemoMusic = 501;
constexpr irr::u16 kResourceDemoLoading = 502;
constexpr irr::u16 kResourceDefaultData = 503;

// The script a packed demo plays: the first file of its data matching this.
constexpr char kPackedScriptPattern[] = "*.demo.ini";

// Codes of vnResourceExtractCabinet besides 0.
constexpr irr::s32 kExtractNotFound = -10;       // no such resource
constexpr irr::s32 kExtractNotLoadable = -20;    // the resource table or entry is damaged
constexpr irr::s32 kExtractNotLockable = -30;    // the entry's bytes cannot be read
constexpr irr::s32 kExtractNoCabinetFile = -40;  // the temporary cabinet file cannot be made
constexpr irr::s32 kExtractCabinetWrite = -50;   // the temporary cabinet file cannot be written
constexpr irr::s32 kExtractCabinetFailed = -60;  // the cabinet is damaged or an entry was refused

// One extraction slot: a private folder holding one unpacked cabinet.
struct vnExtractSlot {
  irr::s32 inUse;  // 1 while the folder exists and holds an extracted cabinet
  char path[kExtractSlotPathSize];
};

// Plays the demo of the program's own resources: 0 after it played (or was
// stopped), -1 on failure after a message. Every slot folder is gone when it
// returns, and the display is closed.
irr::s32 vnDemoPlayEmbedded();

// 0 when the "CAB" resources 500, 501 and 502 all exist, else -1 (a damaged
// resource table is reported and counts as missing).
irr::s32 vnResourcesPresent();
// 1 when a "CAB" resource of that id exists in the program's own file, else 0.
irr::s32 vnResourceExists(irr::s32 id);

// Unpacks the resource into a fresh private folder for the slot (closing the
// slot first when in use) and makes it the current folder. 0; -1 for a slot
// number out of range or when no folder can be made; else the code of
// vnResourceExtractCabinet, with the folder removed again.
irr::s32 vnExtractSlotOpen(irr::s32 slot, irr::s32 resourceId);
// Makes the slot's folder the current folder: 0, or -1 when the slot number
// is out of range, the slot is not in use or the folder cannot be entered.
irr::s32 vnExtractSlotEnter(irr::s32 slot);
// Removes the slot's folder (leaving it first when it is the current folder)
// and frees the slot: 0, or -1 when the slot number is out of range, the slot
// is not in use, its folder name is empty or the folder could not be removed.
irr::s32 vnExtractSlotClose(irr::s32 slot);

// Closes every slot whose folder exists, in use or not. Also runs at exit;
// the folders are guarded temporary paths, so they go on every other end of
// the process too (signals, a crash, SIGKILL).
void vnExtractSlotsCloseAll();

// Unpacks the "CAB" resource of the id into the folder, through a temporary
// cabinet file in it that is removed again. 0, or a kExtract... code.
irr::s32 vnResourceExtractCabinet(irr::u16 resourceId, const char* folder);

// Removes the folder with everything in it (links are removed, never
// followed): 1 when it was there and is gone, else 0.
irr::s32 vnDeleteTree(const char* folder);
