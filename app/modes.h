// The player's entry and its modes: the scene converter ("-binary"), the
// packer ("-demoexe"), the packed demo, the demo script player and the scene
// and object viewers, chosen from the argument list.
#pragma once

#include <cstdint>

// Bits of vnViewOptions::viewFlags.
constexpr uint32_t VIEW_SAVE_BINARY = 0x1;  // offer the loaded scene to the binary save
constexpr uint32_t VIEW_CONVERT = 0x2;      // converter run: load and save only, no display
constexpr uint32_t VIEW_PAUSED = 0x4;       // start paused
constexpr uint32_t VIEW_FRAMESTART = 0x8;   // start at startFrame
constexpr uint32_t VIEW_RIDE = 0x10;        // first-person camera

// What the entry hands to the scene viewer; lives for the whole run.
struct vnViewOptions {
  uint32_t viewFlags;  // VIEW_SAVE_BINARY at start
  int32_t startFrame;  // the frame given with "-framestart", 0 at start
};

// The run modes.
enum vnRunMode : int32_t {
  MODE_NONE = 0,    // the path matches no kind: refused before the display opens
  MODE_OBJECT = 1,  // path contains ".x": the object viewer
  MODE_SCENE = 2,   // ".lws.ini" or ".vorn": the scene viewer
  MODE_DEMO = 3,    // ".demo.ini": the demo script player
  MODE_PACKED = 4,  // the program holds a packed demo
};

// What the argument list asks for.
enum class vnRunKind {
  Convert,    // "-binary" as argument 1: the converter with path (may be null)
  Pack,       // exactly "-demoexe <executable> <script>": the packer
  PackUsage,  // "-demoexe" with fewer arguments: how the packer is used, then -1
  Packed,     // the program holds a packed demo: no argument is read
  Run,        // a mode with the display open; path null: ask with the file dialog
};

struct vnRunChoice {
  vnRunKind kind;
  const char* path;    // the scene, object or script (Convert, Run); the executable (Pack)
  const char* script;  // the demo script (Pack only)
  vnViewOptions options;
};

// Reads the argument list (argument 0, the program, is not read) as the
// entry does, in its order: "-binary", then "-demoexe", then packed, which
// tells whether the program holds a packed demo and is asked only then.
vnRunChoice vnChooseRun(int argc, const char* const* argv, bool (*packed)());

// The mode for a path: the first of ".demo.ini", ".lws.ini", ".vorn", ".x"
// found anywhere in it (case-sensitive) decides; none: MODE_NONE.
vnRunMode vnModeForPath(const char* path);

// 1 when the setup may show its dialog for the mode (the demo modes), else 0.
int32_t vnModeSetupDialog(vnRunMode mode);

// The program's entry: chooses the run, opens the display for the modes that
// draw, runs the mode and closes the display. Returns the exit status: 0 for
// a run that did what was asked ("-binary" with a scene that loaded,
// "-demoexe" that wrote its executable, a demo, scene or object that loaded
// and played until it ended or was stopped); -1 for one that did not: a
// converter or packer run that failed, "-demoexe" without its two
// arguments, a cancelled file dialog, a path of no kind the program knows
// (said before any display opens), a failed setup, and a demo, scene or
// object that did not load or play. The modes report their own failures.
int vnMain(int argc, char** argv);
