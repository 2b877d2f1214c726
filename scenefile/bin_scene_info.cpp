// Scene information, backdrop and image processing of binary scenes.
#include "bin_accessors.h"
#include "chan_eval.h"

namespace {

// Both helpers dereference the model's sub-records, so the model must be loaded with sceneInfo and
// processing set.
const SceneInfo &info(SceneSource *source) { return *source->model->sceneInfo; }
const Processing &processing(SceneSource *source) { return *source->model->processing; }

}  // namespace

int32_t vnBinSceneFrameStart(SceneSource *source) { return info(source).frameStart; }
int32_t vnBinSceneFrameEnd(SceneSource *source) { return info(source).frameEnd; }
// The frame rate is truncated to a whole number: 29.97 gives 29, and NaN gives 0.
int32_t vnBinSceneFps(SceneSource *source) { return vnTruncToInt(info(source).framesPerSecond); }
int32_t vnBinSceneRenderOpts(SceneSource *source) { return info(source).renderOpts; }

// The camera selector, else the scene's render camera channel, else the
// first camera; always within the camera list (0 without cameras).
int32_t vnBinSceneCameraAt(SceneSource *source, float time) {
  const SceneInfo &scene = info(source);
  // renderCamera.valuesOffset serves as a channel id here. When both ids are 0 there is no channel
  // and camera 0 is chosen.
  const uint32_t channel =
      scene.CameraSelectorChannel ? scene.CameraSelectorChannel : scene.renderCamera.valuesOffset;
  // The channel's value is truncated, so 2.7 selects camera 2.
  int32_t camera = channel ? vnTruncToInt(vnChanEval(source->model, channel, time)) : 0;
  const int32_t count = source->model->cameraCount;
  // Clamped high first, then low. With 2 cameras a value of 5 gives 1 and -3 gives 0. With no
  // cameras, count - 1 is -1 and the second test lifts it to 0.
  if (camera >= count) camera = count - 1;
  if (camera < 0) camera = 0;
  return camera;
}

// Backdrop colours are stored values only and take no time.
vnVec3 vnBinBackdropZenith(SceneSource *source) {
  return vnVec3Of(source->model->backdrop->zenith);
}
vnVec3 vnBinBackdropZenith2(SceneSource *source) {
  return vnVec3Of(source->model->backdrop->zenith);
}
vnVec3 vnBinBackdropSky(SceneSource *source) { return vnVec3Of(source->model->backdrop->sky); }
vnVec3 vnBinBackdropGround(SceneSource *source) {
  return vnVec3Of(source->model->backdrop->ground);
}
vnVec3 vnBinBackdropNadir(SceneSource *source) { return vnVec3Of(source->model->backdrop->nadir); }

// The integer options are read as stored, never animated.
int32_t vnBinProcLimitDynamicRange(SceneSource *source) {
  return processing(source).LimitDynamicRange;
}
int32_t vnBinProcDitherIntensity(SceneSource *source) { return processing(source).DitherIntensity; }
int32_t vnBinProcAnimatedDither(SceneSource *source) { return processing(source).AnimatedDither; }
int32_t vnBinProcGlowEffect(SceneSource *source) { return processing(source).GlowEffect; }

float vnBinProcColorSaturation(SceneSource *source, float time) {
  const Processing &p = processing(source);
  // Each animated setting uses its channel when bound and its stored value otherwise.
  return vnChanEvalOr(source->model, p.ColorSaturationChannel, p.ColorSaturation, time);
}

float vnBinProcGlowIntensity(SceneSource *source, float time) {
  const Processing &p = processing(source);
  return vnChanEvalOr(source->model, p.GlowIntensityChannel, p.GlowIntensity, time);
}

float vnBinProcGlowRadius(SceneSource *source, float time) {
  const Processing &p = processing(source);
  return vnChanEvalOr(source->model, p.GlowRadiusChannel, p.GlowRadius, time);
}

// The three tables are filled by position, so each order must match its struct's members.
const SceneInfoFuncs vnBinSceneInfoFuncs = {
    vnBinSceneFrameStart, vnBinSceneFrameEnd, vnBinSceneFps,
    vnBinSceneRenderOpts, vnBinSceneCameraAt,
};

const BackdropFuncs vnBinBackdropFuncs = {
    vnBinBackdropZenith, vnBinBackdropZenith2, vnBinBackdropSky,
    vnBinBackdropGround, vnBinBackdropNadir,
};

const ProcessingFuncs vnBinProcessingFuncs = {
    vnBinProcLimitDynamicRange, vnBinProcDitherIntensity, vnBinProcAnimatedDither,
    vnBinProcColorSaturation,   vnBinProcGlowEffect,      vnBinProcGlowIntensity,
    vnBinProcGlowRadius,
};
