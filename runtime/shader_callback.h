// The shader constant callback: before every draw of a registered shader
// material it sends the record's parameters to the vertex and pixel stages:
// literal values, engine quantities (transforms, camera, screen texel
// sizes, time, the first two visible lights) and, for materials the light
// pre-pass marks, channel values of the surface being drawn.
//
// The pre-pass marks a material for one draw with vnShaderMarkSurface:
// MaterialTypeParam holds SURFACE_MARKER's bits and MaterialTypeParam2 a
// nonzero 32-bit handle of the surface's channels (an address does not fit
// the 32-bit field on this 64-bit build).
#pragma once

#include <irrlicht.h>

struct SurfaceChannelState;
struct shaderCtx_s;

// Bits of MaterialTypeParam that mark a material as drawn for a surface.
constexpr irr::u32 SURFACE_MARKER = 0x12345678;

class MyShaderCallBack : public irr::video::IShaderConstantSetCallBack {
 public:
  // The record whose parameters it sends; it must outlive the material.
  explicit MyShaderCallBack(const shaderCtx_s* shader) : shader_(shader) {}

  // Keeps the two type parameters of the material applied last.
  void OnSetMaterial(const irr::video::SMaterial& material) override;
  // Sends every parameter of the record; allocates nothing.
  void OnSetConstants(irr::video::IMaterialRendererServices* services, irr::s32 userData) override;

 private:
  const shaderCtx_s* shader_;
};

// Marks the material for one draw with the surface whose channel states
// (SURFACE_CHANNEL_COUNT of them, kept current by the surface) the
// "Surface_" semantics send. The first mark of a surface records it in a
// table; later marks of it allocate nothing.
void vnShaderMarkSurface(irr::video::SMaterial& material, const SurfaceChannelState* channels);

// Forgets the surface before its channel states are freed: its handle names
// nothing until it is given to a surface marked later. Nothing for a surface
// never marked.
void vnShaderUnmarkSurface(const SurfaceChannelState* channels);

// The channel states a mark handle names, or null for 0 or an unknown handle.
const SurfaceChannelState* vnShaderMarkedSurface(irr::u32 handle);
