// Folder tree removal through openat, getdents64 and unlinkat, safe in signal handlers.
#include "tree_removal.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

// Folder levels followed below the removed path: far deeper than any
// unpacked cabinet, and it bounds the stack a signal handler may use.
constexpr int kMaxRemoveDepth = 64;
// Directory entries read per system call.
constexpr size_t kDirentBufferSize = 4096;

struct LinuxDirent64 {
  ino64_t d_ino;
  off64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[];
};

bool removeAt(int parent, const char* name, int depth);

// Empties the open folder; entries are read again from its start after each
// batch, since removing them while reading changes what follows.
bool emptyFolder(int folder, int depth) {
  char buffer[kDirentBufferSize];
  for (;;) {
    if (lseek(folder, 0, SEEK_SET) != 0) return false;
    const ssize_t got = getdents64(folder, buffer, sizeof buffer);
    if (got < 0) return false;
    bool removedAny = false;
    for (ssize_t at = 0; at < got;) {
      const LinuxDirent64* entry = reinterpret_cast<const LinuxDirent64*>(buffer + at);
      at += entry->d_reclen;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
      if (!removeAt(folder, entry->d_name, depth + 1)) return false;
      removedAny = true;
    }
    if (!removedAny) return true;
  }
}

bool removeAt(int parent, const char* name, int depth) {
  if (unlinkat(parent, name, 0) == 0 || errno == ENOENT) return true;
  if (errno != EISDIR && errno != EPERM) return false;
  if (depth > kMaxRemoveDepth) return false;
  const int folder = openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (folder < 0) return errno == ENOENT;
  const bool emptied = emptyFolder(folder, depth);
  close(folder);
  return emptied && (unlinkat(parent, name, AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

bool vnRemoveTree(const char* path) {
  if (!path || !*path) return false;
  const int saved = errno;
  const bool removed = removeAt(AT_FDCWD, path, 0);
  errno = saved;
  return removed;
}
