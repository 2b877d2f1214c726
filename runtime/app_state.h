// The application record: everything that exists once per process, filled
// when the display opens, and the frame clear colour.
#pragma once

#include <irrlicht.h>

#include "id_list.h"

struct vnAppState {
  irr::IrrlichtDevice* device;
  irr::video::IVideoDriver* driver;
  irr::scene::ISceneManager* smgr;
  irr::gui::IGUIEnvironment* gui;
  irr::gui::IGUIFont* font;         // the overlay font
  irr::gui::IGUIInOutFader* fader;  // the current screen fader, null when none
  irr::scene::ICameraSceneNode* camera;
  irr::scene::ISceneNode* cameraRig;  // empty node that carries the camera
  irr::u32 fpsCamera;                 // 1 when camera is the first-person camera
  irr::u32 screenWidth;
  irr::u32 screenHeight;
  irr::u32 screenBits;
  irr::u8 antiAlias;     // always 0
  irr::u8 lightPrePass;  // always 1
  irr::s32 glowEffect;   // the current scene's glow switch, 0 off
  irr::f32 glowIntensity;
  irr::f32 glowRadius;
  irr::u32 depthOfField;  // the current camera's depth-of-field flag
  irr::f32 focalDistance;
  irr::f32 fStop;
  IdList* objectList;   // capacity kItemTableCapacity
  IdList* lightList;    // capacity kItemTableCapacity
  IdList* emitterList;  // capacity kItemTableCapacity
  IdList* musicList;    // capacity kMusicTableCapacity
};

// The one application record; its engine pointers are valid only after a
// successful vnDeviceCreate.
vnAppState* vnApp();

// Opens the display: the engine device and window, font, camera and camera
// rig, fog, renderer and id tables. antiAlias and lightPrePass are accepted
// and ignored (always off and on). Returns 0, or 1 after a message when a
// step fails; what was created before the failure stays.
irr::s32 vnDeviceCreate(irr::s32 width, irr::s32 height, irr::s32 bits, irr::u8 fullscreen,
                        irr::u8 vsync, irr::u8 antiAlias, irr::u8 lightPrePass, irr::u8 fpsCamera);

// Closes the display: the renderer, then the engine device. Returns 0.
irr::s32 vnDeviceDestroy();

// The colour (engine ARGB) that frames are cleared with; 0xFF224488 at start.
void vnSetClearColor(irr::u32 color);
irr::u32 vnGetClearColor();
