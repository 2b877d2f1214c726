/*
 * Evaluates one part of an item's transform at a time from its nine channels, chosen by selector:
 * rotation in either Euler order, position, or scale. Scale on an item flagged as having none, or
 * any other selector, gives zeros.
 */
#include "bin_accessors.h"
#include "chan_eval.h"

vnVec3 vnBinTransformAt(const SceneModel *model, const uint32_t channels[TRANSFORM_CHANNEL_COUNT],
                        int32_t selector, bool hasScale, float time) {
  switch (selector) {
    case PARAM_ROTATION_HPB:
      return vnChanEvalHpb(model, channels + TRANSFORM_ROTATION_H, time);
    case PARAM_SCALE:
      if (hasScale) return vnChanEvalVec3(model, channels + TRANSFORM_SCALE_X, time);
      break;
    case PARAM_POSITION:
      return vnChanEvalVec3(model, channels + TRANSFORM_POSITION_X, time);
    case PARAM_ROTATION_YXZ:
      return vnChanEvalHpbYxz(model, channels + TRANSFORM_ROTATION_H, time);
    default:
      break;
  }
  return {0.0f, 0.0f, 0.0f};
}
