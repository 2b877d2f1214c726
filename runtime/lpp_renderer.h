// The light pre-pass renderer: every frame of the open display. Solid object
// nodes go into a G-buffer (normal, specular, glossiness; linear depth),
// every registered light adds a full-screen pass into a light buffer, and the
// solid nodes are drawn again with a final shader that combines the surface
// with the light; then the engine's transparent nodes, the glow, the GUI and
// the overlay texts. Each pass changes the node materials for one draw and
// puts them back.
#pragma once

#include <irrlicht.h>

struct vnAppState;
struct shaderCtx_s;
struct surfaceCtx_s;
class CScreenQuad;

// Depth pass variants: bits of the index into depthPassShader.
constexpr irr::u32 kLppDepthVariants = 16;
// Final pass variants without and with reflection.
constexpr irr::u32 kLppFinalVariants = 8;
constexpr irr::u32 kLppFinalReflectVariants = 32;
// Light pass variants: 0 distant, 1 point, 2 spot.
constexpr irr::u32 kLppLightVariants = 3;

// The renderer's record, made by vnLppCreate and owned by the frame front end.
struct lppCtx_s {
  irr::video::ITexture* depthRTT;   // "depthRTT", G16R16F: linear depth, blur factor
  irr::video::ITexture* normalRTT;  // "normalRTT": normal xy, specular, glossiness
  irr::video::ITexture* lightRTT;   // "lightRTT": diffuse light rgb, specular alpha
  // The depth pass's targets: normalRTT, then depthRTT.
  irr::core::array<irr::video::IRenderTarget>* renderTargets;
  irr::video::ITexture* halfScreen[2];  // half-size targets of the glow chain
  shaderCtx_s* depthClearShader;
  shaderCtx_s* depthPassShader[kLppDepthVariants];
  shaderCtx_s* lightClearShader;
  shaderCtx_s* lightPassShader[kLppLightVariants];
  shaderCtx_s* finalPassShader[kLppFinalVariants];
  shaderCtx_s* finalReflectShader[kLppFinalReflectVariants];
  shaderCtx_s* glowAlphaMulShader;
  shaderCtx_s* glowHVBlurShader;  // compiled, never drawn
  shaderCtx_s* glowHBlurShader;
  shaderCtx_s* glowVBlurShader;
  shaderCtx_s* glowComposeShader;
  CScreenQuad* screenQuad;    // depthRTT in layer 0, normalRTT in layer 1
  CScreenQuad* screenQuadPP;  // the glow chain's quad
};

// The filtering and addressing of one texture layer.
struct layerSampling_s {
  bool bilinear;
  bool trilinear;
  irr::u8 anisotropic;
  irr::u8 wrapU;
  irr::u8 wrapV;
};

// One engine material as it was before a pass changed it.
struct materialCtx_s {
  irr::s32 savedType;
  irr::video::ITexture* savedTextures[irr::video::MATERIAL_MAX_TEXTURES];
  irr::f32 savedParam;   // MaterialTypeParam, its 32 bits as they were
  irr::f32 savedParam2;  // MaterialTypeParam2, likewise
  // The final pass reads the light buffer unfiltered and clamped, in
  // whichever layer it lands.
  layerSampling_s savedSampling[irr::video::MATERIAL_MAX_TEXTURES];
};

// A new renderer for the open display: render targets, the 66 shader
// variants and the two screen quads. Null after a message when the driver
// cannot render to a target, the colour depth is not 32 bits, a target
// cannot be made or a shader file is missing or does not compile.
lppCtx_s* vnLppCreate(vnAppState* app);
// Removes the render targets and frees the record; the shader materials stay
// with the engine.
void vnLppDestroy(vnAppState* app, lppCtx_s* ctx);
// Draws one whole frame, from beginScene to endScene.
void vnLppRender(vnAppState* app, lppCtx_s* ctx);

// The passes of one frame. The depth pass returns the number of materials it
// drew with a depth variant; the light pass runs only when that is not 0.
irr::u32 vnLppDepthPass(vnAppState* app, lppCtx_s* ctx,
                        const irr::core::array<irr::scene::ISceneNode*>& nodes);
irr::u32 vnLppDepthPassNode(vnAppState* app, lppCtx_s* ctx, irr::scene::ISceneNode* node);
void vnLppLightPass(vnAppState* app, lppCtx_s* ctx);
void vnLppFinalPass(vnAppState* app, lppCtx_s* ctx,
                    const irr::core::array<irr::scene::ISceneNode*>& nodes);
void vnLppFinalPassNode(vnAppState* app, lppCtx_s* ctx, irr::scene::ISceneNode* node);

// 1 when the material is left to the engine (own shader file, transparent
// material type, transparency value or map), else 0.
irr::s32 vnLppIsExcluded(vnAppState* app, const irr::video::SMaterial& material,
                         const surfaceCtx_s* surface);
// Turn a material into its depth or final variant for the surface, marked
// with SURFACE_MARKER and the surface.
void vnLppDepthMaterial(vnAppState* app, lppCtx_s* ctx, const surfaceCtx_s* surface,
                        irr::video::SMaterial& material);
void vnLppFinalMaterial(vnAppState* app, lppCtx_s* ctx, const surfaceCtx_s* surface,
                        irr::video::SMaterial& material);

// With on set, the light pass clears its buffer with the light-clear quad and
// draws every light over the whole screen, as the passes were first laid
// out; off (the default), the clear is a plain clear and each light is drawn
// only where it can add light: on the pixels that the depth pass marked in
// the stencil buffer as covered, and for a point or spot light inside its
// bounds. Both ways give the same frame.
void vnLppSetFullScreenPasses(bool on);
// The rectangle of a target of the given size, in pixels from its top-left
// corner, outside which a point or spot light at the view-space position
// with the radius adds nothing: empty when the light lies wholly behind the
// camera, the whole target when it reaches across the camera's plane, the
// radius is not a positive number or the position is not finite.
irr::core::rect<irr::s32> vnLppLightBounds(const irr::core::matrix4& projection,
                                           const irr::core::vector3df& position, irr::f32 radius,
                                           const irr::core::dimension2du& target);

// Gives a screen quad the shader's material type. The engine resets the
// blending of a shader material whose base blends when it is the first
// draw after a change of render target; the quad's blend operation keeps it.
void vnLppSetQuadShader(CScreenQuad* quad, shaderCtx_s* shader);

// Saving and restoring a node's materials around one draw. Save returns a
// new array; restore writes it back and deletes it.
irr::core::array<materialCtx_s>* vnLppMaterialsSave(irr::scene::ISceneNode* node);
void vnLppMaterialSave(materialCtx_s& saved, const irr::video::SMaterial& material);
void vnLppMaterialsRestore(irr::core::array<materialCtx_s>* saved, irr::scene::ISceneNode* node);
void vnLppMaterialRestore(const materialCtx_s& saved, irr::video::SMaterial& material);
