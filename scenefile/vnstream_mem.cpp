// The memory back-end: a stream over a block of bytes.
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "vnstream_backend.h"

namespace {

// The handle is the MemStreamState that vnMemStreamOpen created.
MemStreamState *stateOf(vnStream *stream) { return static_cast<MemStreamState *>(stream->handle); }

// The end-relative seek counts the offset backwards from the end. Positions
// below 0 or past the 32-bit range are refused; past the size is allowed.
int32_t memSeek(vnStream *stream, int32_t offset, int32_t whence) {
  MemStreamState *state = stateOf(stream);
  int64_t target;
  // whence 0, 1 and 2 mean start, current and end; any other value returns 0 and leaves the
  // position unchanged.
  switch (whence) {
    case 0:
      target = offset;
      break;
    case 1:
      // The sum is taken in 64 bits, so it cannot overflow before the range check.
      target = int64_t{state->pos} + offset;
      break;
    case 2:
      // With size 100, offset 10 gives position 90, and offset -5 gives 105, which lies past the
      // end.
      target = int64_t{state->size} - offset;
      break;
    default:
      return 0;
  }
  if (target < 0 || target > INT32_MAX) return -1;
  state->pos = static_cast<int32_t>(target);
  return 0;
}

uint32_t memRead(void *buffer, uint32_t size, uint32_t count, vnStream *stream) {
  MemStreamState *state = stateOf(stream);
  // A position past the size, which seeking allows, reads nothing.
  if (size == 0 || count == 0 || state->pos >= state->size) return 0;
  // Only whole items are copied: with 10 bytes left, size 3 and count 5, three items (9 bytes) are
  // read and 1 byte stays.
  const uint64_t whole = static_cast<uint64_t>(state->size - state->pos) / size;
  const uint64_t items = whole < count ? whole : count;
  std::memcpy(buffer, state->data + state->pos, items * size);
  state->pos += static_cast<int32_t>(items * size);
  return static_cast<uint32_t>(items);
}

int32_t memGetc(vnStream *stream) {
  MemStreamState *state = stateOf(stream);
  if (state->pos >= state->size) return -1;
  // The data is uint8_t, so bytes come back as 0 to 255 and never collide with -1.
  return state->data[state->pos++];
}

int32_t memTell(vnStream *stream) { return stateOf(stream)->pos; }

// Reading a line goes byte by byte through memGetc. Closing frees the state but not the data.
const vnStream memOperations = {nullptr,           memSeek, memRead,         memGetc,
                                vnStreamGetsBytes, memTell, vnMemStreamClose};

}  // namespace

vnStream *vnMemStreamOpen(void *data, int32_t size) {
  // Only the pointer is stored, so the block must stay alive until the stream is closed.
  auto *state = new (std::nothrow) MemStreamState{static_cast<uint8_t *>(data), size, 0};
  if (!state) return nullptr;
  vnStream *stream = vnStreamNew(state, memOperations);
  if (!stream) delete state;
  return stream;
}

int32_t vnMemStreamClose(vnStream *stream) {
  delete stateOf(stream);
  vnStreamFree(stream);
  return 0;
}

// Frees the data first, while the state that holds the pointer still exists.
int32_t vnMemStreamCloseOwned(vnStream *stream) {
  std::free(stateOf(stream)->data);
  return vnMemStreamClose(stream);
}
