// The setup: display settings from the setup file "vorn-setup.ini" or the
// setup dialog, the display opening from them, and closing it again.
#pragma once

#include <cstdint>

// The settings record; every integer field holds -1 for "not set".
struct vnSettings {
  float near;            // camera near plane, 0.01
  float far;             // camera far plane, 3000
  int32_t width;         // display width in pixels
  int32_t height;        // display height in pixels
  int32_t bits;          // colour depth in bits per pixel
  int32_t windowed;      // 1 windowed, 0 full screen
  int32_t vsync;         // vertical sync: always 1 when handed on
  int32_t fps;           // frame rate wish; carried, read by nobody
  int32_t antialias;     // anti-aliasing wish
  int32_t lightprepass;  // light pre-pass wish
  int32_t hide_mouse;    // hide the mouse cursor
  int32_t shaders;       // enable post effects in demos
  int32_t ride;          // first-person camera; the caller's ride argument
};

// Reads the setup file found by vnLocateFile of the name (null: none); when
// there is none (or it does not load) and dialog is non-zero, asks with the
// setup dialog. ride: 1 on, -1 not given (the file's "ride" key decides).
// Then opens the display. Returns 0 when the display is open, -1 when the
// setup file was refused, the dialog was cancelled or the display did not
// open.
int32_t vnSetupOpen(const char* name, int32_t dialog, int32_t ride);

// Closes the display (vnDeviceClose). Returns 0.
int32_t vnSetupClose();

// The post-effects flag of the last setup: 1 when the settings enabled
// post effects, else 0 (also before any setup).
int32_t vnSetupShadersEnabled();

// Shows the setup dialog "Screen Mode". Returns 0 and fills all eight when
// the user pressed Start with a mode selected, -1 (nothing written) when it
// was cancelled or dialogs are off.
int32_t vnSetupDialog(int32_t* width, int32_t* height, int32_t* bits, int32_t* windowed,
                      int32_t* vsync, int32_t* fps, int32_t* antialias, int32_t* shaders);

// Opens the display from the settings (640 x 480 x 32 windowed for what is
// unset), clears frames to 0, hides the cursor when asked and sets the
// camera range. Returns 0, or -1 when the display did not open.
int32_t vnDeviceOpen(const vnSettings* settings);

// Closes the display. Returns 0.
int32_t vnDeviceClose();

// What vnDeviceOpen hands to vnDeviceCreate.
struct vnDeviceArgs {
  int32_t width;
  int32_t height;
  int32_t bits;
  bool fullscreen;
  bool vsync;
  bool antialias;
  bool lightprepass;
  bool ride;
};

// The settings vnSetupOpen opens the display with: from the setup file (the
// dialog is never shown then), else from the dialog when allowed, else all
// unset; vsync always 1. Sets the post-effects flag. Returns 0, or -1 when
// the setup file was refused or the dialog was cancelled.
int32_t vnSetupSettings(vnSettings* settings, const char* name, int32_t dialog, int32_t ride);

// A display side no display can exceed: the largest viewport OpenGL drivers
// offer. Larger sizes in a setup file are refused.
constexpr int32_t kMaxDisplaySide = 16384;

// What reading the setup file gave.
enum class vnSetupFileState {
  kMissing,  // the name is null or no such file loads: nothing changed
  kRead,     // the keys of its "Setup" section are in the settings
  kRefused,  // its display size is out of range: reported, naming the file
};

// Reads the keys of the setup file's "Setup" section over the settings.
// The display size is up to three whole numbers (width, height, depth) read
// up to the first that is not one; a width or height above kMaxDisplaySide,
// or a number past the 32-bit range, refuses the file.
vnSetupFileState vnSetupReadFile(vnSettings* settings, const char* name);

// The display opening's arguments for the settings.
vnDeviceArgs vnDeviceArgsFor(const vnSettings& settings);
