// Binds each run of the entry to the function that performs it.
#include "mode_functions.h"

#include <cstdio>

#include "demo_load.h"
#include "packed_demo.h"
#include "packer.h"
#include "scene_viewer.h"

namespace {

// A mode whose code is not in this build: said on standard error; fails.
int notBuilt(const char* what) {
  std::fprintf(stderr, "vorn: %s is not available in this build\n", what);
  return 1;
}

}  // namespace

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
      return notBuilt("the object viewer");
    case MODE_DEMO:
      vnDemoPlayFile(path);
      return 0;
    case MODE_NONE:
    case MODE_PACKED:
      break;
  }
  return 0;
}
