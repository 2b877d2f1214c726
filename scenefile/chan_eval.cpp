/*
 * Evaluates animation channels of a loaded scene at a time in milliseconds. vnFrameInterp maps the
 * time to two neighbouring sample indices and a fraction, samplePair reads both samples, and
 * vnChanAt blends them linearly; rotations instead blend their three channels as quaternions.
 * Channel id 0 means unbound and reads as 0. The surface slot helpers fall back to the slot's
 * stored value when their channel is 0.
 */
#include "chan_eval.h"

#include <climits>
#include <cmath>

#include "channel_index.h"
#include "chunk_values.h"

namespace {

// Samples a and b of a channel; 0.0 for an unbound one.
void samplePair(const SceneModel *model, uint32_t channel, int32_t a, int32_t b, float *valueA,
                float *valueB) {
  if (!channel) {
    *valueA = *valueB = 0.0f;
    return;
  }
  // When there is no channel index, or the index lookup returns false, each sample is read from
  // the stream by its position instead.
  if (model->channelIndex && vnChannelIndexSample(model->channelIndex, vnStreamData(model->stream),
                                                  channel, a, b, valueA, valueB)) {
    return;
  }
  *valueA = dumpvorn_ext_vals_get_value(model->stream, static_cast<int32_t>(channel), a);
  *valueB = dumpvorn_ext_vals_get_value(model->stream, static_cast<int32_t>(channel), b);
}

bool unbound(const uint32_t channels[3]) { return !channels[0] && !channels[1] && !channels[2]; }

// Three heading/pitch/bank channels around time, in degrees, interpolated
// by slerp.
vnVec3 rotationAt(const SceneModel *model, const uint32_t channels[3], float time,
                  vnVec3 (*slerp)(vnVec3 a, vnVec3 b, float u)) {
  if (unbound(channels)) return {0.0f, 0.0f, 0.0f};
  const vnFramePos pos = vnFramePosAt(model, time);
  float a[3], b[3];
  for (int i = 0; i < 3; ++i) {
    float sampleA, sampleB;
    samplePair(model, channels[i], pos.a, pos.b, &sampleA, &sampleB);
    // Samples are read as radians and turned into degrees, the units the slerp callbacks take.
    a[i] = static_cast<float>(sampleA * VN_RAD_TO_DEG);
    b[i] = static_cast<float>(sampleB * VN_RAD_TO_DEG);
  }
  return slerp({a[0], a[1], a[2]}, {b[0], b[1], b[2]}, pos.u);
}

// Both key rotations become quaternions (degrees, XYZ order) before vnQuatSlerp, so the blend runs
// between orientations rather than angle by angle.
vnQuat slerpOf(vnVec3 a, vnVec3 b, float u) {
  vnQuat q0, q1, q;
  vnQuatFromEulerXyz(a.x, a.y, a.z, &q0);
  vnQuatFromEulerXyz(b.x, b.y, b.z, &q1);
  vnQuatSlerp(&q0, &q1, u, &q);
  return q;
}

vnVec3 toRadians(vnVec3 v) {
  return {static_cast<float>(v.x * VN_DEG_TO_RAD), static_cast<float>(v.y * VN_DEG_TO_RAD),
          static_cast<float>(v.z * VN_DEG_TO_RAD)};
}

}  // namespace

// Truncates toward zero and saturates: 3.9 gives 3, -2.7 gives -2, 5e9 gives INT32_MAX, and NaN
// gives 0, so the final cast never sees an out-of-range value.
int32_t vnTruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v <= static_cast<double>(INT32_MIN)) return INT32_MIN;
  if (v >= static_cast<double>(INT32_MAX)) return INT32_MAX;
  return static_cast<int32_t>(v);
}

void vnFrameInterp(const SceneModel *model, float time, int32_t *sampleA, int32_t *sampleB,
                   float *fraction) {
  const SceneInfo &scene = *model->sceneInfo;
  // Samples are counted from the first frame, so the last index is frameEnd - frameStart; the
  // difference is taken in 64 bits so it cannot overflow.
  const int64_t last = int64_t{scene.frameEnd} - scene.frameStart;
  // Time is in milliseconds: at 30 fps, 1050 ms gives x = 31.5, so samples 31 and 32 with fraction
  // 0.5.
  float x = static_cast<float>(static_cast<double>(scene.framesPerSecond) * time / 1000.0);
  // Written as !(x >= 0) so that NaN, as well as a negative time, maps to the first sample.
  if (!(x >= 0.0f)) x = 0.0f;
  if (x > static_cast<float>(last)) x = static_cast<float>(last);
  // A scene without frames reads its first sample.
  if (x < 0.0f) x = 0.0f;
  // x is not negative here, so truncation is the floor.
  const float a = static_cast<float>(static_cast<int64_t>(x));
  // On a whole frame b equals a, and the fraction is set to 0 rather than divided by zero: at x =
  // 31.0 both samples are 31.
  const float b = a < x ? a + 1.0f : a;
  *fraction = b - a != 0.0f ? (x - a) / (b - a) : 0.0f;
  *sampleA = vnTruncToInt(a);
  *sampleB = vnTruncToInt(b);
}

vnFramePos vnFramePosAt(const SceneModel *model, float time) {
  vnFramePos pos;
  vnFrameInterp(model, time, &pos.a, &pos.b, &pos.u);
  return pos;
}

float vnLerp(float a, float b, float u) {
  const float rest = 1.0f - u;
  return static_cast<float>(static_cast<double>(rest) * a + static_cast<double>(u) * b);
}

float vnChanAt(const SceneModel *model, uint32_t channel, const vnFramePos &pos) {
  if (!channel) return 0.0f;
  float a, b;
  samplePair(model, channel, pos.a, pos.b, &a, &b);
  return vnLerp(a, b, pos.u);
}

vnVec3 vnChanVec3At(const SceneModel *model, const uint32_t channels[3], const vnFramePos &pos) {
  return {vnChanAt(model, channels[0], pos), vnChanAt(model, channels[1], pos),
          vnChanAt(model, channels[2], pos)};
}

float vnChanEval(const SceneModel *model, uint32_t channel, float time) {
  return channel ? vnChanAt(model, channel, vnFramePosAt(model, time)) : 0.0f;
}

// A bound channel replaces the stored value entirely, even when it evaluates to 0.
float vnChanEvalOr(const SceneModel *model, uint32_t channel, float stored, float time) {
  return channel ? vnChanEval(model, channel, time) : stored;
}

vnVec3 vnChanEvalVec3(const SceneModel *model, const uint32_t channels[3], float time) {
  // Zeros come back without finding a frame position only when all three channels are unbound. In
  // a partly bound set, each unbound component reads as 0.
  if (unbound(channels)) return {0.0f, 0.0f, 0.0f};
  return vnChanVec3At(model, channels, vnFramePosAt(model, time));
}

vnVec3 vnHpbSlerp(vnVec3 a, vnVec3 b, float u) {
  float e[3];
  vnQuatToEulerZyx(slerpOf(a, b, u), e);
  return {e[2], e[1], e[0]};
}

vnVec3 vnHpbSlerpYxz(vnVec3 a, vnVec3 b, float u) {
  float r[3];
  vnQuatToEulerYxz(slerpOf(a, b, u), r);
  return {r[0], r[1], r[2]};
}

vnVec3 vnChanEvalHpb(const SceneModel *model, const uint32_t channels[3], float time) {
  return rotationAt(model, channels, time, vnHpbSlerp);
}

vnVec3 vnChanEvalHpbYxz(const SceneModel *model, const uint32_t channels[3], float time) {
  return rotationAt(model, channels, time, vnHpbSlerpYxz);
}

vnVec3 vnChanEvalHpbRad(const SceneModel *model, const uint32_t channels[3], float time) {
  return toRadians(vnChanEvalHpb(model, channels, time));
}

vnVec3 vnChanEvalHpbYxzRad(const SceneModel *model, const uint32_t channels[3], float time) {
  return toRadians(vnChanEvalHpbYxz(model, channels, time));
}

float vnValueFloatAt(const SceneModel *model, const SurfaceSlot *slot, const vnFramePos &pos) {
  // value.u[1] holds the slot's channel id; when it is 0, the constant in value.f[0] is returned
  // instead.
  return slot->value.u[1] ? vnChanAt(model, slot->value.u[1], pos) : slot->value.f[0];
}

int32_t vnValueIntAt(const SceneModel *model, const SurfaceSlot *slot, const vnFramePos &pos) {
  // An animated integer is the channel's blended value truncated toward zero, so 2.6 gives 2.
  return slot->value.u[1] ? vnTruncToInt(vnChanAt(model, slot->value.u[1], pos)) : slot->value.i[0];
}

vnVec3 vnValueVec3At(const SceneModel *model, const SurfaceSlot *slot, const vnFramePos &pos) {
  if (slot->channels[0]) return vnChanVec3At(model, slot->channels, pos);
  return {slot->value.f[0], slot->value.f[1], slot->value.f[2]};
}

float vnValueFloat(const SceneModel *model, const SurfaceSlot *slot, float time) {
  return vnValueFloatAt(model, slot, vnFramePosAt(model, time));
}

int32_t vnValueInt(const SceneModel *model, const SurfaceSlot *slot, float time) {
  return vnValueIntAt(model, slot, vnFramePosAt(model, time));
}

vnVec3 vnValueVec3(const SceneModel *model, const SurfaceSlot *slot, float time) {
  return vnValueVec3At(model, slot, vnFramePosAt(model, time));
}
