// One frame of the light pre-pass renderer: the G-buffer, the light buffer
// and the final pass over the solid object nodes, then the engine's
// transparent nodes, the post-process, the GUI and the overlay texts.
#include "lpp_renderer.h"

#include <DriverScissor.h>
#include <DriverStencil.h>

#include <cmath>

#include "app_state.h"
#include "glow.h"
#include "helpers.h"
#include "objects.h"
#include "screen_quad.h"
#include "shader_material.h"
#include "text_overlay.h"

using namespace irr;

namespace {

// Stages of the engine's staged drawing used by the frame.
constexpr u32 kStagesPrepare = scene::ESDS_PREPARE | scene::ESDS_CAMERA | scene::ESDS_LIGHT;
constexpr u32 kStagesTransparent = scene::ESDS_TRANSPARENT | scene::ESDS_TRANSPARENT_EFFECT;
constexpr u32 kStagesEnd = scene::ESDS_END;
// The override's flags: lighting, depth test and depth write.
constexpr u32 kOverrideFlags = video::EMF_LIGHTING | video::EMF_ZBUFFER | video::EMF_ZWRITE_ENABLE;
// Object nodes carry their object id; other nodes have none.
constexpr s32 kNoId = -1;
// Degrees to radians, as the spot cone angles are converted.
constexpr f64 kDegreesToRadians = 0.017453292519943295;
// Squared lengths this close to 0 leave a direction as it is.
constexpr f64 kDirectionEpsilon = 1e-8;

// Switches the driver's override material on for the solid pass, with
// lighting off and the given depth test and depth writes.
void overrideSolidPass(video::IVideoDriver* driver, video::E_COMPARISON_FUNC depthTest,
                       bool depthWrite) {
  video::SOverrideMaterial& o = driver->getOverrideMaterial();
  o.Material.Lighting = false;
  o.Material.ZBuffer = depthTest;
  o.Material.ZWriteEnable = depthWrite;
  o.EnableFlags = kOverrideFlags;
  o.EnablePasses = scene::ESNRP_SOLID;
  o.Enabled = true;
}

void overrideOff(video::IVideoDriver* driver) {
  video::SOverrideMaterial& o = driver->getOverrideMaterial();
  o.EnableFlags = 0;
  o.EnablePasses = 0;
  o.Enabled = false;
}

void drawScreenQuad(vnAppState* app, CScreenQuad* quad, shaderCtx_s* shader) {
  vnLppSetQuadShader(quad, shader);
  quad->render(app->driver);
}

// A world direction in view space: through the inverse transpose of the
// view, normalised unless it is (nearly) zero.
core::vector3df viewDirection(const core::matrix4& normalMatrix, core::vector3df direction) {
  normalMatrix.transformVect(direction);
  const f64 lengthSquared = static_cast<f64>(direction.X) * direction.X +
                            static_cast<f64>(direction.Y) * direction.Y +
                            static_cast<f64>(direction.Z) * direction.Z;
  if (std::fabs(lengthSquared) <= kDirectionEpsilon) {
    return direction;
  }
  const f32 inverse = static_cast<f32>(1.0 / std::sqrt(lengthSquared));
  return direction * inverse;
}

// The transforms and target size of one light pass.
struct LightPassView {
  core::matrix4 view;
  core::matrix4 normalMatrix;  // the inverse transpose of the view
  core::matrix4 projection;
  core::dimension2du target;
};

void setVector(shaderCtx_s* shader, const char* name, const core::vector3df& v) {
  const f32 values[3] = {v.X, v.Y, v.Z};
  vnIrrShaderSetFloat3(shader, name, values);
}

// Position and range of a point or spot light; returns the part of the
// target the light can reach.
core::rect<s32> setLightPosition(shaderCtx_s* shader, const LightPassView& v,
                                 const video::SLight& light) {
  core::vector3df position = light.Position;
  v.view.transformVect(position);
  setVector(shader, "LightPosition", position);
  const f32 inverseRadius = 1.0f / light.Radius;
  vnIrrShaderSetFloat(shader, "InvLightRadiusSqr", inverseRadius * inverseRadius);
  return vnLppLightBounds(v.projection, position, light.Radius, v.target);
}

// The variant for one light with its values set, or null for a light of
// another type. bounds becomes the part of the target the light can reach.
shaderCtx_s* lightVariant(lppCtx_s* ctx, const LightPassView& v, const video::SLight& light,
                          core::rect<s32>* bounds) {
  switch (light.Type) {
    case video::ELT_DIRECTIONAL: {
      shaderCtx_s* shader = ctx->lightPassShader[0];
      setVector(shader, "LightDirection", viewDirection(v.normalMatrix, light.Direction));
      *bounds = core::rect<s32>(0, 0, v.target.Width, v.target.Height);
      return shader;
    }
    case video::ELT_POINT: {
      shaderCtx_s* shader = ctx->lightPassShader[1];
      *bounds = setLightPosition(shader, v, light);
      return shader;
    }
    case video::ELT_SPOT: {
      shaderCtx_s* shader = ctx->lightPassShader[2];
      setVector(shader, "LightDirection", viewDirection(v.normalMatrix, light.Direction));
      *bounds = setLightPosition(shader, v, light);
      const f32 angles[2] = {static_cast<f32>(std::cos(light.InnerCone * kDegreesToRadians)),
                             static_cast<f32>(std::cos(light.OuterCone * kDegreesToRadians))};
      vnIrrShaderSetFloat2(shader, "SpotlightAngles", angles);
      return shader;
    }
    default:
      return nullptr;
  }
}

bool fullScreenPasses = false;

}  // namespace

void vnLppSetFullScreenPasses(bool on) { fullScreenPasses = on; }

void vnLppSetQuadShader(CScreenQuad* quad, shaderCtx_s* shader) {
  video::SMaterial& material = quad->getMaterial();
  material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(vnIrrShaderGetMaterialType(shader));
  const bool blends = vnIrrShaderGetBaseMaterial(shader) == video::EMT_TRANSPARENT_ADD_COLOR;
  material.BlendOperation = blends ? video::EBO_ADD : video::EBO_NONE;
}

void vnLppRender(vnAppState* app, lppCtx_s* ctx) {
  video::IVideoDriver* driver = app->driver;
  scene::ISceneManager* smgr = app->smgr;
  // The frame's alpha starts at 0: only the final pass's glow values glow.
  video::SColor clear(vnGetClearColor());
  clear.setAlpha(0);
  driver->beginScene(true, true, clear);
  smgr->drawAllStages(kStagesPrepare);

  core::array<scene::ISceneNode*> nodes;
  smgr->getSolidNodeList(nodes);
  driver->setRenderTarget(*ctx->renderTargets, true, true, video::SColor(0));
  video::clearDriverStencil(driver);
  const u32 drawn = vnLppDepthPass(app, ctx, nodes);
  if (drawn != 0) {
    overrideSolidPass(driver, video::ECFN_ALWAYS, false);
    // The target shares the G-buffer's depth and stencil buffer (the
    // engine gives all targets of one size the same one), and with it the
    // depth pass's marks.
    driver->setRenderTarget(ctx->lightRTT, !fullScreenPasses, false, video::SColor(0));
    vnLppLightPass(app, ctx);
  }
  overrideSolidPass(driver, video::ECFN_LESSEQUAL, true);
  driver->setRenderTarget(static_cast<video::ITexture*>(nullptr), false, false, video::SColor(0));
  vnLppFinalPass(app, ctx, nodes);
  overrideOff(driver);

  smgr->drawAllStages(kStagesTransparent);
  vnLppPostProcess(app, ctx);
  smgr->drawAllStages(kStagesEnd);
  app->gui->drawAll();
  vnTextDrawAll(app);
  driver->endScene();
}

u32 vnLppDepthPass(vnAppState* app, lppCtx_s* ctx, const core::array<scene::ISceneNode*>& nodes) {
  drawScreenQuad(app, ctx->screenQuad, ctx->depthClearShader);
  app->smgr->setSceneNodeRenderPass(scene::ESNRP_SOLID);
  // Every pixel an object writes is marked in the stencil buffer: the light
  // pass shades those pixels only.
  video::setDriverStencil(app->driver, video::EDS_MARK);
  u32 drawn = 0;
  for (u32 i = 0; i < nodes.size(); ++i) {
    drawn += vnLppDepthPassNode(app, ctx, nodes[i]);
  }
  video::setDriverStencil(app->driver, video::EDS_OFF);
  return drawn;
}

u32 vnLppDepthPassNode(vnAppState* app, lppCtx_s* ctx, scene::ISceneNode* node) {
  const s32 id = node->getID();
  if (id == kNoId) {
    return 0;
  }
  core::array<materialCtx_s>* saved = vnLppMaterialsSave(node);
  u32 drawn = 0;
  for (u32 i = 0; i < node->getMaterialCount(); ++i) {
    const surfaceCtx_s* surface = vnObjectGetSurface(id, static_cast<s32>(i));
    if (!surface) {
      continue;
    }
    video::SMaterial& material = node->getMaterial(i);
    if (vnLppIsExcluded(app, material, surface)) {
      // The engine's mesh nodes skip transparent materials in the solid pass.
      material.MaterialType = video::EMT_TRANSPARENT_ALPHA_CHANNEL;
    } else {
      vnLppDepthMaterial(app, ctx, surface, material);
      ++drawn;
    }
  }
  if (drawn != 0) {
    node->render();
  }
  vnLppMaterialsRestore(saved, node);
  return drawn;
}

void vnLppLightPass(vnAppState* app, lppCtx_s* ctx) {
  video::IVideoDriver* driver = app->driver;
  LightPassView v;
  v.view = driver->getTransform(video::ETS_VIEW);
  v.view.getInverse(v.normalMatrix);
  v.normalMatrix = v.normalMatrix.getTransposed();
  v.projection = driver->getTransform(video::ETS_PROJECTION);
  v.target = driver->getCurrentRenderTargetSize();
  // Otherwise the target was cleared when it was set.
  if (fullScreenPasses) {
    drawScreenQuad(app, ctx->screenQuad, ctx->lightClearShader);
  } else {
    video::setDriverStencil(driver, video::EDS_MARKED_ONLY);
  }

  core::array<scene::ISceneNode*> lights;
  app->smgr->getLightNodeList(lights);
  for (u32 i = 0; i < lights.size(); ++i) {
    const video::SLight& light = static_cast<scene::ILightSceneNode*>(lights[i])->getLightData();
    core::rect<s32> bounds;
    shaderCtx_s* shader = lightVariant(ctx, v, light, &bounds);
    if (!shader) {
      vnDebugPrint("wrong light type");
      continue;
    }
    const f32 colour[3] = {light.DiffuseColor.r, light.DiffuseColor.g, light.DiffuseColor.b};
    vnIrrShaderSetFloat3(shader, "LightColor", colour);
    if (!fullScreenPasses) {
      // Outside its bounds a light adds exactly 0.
      if (bounds.getArea() == 0) {
        continue;
      }
      video::setDriverScissor(driver, &bounds);
    }
    drawScreenQuad(app, ctx->screenQuad, shader);
  }
  video::setDriverScissor(driver, nullptr);
  video::setDriverStencil(driver, video::EDS_OFF);
}

void vnLppFinalPass(vnAppState* app, lppCtx_s* ctx, const core::array<scene::ISceneNode*>& nodes) {
  app->smgr->setSceneNodeRenderPass(scene::ESNRP_SOLID);
  for (u32 i = 0; i < nodes.size(); ++i) {
    vnLppFinalPassNode(app, ctx, nodes[i]);
  }
}

void vnLppFinalPassNode(vnAppState* app, lppCtx_s* ctx, scene::ISceneNode* node) {
  const s32 id = node->getID();
  if (id == kNoId) {
    return;
  }
  core::array<materialCtx_s>* saved = vnLppMaterialsSave(node);
  for (u32 i = 0; i < node->getMaterialCount(); ++i) {
    const surfaceCtx_s* surface = vnObjectGetSurface(id, static_cast<s32>(i));
    video::SMaterial& material = node->getMaterial(i);
    if (surface && !vnLppIsExcluded(app, material, surface)) {
      vnLppFinalMaterial(app, ctx, surface, material);
    }
  }
  node->render();
  vnLppMaterialsRestore(saved, node);
}
