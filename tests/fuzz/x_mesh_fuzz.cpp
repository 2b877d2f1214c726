// Fuzz target: the engine's DirectX mesh loader, text and binary, on a mesh
// file held in memory.
#include <irrlicht.h>

#include <cstdint>
#include <initializer_list>

#include "null_device.h"

using namespace irr;

namespace {
IrrlichtDevice* device = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  device = vorn_fuzz::createQuietNullDevice();
  return device ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
      const_cast<uint8_t*>(data), static_cast<s32>(size), "mesh.x", false);
  if (!file) return 0;
  scene::ISceneManager* smgr = device->getSceneManager();
  if (scene::IAnimatedMesh* mesh = smgr->getMesh(file)) {
    // Pose it at a few frames, as an animated object is drawn.
    for (s32 frame : {0, 1, 1000}) mesh->getMesh(frame);
    smgr->getMeshCache()->removeMesh(mesh);
  }
  file->drop();
  return 0;
}
