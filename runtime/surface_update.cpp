// Brings a surface to one animation step: shader time and parameter values,
// outline drawing and the channel values the renderer reads.
#include <strings.h>

#include <cmath>
#include <cstring>

#include "shader_material.h"
#include "surfaces.h"

namespace {

// Milliseconds in the shader's second.
constexpr irr::f32 kMsPerSecond = 1000.0f;
// Outline sizes from which lines become points of that size.
constexpr irr::f32 kPointOutlineSize = 1.0f;

void updateShader(shaderCtx_s* shader, const SurfaceState* surface, irr::s32 timeMs) {
  vnIrrShaderSetTime(shader, static_cast<irr::f32>(timeMs / static_cast<double>(kMsPerSecond)));
  const irr::s32 count = vnIrrShaderParamCount(shader);
  const irr::s32 overrides =
      surface->paramCount < SURFACE_PARAM_MAX ? surface->paramCount : SURFACE_PARAM_MAX;
  for (irr::s32 k = 0; k < overrides; ++k) {
    const SurfaceParamValue& value = surface->params[k];
    if (!value.name) continue;
    for (irr::s32 j = 0; j < count; ++j) {
      if (strcasecmp(vnIrrShaderParam(shader, j)->paramName, value.name) == 0) {
        vnIrrShaderSetParamFloat(shader, j, value.value);
        break;
      }
    }
  }
}

void updateOutlines(irr::video::SMaterial& material, const SurfaceState* surface) {
  if (surface->channels[SURFACE_RENDER_OUTLINES].value.u[0] == 0) return;
  const irr::f32 size = surface->channels[SURFACE_LINE_SIZE].value.f[0];
  if (size <= 0) {
    material.setFlag(irr::video::EMF_WIREFRAME, false);
    material.setFlag(irr::video::EMF_POINTCLOUD, false);
  } else if (size >= kPointOutlineSize) {
    material.setFlag(irr::video::EMF_WIREFRAME, false);
    material.setFlag(irr::video::EMF_POINTCLOUD, true);
    material.Thickness = size;
  } else {
    // Between 0 and 1, and a size that is not a number.
    material.setFlag(irr::video::EMF_POINTCLOUD, false);
    material.setFlag(irr::video::EMF_WIREFRAME, true);
  }
}

}  // namespace

void vnSurfaceUpdate(surfaceCtx_s* ctx, irr::video::SMaterial& material,
                     const SurfaceState* surface, irr::s32 timeMs) {
  if (ctx->useShader && ctx->shader && surface->hasShader) {
    updateShader(ctx->shader, surface, timeMs);
  }
  updateOutlines(material, surface);
  std::memcpy(ctx->channels, surface->channels, sizeof ctx->channels);
}
