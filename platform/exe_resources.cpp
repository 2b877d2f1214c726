// The resource table appended to an executable: reading, checking and writing it into a copy.
#include "exe_resources.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "temp_guard.h"

namespace {

// Offsets inside the trailer and an entry record (see the layout in the header).
constexpr size_t kTrailerVersionAt = 8;
constexpr size_t kTrailerCountAt = 12;
constexpr size_t kTrailerStartAt = 16;
constexpr size_t kTrailerTableCrcAt = 24;
constexpr size_t kTrailerSelfCrcAt = 28;
constexpr size_t kEntryIdAt = 4;
constexpr size_t kEntryOffsetAt = 8;
constexpr size_t kEntrySizeAt = 16;
constexpr size_t kEntryCrcAt = 24;
constexpr size_t kEntryReservedAt = 28;
// Bytes moved per read and write when copying the program part.
constexpr size_t kCopyChunk = 1 << 20;

// CRC-32 computed in pieces no larger than a uInt. crc32 carries the running value from one piece
// to the next, so the result equals a single call over the whole range.
uint32_t crcOf(const uint8_t* bytes, size_t size) {
  uLong crc = crc32(0L, Z_NULL, 0);
  // zlib takes at most a uInt per call.
  while (size > 0) {
    const size_t step = std::min<size_t>(size, std::numeric_limits<uInt>::max());
    crc = crc32(crc, bytes, static_cast<uInt>(step));
    bytes += step;
    size -= step;
  }
  return static_cast<uint32_t>(crc);
}

uint64_t readLe(const uint8_t* at, size_t bytes) {
  uint64_t value = 0;
  // Builds the number from the last byte down, so the first byte ends up lowest: the bytes 34 12
  // with bytes 2 give 0x1234.
  for (size_t i = bytes; i > 0; --i) value = (value << 8) | at[i - 1];
  return value;
}

void writeLe(uint8_t* at, uint64_t value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

std::string systemError(const std::string& what, const std::string& path) {
  // Reads errno, so it must be called right after the failing call and before any other call that
  // could change errno.
  return what + " " + path + ": " + std::strerror(errno);
}

// Reads exactly size bytes at the offset; false at an error or the end of the file.
bool readAt(int fd, uint64_t offset, uint8_t* into, size_t size) {
  while (size > 0) {
    // pread reads at an explicit offset and leaves the descriptor's position alone, so these reads
    // never disturb sequential writes. A return of 0 means the end of the file and fails the read.
    // EINTR is retried.
    const ssize_t got = pread(fd, into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    offset += static_cast<uint64_t>(got);
    size -= static_cast<size_t>(got);
  }
  return true;
}

bool writeAll(int fd, const uint8_t* bytes, size_t size) {
  while (size > 0) {
    // Writes at the descriptor's current position, so calls must come in the order the bytes
    // belong in the file.
    const ssize_t put = write(fd, bytes, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    bytes += put;
    size -= static_cast<size_t>(put);
  }
  return true;
}

// Owns one descriptor and closes it when destroyed. A negative value from a failed open is held
// but never closed. Copying is deleted so no descriptor is closed twice.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

std::string typeText(const uint8_t* field) {
  size_t length = 0;
  while (length < kResourceTypeSize && field[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(field), length);
}

vnResourceTableState damaged(const std::string& path, const std::string& why, std::string* error) {
  *error = "damaged resource table in " + path + ": " + why;
  return vnResourceTableState::kDamaged;
}

// Checks the records against the trailer's bounds and fills the table.
vnResourceTableState readEntries(const std::string& path, const std::vector<uint8_t>& records,
                                 uint64_t start, uint64_t tableAt, vnResourceTable* table,
                                 std::string* error) {
  for (size_t at = 0; at < records.size(); at += kResourceEntrySize) {
    const uint8_t* record = &records[at];
    vnResourceEntry entry;
    entry.type = typeText(record);
    entry.id = static_cast<uint32_t>(readLe(record + kEntryIdAt, 4));
    entry.offset = readLe(record + kEntryOffsetAt, 8);
    entry.size = readLe(record + kEntrySizeAt, 8);
    entry.crc = static_cast<uint32_t>(readLe(record + kEntryCrcAt, 4));
    if (entry.type.empty() || readLe(record + kEntryReservedAt, 4) != 0) {
      return damaged(path, "bad entry record", error);
    }
    // Compares size with tableAt - offset instead of adding offset and size, which could overflow.
    // Example: start 100 and tableAt 904 accept offset 900 with size 4 but not size 5. Data never
    // reaches into the records, which begin at tableAt.
    if (entry.offset < start || entry.offset > tableAt || entry.size > tableAt - entry.offset) {
      return damaged(path,
                     "entry " + entry.type + " " + std::to_string(entry.id) +
                         " lies outside the resource data",
                     error);
    }
    // Duplicates are searched among the entries accepted so far.
    if (vnResourceFind(*table, entry.type, entry.id)) {
      return damaged(path, "entry " + entry.type + " " + std::to_string(entry.id) + " twice",
                     error);
    }
    table->entries.push_back(entry);
  }
  return vnResourceTableState::kPresent;
}

vnResourceTableState readTable(int fd, const std::string& path, vnResourceTable* table,
                               std::string* error) {
  struct stat info;
  if (fstat(fd, &info) != 0) {
    *error = systemError("cannot read", path);
    return vnResourceTableState::kDamaged;
  }
  const uint64_t fileSize = static_cast<uint64_t>(info.st_size);
  // programSize starts as the whole file, so a kAbsent result describes a file that is all
  // program.
  table->programSize = fileSize;
  table->entries.clear();
  uint8_t trailer[kResourceTrailerSize];
  if (fileSize < kResourceTrailerSize ||
      !readAt(fd, fileSize - kResourceTrailerSize, trailer, sizeof trailer) ||
      std::memcmp(trailer, kResourceMagic, sizeof kResourceMagic) != 0) {
    return vnResourceTableState::kAbsent;
  }
  // The trailer's own checksum covers its first 28 bytes, everything before that checksum field.
  if (crcOf(trailer, kTrailerSelfCrcAt) != readLe(trailer + kTrailerSelfCrcAt, 4)) {
    return damaged(path, "bad trailer checksum", error);
  }
  if (readLe(trailer + kTrailerVersionAt, 4) != kResourceFormatVersion) {
    return damaged(path, "unknown format version", error);
  }
  const uint64_t count = readLe(trailer + kTrailerCountAt, 4);
  const uint64_t start = readLe(trailer + kTrailerStartAt, 8);
  const uint64_t tableBytes = count * kResourceEntrySize;
  // The count is limited first, so a damaged count never reaches the allocation below. Each later
  // subtraction is guarded by the test before it. Example: a 1000-byte file with count 2 gives
  // tableBytes 64, so start must be at most 904.
  if (count > kResourceMaxEntries || tableBytes > fileSize - kResourceTrailerSize ||
      start > fileSize - kResourceTrailerSize - tableBytes) {
    return damaged(path, "entry count or start does not fit the file", error);
  }
  const uint64_t tableAt = fileSize - kResourceTrailerSize - tableBytes;
  std::vector<uint8_t> records(static_cast<size_t>(tableBytes));
  if (!readAt(fd, tableAt, records.data(), records.size())) {
    *error = systemError("cannot read", path);
    return vnResourceTableState::kDamaged;
  }
  if (crcOf(records.data(), records.size()) != readLe(trailer + kTrailerTableCrcAt, 4)) {
    return damaged(path, "bad entry checksum", error);
  }
  // On any failure in readEntries, the table is put back to the no-table state, so callers never
  // see a partial list.
  table->programSize = start;
  const vnResourceTableState state = readEntries(path, records, start, tableAt, table, error);
  if (state != vnResourceTableState::kPresent) {
    table->programSize = fileSize;
    table->entries.clear();
  }
  return state;
}

bool readEntryBytes(int fd, const std::string& path, const vnResourceEntry& entry,
                    std::vector<uint8_t>* bytes, std::string* error) {
  // With a 32-bit size_t, a size read from the file may not fit in memory.
  if (entry.size > std::numeric_limits<size_t>::max()) {
    *error = "resource too large in " + path;
    return false;
  }
  bytes->resize(static_cast<size_t>(entry.size));
  if (!readAt(fd, entry.offset, bytes->data(), bytes->size())) {
    *error = "resource " + entry.type + " " + std::to_string(entry.id) + " cut short in " + path;
    return false;
  }
  if (crcOf(bytes->data(), bytes->size()) != entry.crc) {
    *error = "resource " + entry.type + " " + std::to_string(entry.id) + " fails its checksum in " +
             path;
    return false;
  }
  return true;
}

bool copyProgram(int from, int to, uint64_t size) {
  // Copies the first size bytes in 1 MiB steps. Reads use explicit offsets; writes append at the
  // target's current position.
  std::vector<uint8_t> chunk(kCopyChunk);
  for (uint64_t done = 0; done < size;) {
    const size_t step = static_cast<size_t>(std::min<uint64_t>(kCopyChunk, size - done));
    if (!readAt(from, done, chunk.data(), step) || !writeAll(to, chunk.data(), step)) return false;
    done += step;
  }
  return true;
}

// The appended part after the program: entries' bytes, records and trailer.
bool writeResources(int fd, uint64_t start, const std::vector<vnResourceData>& resources) {
  // Records start zeroed, which supplies the NUL padding after short types and the reserved 0
  // without writing them.
  std::vector<uint8_t> records(resources.size() * kResourceEntrySize, 0);
  // The first entry's bytes begin where the program part ends, which is where copyProgram left the
  // target. Each later entry follows the one before.
  uint64_t offset = start;
  for (size_t i = 0; i < resources.size(); ++i) {
    const vnResourceData& data = resources[i];
    uint8_t* record = &records[i * kResourceEntrySize];
    std::memcpy(record, data.type.data(), data.type.size());
    writeLe(record + kEntryIdAt, data.id, 4);
    writeLe(record + kEntryOffsetAt, offset, 8);
    writeLe(record + kEntrySizeAt, data.bytes.size(), 8);
    writeLe(record + kEntryCrcAt, crcOf(data.bytes.data(), data.bytes.size()), 4);
    if (!writeAll(fd, data.bytes.data(), data.bytes.size())) return false;
    offset += data.bytes.size();
  }
  uint8_t trailer[kResourceTrailerSize];
  std::memcpy(trailer, kResourceMagic, sizeof kResourceMagic);
  writeLe(trailer + kTrailerVersionAt, kResourceFormatVersion, 4);
  writeLe(trailer + kTrailerCountAt, resources.size(), 4);
  writeLe(trailer + kTrailerStartAt, start, 8);
  writeLe(trailer + kTrailerTableCrcAt, crcOf(records.data(), records.size()), 4);
  writeLe(trailer + kTrailerSelfCrcAt, crcOf(trailer, kTrailerSelfCrcAt), 4);
  // Records and trailer come after all the data bytes, in the layout readTable expects.
  return writeAll(fd, records.data(), records.size()) && writeAll(fd, trailer, sizeof trailer);
}

// from's resources that no update replaces, then the updates (a later
// update of the same type and id wins).
bool mergeResources(int fd, const std::string& path, const vnResourceTable& table,
                    const std::vector<vnResourceData>& updates, std::vector<vnResourceData>* merged,
                    std::string* error) {
  // Every update's type is checked before any bytes are read. It must be 1 to 4 bytes with no NUL,
  // or it could not be stored in a record and read back unchanged.
  for (const vnResourceData& update : updates) {
    if (update.type.empty() || update.type.size() > kResourceTypeSize ||
        update.type.find('\0') != std::string::npos) {
      *error = "bad resource type \"" + update.type + "\"";
      return false;
    }
  }
  // True when an update at index from or later has this type and id.
  auto replaced = [&](const std::string& type, uint32_t id, size_t from) {
    for (size_t i = from; i < updates.size(); ++i) {
      if (updates[i].type == type && updates[i].id == id) return true;
    }
    return false;
  };
  for (const vnResourceEntry& entry : table.entries) {
    // A table entry with any update of the same type and id is dropped. The others are read,
    // checked against their CRC and kept in table order.
    if (replaced(entry.type, entry.id, 0)) continue;
    vnResourceData kept{entry.type, entry.id, {}};
    if (!readEntryBytes(fd, path, entry, &kept.bytes, error)) return false;
    merged->push_back(std::move(kept));
  }
  for (size_t i = 0; i < updates.size(); ++i) {
    // Searching from i + 1 keeps only the last of several updates with the same type and id.
    // Example: with updates A/1 x then A/1 y, x is skipped at i = 0 because y follows, and y is
    // kept.
    if (!replaced(updates[i].type, updates[i].id, i + 1)) merged->push_back(updates[i]);
  }
  if (merged->size() > kResourceMaxEntries) {
    *error = "more than " + std::to_string(kResourceMaxEntries) + " resources";
    return false;
  }
  return true;
}

}  // namespace

vnResourceTableState vnResourceTableRead(const std::string& path, vnResourceTable* table,
                                         std::string* error) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    *error = systemError("cannot open", path);
    // A file that cannot be opened is reported as damaged, not absent.
    return vnResourceTableState::kDamaged;
  }
  return readTable(file.get(), path, table, error);
}

const vnResourceEntry* vnResourceFind(const vnResourceTable& table, const std::string& type,
                                      uint32_t id) {
  for (const vnResourceEntry& entry : table.entries) {
    if (entry.type == type && entry.id == id) return &entry;
  }
  return nullptr;
}

bool vnResourceRead(const std::string& path, const vnResourceEntry& entry,
                    std::vector<uint8_t>* bytes, std::string* error) {
  FileHandle file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    *error = systemError("cannot open", path);
    return false;
  }
  return readEntryBytes(file.get(), path, entry, bytes, error);
}

bool vnResourceWriteCopy(const std::string& from, const std::string& to,
                         const std::vector<vnResourceData>& updates, std::string* error) {
  FileHandle source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info;
  if (source.get() < 0 || fstat(source.get(), &info) != 0) {
    *error = systemError("cannot open", from);
    return false;
  }
  vnResourceTable table;
  // kAbsent is accepted: programSize is then the whole file, so the copy is the entire source
  // followed by a new table.
  if (readTable(source.get(), from, &table, error) == vnResourceTableState::kDamaged) {
    return false;
  }
  std::vector<vnResourceData> merged;
  if (!mergeResources(source.get(), from, table, updates, &merged, error)) return false;

  // A hidden temporary file beside the target, guarded, so that no way out
  // of the process leaves it.
  std::string temporary;
  // The temporary file sits beside the target, so the final rename stays on one file system and
  // replaces to in a single step.
  FileHandle target(vnGuardedFileBeside(to, ".vorn-resources-", &temporary));
  if (target.get() < 0) {
    *error = systemError("cannot create a file beside", to);
    return false;
  }
  const bool written = copyProgram(source.get(), target.get(), table.programSize) &&
                       writeResources(target.get(), table.programSize, merged) &&
                       fchmod(target.get(), info.st_mode & 07777) == 0 && fsync(target.get()) == 0;
  const bool renamed = written && rename(temporary.c_str(), to.c_str()) == 0;
  if (!renamed) {
    *error = systemError("cannot write", to);
    unlink(temporary.c_str());
  }
  // Released on either outcome, once the temporary file has been renamed away or removed.
  vnGuardedRelease(temporary.c_str());
  return renamed;
}
