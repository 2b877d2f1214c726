// Music output over SDL2_mixer: the audio device, shared by every music and
// opened while at least one holds it, and music streams read from files in
// any format the mixer decodes (ogg, mp3, wav, flac, mod/xm/it). One stream
// sounds at a time; playing one silences the one that played before.
#pragma once

struct vnMusicStream;

// Takes a hold on the audio device, opening it for the first holder. False
// when no device can be opened: the music then stays silent, which is said
// once per process on standard error. Each true answer needs one release.
bool vnAudioAcquire();
// Gives a hold back; the last one closes the device.
void vnAudioRelease();

// Opens the file as music ('\' in the path is a separator). Null when the
// device is not held open or the file cannot be read as music.
vnMusicStream* vnMusicStreamOpen(const char* path);
// Starts the stream from its beginning, once through.
void vnMusicStreamPlay(vnMusicStream* stream);
// Stops the stream when it is the one sounding; nothing otherwise.
void vnMusicStreamStop(vnMusicStream* stream);
// Stops and frees the stream; null is ignored.
void vnMusicStreamClose(vnMusicStream* stream);
