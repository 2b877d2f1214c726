// Asks the X server for its display modes through the engine.
#include <irrlicht.h>

#include "display_modes.h"

namespace {

// X keeps depth-24 pixels in 32 bits, which is what the modes count.
constexpr int32_t kDepthStoredIn32Bits = 24;

int32_t bitsPerPixel(irr::s32 depth) { return depth == kDepthStoredIn32Bits ? 32 : depth; }

}  // namespace

bool vnDisplayModesQuery(std::vector<vnDisplayMode>* reported, vnDisplayMode* desktop) {
  // A device without a window: its mode list opens the display only to ask.
  irr::SIrrlichtCreationParameters params;
  params.DriverType = irr::video::EDT_NULL;
  params.LoggingLevel = irr::ELL_NONE;
  irr::IrrlichtDevice* device = irr::createDeviceEx(params);
  if (!device) return false;
  irr::video::IVideoModeList* list = device->getVideoModeList();
  const bool found = list && list->getVideoModeCount() > 0;
  if (found) {
    for (irr::s32 i = 0; i < list->getVideoModeCount(); ++i) {
      const irr::core::dimension2du size = list->getVideoModeResolution(i);
      reported->push_back({static_cast<int32_t>(size.Width), static_cast<int32_t>(size.Height),
                           bitsPerPixel(list->getVideoModeDepth(i))});
    }
    const irr::core::dimension2du size = list->getDesktopResolution();
    *desktop = {static_cast<int32_t>(size.Width), static_cast<int32_t>(size.Height),
                bitsPerPixel(list->getDesktopDepth())};
  }
  device->drop();
  return found;
}
