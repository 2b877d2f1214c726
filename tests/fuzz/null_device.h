// The engine device the engine's fuzz targets read their inputs with.
#pragma once

#include <irrlicht.h>

namespace vorn_fuzz {

// Makes a device on the null driver with its log silenced, so that a run
// prints only the fuzzer's lines; null when the engine makes none.
inline irr::IrrlichtDevice* createQuietNullDevice() {
  irr::IrrlichtDevice* device =
      irr::createDevice(irr::video::EDT_NULL, irr::core::dimension2du(64, 64));
  if (device) device->getLogger()->setLogLevel(irr::ELL_NONE);
  return device;
}

}  // namespace vorn_fuzz
