// Binds each run of the entry to the function that performs it.
#include "mode_functions.h"

#include "demo_load.h"
#include "object_viewer.h"
#include "packed_demo.h"
#include "packer.h"
#include "scene_viewer.h"

int32_t vnModeResourcesPresent() { return vnResourcesPresent(); }

void vnModeConvert(const char* path, vnViewOptions* options) { vnViewScene(path, options); }

void vnModePack(const char* executable, const char* script) { vnDemoExeBuild(executable, script); }

int32_t vnModePlayPacked() { return vnDemoPlayEmbedded(); }

int vnModeRun(vnRunMode mode, const char* path, vnViewOptions* options) {
  switch (mode) {
    case MODE_SCENE:
      vnViewScene(path, options);
      return 0;
    case MODE_OBJECT:
      vnViewObject(path);
      return 0;
    case MODE_DEMO:
      vnDemoPlayFile(path);
      return 0;
    case MODE_NONE:
    case MODE_PACKED:
      break;
  }
  return 0;
}
