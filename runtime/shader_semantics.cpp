// Names of the engine semantics and the surface semantics a shader
// parameter can take as its value.
#include <strings.h>

#include <cstring>

#include "shader_file.h"
#include "surface_state.h"

namespace {

// One table row: a name a shader parameter can give and the engine semantic id it selects.
struct SemanticName {
  const char* name;
  irr::s32 id;
};

// Names are compared as whole strings, so a shorter name such as "World" never catches
// "WorldTranspose" and the order of rows does not change a result; two spellings lead to
// SEMANTIC_TIME0_X.
const SemanticName kSemanticNames[] = {
    {"Time0_X", SEMANTIC_TIME0_X},
    {"Time_0_X", SEMANTIC_TIME0_X},
    {"ViewProjection", SEMANTIC_VIEW_PROJECTION},
    {"ViewProjectionTranspose", SEMANTIC_VIEW_PROJECTION_TRANSPOSE},
    {"View", SEMANTIC_VIEW},
    {"ViewTranspose", SEMANTIC_VIEW_TRANSPOSE},
    {"ViewPosition", SEMANTIC_VIEW_POSITION},
    {"WorldViewProjection", SEMANTIC_WORLD_VIEW_PROJECTION},
    {"WorldViewProjectionTranspose", SEMANTIC_WORLD_VIEW_PROJECTION_TRANSPOSE},
    {"WorldView", SEMANTIC_WORLD_VIEW},
    {"WorldViewTranspose", SEMANTIC_WORLD_VIEW_TRANSPOSE},
    {"WorldViewInverse", SEMANTIC_WORLD_VIEW_INVERSE},
    {"WorldViewInverseTranspose", SEMANTIC_WORLD_VIEW_INVERSE_TRANSPOSE},
    {"WorldInverse", SEMANTIC_WORLD_INVERSE},
    {"WorldInverseTranspose", SEMANTIC_WORLD_INVERSE_TRANSPOSE},
    {"World", SEMANTIC_WORLD},
    {"WorldTranspose", SEMANTIC_WORLD_TRANSPOSE},
    {"FrustrumFarCorners", SEMANTIC_FRUSTRUM_FAR_CORNERS},
    {"ZFarValue", SEMANTIC_Z_FAR_VALUE},
    {"PixelSize", SEMANTIC_PIXEL_SIZE},
    {"HalfPixelSize", SEMANTIC_HALF_PIXEL_SIZE},
    {"LightPos0", SEMANTIC_LIGHT_POS0},
    {"LightDir0", SEMANTIC_LIGHT_DIR0},
    {"LightDiffuse0", SEMANTIC_LIGHT_DIFFUSE0},
    {"LightAmbient0", SEMANTIC_LIGHT_AMBIENT0},
    {"LightPos1", SEMANTIC_LIGHT_POS1},
    {"LightDir1", SEMANTIC_LIGHT_DIR1},
    {"LightDiffuse1", SEMANTIC_LIGHT_DIFFUSE1},
    {"LightAmbient1", SEMANTIC_LIGHT_AMBIENT1},
};

constexpr char kSurfacePrefix[] = "Surface_";

}  // namespace

irr::s32 vnShaderSemanticId(const char* name) {
  for (const SemanticName& entry : kSemanticNames) {
    // Case is ignored: "worldview" and "WORLDVIEW" both give SEMANTIC_WORLD_VIEW.
    if (strcasecmp(entry.name, name) == 0) return entry.id;
  }
  return -1;
}

irr::s32 vnShaderSurfaceSemantic(const char* name) {
  const size_t prefixLength = sizeof kSurfacePrefix - 1;
  // Unlike the engine names, the "Surface_" prefix and the channel name after it must match with
  // case, and the rest is compared against each of the SURFACE_CHANNEL_COUNT channel names.
  if (std::strncmp(name, kSurfacePrefix, prefixLength) != 0) return -1;
  for (irr::s32 channel = 0; channel < SURFACE_CHANNEL_COUNT; ++channel) {
    if (std::strcmp(name + prefixLength, vnSurfaceChannelNames[channel]) == 0) {
      // A surface semantic is the channel index offset by kSurfaceSemanticBase: the third channel
      // name gives kSurfaceSemanticBase + 2.
      return kSurfaceSemanticBase + channel;
    }
  }
  return -1;
}
