// Opening and closing the display, and the application record.
#include <cstring>

#include "app_state.h"
#include "engine_file_names.h"
#include "event_receiver.h"
#include "frame.h"
#include "heap_retention.h"
#include "helpers.h"
#include "runtime_limits.h"

using namespace irr;

namespace {

// The one record that vnApp hands out. It starts zeroed as a static, and vnDeviceCreate zeroes it
// again before filling it.
vnAppState app;

// Creates one id table into *list; false after the message when it fails.
bool createList(IdList** list, s32 capacity, const char* failure) {
  *list = vnListCreate(capacity);
  // On failure the field stays null, and the caller stops creating the remaining tables.
  if (!*list) {
    vnErrorBox("%s", failure);
    return false;
  }
  return true;
}

scene::ICameraSceneNode* addCamera(scene::ISceneManager* smgr, bool firstPerson) {
  if (firstPerson) {
    // First-person camera: rotate speed 100, move speed 0.5, id -1, no key map array passed,
    // vertical movement allowed, no jump, mouse not inverted, and made the active camera.
    return smgr->addCameraSceneNodeFPS(nullptr, 100.0f, 0.5f, -1, nullptr, 0, false, 0.0f, false,
                                       true);
  }
  // Fixed camera at the origin, aimed at (0, 0, 100) along +Z, made the active camera.
  return smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, 0), core::vector3df(0, 0, 100), -1,
                                  true);
}

}  // namespace

vnAppState* vnApp() { return &app; }

s32 vnDeviceCreate(s32 width, s32 height, s32 bits, u8 fullscreen, u8 vsync, u8 /*antiAlias*/,
                   u8 /*lightPrePass*/, u8 fpsCamera) {
  // Zeroing first means every pointer a failed step never reached stays null, which
  // vnDeviceDestroy's device check depends on.
  std::memset(&app, 0, sizeof app);
  app.screenWidth = static_cast<u32>(width);
  app.screenHeight = static_cast<u32>(height);
  app.screenBits = static_cast<u32>(bits);
  app.antiAlias = 0;
  app.lightPrePass = 1;

  SIrrlichtCreationParameters params;
  params.DriverType = video::EDT_OPENGL;
  params.WindowSize = core::dimension2du(app.screenWidth, app.screenHeight);
  params.Bits = static_cast<u8>(bits);
  params.Fullscreen = fullscreen != 0;
  params.Stencilbuffer = true;
  params.Vsync = vsync != 0;
  params.AntiAlias = 0;
  // The glow post-process weights the frame by its alpha, so the frame
  // buffer needs an alpha channel.
  params.WithAlphaChannel = true;
  params.EventReceiver = &TheEventReceiver;

  vnRetainFreedHeap();
  app.device = createDeviceEx(params);
  if (!app.device) {
    vnErrorBox("fails to createDevice");
    return 1;
  }
  app.device->setWindowCaption(L"Vorn");
  vnEngineFindNamesInAnyCase(app.device->getFileSystem());

  app.driver = app.device->getVideoDriver();
  if (!app.driver) {
    vnErrorBox("fails to getVideoDriver");
    return 1;
  }
  app.driver->setTextureCreationFlag(video::ETCF_ALWAYS_32_BIT, true);

  app.smgr = app.device->getSceneManager();
  if (!app.smgr) {
    vnErrorBox("fails to getSceneManager");
    return 1;
  }
  app.gui = app.device->getGUIEnvironment();
  if (!app.gui) {
    vnErrorBox("fails to getGUIEnvironment");
    return 1;
  }

  // Falls back to the engine's built-in font when the font file cannot be loaded.
  app.font = app.gui->getFont("fontcourier.bmp");
  if (!app.font) {
    app.font = app.gui->getBuiltInFont();
  }

  app.fpsCamera = fpsCamera ? 1 : 0;
  app.camera = addCamera(app.smgr, fpsCamera != 0);
  if (!app.camera) {
    return 1;
  }
  app.cameraRig = app.smgr->addEmptySceneNode(app.smgr->getRootSceneNode(), -1);
  if (!app.cameraRig) {
    return 1;
  }

  app.smgr->getParameters()->setAttribute(scene::ALLOW_ZWRITE_ON_TRANSPARENT, true);
  // Linear fog from 2000 to 12000 units in colour (A 0, R 138, G 81, B 125). The 0.003 density is
  // a setting for exponential fog only, and fog is computed per pixel, not by range.
  app.driver->setFog(video::SColor(0, 138, 81, 125), video::EFT_FOG_LINEAR, 2000.0f, 12000.0f,
                     0.003f, true, false);

  // The renderer receives the whole record, with lightPrePass always 1.
  if (vnRendererCreate(&app, app.lightPrePass) != 0) {
    vnErrorBox("fails to create renderer");
    return 1;
  }

  // Tables are created in order, and the first failure stops the chain. Tables created before it
  // stay.
  if (!createList(&app.objectList, kItemTableCapacity, "fails to create object list") ||
      !createList(&app.lightList, kItemTableCapacity, "fails to create light list") ||
      !createList(&app.emitterList, kItemTableCapacity, "fails to create fxemitter list") ||
      !createList(&app.musicList, kMusicTableCapacity, "fails to create music list")) {
    return 1;
  }
  return 0;
}

s32 vnDeviceDestroy() {
  // The renderer is destroyed before the engine device it was created on is dropped.
  vnRendererDestroy(&app);
  // Null when device creation failed or never ran.
  if (app.device) {
    app.device->drop();
  }
  return 0;
}
