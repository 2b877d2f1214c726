// Music streams and the shared audio device over SDL2_mixer.
#include "music_stream.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdio>
#include <string>

#include "files.h"
#include "path_resolver.h"

struct vnMusicStream {
  Mix_Music* music;
};

namespace {

// Output format of the device: CD rate, 16-bit stereo, the mixer's usual
// buffer of 2048 frames (about 46 ms).
constexpr int kAudioFrequency = MIX_DEFAULT_FREQUENCY;
constexpr int kAudioChannels = 2;
constexpr int kAudioBufferFrames = 2048;
// Every decoder the mixer may have; the ones it lacks are skipped.
constexpr int kDecoders =
    MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC | MIX_INIT_MOD | MIX_INIT_MID | MIX_INIT_OPUS;

int holders = 0;
bool toldSilent = false;
const vnMusicStream* sounding = nullptr;

bool openDevice() {
  // SDL would turn SIGINT and SIGTERM into quit events that nothing reads:
  // the signals end the program as they do without music.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Mix_Init(kDecoders);
  if (Mix_OpenAudio(kAudioFrequency, AUDIO_S16SYS, kAudioChannels, kAudioBufferFrames) != 0) {
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  return true;
}

void closeDevice() {
  Mix_HaltMusic();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace

bool vnAudioAcquire() {
  if (holders == 0 && !openDevice()) {
    if (!toldSilent) {
      std::fprintf(stderr, "vnAudioAcquire: no audio device (%s): music stays silent\n",
                   SDL_GetError());
      toldSilent = true;
    }
    return false;
  }
  ++holders;
  return true;
}

void vnAudioRelease() {
  if (holders == 0) return;
  if (--holders == 0) closeDevice();
}

vnMusicStream* vnMusicStreamOpen(const char* path) {
  if (holders == 0 || !path) return nullptr;
  // The mixer opens the file itself and would wait on a FIFO for ever.
  const std::string file = vnResolvePath(path);
  if (!vnIsRegularFile(file)) return nullptr;
  Mix_Music* music = Mix_LoadMUS(file.c_str());
  if (!music) return nullptr;
  return new vnMusicStream{music};
}

void vnMusicStreamPlay(vnMusicStream* stream) {
  if (!stream) return;
  if (Mix_PlayMusic(stream->music, 0) == 0) sounding = stream;
}

void vnMusicStreamStop(vnMusicStream* stream) {
  if (!stream || stream != sounding) return;
  Mix_HaltMusic();
  sounding = nullptr;
}

void vnMusicStreamClose(vnMusicStream* stream) {
  if (!stream) return;
  vnMusicStreamStop(stream);
  Mix_FreeMusic(stream->music);
  delete stream;
}
