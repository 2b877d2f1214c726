// Channel evaluation: the value of a bound channel at a time in
// milliseconds, interpolated between the two baked samples around it.
//
// A channel offset of 0 stands for a channel whose every sample is 0.0. All
// operations are pure reads of the model.
#pragma once

#include <cstdint>

#include "scene_model.h"
#include "vnmath.h"

// Degrees per radian and back, in double precision.
constexpr double VN_RAD_TO_DEG = 57.29577951308232;
constexpr double VN_DEG_TO_RAD = 0.017453292519943295;

// The two samples around time and the fraction between them. A scene with
// no frames (frameEnd below frameStart) reads sample 0.
void vnFrameInterp(const SceneModel *model, float time, int32_t *sampleA, int32_t *sampleB,
                   float *fraction);
float vnLerp(float a, float b, float u);

float vnChanEval(const SceneModel *model, uint32_t channel, float time);
// The channel at time when it is bound, else the stored value.
float vnChanEvalOr(const SceneModel *model, uint32_t channel, float stored, float time);
vnVec3 vnChanEvalVec3(const SceneModel *model, const uint32_t channels[3], float time);

// Rotations stored as heading, pitch and bank in radians, interpolated
// through quaternions. Hpb gives degrees in the same slot order as the
// channels (Rz(slot 2) * Ry(slot 1) * Rx(slot 0)); Yxz gives degrees about
// Y, X and Z of the same rotation.
vnVec3 vnChanEvalHpb(const SceneModel *model, const uint32_t channels[3], float time);
vnVec3 vnHpbSlerp(vnVec3 a, vnVec3 b, float u);
vnVec3 vnChanEvalHpbYxz(const SceneModel *model, const uint32_t channels[3], float time);
vnVec3 vnHpbSlerpYxz(vnVec3 a, vnVec3 b, float u);
vnVec3 vnChanEvalHpbRad(const SceneModel *model, const uint32_t channels[3], float time);
vnVec3 vnChanEvalHpbYxzRad(const SceneModel *model, const uint32_t channels[3], float time);

// A surface slot's value: its channel at time when bound, else the stored
// value.
float vnValueFloat(const SceneModel *model, const SurfaceSlot *slot, float time);
int32_t vnValueInt(const SceneModel *model, const SurfaceSlot *slot, float time);
vnVec3 vnValueVec3(const SceneModel *model, const SurfaceSlot *slot, float time);

// A time's place among the samples, for evaluating many channels at one
// time; the evaluations below give what the ones above give at that time.
struct vnFramePos {
  int32_t a, b;
  float u;
};
vnFramePos vnFramePosAt(const SceneModel *model, float time);
float vnChanAt(const SceneModel *model, uint32_t channel, const vnFramePos &pos);
vnVec3 vnChanVec3At(const SceneModel *model, const uint32_t channels[3], const vnFramePos &pos);
float vnValueFloatAt(const SceneModel *model, const SurfaceSlot *slot, const vnFramePos &pos);
int32_t vnValueIntAt(const SceneModel *model, const SurfaceSlot *slot, const vnFramePos &pos);
vnVec3 vnValueVec3At(const SceneModel *model, const SurfaceSlot *slot, const vnFramePos &pos);

// v truncated towards zero; NaN gives 0 and values outside the 32-bit range
// give its nearest end.
int32_t vnTruncToInt(double v);
