/*
 * Indexes a tar archive that may start at an offset inside a file, and reads its members through
 * their own FILE handles. tarlib_arch_open walks the headers once. For each non-directory member
 * it keeps the header block, the size and the header offset from the base, then closes the file.
 * tarlib_open finds a member by exact name and opens the path again, positioned at the member's
 * data. Tell, seek and read count from that data start and stay within the stored size.
 */
#include "tarlib.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

tarlib_arch *defaultArchive = nullptr;

constexpr int32_t HEADER_READ = 500;
constexpr long SIZE_FIELD = 124;
constexpr int32_t SIZE_FIELD_LENGTH = 12;
constexpr int32_t ROOM_STEP = 8;

// A member name: the header's name field up to its NUL; a name that fills
// the whole field has none.
std::string entryName(const tarlib_entry &entry) {
  // strnlen bounds the copy, because a name that fills the whole field has no terminator.
  return std::string(entry.header, strnlen(entry.header, TARLIB_NAME_LENGTH));
}

unsigned filePosition(FILE *file) { return static_cast<unsigned>(ftello(file)); }

int64_t dataStart(const tarlib_member *member) {
  const tarlib_arch *archive = member->archive;
  // Data begins one block after the member's header, counted from the archive's base offset.
  return int64_t{archive->baseOffset} + archive->entries[member->index].headerOffset + TARLIB_BLOCK;
}

// Undoes a partial index: the entries are freed and nulled so the archive holds none, the file is
// closed, and -1 is the result.
int32_t failIndexing(FILE *file, tarlib_arch *archive) {
  std::free(archive->entries);
  archive->entries = nullptr;
  std::fclose(file);
  return -1;
}

}  // namespace

int32_t getheader(FILE *file, tarlib_entry *entry) {
  if (std::fread(entry->header, 1, HEADER_READ, file) != HEADER_READ) {
    std::printf("getheader: failed to read at 0%x\n", filePosition(file));
    return 0;
  }
  // A failed skip is only reported; the walk goes on from wherever the file stands.
  if (fseeko(file, TARLIB_BLOCK - HEADER_READ, SEEK_CUR) != 0) {
    std::printf("getheader: failed to advance at 0%x\n", filePosition(file));
  }
  // An empty first name byte ends the walk, as does a short read above.
  return entry->header[0] != '\0' ? 1 : 0;
}

// Only the characters '0' to '9' add a digit, so spaces and NULs in the field are skipped. For
// example, "17 " gives 1*8+7 = 15. A value past INT32_MAX gives -1, which the indexer treats as
// damage.
int32_t tarlib_octal(const char *text, int32_t length) {
  int64_t value = 0;
  for (int32_t i = 0; i < length; ++i) {
    if (text[i] >= '0' && text[i] <= '9') {
      value = value * 8 + (text[i] - '0');
      if (value > INT32_MAX) return -1;
    }
  }
  return static_cast<int32_t>(value);
}

int32_t tarlib_is_dir(const char *name) {
  const size_t length = std::strlen(name);
  return length > 0 && name[length - 1] == '/' ? 1 : 0;
}

int32_t tarlib_arch_open(tarlib_arch *archive, const char *path, int32_t baseOffset) {
  std::memset(archive, 0, sizeof *archive);
  archive->baseOffset = baseOffset;
  // The path must fit with its terminator: a cut path would name another file.
  if (std::strlen(path) >= sizeof archive->path) return -1;
  std::strcpy(archive->path, path);

  FILE *file = std::fopen(path, "rb");
  if (!file) return -1;
  struct stat info;
  if (fstat(fileno(file), &info) != 0) {
    std::fclose(file);
    return -1;
  }
  if (fseeko(file, baseOffset, SEEK_SET) != 0) {
    std::fclose(file);
    return -1;
  }
  int32_t room = ROOM_STEP;
  archive->entries = static_cast<tarlib_entry *>(std::malloc(room * sizeof(tarlib_entry)));
  if (!archive->entries) return failIndexing(file, archive);

  int32_t count = 0;
  while (getheader(file, &archive->entries[count])) {
    tarlib_entry &entry = archive->entries[count];
    // getheader has moved to the end of the header block, so one block back is the header's start,
    // relative to the base.
    const int64_t headerOffset = int64_t{ftello(file)} - baseOffset - TARLIB_BLOCK;
    entry.size = tarlib_octal(entry.header + SIZE_FIELD, SIZE_FIELD_LENGTH);
    if (entry.size < 0 || headerOffset > INT32_MAX) return failIndexing(file, archive);
    entry.headerOffset = static_cast<int32_t>(headerOffset);
    // A member cut short by the end of the file holds only what is there, so
    // that a damaged size field never makes a reader allocate for data that
    // does not exist.
    const int32_t claimed = entry.size;
    const int64_t present = int64_t{info.st_size} - baseOffset - headerOffset - TARLIB_BLOCK;
    if (entry.size > present) entry.size = static_cast<int32_t>(present > 0 ? present : 0);

    // The skip uses the claimed size rounded up to whole blocks, which keeps the walk aligned on
    // header blocks even when the stored size was cut down.
    const off_t dataBlocks = (off_t{claimed} + TARLIB_BLOCK - 1) / TARLIB_BLOCK * TARLIB_BLOCK;
    if (fseeko(file, dataBlocks, SEEK_CUR) != 0) {
      std::printf("tarlib_arch_open: failed to advance at 0%x\n", filePosition(file));
      return failIndexing(file, archive);
    }
    // A directory is not counted, so the next header overwrites its slot.
    if (!tarlib_is_dir(entryName(entry).c_str())) ++count;
    // The array always keeps one free slot past count for the next getheader.
    if (count == room) {
      room = count + ROOM_STEP;
      auto *grown =
          static_cast<tarlib_entry *>(std::realloc(archive->entries, room * sizeof(tarlib_entry)));
      if (!grown) return failIndexing(file, archive);
      archive->entries = grown;
    }
  }

  archive->entryCount = count;
  // An archive with no members keeps null entries. Otherwise the array is trimmed, and if the trim
  // fails the larger block is kept.
  if (count == 0) {
    std::free(archive->entries);
    archive->entries = nullptr;
  } else if (auto *shrunk = static_cast<tarlib_entry *>(
                 std::realloc(archive->entries, count * sizeof(tarlib_entry)))) {
    archive->entries = shrunk;
  }
  std::fclose(file);
  return 0;
}

int32_t tarlib_arch_open_file(tarlib_arch *archive, const char *path) {
  return tarlib_arch_open(archive, path, 0);
}

int32_t tarlib_arch_close(tarlib_arch *archive) {
  std::free(archive->entries);
  archive->entries = nullptr;
  archive->entryCount = 0;
  return 0;
}

// The mode is ignored. The first entry whose name matches exactly wins.
tarlib_member *tarlib_open(tarlib_arch *archive, const char *name, const char * /*mode*/) {
  if (!archive) return nullptr;
  int32_t index = 0;
  while (index < archive->entryCount && entryName(archive->entries[index]) != name) ++index;
  if (index == archive->entryCount) return nullptr;

  auto *member = static_cast<tarlib_member *>(std::calloc(1, sizeof(tarlib_member)));
  if (!member) return nullptr;
  member->archive = archive;
  member->index = index;
  // Each member has its own handle. The archive must outlive the member, because later calls look
  // up its entry through member->archive.
  member->file = std::fopen(archive->path, "rb");
  if (!member->file || fseeko(member->file, dataStart(member), SEEK_SET) != 0) {
    if (member->file) std::fclose(member->file);
    std::free(member);
    return nullptr;
  }
  return member;
}

int32_t tarlib_close(tarlib_member *member) {
  std::fclose(member->file);
  std::free(member);
  return 0;
}

int32_t tarlib_tell(tarlib_member *member) {
  const off_t position = ftello(member->file);
  if (position < 0) return -1;
  return static_cast<int32_t>(position - dataStart(member));
}

int32_t tarlib_seek(tarlib_member *member, int32_t offset, int32_t whence) {
  const int64_t size = member->archive->entries[member->index].size;
  int64_t target;
  switch (whence) {
    case 0:
      target = offset;
      break;
    case 1: {
      const int32_t position = tarlib_tell(member);
      if (position < 0) return -1;
      target = int64_t{position} + offset;
      break;
    }
    case 2:
      // From the end, the offset counts backwards: size 100 with offset 30 gives 70. Any target
      // outside 0..size fails without moving.
      target = size - offset;
      break;
    default:
      return -1;
  }
  if (target < 0 || target > size) return -1;
  return fseeko(member->file, dataStart(member) + target, SEEK_SET) == 0 ? 0 : -1;
}

uint32_t tarlib_read(void *buffer, uint32_t size, uint32_t count, tarlib_member *member) {
  if (size == 0 || count == 0) return 0;
  const int32_t position = tarlib_tell(member);
  if (position < 0) return 0;
  const int64_t left = int64_t{member->archive->entries[member->index].size} - position;
  if (left <= 0) return 0;
  // Only whole items are read. With 10 bytes left, size 4 and count 5, two items are read.
  const uint64_t whole = static_cast<uint64_t>(left) / size;
  const size_t items = static_cast<size_t>(whole < count ? whole : count);
  return static_cast<uint32_t>(std::fread(buffer, size, items, member->file));
}

int32_t tarlib_set_default(tarlib_arch *archive) {
  // Only the pointer is kept, so the archive must stay open while the default is in use.
  defaultArchive = archive;
  return 0;
}

tarlib_member *tarlib_open_default(const char *name, const char *mode) {
  return tarlib_open(defaultArchive, name, mode);
}
