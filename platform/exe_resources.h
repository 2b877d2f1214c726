// Resources of an executable: a table of typed, numbered byte blocks
// appended to the program file, read from the running program's own file
// and written into a copy.
//
// Layout, all numbers little-endian, appended after the program's own bytes:
//   the entries' bytes, one after another;
//   the entry records, kResourceEntrySize bytes each: type (4 bytes, text
//     padded with NULs), id (u32), offset from the file's start (u64),
//     size (u64), CRC-32 of the bytes (u32), reserved 0 (u32);
//   the trailer, kResourceTrailerSize bytes: kResourceMagic (8 bytes),
//     format version (u32), entry count (u32), offset where the appended
//     part starts (u64), CRC-32 of the entry records (u32), CRC-32 of the
//     trailer's first 28 bytes (u32).
// A file whose last bytes are not a trailer has no table. A trailer whose
// numbers or checksums do not hold together is a damaged table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The trailer's first bytes: they tell a resource table from program bytes.
constexpr char kResourceMagic[8] = {'V', 'O', 'R', 'N', 'R', 'S', 'R', 'C'};
constexpr uint32_t kResourceFormatVersion = 1;
constexpr size_t kResourceTrailerSize = 32;
constexpr size_t kResourceEntrySize = 32;
// A resource type is a short text such as "CAB": this many bytes with NULs.
constexpr size_t kResourceTypeSize = 4;
// Entries one table may hold: far more than a packed demo's four, and few
// enough that a damaged count cannot ask for a huge read.
constexpr uint32_t kResourceMaxEntries = 256;

struct vnResourceEntry {
  std::string type;
  uint32_t id = 0;
  uint64_t offset = 0;  // from the start of the file
  uint64_t size = 0;
  uint32_t crc = 0;  // CRC-32 of the bytes
};

struct vnResourceTable {
  uint64_t programSize = 0;  // bytes before the appended part: the program itself
  std::vector<vnResourceEntry> entries;
};

enum class vnResourceTableState { kAbsent, kPresent, kDamaged };

// A resource to store: the entry of the same type and id is replaced.
struct vnResourceData {
  std::string type;
  uint32_t id = 0;
  std::vector<uint8_t> bytes;
};

// Reads the table of the file. kAbsent when the file has none (the whole
// file is the program); kDamaged, with the reason in error, when the file
// cannot be read or its table does not hold together.
vnResourceTableState vnResourceTableRead(const std::string& path, vnResourceTable* table,
                                         std::string* error);

// The entry of that type and id, or null.
const vnResourceEntry* vnResourceFind(const vnResourceTable& table, const std::string& type,
                                      uint32_t id);

// Reads the entry's bytes from the file and checks their size and checksum.
// False, with the reason in error, when they cannot be read or do not match.
bool vnResourceRead(const std::string& path, const vnResourceEntry& entry,
                    std::vector<uint8_t>* bytes, std::string* error);

// Writes `to` as the program of `from` with from's resources and the
// updates, each replacing the entry of its type and id. The file is written
// to a temporary file beside `to` and renamed over it only when complete,
// with the permission bits of `from`; `to` may be `from`. A damaged table in
// `from` is refused. False, with the reason in error, when it fails; `to` is
// then untouched.
bool vnResourceWriteCopy(const std::string& from, const std::string& to,
                         const std::vector<vnResourceData>& updates, std::string* error);
