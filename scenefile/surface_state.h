// Surfaces as the accessors hand them out: each surface channel evaluated
// at a time, with the shader the surface names and its parameters' values.
#pragma once

#include <cstdint>

#include "scene_model.h"

// The surface channels. A shader names one as "Surface_" and the name.
enum SurfaceChannel {
  SURFACE_BASE_COLOR,
  SURFACE_LUMINOSITY,
  SURFACE_DIFFUSE,
  SURFACE_SPECULARITY,
  SURFACE_REFLECTIVITY,
  SURFACE_TRANSPARENCY,
  SURFACE_TRANSLUCENCY,
  SURFACE_IOR,
  SURFACE_BUMP,
  SURFACE_GLOSSINESS,
  SURFACE_SPECIAL_BUFFER1,
  SURFACE_SPECIAL_BUFFER2,
  SURFACE_SPECIAL_BUFFER3,
  SURFACE_SPECIAL_BUFFER4,
  SURFACE_DIFFUSE_SHARPNESS,
  SURFACE_BUMP_DROPOFF,
  SURFACE_SMOOTHING_ANGLE,
  SURFACE_REFLECTION_SEAM_ANGLE,
  SURFACE_REFRACTION_SEAM_ANGLE,
  SURFACE_REFLECTION_BLURRING,
  SURFACE_REFRACTION_BLURRING,
  SURFACE_COLOR_FILTER,
  SURFACE_COLOR_HIGHLIGHTS,
  SURFACE_ADDITIVE_TRANSPARENCY,
  SURFACE_ALPHA_VALUE,
  SURFACE_GLOW_VALUE,
  SURFACE_LINE_COLOR,
  SURFACE_LINE_SIZE,
  SURFACE_ALPHA_OPTIONS,
  SURFACE_REFLECTION_OPTIONS,
  SURFACE_REFRACTION_OPTIONS,
  SURFACE_SIDEDNESS,
  SURFACE_EXCLUDE_FROM_VSTACK,
  SURFACE_GLOW,
  SURFACE_RENDER_OUTLINES,
  SURFACE_REFLECTION_IMAGE,
  SURFACE_REFRACTION_IMAGE,
  SURFACE_VERTEX_COLORING,
  SURFACE_VERTEX_NORMAL,
};
static_assert(SURFACE_VERTEX_NORMAL + 1 == SURFACE_CHANNEL_COUNT, "39 surface channels");

// The names of the surface channels, by SurfaceChannel.
extern const char *const vnSurfaceChannelNames[SURFACE_CHANNEL_COUNT];

// Room of a SurfaceState for shader parameter values, and the most surface
// states of one object that surfacesAt fills.
constexpr int32_t SURFACE_PARAM_MAX = 10;
constexpr int32_t SURFACE_STATE_MAX = 65;

// One evaluated channel. Kind 0 fills the three words as floats; kinds 1
// (float) and 2 (integer) only the first.
struct SurfaceChannelState {
  int32_t kind;
  ValueWords value;
  int32_t textureProjection;
  const char *textureImage;
};

struct SurfaceParamValue {
  const char *name;
  float value;
};

// One evaluated surface. The shader fields are written only when hasShader
// is 1; the first paramCount params are written.
struct SurfaceState {
  const char *name;
  SurfaceChannelState channels[SURFACE_CHANNEL_COUNT];
  int32_t hasShader;
  const char *shaderName;
  const char *vertexFunction;
  const char *pixelFunction;
  int32_t paramCount;
  SurfaceParamValue params[SURFACE_PARAM_MAX];
};
