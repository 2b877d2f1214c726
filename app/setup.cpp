// The setup: settings from the setup file or the dialog, and the display
// opened and closed from them.
#include "setup.h"

#include "app_state.h"
#include "camera.h"
#include "dialogs.h"
#include "helpers.h"
#include "loading_screen.h"

namespace {

// Post effects for demos, as the last setup asked.
int32_t shadersEnabled = 0;

// The display size and depth for what the settings leave unset; a size or
// depth of 0 or below cannot open a window and counts as unset too.
constexpr int32_t kDefaultWidth = 640;
constexpr int32_t kDefaultHeight = 480;
constexpr int32_t kDefaultBits = 32;

int32_t orDefault(int32_t value, int32_t fallback) { return value > 0 ? value : fallback; }

bool isSet(int32_t value) { return value != -1 && value != 0; }

}  // namespace

int32_t vnSetupSettings(vnSettings* settings, const char* name, int32_t dialog, int32_t ride) {
  *settings = vnSettings{0.01f, 3000.0f, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, ride};
  const vnSetupFileState file = vnSetupReadFile(settings, name);
  if (file == vnSetupFileState::kRefused) return -1;
  if (file == vnSetupFileState::kMissing && dialog != 0) {
    // Without the dialog nothing can choose the display: say why it fails.
    if (!vnDialogsAvailable()) {
      vnErrorBox(
          "vnSetupOpen: no setup file \"%s\" was found and the \"Screen Mode\" dialog is off "
          "(VORN_NO_DIALOGS is set or there is no display)\n",
          name ? name : "");
      return -1;
    }
    if (vnSetupDialog(&settings->width, &settings->height, &settings->bits, &settings->windowed,
                      &settings->vsync, &settings->fps, &settings->antialias,
                      &settings->shaders) != 0)
      return -1;
    settings->hide_mouse = settings->windowed == 0 ? 1 : 0;
  }
  // Vertical sync is always on.
  settings->vsync = 1;
  shadersEnabled = isSet(settings->shaders) ? 1 : 0;
  return 0;
}

int32_t vnSetupOpen(const char* name, int32_t dialog, int32_t ride) {
  vnSettings settings;
  if (vnSetupSettings(&settings, name, dialog, ride) != 0) return -1;
  return vnDeviceOpen(&settings);
}

int32_t vnSetupClose() { return vnDeviceClose(); }

int32_t vnSetupShadersEnabled() { return shadersEnabled; }

vnDeviceArgs vnDeviceArgsFor(const vnSettings& settings) {
  vnDeviceArgs args;
  args.width = orDefault(settings.width, kDefaultWidth);
  args.height = orDefault(settings.height, kDefaultHeight);
  args.bits = orDefault(settings.bits, kDefaultBits);
  args.fullscreen = settings.windowed == 0;
  args.vsync = settings.vsync != 0;
  args.antialias = isSet(settings.antialias);
  args.lightprepass = isSet(settings.lightprepass);
  args.ride = isSet(settings.ride);
  return args;
}

int32_t vnDeviceOpen(const vnSettings* settings) {
  const vnDeviceArgs args = vnDeviceArgsFor(*settings);
  if (vnDeviceCreate(args.width, args.height, args.bits, args.fullscreen, args.vsync,
                     args.antialias, args.lightprepass, args.ride) != 0)
    return -1;
  vnSetClearColor(0);
  if (isSet(settings->hide_mouse)) vnApp()->device->getCursorControl()->setVisible(false);
  vnCameraSetRange(settings->near, settings->far);
  return 0;
}

int32_t vnDeviceClose() {
  vnDeviceDestroy();
  vnLoadingRelease();
  return 0;
}
