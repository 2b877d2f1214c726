// Lights of binary scenes.
#include "bin_accessors.h"
#include "chan_eval.h"

namespace {

// Indexes directly, so index must lie within [0, lightCount).
const LightRec &lightAt(SceneSource *source, int32_t index) { return source->model->lights[index]; }

// NaN passes through unchanged, since both comparisons are false for it.
float clamp01(float v) { return v < 0.0f ? 0.0f : v > 1.0f ? 1.0f : v; }

vnVec3 clamp01(vnVec3 v) { return {clamp01(v.x), clamp01(v.y), clamp01(v.z)}; }

// An animated colour, clamped to [0, 1], when its first channel is bound;
// else the stored colour as it is.
vnVec3 colorOf(SceneSource *source, const uint32_t channels[3], const float stored[3], float time) {
  // Only the first channel decides. Once it is bound, an unbound second or third channel reads as
  // 0. Example: an evaluated (1.4, 0.5, -0.2) becomes (1, 0.5, 0).
  return channels[0] ? clamp01(vnChanEvalVec3(source->model, channels, time)) : vnVec3Of(stored);
}

float degrees(float radians) { return static_cast<float>(radians * VN_RAD_TO_DEG); }

}  // namespace

int32_t vnBinLightCount(SceneSource *source) { return source->model->lightCount; }

// The ambient colour of light 0; (0, 0, 0) without lights.
vnVec3 vnBinLightAmbient(SceneSource *source, float time) {
  // Each light record holds an ambient colour, but only light 0's is used for the scene.
  if (source->model->lightCount < 1) return {0.0f, 0.0f, 0.0f};
  const LightRec &light = lightAt(source, 0);
  return colorOf(source, light.AmbientColorChannels, light.ambient, time);
}

const char *vnBinLightName(SceneSource *source, int32_t index) {
  return lightAt(source, index).name;
}
int32_t vnBinLightType(SceneSource *source, int32_t index) { return lightAt(source, index).type; }
int32_t vnBinLightShadowType(SceneSource *source, int32_t index) {
  return lightAt(source, index).shadowType;
}
int32_t vnBinLightFlags(SceneSource *source, int32_t index) { return lightAt(source, index).flags; }
int32_t vnBinLightFalloff(SceneSource *source, int32_t index) {
  return lightAt(source, index).falloff;
}

void vnBinLightConeAngles(SceneSource *source, int32_t index, float *cone, float *edge,
                          float time) {
  // Both angles are stored and animated in radians and returned in degrees; coneAngles[0] is the
  // cone and coneAngles[1] the edge.
  const LightRec &light = lightAt(source, index);
  *cone = degrees(vnChanEvalOr(source->model, light.ConeAngleChannel, light.coneAngles[0], time));
  *edge = degrees(vnChanEvalOr(source->model, light.EdgeAngleChannel, light.coneAngles[1], time));
}

// An animated range is never below 0; a stored one is used as it is.
float vnBinLightRange(SceneSource *source, int32_t index, float time) {
  const LightRec &light = lightAt(source, index);
  if (!light.RangeChannel) return light.range;
  const float range = vnChanEval(source->model, light.RangeChannel, time);
  // Example: an animated -3 gives 0, while a stored -3 stays -3.
  return range < 0.0f ? 0.0f : range;
}

vnVec3 vnBinLightColor(SceneSource *source, int32_t index, float time) {
  const LightRec &light = lightAt(source, index);
  // rawColor is the fallback when ColorChannels[0] is unbound.
  return colorOf(source, light.ColorChannels, light.rawColor, time);
}

// An animated intensity is used as it is; a stored one is clamped to [0, 1].
float vnBinLightIntensity(SceneSource *source, int32_t index, float time) {
  const LightRec &light = lightAt(source, index);
  // Example: an animated 1.5 stays 1.5, while a stored 1.5 becomes 1.
  if (light.IntensityChannel) return vnChanEval(source->model, light.IntensityChannel, time);
  return clamp01(light.intensity);
}

vnVec3 vnBinLightShadowColor(SceneSource *source, int32_t index) {
  // The shadow colour is only stored, never animated.
  return vnVec3Of(lightAt(source, index).shadowColor);
}

vnVec3 vnBinLightTransform(SceneSource *source, int32_t index, int32_t selector, float time) {
  // Lights carry no scale, so PARAM_SCALE yields zeros.
  return vnBinTransformAt(source->model, lightAt(source, index).transformChannels, selector, false,
                          time);
}

// Positional initialisation: the order must match the members of LightFuncs.
const LightFuncs vnBinLightFuncs = {
    vnBinLightCount,      vnBinLightAmbient,    vnBinLightName,      vnBinLightType,
    vnBinLightShadowType, vnBinLightConeAngles, vnBinLightFlags,     vnBinLightRange,
    vnBinLightFalloff,    vnBinLightColor,      vnBinLightIntensity, vnBinLightShadowColor,
    vnBinLightTransform,
};
