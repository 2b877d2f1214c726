// Music slots in the application record's music table and their players.
#include "music.h"

#include <cstdio>
#include <new>
#include <string>

#include "app_state.h"
#include "id_list.h"
#include "music_stream.h"
#include "text_buffer.h"

namespace {

// The id of the music started last, -1 when none plays.
irr::s32 currentMusic = -1;

// Looks the id up in the application record's music table; null when there is no table or nothing
// is registered under the id.
MusicSlot* slotOf(irr::s32 id) {
  IdList* table = vnApp()->musicList;
  return table ? static_cast<MusicSlot*>(vnListGet(table, id)) : nullptr;
}

// The caller must pass a slot whose player is not null. Releasing before deleting means the
// destructor's own release finds nothing held, so the stream is closed and the device given back
// once. The slot is left without a player.
void destroyPlayer(MusicSlot* slot) {
  slot->player->release();
  delete slot->player;
  slot->player = nullptr;
}

}  // namespace

CMusicPlayer::CMusicPlayer() : stream(nullptr), loaded(0), audioHeld(0) {
  // The device is held for the player's whole life; open does nothing without it.
  audioHeld = vnAudioAcquire() ? 1 : 0;
}

CMusicPlayer::~CMusicPlayer() { release(); }

void CMusicPlayer::open(const char* path) {
  // A player opens at most one stream; a second open is ignored while one is open.
  if (!audioHeld || stream) return;
  stream = vnMusicStreamOpen(path);
  loaded = stream ? 1 : 0;
}

void CMusicPlayer::play() {
  if (loaded) vnMusicStreamPlay(stream);
}

void CMusicPlayer::stop() {
  if (loaded) vnMusicStreamStop(stream);
}

void CMusicPlayer::release() {
  vnMusicStreamClose(stream);
  stream = nullptr;
  loaded = 0;
  // audioHeld guards the device release, so the destructor calling release again gives nothing
  // back twice.
  if (audioHeld) {
    vnAudioRelease();
    audioHeld = 0;
  }
}

irr::s32 vnMusicLoad(const char* path, irr::s32 id) {
  // Reloading an id frees its old slot first, stopping that music when it is the current one.
  if (slotOf(id)) vnMusicUnload(id);
  MusicSlot* slot = new (std::nothrow) MusicSlot{};
  if (!slot) return -1;
  // A null path leaves the zeroed path empty, so no file is opened below. An overlong path is only
  // reported on standard error, and loading goes on.
  if (path && !vnCopyToBuffer(slot->path, path)) {
    std::fprintf(stderr, "vnMusicLoad: path of music id=%d longer than %zu bytes: %s\n", id,
                 kMusicPathSize - 1, path);
  }
  slot->player = new (std::nothrow) CMusicPlayer();
  if (!slot->player) {
    delete slot;
    return -1;
  }
  // A file that does not open still gets its slot: it plays nothing.
  if (slot->path[0]) slot->player->open(slot->path);
  IdList* table = vnApp()->musicList;
  // A nonzero result from vnListAdd means the table refused the id.
  if (!table || vnListAdd(table, id, slot) != 0) {
    // The id is not registered, which vnMusicIsLoaded reports to the caller.
    destroyPlayer(slot);
    delete slot;
  }
  // 0 is returned even when the id was not registered.
  return 0;
}

irr::s32 vnMusicIsLoaded(irr::s32 id) { return slotOf(id) ? 1 : 0; }

irr::s32 vnMusicPlay(irr::s32 id) {
  MusicSlot* slot = slotOf(id);
  if (!slot) return -1;
  // Stopping the current music first keeps one music playing at a time.
  if (currentMusic != -1) vnMusicStop(currentMusic);
  if (slot->player) slot->player->play();
  slot->playing = 1;
  currentMusic = id;
  return 0;
}

irr::s32 vnMusicStop(irr::s32 id) {
  MusicSlot* slot = slotOf(id);
  if (!slot) return -1;
  // Only the current music is stopped; for any other id nothing changes and 0 is returned.
  if (id != currentMusic) return 0;
  if (slot->player) {
    slot->player->stop();
    destroyPlayer(slot);
  }
  currentMusic = -1;
  slot->playing = 0;
  return 0;
}

irr::s32 vnMusicUnload(irr::s32 id) {
  MusicSlot* slot = slotOf(id);
  if (!slot) return -1;
  // A playing slot is stopped through vnMusicStop, which also drops its player; otherwise the
  // player is dropped here.
  if (slot->playing) {
    vnMusicStop(id);
  } else if (slot->player) {
    destroyPlayer(slot);
  }
  // The slot leaves the table before it is deleted, so the table never holds a freed slot.
  vnListRemove(vnApp()->musicList, id);
  delete slot;
  return 0;
}
