// The shader constant callback: sends a record's parameters before every
// draw of its material, and the table of surfaces the pre-pass marks.
#include "shader_callback.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "app_state.h"
#include "shader_file.h"
#include "shader_material.h"
#include "surface_state.h"

namespace {

using irr::f32;
using irr::s32;
using irr::u32;
using irr::core::matrix4;

// The two type parameters of the material applied last, as raw bits.
u32 lastMaterialParam = 0;
// Set by OnSetMaterial before the constants of a draw are sent; sendSurface reads them to find the
// marked surface.
u32 lastMaterialParam2 = 0;

// Marked surfaces: handle - 1 indexes the channel states; the map gives a
// surface its handle again at later marks. Handles of forgotten surfaces
// are given out again before the table grows.
std::vector<const SurfaceChannelState*> markedSurfaces;
// Handle 0 is never given out, so a second type parameter of 0 means no marked surface.
std::unordered_map<const SurfaceChannelState*, u32> surfaceHandles;
std::vector<u32> freeHandles;

u32 bitsOf(f32 value) {
  u32 bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

f32 floatOfBits(u32 bits) {
  f32 value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// Sends n floats to the parameter's stages by its name (high-level shader).
void sendByName(irr::video::IMaterialRendererServices* services, const shaderParam_s& param,
                const f32* floats, s32 n) {
  // A parameter may go to both stages, one or neither, by its flags.
  if (param.toVertex) services->setVertexShaderConstant(param.paramName, floats, n);
  if (param.toPixel) services->setPixelShaderConstant(param.paramName, floats, n);
}

// Sends registers of four floats from the parameter's first register
// (assembler shader).
void sendByRegister(irr::video::IMaterialRendererServices* services, const shaderParam_s& param,
                    const f32* floats, s32 registers) {
  if (param.toVertex) services->setVertexShaderConstant(floats, param.paramRegister, registers);
  if (param.toPixel) services->setPixelShaderConstant(floats, param.paramRegister, registers);
}

// A value of one to four floats: 'count' floats by name, or one register.
void sendSmall(irr::video::IMaterialRendererServices* services, bool isHLSL,
               const shaderParam_s& param, const f32* value, s32 count) {
  if (isHLSL) {
    sendByName(services, param, value, count);
  } else {
    // An assembler value always fills one whole register, so the caller's value must hold four
    // floats.
    sendByRegister(services, param, value, 1);
  }
}

// Sends count floats: by name, or by register with the last register filled
// up with zeros so nothing beyond the floats is read.
void sendFloats(irr::video::IMaterialRendererServices* services, bool isHLSL,
                const shaderParam_s& param, const f32* floats, s32 count) {
  if (count <= 0) return;
  if (isHLSL) {
    sendByName(services, param, floats, count);
    return;
  }
  // Worked example: 6 floats from register 10 send one register of floats 0-3 at 10, then floats 4
  // and 5 with two zeros at register 11.
  const s32 whole = count / 4;
  if (whole > 0) sendByRegister(services, param, floats, whole);
  const s32 rest = count % 4;
  if (rest == 0) return;
  f32 last[4] = {0, 0, 0, 0};
  std::memcpy(last, floats + whole * 4, sizeof(f32) * rest);
  shaderParam_s shifted = param;
  shifted.paramRegister += whole;
  sendByRegister(services, shifted, last, 1);
}

void sendLiteral(irr::video::IMaterialRendererServices* services, bool isHLSL,
                 const shaderParam_s& param) {
  switch (param.paramType) {
    case SHADER_PARAM_FLOAT:
    case SHADER_PARAM_FLOAT2:
    case SHADER_PARAM_FLOAT3:
    case SHADER_PARAM_FLOAT4:
      // The type number plus one is the float count: float is 1, float4 is 4.
      sendSmall(services, isHLSL, param, param.values, param.paramType + 1);
      return;
    case SHADER_PARAM_FLOATN:
      // A floatN parameter sends its float array when it has one, else the values read from the
      // file.
      if (param.floatArray) {
        sendFloats(services, isHLSL, param, param.floatArray, param.floatCount);
      } else {
        sendFloats(services, isHLSL, param, param.values, param.valueCount);
      }
      return;
    default:
      std::printf("ERROR: Shader callback: real value not supported for '%s'\n", param.paramName);
      return;
  }
}

void sendSurface(irr::video::IMaterialRendererServices* services, bool isHLSL,
                 const shaderParam_s& param) {
  // Only a material marked by vnShaderMarkSurface carries surface channels; any other material
  // sends nothing for these semantics.
  if (lastMaterialParam != SURFACE_MARKER || lastMaterialParam2 == 0) return;
  const SurfaceChannelState* channels = vnShaderMarkedSurface(lastMaterialParam2);
  if (!channels) return;
  // The semantic minus kSurfaceSemanticBase indexes the surface's channels; sendSemantic checks
  // the range first.
  const SurfaceChannelState& channel = channels[param.semantic - kSurfaceSemanticBase];
  f32 value[4] = {0, 0, 0, 0};
  // Kind 0 copies the channel's floats, kind 1 keeps one float and kind 2 converts the first
  // integer; any other kind sends zeros.
  if (channel.kind == 0) {
    std::memcpy(value, channel.value.f, sizeof channel.value.f);
  } else if (channel.kind == 1) {
    value[0] = channel.value.f[0];
  } else if (channel.kind == 2) {
    value[0] = static_cast<f32>(channel.value.i[0]);
  }
  // Three floats by name; an assembler shader gets the whole four-float register.
  sendSmall(services, isHLSL, param, value, 3);
}

// A matrix to both kinds of shader: 16 floats by name, or 4 registers when
// the semantic is one an assembler shader takes.
void sendMatrix(irr::video::IMaterialRendererServices* services, bool isHLSL, bool toAssembler,
                const shaderParam_s& param, const matrix4& m) {
  if (isHLSL) {
    sendByName(services, param, m.pointer(), 16);
  } else if (toAssembler) {
    sendByRegister(services, param, m.pointer(), 4);
  }
}

matrix4 inverseOrSame(const matrix4& m) {
  matrix4 inverse;
  // A matrix with no inverse is sent as it is.
  return m.getInverse(inverse) ? inverse : m;
}

irr::scene::ICameraSceneNode* activeCamera() {
  irr::IrrlichtDevice* device = vnApp()->device;
  irr::scene::ISceneManager* smgr = device ? device->getSceneManager() : nullptr;
  return smgr ? smgr->getActiveCamera() : nullptr;
}

// Position (w 1), direction (w 0), diffuse or ambient colour (what 0-3) of
// a visible light; assembler shaders take positions and directions only.
void sendLight(irr::video::IMaterialRendererServices* services, bool isHLSL,
               const shaderParam_s& param, s32 light, s32 what) {
  const irr::video::SLight* data = vnLightGetData(light);
  // An unknown light sends nothing, and neither do colours for an assembler shader.
  if (!data || (what >= 2 && !isHLSL)) return;
  f32 value[4];
  if (what < 2) {
    const irr::core::vector3df& v = what == 0 ? data->Position : data->Direction;
    // Worked example: what 0 sends the position with w 1, what 1 the direction with w 0.
    value[0] = v.X, value[1] = v.Y, value[2] = v.Z, value[3] = what == 0 ? 1.f : 0.f;
  } else {
    const irr::video::SColorf& c = what == 2 ? data->DiffuseColor : data->AmbientColor;
    value[0] = c.r, value[1] = c.g, value[2] = c.b, value[3] = c.a;
  }
  sendSmall(services, isHLSL, param, value, 4);
}

void sendSemantic(irr::video::IMaterialRendererServices* services, irr::video::IVideoDriver* driver,
                  const shaderCtx_s& shader, const shaderParam_s& param) {
  const bool isHLSL = shader.isHLSL != 0;
  const s32 id = param.semantic;
  // The surface channel semantics form one range starting at kSurfaceSemanticBase, one per
  // channel.
  if (id >= kSurfaceSemanticBase && id < kSurfaceSemanticBase + SURFACE_CHANNEL_COUNT) {
    sendSurface(services, isHLSL, param);
    return;
  }
  using namespace irr::video;
  switch (id) {
    case SEMANTIC_TIME0_X: {
      const f32 t = shader.shaderTime;
      // All four lanes hold the time so that an assembler register reads it in every component; by
      // name only one float is sent.
      const f32 lanes[4] = {t, t, t, t};
      sendSmall(services, isHLSL, param, lanes, 1);
      return;
    }
    case SEMANTIC_VIEW_PROJECTION:
    case SEMANTIC_VIEW_PROJECTION_TRANSPOSE: {
      // The product is projection x view, as *= multiplies on the right.
      matrix4 m = driver->getTransform(ETS_PROJECTION);
      m *= driver->getTransform(ETS_VIEW);
      sendMatrix(services, isHLSL, false, param,
                 id == SEMANTIC_VIEW_PROJECTION ? m.getTransposed() : m);
      return;
    }
    case SEMANTIC_VIEW:
    case SEMANTIC_VIEW_TRANSPOSE: {
      const matrix4& v = driver->getTransform(ETS_VIEW);
      sendMatrix(services, isHLSL, false, param, id == SEMANTIC_VIEW ? v.getTransposed() : v);
      return;
    }
    case SEMANTIC_WORLD_VIEW_PROJECTION:
    case SEMANTIC_WORLD_VIEW_PROJECTION_TRANSPOSE: {
      matrix4 m = driver->getTransform(ETS_PROJECTION);
      m *= driver->getTransform(ETS_VIEW);
      m *= driver->getTransform(ETS_WORLD);
      sendMatrix(services, isHLSL, true, param,
                 id == SEMANTIC_WORLD_VIEW_PROJECTION ? m.getTransposed() : m);
      return;
    }
    case SEMANTIC_WORLD_VIEW:
    case SEMANTIC_WORLD_VIEW_TRANSPOSE:
    case SEMANTIC_WORLD_VIEW_INVERSE:
    case SEMANTIC_WORLD_VIEW_INVERSE_TRANSPOSE: {
      matrix4 m = driver->getTransform(ETS_VIEW);
      m *= driver->getTransform(ETS_WORLD);
      // This relies on the enum order: the two inverse semantics come after WORLD_VIEW and
      // WORLD_VIEW_TRANSPOSE.
      if (id >= SEMANTIC_WORLD_VIEW_INVERSE) m = inverseOrSame(m);
      const bool transposed = id == SEMANTIC_WORLD_VIEW || id == SEMANTIC_WORLD_VIEW_INVERSE;
      sendMatrix(services, isHLSL, true, param, transposed ? m.getTransposed() : m);
      return;
    }
    case SEMANTIC_WORLD_INVERSE:
    case SEMANTIC_WORLD_INVERSE_TRANSPOSE:
    case SEMANTIC_WORLD:
    case SEMANTIC_WORLD_TRANSPOSE: {
      matrix4 m = driver->getTransform(ETS_WORLD);
      // Relies on WORLD_INVERSE and WORLD_INVERSE_TRANSPOSE being ordered before WORLD and
      // WORLD_TRANSPOSE.
      if (id <= SEMANTIC_WORLD_INVERSE_TRANSPOSE) m = inverseOrSame(m);
      const bool transposed = id == SEMANTIC_WORLD_INVERSE || id == SEMANTIC_WORLD;
      sendMatrix(services, isHLSL, false, param, transposed ? m.getTransposed() : m);
      return;
    }
    case SEMANTIC_VIEW_POSITION:
    case SEMANTIC_FRUSTRUM_FAR_CORNERS:
    case SEMANTIC_Z_FAR_VALUE: {
      irr::scene::ICameraSceneNode* camera = activeCamera();
      // Without an active camera none of these three semantics is sent.
      if (!camera) return;
      if (id == SEMANTIC_Z_FAR_VALUE) {
        const f32 far[4] = {camera->getFarValue(), 0, 0, 0};
        sendSmall(services, isHLSL, param, far, 1);
      } else if (!isHLSL) {
        return;
      } else if (id == SEMANTIC_VIEW_POSITION) {
        const irr::core::vector3df p = camera->getAbsolutePosition();
        const f32 position[4] = {p.X, p.Y, p.Z, 1.f};
        sendByName(services, param, position, 4);
      } else {
        const irr::scene::SViewFrustum* frustum = camera->getViewFrustum();
        const matrix4& v = driver->getTransform(ETS_VIEW);
        // The far corners are taken into view space; the 12 floats are four corners of x, y and z
        // each.
        irr::core::vector3df corners[4] = {frustum->getFarLeftUp(), frustum->getFarRightUp(),
                                           frustum->getFarLeftDown(), frustum->getFarRightDown()};
        f32 values[12];
        for (int i = 0; i < 4; ++i) {
          v.transformVect(corners[i]);
          values[3 * i] = corners[i].X, values[3 * i + 1] = corners[i].Y;
          values[3 * i + 2] = corners[i].Z;
        }
        sendByName(services, param, values, 12);
      }
      return;
    }
    case SEMANTIC_PIXEL_SIZE:
    case SEMANTIC_HALF_PIXEL_SIZE: {
      // "PixelSize" is half a display pixel, "HalfPixelSize" a whole one.
      const f32 scale = id == SEMANTIC_PIXEL_SIZE ? 2.f : 1.f;
      // Worked example: a screen 1280 wide gives 1/2560 for PixelSize and 1/1280 for
      // HalfPixelSize.
      const f32 size[4] = {1.f / (scale * vnApp()->screenWidth),
                           1.f / (scale * vnApp()->screenHeight), 0, 0};
      sendSmall(services, isHLSL, param, size, 2);
      return;
    }
    case SEMANTIC_LIGHT_POS0:
    case SEMANTIC_LIGHT_DIR0:
    case SEMANTIC_LIGHT_DIFFUSE0:
    case SEMANTIC_LIGHT_AMBIENT0:
    case SEMANTIC_LIGHT_POS1:
    case SEMANTIC_LIGHT_DIR1:
    case SEMANTIC_LIGHT_DIFFUSE1:
    case SEMANTIC_LIGHT_AMBIENT1: {
      // Relies on the enum listing position, direction, diffuse and ambient for light 0, then for
      // light 1: DIFFUSE1 has offset 6, so light 1 and what 2.
      const s32 offset = id - SEMANTIC_LIGHT_POS0;
      sendLight(services, isHLSL, param, offset / 4, offset % 4);
      return;
    }
    default:
      // Semantics with no case here send nothing.
      return;
  }
}

}  // namespace

void MyShaderCallBack::OnSetMaterial(const irr::video::SMaterial& material) {
  // The float type parameters are kept as raw bits, because vnShaderMarkSurface stores a marker
  // and a handle as bit patterns, not as numbers.
  lastMaterialParam = bitsOf(material.MaterialTypeParam);
  lastMaterialParam2 = bitsOf(material.MaterialTypeParam2);
}

void MyShaderCallBack::OnSetConstants(irr::video::IMaterialRendererServices* services,
                                      s32 /*userData*/) {
  // The callback keeps a pointer to its shader record; it must outlive the material using it.
  const shaderCtx_s& shader = *shader_;
  irr::video::IVideoDriver* driver = services->getVideoDriver();
  for (s32 i = 0; i < shader.paramCount; ++i) {
    const shaderParam_s& param = shader.params[i];
    // Literal values are sent on every draw; semantic parameters only when a stage is set.
    if (!param.isSemantic) {
      sendLiteral(services, shader.isHLSL != 0, param);
    } else if (param.toVertex || param.toPixel) {
      sendSemantic(services, driver, shader, param);
    }
  }
}

void vnShaderMarkSurface(irr::video::SMaterial& material, const SurfaceChannelState* channels) {
  // A surface marked again keeps its handle, so each surface maps to one handle at a time.
  auto found = surfaceHandles.find(channels);
  u32 handle;
  if (found != surfaceHandles.end()) {
    handle = found->second;
  } else if (!freeHandles.empty()) {
    // Worked example: handle 1 freed by an unmark is taken here by the next new surface before the
    // table grows to 2.
    handle = freeHandles.back();
    freeHandles.pop_back();
    markedSurfaces[handle - 1] = channels;
    surfaceHandles.emplace(channels, handle);
  } else {
    markedSurfaces.push_back(channels);
    handle = static_cast<u32>(markedSurfaces.size());
    surfaceHandles.emplace(channels, handle);
  }
  // The material now tells sendSurface, through OnSetMaterial, which surface's channels to send.
  material.MaterialTypeParam = floatOfBits(SURFACE_MARKER);
  material.MaterialTypeParam2 = floatOfBits(handle);
}

void vnShaderUnmarkSurface(const SurfaceChannelState* channels) {
  auto found = surfaceHandles.find(channels);
  if (found == surfaceHandles.end()) return;
  // The entry is emptied, not removed, so the handles of other surfaces keep their indexes; a
  // pointer never marked is ignored.
  markedSurfaces[found->second - 1] = nullptr;
  freeHandles.push_back(found->second);
  surfaceHandles.erase(found);
}

const SurfaceChannelState* vnShaderMarkedSurface(u32 handle) {
  // Handle 0 and handles past the table give null; a freed handle gives null until it is given out
  // again.
  if (handle == 0 || handle > markedSurfaces.size()) return nullptr;
  return markedSurfaces[handle - 1];
}
