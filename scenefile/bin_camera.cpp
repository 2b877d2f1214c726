// Cameras of binary scenes.
#include <cmath>

#include "bin_accessors.h"
#include "chan_eval.h"

namespace {

// The camera at index, or null outside the list.
const CameraRec *cameraAt(SceneSource *source, int32_t index) {
  const SceneModel *model = source->model;
  return index >= 0 && index < model->cameraCount ? &model->cameras[index] : nullptr;
}

// Stored angles and atan results are radians; callers get degrees.
float degrees(double radians) { return static_cast<float>(radians * VN_RAD_TO_DEG); }

}  // namespace

int32_t vnBinCameraCount(SceneSource *source) { return source->model->cameraCount; }

const char *vnBinCameraName(SceneSource *source, int32_t index) {
  const CameraRec *camera = cameraAt(source, index);
  // A camera whose name is null also reads as empty.
  return camera && camera->name ? camera->name : "";
}

// A bound zoom factor z other than 0 gives 2 * atan(1 / z) for both angles;
// otherwise the stored angles.
void vnBinCameraFov(SceneSource *source, int32_t index, float *horizontal, float *vertical,
                    float time) {
  const CameraRec *camera = cameraAt(source, index);
  if (!camera) {
    *horizontal = *vertical = 0.0f;
    return;
  }
  // Example: zoom 1 gives 2 * atan(1) = 90 degrees, and zoom 2 gives about 53.13. A zero zoom
  // falls back to the stored angles, so 1 / zoom is never taken for 0.
  if (camera->ZoomFactorChannel) {
    const float zoom = vnChanEval(source->model, camera->ZoomFactorChannel, time);
    if (zoom != 0.0f) {
      *horizontal = *vertical = degrees(2.0 * std::atan(1.0 / zoom));
      return;
    }
  }
  *horizontal = degrees(camera->fovAngles[0]);
  *vertical = degrees(camera->fovAngles[1]);
}

void vnBinCameraDof(SceneSource *source, int32_t index, int32_t *enabled, float *focalDistance,
                    float *fStop, float time) {
  const CameraRec *camera = cameraAt(source, index);
  if (!camera) {
    *enabled = 0;
    *focalDistance = *fStop = 0.0f;
    return;
  }
  *enabled = camera->flags & 1;
  *focalDistance =
      vnChanEvalOr(source->model, camera->FocalDistanceChannel, camera->focalDistance, time);
  *fStop = vnChanEvalOr(source->model, camera->FStopChannel, camera->fStop, time);
}

vnVec3 vnBinCameraTransform(SceneSource *source, int32_t index, int32_t selector, float time) {
  const CameraRec *camera = cameraAt(source, index);
  if (!camera) return {0.0f, 0.0f, 0.0f};
  // Cameras carry no scale, so PARAM_SCALE yields zeros.
  return vnBinTransformAt(source->model, camera->transformChannels, selector, false, time);
}

// The slots are filled by position, so this order must match the members of CameraFuncs.
const CameraFuncs vnBinCameraFuncs = {
    vnBinCameraCount, vnBinCameraName, vnBinCameraFov, vnBinCameraDof, vnBinCameraTransform,
};
