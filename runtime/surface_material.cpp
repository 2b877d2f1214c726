// Sets a surface's engine material up once its mesh is final: flags, then a
// shader material with its textures and cube maps, or a fixed-function
// material from the mesh's own texture and colour.
#include <cstring>

#include "app_state.h"
#include "files.h"
#include "helpers.h"
#include "shader_material.h"
#include "surfaces.h"

namespace {

// Mip level bias of the texture layers, in eighths of a level: terrains
// sharpen their colour map most and their detail map least.
constexpr irr::s8 kLodBiasTerrain[kSurfaceMaterialLayers] = {-16, -4, -8, -8};
constexpr irr::s8 kLodBiasMesh = -8;
// Sidedness value of a double-sided surface.
constexpr irr::s32 kDoubleSided = 3;
// ReflectionOptions from which a reflection image is drawn.
constexpr irr::s32 kReflectionImageOption = 2;
// A material type without a material renderer (the engine's largest value).
constexpr irr::video::E_MATERIAL_TYPE kNoMaterialRenderer = irr::video::EMT_FORCE_32BIT;
// Height factor of the parallax materials that bump images make.
constexpr irr::f32 kParallaxHeight = 0.035f;

void vnMaterialSetupFlags(irr::video::SMaterial& material, const SurfaceState* surface,
                          irr::u32 isTerrain) {
  if (isTerrain) {
    material.setFlag(irr::video::EMF_FOG_ENABLE, true);
    for (irr::s32 layer = 0; layer < kSurfaceMaterialLayers; ++layer)
      material.TextureLayer[layer].LODBias = kLodBiasTerrain[layer];
  } else {
    for (irr::s32 layer = 0; layer < kSurfaceMaterialLayers; ++layer)
      material.TextureLayer[layer].LODBias = kLodBiasMesh;
  }
  if (surface->channels[SURFACE_SIDEDNESS].value.i[0] == kDoubleSided) {
    material.setFlag(irr::video::EMF_BACK_FACE_CULLING, false);
  }
  material.setFlag(irr::video::EMF_NORMALIZE_NORMALS, true);
}

// Binds the shader's annotated textures: cube maps, channel textures named
// by reference, or files. Slots past the material's layers are loaded (and
// reported) but bound nowhere.
void vnMaterialSetupShaderTextures(irr::video::SMaterial& material, shaderCtx_s* shader,
                                   surfaceCtx_s* ctx, const SurfaceState* surface) {
  irr::video::IVideoDriver* driver = vnApp()->driver;
  for (irr::s32 slot = 0; slot < kShaderTextureSlots; ++slot) {
    if (!vnIrrShaderTextureUsed(shader, slot)) continue;
    const char* name = vnIrrShaderTextureName(shader, slot);
    if (!name) continue;
    if (vnIrrShaderTextureIsCube(shader, slot)) {
      irr::video::ITexture* cube = vnCubeMapLoad(name);
      if (slot < kSurfaceMaterialLayers) material.setTexture(slot, cube);
      continue;
    }
    irr::s32 channel = 0;
    const char* image = nullptr;
    irr::video::ITexture* texture = nullptr;
    const bool reference = vnSurfaceChannelFind(surface, name, &channel, &image) != 0;
    if (reference) {
      texture = ctx->channelTextures[channel];
    } else {
      texture = driver->getTexture(vnNativePath(name).c_str());
    }
    if (!texture) {
      if (reference) {
        // A channel without an image prints as an empty name.
        vnErrorBox("Shader '%s': can't load texture '%s' (ref='%s')", vnIrrShaderGetName(shader),
                   image ? image : "", name);
      } else {
        vnErrorBox("Shader '%s': can't load texture '%s'", vnIrrShaderGetName(shader), name);
      }
      continue;
    }
    if (slot < kSurfaceMaterialLayers) material.setTexture(slot, texture);
  }
}

void vnMaterialSetupShader(irr::video::SMaterial& material, shaderCtx_s* shader, surfaceCtx_s* ctx,
                           const SurfaceState* surface) {
  material.setFlag(irr::video::EMF_LIGHTING, false);
  // A shader the engine refused has type -1: the material then gets a type
  // that no material renderer has, which draws the same (nothing) and stays
  // a valid value of the engine's enumeration.
  const irr::s32 type = vnIrrShaderGetMaterialType(shader);
  material.MaterialType =
      type >= 0 ? static_cast<irr::video::E_MATERIAL_TYPE>(type) : kNoMaterialRenderer;
  if (vnIrrShaderGetBaseMaterial(shader) == irr::video::EMT_ONETEXTURE_BLEND) {
    // Additive blending without depth writes.
    material.MaterialTypeParam =
        irr::video::pack_textureBlendFunc(irr::video::EBF_ONE, irr::video::EBF_ONE,
                                          irr::video::EMFN_MODULATE_1X, irr::video::EAS_NONE);
    material.setFlag(irr::video::EMF_ZWRITE_ENABLE, false);
  }
  vnMaterialSetupShaderTextures(material, shader, ctx, surface);
}

// The layer an extra map (reflection or bump) takes: 1 beside the mesh's
// own texture, else 0.
irr::u32 extraLayer(const irr::video::SMaterial& material) {
  return material.getTexture(0) ? 1 : 0;
}

void vnMaterialSetupFixed(irr::video::SMaterial& material, surfaceCtx_s* ctx,
                          const SurfaceState* surface) {
  irr::video::ITexture* base = material.getTexture(0);
  if (base && base->hasAlpha() && std::strstr(base->getName().getPath().c_str(), ".png")) {
    material.MaterialType = irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL;
  } else if (material.DiffuseColor.getAlpha() != 255) {
    material.MaterialType = irr::video::EMT_TRANSPARENT_VERTEX_ALPHA;
    material.DiffuseColor.setAlpha(255);
  } else {
    material.MaterialType = irr::video::EMT_SOLID;
  }

  const SurfaceChannelState& reflection = surface->channels[SURFACE_REFLECTION_IMAGE];
  if (vnSurfaceChannelHasImage(reflection) &&
      surface->channels[SURFACE_REFLECTION_OPTIONS].value.i[0] >= kReflectionImageOption) {
    // The texture that loading made without mip-maps.
    material.setTexture(extraLayer(material), ctx->channelTextures[SURFACE_REFLECTION_IMAGE]);
    material.MaterialType = material.MaterialType == irr::video::EMT_TRANSPARENT_VERTEX_ALPHA
                                ? irr::video::EMT_TRANSPARENT_REFLECTION_2_LAYER
                                : irr::video::EMT_REFLECTION_2_LAYER;
  }

  if (!ctx->noTangents && vnSurfaceChannelHasImage(surface->channels[SURFACE_BUMP])) {
    material.setTexture(extraLayer(material), ctx->channelTextures[SURFACE_BUMP]);
    material.MaterialType = material.MaterialType == irr::video::EMT_TRANSPARENT_VERTEX_ALPHA
                                ? irr::video::EMT_PARALLAX_MAP_TRANSPARENT_VERTEX_ALPHA
                                : irr::video::EMT_PARALLAX_MAP_SOLID;
    material.MaterialTypeParam = kParallaxHeight;
  }
}

}  // namespace

void vnSurfaceSetupMaterial(surfaceCtx_s* ctx, irr::video::SMaterial& material,
                            const SurfaceState* surface, irr::u32 isTerrain) {
  vnMaterialSetupFlags(material, surface, isTerrain);
  if (ctx->useShader && ctx->shader) {
    vnMaterialSetupShader(material, ctx->shader, ctx, surface);
  } else if (!ctx->useShader && !isTerrain) {
    vnMaterialSetupFixed(material, ctx, surface);
  }
}
