// Builds a surface's context: its channel values, channel textures, shader
// object and whether its mesh needs tangents.
#include <strings.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_state.h"
#include "files.h"
#include "helpers.h"
#include "shader_material.h"
#include "surfaces.h"

namespace {

// The names by which a shader texture can refer to a channel's texture.
struct ChannelReference {
  const char* name;
  SurfaceChannel channel;
};
constexpr ChannelReference kChannelReferences[] = {
    {"Color", SURFACE_BASE_COLOR},
    {"Luminosity", SURFACE_LUMINOSITY},
    {"Diffuse", SURFACE_DIFFUSE},
    {"Specularity", SURFACE_SPECULARITY},
    {"Reflectivity", SURFACE_REFLECTIVITY},
    {"Transparency", SURFACE_TRANSPARENCY},
    {"Translucency", SURFACE_TRANSLUCENCY},
    {"RefractionIndex", SURFACE_IOR},
    {"Bump", SURFACE_BUMP},
    {"Glossiness", SURFACE_GLOSSINESS},
    {"ReflectionImage", SURFACE_REFLECTION_IMAGE},
    {"RefractionImage", SURFACE_REFRACTION_IMAGE},
};

const char* nameOrEmpty(const char* text) { return text ? text : ""; }

// Every shader record a surface made: the engine material type registered
// from a record draws from it at every frame, and the engine never removes a
// material type, so the records live as long as the program.
std::vector<shaderCtx_s*>& surfaceShaders() {
  static auto* shaders = new std::vector<shaderCtx_s*>;  // never destroyed, as the records
  return *shaders;
}

// Loads the texture of every channel that names an image. Reflection images
// are loaded without mip-maps: they are drawn as environment maps.
void vnSurfaceLoadTextures(surfaceCtx_s* ctx, const SurfaceState* surface) {
  irr::video::IVideoDriver* driver = vnApp()->driver;
  for (irr::s32 i = 0; i < SURFACE_CHANNEL_COUNT; ++i) {
    const SurfaceChannelState& channel = surface->channels[i];
    if (!vnSurfaceChannelHasImage(channel)) continue;
    const bool mipMaps = driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
    if (i == SURFACE_REFLECTION_IMAGE) {
      driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, false);
    }
    ctx->channelTextures[i] = driver->getTexture(vnNativePath(channel.textureImage).c_str());
    if (!ctx->channelTextures[i]) {
      vnErrorBox("Surface '%s': can't load texture '%s'", nameOrEmpty(surface->name),
                 channel.textureImage);
    }
    driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
  }
}

}  // namespace

irr::s32 vnSurfaceChannelFind(const SurfaceState* surface, const char* referenceName,
                              irr::s32* channel, const char** textureImage) {
  for (const ChannelReference& reference : kChannelReferences) {
    if (strcasecmp(reference.name, referenceName) == 0) {
      *channel = reference.channel;
      *textureImage = surface->channels[reference.channel].textureImage;
      return 1;
    }
  }
  return 0;
}

void vnSurfaceInit(surfaceCtx_s* ctx, const SurfaceState* surface) {
  std::memset(ctx, 0, sizeof *ctx);
  std::memcpy(ctx->channels, surface->channels, sizeof ctx->channels);
  vnSurfaceLoadTextures(ctx, surface);
  if (surface->hasShader) {
    ctx->useShader = 1;
    ctx->shader = vnIrrShaderCreate(nameOrEmpty(surface->shaderName), nullptr);
    if (!ctx->shader) {
      vnErrorBox("Cannot vnIrrShaderCreate('%s') failed", nameOrEmpty(surface->shaderName));
    } else {
      surfaceShaders().push_back(ctx->shader);
      if (vnIrrShaderSetupGpuMaterial(ctx->shader) != 0) {
        vnErrorBox("vnIrrShaderSetupGpuMaterial(%s) failed\n", nameOrEmpty(surface->shaderName));
      }
    }
  }
  const bool bump = vnSurfaceChannelHasImage(surface->channels[SURFACE_BUMP]);
  const bool shaderTangents = ctx->shader && vnIrrShaderNeedsTangents(ctx->shader);
  ctx->needsTangents = (bump || shaderTangents) ? 1 : 0;
}

irr::u32 vnSurfaceNeedsTangents(const surfaceCtx_s* ctx) { return ctx->needsTangents; }

irr::u32 vnSurfaceChannelHasImage(const SurfaceChannelState& channel) {
  return channel.textureImage && channel.textureImage[0] ? 1 : 0;
}
