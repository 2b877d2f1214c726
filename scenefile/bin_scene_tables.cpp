// The accessor tables of binary scenes. Their accessors are not built yet:
// every slot is empty.
#include "scene_source.h"

const SceneInfoFuncs vnBinSceneInfoFuncs = {};
const BackdropFuncs vnBinBackdropFuncs = {};
const ProcessingFuncs vnBinProcessingFuncs = {};
const ObjectFuncs vnBinObjectFuncs = {};
const LightFuncs vnBinLightFuncs = {};
const CameraFuncs vnBinCameraFuncs = {};
const EmitterFuncs vnBinEmitterFuncs = {};
