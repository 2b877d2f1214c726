// Music of a demo: one music slot per loaded file, registered in the
// application record's music table under an id that the caller chooses. One
// music plays at a time; starting another stops the one playing, and a
// stopped music keeps its slot but no player until it is loaded anew.
#pragma once

#include <irrlicht.h>

struct vnMusicStream;

// The music path kept per slot, terminator included.
constexpr size_t kMusicPathSize = 2048;

// The player of one slot, over one stream of the audio layer.
class CMusicPlayer {
 public:
  CMusicPlayer();
  ~CMusicPlayer();
  CMusicPlayer(const CMusicPlayer&) = delete;
  CMusicPlayer& operator=(const CMusicPlayer&) = delete;

  // Opens the file; loaded is 1 when it can be played.
  void open(const char* path);
  // Starts the music from its beginning when loaded.
  void play();
  // Stops it when loaded.
  void stop();
  // Stops and closes the stream and gives the audio device back; the device
  // is given back once, whether released, destroyed or both.
  void release();

  vnMusicStream* stream;  // the open stream, null when none
  irr::u8 loaded;         // 1 when the file opened as music
  irr::u8 audioHeld;      // 1 from construction until release while the device is held
};

// One loaded music.
struct MusicSlot {
  char path[kMusicPathSize];  // the file as given
  CMusicPlayer* player;       // null after the music was stopped
  irr::s32 playing;           // 1 while this music is the one started last
};

// Loads the file into a slot under the id (unloading what the id held).
// Returns 0, or -1 when no player can be made. A file that cannot be read is
// registered all the same and plays nothing; an id that the table refuses
// (out of range) is not registered, so vnMusicIsLoaded then answers 0.
irr::s32 vnMusicLoad(const char* path, irr::s32 id);
// 1 when a slot is registered under the id, else 0.
irr::s32 vnMusicIsLoaded(irr::s32 id);
// Stops the music when it plays, frees the slot. 0, or -1 when nothing is
// registered under the id.
irr::s32 vnMusicUnload(irr::s32 id);
// Stops the current music, starts this one. 0, or -1 when nothing is
// registered under the id.
irr::s32 vnMusicPlay(irr::s32 id);
// Stops the music and drops its player when it is the current one; 0 also
// when it is not. -1 when nothing is registered under the id.
irr::s32 vnMusicStop(irr::s32 id);
