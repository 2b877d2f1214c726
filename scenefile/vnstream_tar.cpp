// The tar back-ends: a stream over one member of a tar archive.
#include "vnstream_backend.h"

namespace {

// The handle is the tarlib_member that tarlib_open returned.
tarlib_member *memberOf(vnStream *stream) { return static_cast<tarlib_member *>(stream->handle); }

int32_t tarSeek(vnStream *stream, int32_t offset, int32_t whence) {
  return tarlib_seek(memberOf(stream), offset, whence);
}

uint32_t tarRead(void *buffer, uint32_t size, uint32_t count, vnStream *stream) {
  return tarlib_read(buffer, size, count, memberOf(stream));
}

int32_t tarGetc(vnStream *stream) {
  uint8_t byte;
  // Reads a single byte through tarlib_read; any count other than 1 gives -1.
  return tarlib_read(&byte, 1, 1, memberOf(stream)) == 1 ? byte : -1;
}

int32_t tarTell(vnStream *stream) { return tarlib_tell(memberOf(stream)); }

// Returns 0 whatever tarlib_close does; the record is freed, so the pointer must not be used after
// this call.
int32_t tarClose(vnStream *stream) {
  tarlib_close(memberOf(stream));
  vnStreamFree(stream);
  return 0;
}

// Lines are read byte by byte through tarGetc, by way of vnStreamGetsBytes.
const vnStream tarOperations = {nullptr,           tarSeek, tarRead, tarGetc,
                                vnStreamGetsBytes, tarTell, tarClose};

}  // namespace

vnStream *vnTarStreamOpen(tarlib_arch *archive, const char *name, const char *mode) {
  // The member name is put behind the base folder, the same as for plain files.
  tarlib_member *member = tarlib_open(archive, vnStreamFullPath(name), mode);
  if (!member) return nullptr;
  vnStream *stream = vnStreamNew(member, tarOperations);
  // Closes the member when no record could be made.
  if (!stream) tarlib_close(member);
  return stream;
}

vnStream *vnPackTarStreamOpen(vnPackRecord *packRecord, const char *name, const char *mode) {
  // The archive lives inside the pack record; a null record passes a null archive on to
  // tarlib_open.
  return vnTarStreamOpen(packRecord ? &packRecord->archive : nullptr, name, mode);
}
