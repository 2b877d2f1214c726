// The demo script (".demo.ini"): its in-memory record vnDemo with parts,
// timed extras, post-effect entries and faders, and the reader that fills it.
#pragma once

#include <cstddef>
#include <cstdint>

// Every text field of the record holds at most this many bytes with its NUL,
// as scripts written for the record's fixed layout expect.
constexpr size_t kDemoTextSize = 128;
// Parts of one demo: more than any demo has needed.
constexpr int kDemoMaxParts = 64;
// Timed overlay scenes kept per part.
constexpr int kDemoMaxExtras = 15;
// Post-effect entries kept per part.
constexpr int kDemoMaxShaders = 10;
// Faders kept per part.
constexpr int kDemoMaxFaders = 20;
// Indices tried for extra.N, shader.N and fader.N keys: 0 to this minus one.
constexpr int kDemoKeyIndices = 20;

struct vnDemoExtra {
  int32_t visible;  // 1 while the extra's time window is open (run loop)
  char directory[kDemoTextSize];
  char filename[kDemoTextSize];
  int32_t time;       // ms on the demo clock
  int32_t length;     // ms
  int32_t sceneSlot;  // set by the loading, -1 until then
  int32_t firstObjectId;
  int32_t firstLightId;
  int32_t firstEmitterId;
  int32_t reuseObjects;  // always 0
  int32_t flushObjects;  // always 0
};

struct vnDemoShaderEntry {
  int32_t active;  // run-loop state
  int32_t done;
  char name[kDemoTextSize];  // shader file inside the shaders folder
  int32_t time;              // ms on the demo clock
  int32_t length;            // ms
  int32_t shaderId;          // loaded post-effect shader, 0 until loaded
};

struct vnDemoFader {
  int32_t fadeOut;  // 1 fade out, 0 fade in
  int32_t active;   // run-loop state
  int32_t done;
  int32_t time;        // ms on the demo clock
  int32_t length;      // ms the fader stays
  int32_t fadeLength;  // ms of the fade itself
  int32_t color;       // 0xRRGGBB
};

struct vnDemoPart {
  int32_t time;       // start on the demo clock, -1: right after the part before
  int32_t timeReset;  // non-zero: the demo clock restarts at 0
  int32_t start;      // 0 when timeReset, else time; scene time = clock - start
  char music[kDemoTextSize];
  char palette[kDemoTextSize];
  char directory[kDemoTextSize];
  char filename[kDemoTextSize];  // empty: the part has no scene
  float cameraNear;
  float cameraFar;
  int32_t musicId;    // set by the loading: music id or -1
  int32_t paletteId;  // set by the loading: palette id or -1
  int32_t sceneSlot;  // set by the loading: scene-table slot or -1
  int32_t firstObjectId;
  int32_t firstLightId;
  int32_t firstEmitterId;
  int32_t reuseObjects;
  int32_t flushObjects;
  int32_t paletteChannel;  // 0, 1, 2 for r, g, b; -1 none
  int32_t paletteValue;
  int32_t extraCount;
  vnDemoExtra extras[kDemoMaxExtras];
  int32_t shaderCount;
  vnDemoShaderEntry shaders[kDemoMaxShaders];
  int32_t faderCount;
  vnDemoFader faders[kDemoMaxFaders];
};

struct vnDemo {
  char musicDirectory[kDemoTextSize];
  char paletteDirectory[kDemoTextSize];
  char shadersDirectory[kDemoTextSize];
  int32_t partCount;
  vnDemoPart parts[kDemoMaxParts];
  int32_t shadersEnabled;  // post effects on for this demo; set by the loading
};

// Clears the record and reads the script at the path into it. Returns 0, or
// -1 after vnErrorBox when no path is given ("Fail to load %s"), the script
// does not load ("Fail to parse ini") or it has no part ("No parts!").
// A text value that does not fit its field is reported on standard error and
// left empty; part sections beyond kDemoMaxParts are reported and skipped.
// Keys are composed from section names of any length.
int32_t vnDemoParseIni(vnDemo* demo, const char* path);
