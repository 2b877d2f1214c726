// Surfaces and materials: turns the evaluated surfaces of a scene object
// into engine materials (fixed-function or shader materials with their
// textures and cube maps) and keeps one context per surface that the light
// pre-pass renderer and the shader constants read at every frame.
//
// Every problem (a texture, a shader, a cube map that does not load) is shown
// with vnErrorBox and the operation goes on with what it has; none of the
// operations fails.
#pragma once

#include <irrlicht.h>

#include <string>

#include "surface_state.h"

struct shaderCtx_s;

// Texture layers an engine material has: shader texture slots above them are
// loaded and reported but bound nowhere.
constexpr irr::s32 kSurfaceMaterialLayers = irr::video::MATERIAL_MAX_TEXTURES;
// A cube map name and the file names of its six faces.
constexpr int kCubeMapFaces = 6;
constexpr size_t kCubeMapNameSize = 260;
constexpr size_t kCubeFaceNameSize = 256;

// One surface of an object: zero-filled until vnSurfaceInit.
struct surfaceCtx_s {
  irr::u32 useShader;      // 1 when the surface names a shader
  shaderCtx_s* shader;     // the surface's shader; null without one or when it failed
  irr::u32 needsTangents;  // 1 when the mesh must carry tangents (bump image or shader)
  irr::u32 noTangents;     // 1 when the mesh could not get them: the bump image is left out
  // The channel values of the last animation step, indexed by SurfaceChannel.
  SurfaceChannelState channels[SURFACE_CHANNEL_COUNT];
  // The texture of each channel that names an image (engine texture cache;
  // null when the channel has none or it did not load).
  irr::video::ITexture* channelTextures[SURFACE_CHANNEL_COUNT];
};

// Builds the context from the surface: the channel copy, the channel
// textures, the shader object (created and registered with the engine) and
// whether the mesh needs tangents.
void vnSurfaceInit(surfaceCtx_s* ctx, const SurfaceState* surface);
// The context's needsTangents.
irr::u32 vnSurfaceNeedsTangents(const surfaceCtx_s* ctx);
// Sets the engine material up once the mesh is final: flags (fog and LOD bias
// of terrains, sidedness, normalised normals), then the shader material, or
// for a surface without a shader on a mesh (not a terrain) the fixed-function
// material from the mesh's own texture and diffuse alpha, reflection and bump.
void vnSurfaceSetupMaterial(surfaceCtx_s* ctx, irr::video::SMaterial& material,
                            const SurfaceState* surface, irr::u32 isTerrain);
// One animation step: the shader's time (timeMs / 1000 seconds) and parameter
// overrides, the outline flags (wireframe, points and their thickness) and
// the context's channel copy.
void vnSurfaceUpdate(surfaceCtx_s* ctx, irr::video::SMaterial& material,
                     const SurfaceState* surface, irr::s32 timeMs);

// 1 when the channel names an image (a textureImage that is not empty).
irr::u32 vnSurfaceChannelHasImage(const SurfaceChannelState& channel);

// The channel that a shader texture names by reference ("Color", "Bump",
// "ReflectionImage"..., case ignored): 1 with its index and its image name
// (null when the channel names none), else 0.
irr::s32 vnSurfaceChannelFind(const SurfaceState* surface, const char* referenceName,
                              irr::s32* channel, const char** textureImage);

// A cube texture from six images named after the name: "sky.jpg" reads
// sky00.jpg to sky05.jpg as the faces +X, -X, +Y, -Y, +Z, -Z. Null after a
// message when a face does not load or the driver cannot make the texture.
irr::video::ITexture* vnCubeMapLoad(const char* name);
// The file names of the six faces of a cube map name, in that order; false
// after a message when one does not fit kCubeFaceNameSize.
bool vnCubeMapFaceNames(const char* name, std::string (&faces)[kCubeMapFaces]);
