// The binary scene kind of the facade: a loaded and bound SceneModel behind
// the binary accessor tables.
#include <cstdlib>

#include "scene_bind.h"
#include "scene_reader.h"
#include "scene_source.h"

SceneSource *vnBinSceneOpen(const char *name) {
  SceneModel *model = vnBinSceneLoad(name);
  if (!model) return nullptr;
  if (vnBinSceneBind(model) != 0) {
    vnBinSceneFree(model);
    return nullptr;
  }
  auto *source = static_cast<SceneSource *>(std::calloc(1, sizeof(SceneSource)));
  if (!source) {
    vnBinSceneFree(model);
    return nullptr;
  }
  source->model = model;
  source->SceneInfoFuncs = &vnBinSceneInfoFuncs;
  source->BackdropFuncs = &vnBinBackdropFuncs;
  source->ProcessingFuncs = &vnBinProcessingFuncs;
  source->ObjectFuncs = &vnBinObjectFuncs;
  source->LightFuncs = &vnBinLightFuncs;
  source->CameraFuncs = &vnBinCameraFuncs;
  source->EmitterFuncs = &vnBinEmitterFuncs;
  return source;
}

void vnBinSceneClose(SceneSource *source) {
  vnBinSceneFree(source->model);
  std::free(source);
}

// Binary scenes have no writer: nothing is written, and saying so is a
// failure.
int32_t vnBinSceneSaveBinary(SceneSource *, const char *) { return -1; }
