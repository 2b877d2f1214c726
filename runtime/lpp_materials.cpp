// The light pre-pass's material choices: which materials it leaves to the
// engine, the depth and final variants with their texture layers, and the
// saving and restoring of a node's materials around one draw.
#include <cstring>

#include "app_state.h"
#include "lpp_renderer.h"
#include "shader_callback.h"
#include "shader_material.h"
#include "surfaces.h"

using namespace irr;

namespace {

constexpr u32 kLayers = video::MATERIAL_MAX_TEXTURES;

// Fills a material's texture layers in order and collects the variant bits
// of the maps it was given. The last layer is kept for the light buffer
// when asked: a map that would take it is left out, so its variant reads the
// surface's channel value instead.
class LayerFiller {
 public:
  LayerFiller(video::SMaterial& material, u32 reserved)
      : material_(material), room_(kLayers - reserved) {}

  // Puts the texture into the next layer and adds the bit; false when the
  // surface has no such texture or no layer is left.
  bool add(video::ITexture* texture, u32 bit) {
    if (!texture || layer_ >= room_) {
      return false;
    }
    material_.setTexture(layer_++, texture);
    bits_ |= bit;
    return true;
  }
  // The light buffer, always last, read texel for texel: unfiltered and
  // clamped at the edges of the screen.
  void addLast(video::ITexture* texture) {
    video::SMaterialLayer& l = material_.TextureLayer[layer_];
    material_.setTexture(layer_++, texture);
    l.BilinearFilter = false;
    l.TrilinearFilter = false;
    l.AnisotropicFilter = 0;
    l.TextureWrapU = video::ETC_CLAMP_TO_EDGE;
    l.TextureWrapV = video::ETC_CLAMP_TO_EDGE;
  }
  u32 bits() const { return bits_; }

 private:
  video::SMaterial& material_;
  u32 room_;
  u32 layer_ = 0;
  u32 bits_ = 0;
};

video::ITexture* channelTexture(const surfaceCtx_s* surface, SurfaceChannel channel) {
  return surface->channelTextures[channel];
}

// The bump image, unless the mesh has no tangents to draw it with.
video::ITexture* bumpTexture(const surfaceCtx_s* surface) {
  return surface->noTangents ? nullptr : channelTexture(surface, SURFACE_BUMP);
}

void setVariant(video::SMaterial& material, shaderCtx_s* shader, const surfaceCtx_s* surface) {
  material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(vnIrrShaderGetMaterialType(shader));
  vnShaderMarkSurface(material, surface->channels);
}

}  // namespace

s32 vnLppIsExcluded(vnAppState* app, const video::SMaterial& material,
                    const surfaceCtx_s* surface) {
  if (surface->useShader) {
    return 1;
  }
  video::IMaterialRenderer* renderer = app->driver->getMaterialRenderer(material.MaterialType);
  if (renderer && renderer->isTransparent()) {
    return 1;
  }
  // A NaN transparency counts as not 0.
  if (!(surface->channels[SURFACE_TRANSPARENCY].value.f[0] == 0.0f)) {
    return 1;
  }
  return channelTexture(surface, SURFACE_TRANSPARENCY) ? 1 : 0;
}

void vnLppDepthMaterial(vnAppState* app, lppCtx_s* ctx, const surfaceCtx_s* surface,
                        video::SMaterial& material) {
  LayerFiller layers(material, 0);
  layers.add(bumpTexture(surface), 1);
  layers.add(channelTexture(surface, SURFACE_SPECULARITY), 2);
  layers.add(channelTexture(surface, SURFACE_GLOSSINESS), 4);
  const u32 dof = app->depthOfField ? 8 : 0;
  setVariant(material, ctx->depthPassShader[layers.bits() | dof], surface);
}

void vnLppFinalMaterial(vnAppState*, lppCtx_s* ctx, const surfaceCtx_s* surface,
                        video::SMaterial& material) {
  LayerFiller layers(material, 1);
  layers.add(channelTexture(surface, SURFACE_BASE_COLOR), 1);
  layers.add(channelTexture(surface, SURFACE_LUMINOSITY), 2);
  layers.add(channelTexture(surface, SURFACE_DIFFUSE), 4);
  const bool reflective = surface->channels[SURFACE_REFLECTION_OPTIONS].value.i[0] > 1 &&
                          layers.add(channelTexture(surface, SURFACE_REFLECTION_IMAGE), 0);
  if (reflective) {
    layers.add(channelTexture(surface, SURFACE_REFLECTIVITY), 8);
    layers.add(bumpTexture(surface), 16);
  }
  layers.addLast(ctx->lightRTT);
  shaderCtx_s* shader =
      reflective ? ctx->finalReflectShader[layers.bits()] : ctx->finalPassShader[layers.bits()];
  setVariant(material, shader, surface);
}

core::array<materialCtx_s>* vnLppMaterialsSave(scene::ISceneNode* node) {
  const u32 count = node->getMaterialCount();
  core::array<materialCtx_s>* saved = new core::array<materialCtx_s>(count);
  for (u32 i = 0; i < count; ++i) {
    materialCtx_s entry;
    vnLppMaterialSave(entry, node->getMaterial(i));
    saved->push_back(entry);
  }
  return saved;
}

// The two type parameters are copied as bits: they may hold a marker and a
// handle, not numbers.
void vnLppMaterialSave(materialCtx_s& saved, const video::SMaterial& material) {
  saved.savedType = material.MaterialType;
  for (u32 i = 0; i < kLayers; ++i) {
    saved.savedTextures[i] = material.getTexture(i);
  }
  std::memcpy(&saved.savedParam, &material.MaterialTypeParam, sizeof saved.savedParam);
  std::memcpy(&saved.savedParam2, &material.MaterialTypeParam2, sizeof saved.savedParam2);
  for (u32 i = 0; i < kLayers; ++i) {
    const video::SMaterialLayer& l = material.TextureLayer[i];
    saved.savedSampling[i] = {l.BilinearFilter, l.TrilinearFilter, l.AnisotropicFilter,
                              l.TextureWrapU, l.TextureWrapV};
  }
}

void vnLppMaterialsRestore(core::array<materialCtx_s>* saved, scene::ISceneNode* node) {
  for (u32 i = 0; i < saved->size(); ++i) {
    vnLppMaterialRestore((*saved)[i], node->getMaterial(i));
  }
  delete saved;
}

void vnLppMaterialRestore(const materialCtx_s& saved, video::SMaterial& material) {
  material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(saved.savedType);
  std::memcpy(&material.MaterialTypeParam, &saved.savedParam, sizeof saved.savedParam);
  std::memcpy(&material.MaterialTypeParam2, &saved.savedParam2, sizeof saved.savedParam2);
  for (u32 i = 0; i < kLayers; ++i) {
    material.setTexture(i, saved.savedTextures[i]);
    const layerSampling_s& sampling = saved.savedSampling[i];
    video::SMaterialLayer& l = material.TextureLayer[i];
    l.BilinearFilter = sampling.bilinear;
    l.TrilinearFilter = sampling.trilinear;
    l.AnisotropicFilter = sampling.anisotropic;
    l.TextureWrapU = sampling.wrapU;
    l.TextureWrapV = sampling.wrapV;
  }
}
