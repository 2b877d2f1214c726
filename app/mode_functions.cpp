// Binds each run of the entry to the function that performs it.
#include "mode_functions.h"

#include "demo_load.h"
#include "object_viewer.h"
#include "packed_demo.h"
#include "packer.h"
#include "scene_viewer.h"

// Forwards each run of the entry to its viewer, player or packer. vnModeRun turns any nonzero
// result into -1.
int32_t vnModeResourcesPresent() { return vnResourcesPresent(); }

int32_t vnModeConvert(const char* path, vnViewOptions* options) {
  return vnViewScene(path, options);
}

int32_t vnModePack(const char* executable, const char* script) {
  return vnDemoExeBuild(executable, script);
}

int32_t vnModePlayPacked() { return vnDemoPlayEmbedded(); }

int vnModeRun(vnRunMode mode, const char* path, vnViewOptions* options) {
  switch (mode) {
    case MODE_SCENE:
      return vnViewScene(path, options) == 0 ? 0 : -1;
    case MODE_OBJECT:
      return vnViewObject(path) == 0 ? 0 : -1;
    case MODE_DEMO:
      return vnDemoPlayFile(path) == 0 ? 0 : -1;
    // MODE_PACKED is played through vnModePlayPacked instead, so both cases fall through to -1.
    case MODE_NONE:
    case MODE_PACKED:
      break;
  }
  return -1;
}
