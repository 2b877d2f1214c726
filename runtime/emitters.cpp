// Particle emitters under ids: box emitters and emitters on object meshes.
#include "emitters.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "app_state.h"
#include "files.h"
#include "helpers.h"
#include "objects.h"

using namespace irr;

namespace {

// Particles start opaque white and fade to nothing over their last second.
// Their material blends by vertex alpha, so a start alpha of 0 would draw
// nothing at all.
const video::SColor kStartColor(255, 255, 255, 255);
const video::SColor kFadeTarget(0, 0, 0, 0);
constexpr u32 kFadeOutMs = 1000;
// Gravity fades out over 100 s: it stays for the length of any part.
constexpr u32 kGravityLostMs = 100000;
// A box of size 0 on an axis still gets some thickness.
constexpr f32 kBoxMargin = 0.00001f;
// Scene velocities are per second; the engine moves particles per millisecond.
constexpr f32 kMsPerSecond = 1000.0f;
// Scene gravity is ten times the engine's.
constexpr f32 kGravityScale = 10.0f;

// Mesh emitters on static and animated meshes.
constexpr f32 kNormalDirectionModifier = 100.0f;
constexpr u32 kStaticMeshRate = 50;
constexpr u32 kStaticMeshLifeMs = 20;
constexpr u32 kAnimatedMeshRate = 5000;
constexpr u32 kAnimatedMeshLifeMinMs = 200;
constexpr u32 kAnimatedMeshLifeMaxMs = 500;

vnFxEmitter* emitterGet(s32 id) {
  IdList* list = vnApp()->emitterList;
  return list ? static_cast<vnFxEmitter*>(vnListGet(list, id)) : nullptr;
}

// The box emitter of a registered box emitter record, else null.
scene::IParticleBoxEmitter* boxEmitterGet(s32 id) {
  vnFxEmitter* emitter = emitterGet(id);
  if (!emitter || emitter->isMeshEmitter) {
    return nullptr;
  }
  return static_cast<scene::IParticleBoxEmitter*>(emitter->node->getEmitter());
}

// A scene value truncated toward zero into a count: a negative or NaN value
// gives 0 and a value beyond the range gives the largest count, where the
// plain conversion would be undefined.
u32 truncCount(f32 value) {
  if (!(value > 0.0f)) {
    return 0;
  }
  if (value >= static_cast<f32>(std::numeric_limits<u32>::max())) {
    return std::numeric_limits<u32>::max();
  }
  return static_cast<u32>(value);
}

// The spread angle in whole degrees, truncated toward zero; angles of many
// turns are held to about a billion degrees so that the conversion stays defined.
s32 truncAngle(f32 degrees) {
  if (std::isnan(degrees)) {
    return 0;
  }
  const f32 limit = static_cast<f32>(std::numeric_limits<s32>::max() / 2);
  return static_cast<s32>(core::clamp(degrees, -limit, limit));
}

core::dimension2df minStartSize(f32 size) { return core::dimension2df(size, size); }
core::dimension2df maxStartSize(f32 size) {
  return core::dimension2df(size + size / 10, size + size / 10);
}

scene::IParticleSystemSceneNode* addParticleNode() {
  return vnApp()->smgr->addParticleSystemSceneNode(false, nullptr, -1, core::vector3df(0, 0, 0),
                                                   core::vector3df(0, 0, 0),
                                                   core::vector3df(1, 1, 1));
}

void addFadeOut(scene::IParticleSystemSceneNode* node) {
  scene::IParticleAffector* fade = node->createFadeOutParticleAffector(kFadeTarget, kFadeOutMs);
  node->addAffector(fade);
  fade->drop();
}

void setMaterial(scene::IParticleSystemSceneNode* node, video::ITexture* image) {
  node->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
  node->setMaterialTexture(0, image);
  node->setMaterialType(video::EMT_TRANSPARENT_VERTEX_ALPHA);
  node->setMaterialFlag(video::EMF_LIGHTING, false);
}

// The particle image, the record and its particle system: null when the
// image does not load or the node cannot be made.
vnFxEmitter* newEmitter(const char* imageFile, u32 isMeshEmitter, video::ITexture** image) {
  // Scene files written on Windows name the image with '\' separators.
  *image = vnApp()->driver->getTexture(vnNativePath(imageFile).c_str());
  if (!*image) {
    return nullptr;
  }
  auto* emitter = static_cast<vnFxEmitter*>(std::calloc(1, sizeof(vnFxEmitter)));
  if (!emitter) {
    return nullptr;
  }
  emitter->isMeshEmitter = isMeshEmitter;
  emitter->node = addParticleNode();
  if (!emitter->node) {
    std::free(emitter);
    return nullptr;
  }
  return emitter;
}

// Hands the source to the node with the fade-out and the material, and
// registers the emitter. Without a source, or under a bad or taken id
// (reported by the table), the node leaves the scene and nothing stays.
void finishEmitter(s32 id, vnFxEmitter* emitter, scene::IParticleEmitter* source,
                   video::ITexture* image) {
  if (source) {
    emitter->node->setEmitter(source);
    source->drop();
    addFadeOut(emitter->node);
    setMaterial(emitter->node, image);
    if (vnListAdd(vnApp()->emitterList, id, emitter) == 0) {
      return;
    }
  }
  emitter->node->remove();
  std::free(emitter);
}

}  // namespace

void vnEmitterCreateBox(s32 id, const char* imageFile, f32 particleSize, f32 lifeTime,
                        f32 spreadAngle, f32 sizeX, f32 sizeY, f32 sizeZ) {
  vnAppState* app = vnApp();
  if (!app->smgr || !app->emitterList) {
    return;
  }
  const core::vector3df half(sizeX / 2 + kBoxMargin, sizeY / 2 + kBoxMargin,
                             sizeZ / 2 + kBoxMargin);
  video::ITexture* image = nullptr;
  vnFxEmitter* emitter = newEmitter(imageFile, 0, &image);
  if (!emitter) {
    return;
  }
  scene::IParticleBoxEmitter* box = emitter->node->createBoxEmitter(
      core::aabbox3df(-half, half), core::vector3df(0, 0, 0), 0, 0, kStartColor, kStartColor,
      truncCount(lifeTime), truncCount(lifeTime + lifeTime / 10), truncAngle(spreadAngle),
      minStartSize(particleSize), maxStartSize(particleSize));
  // Silent until the first rate update.
  if (box) {
    box->setMinParticlesPerSecond(0);
    box->setMaxParticlesPerSecond(0);
  }
  finishEmitter(id, emitter, box, image);
}

void vnEmitterCreateMesh(s32 id, s32 objectId, const char* imageFile, f32 particleSize) {
  vnAppState* app = vnApp();
  if (!app->smgr || !app->emitterList) {
    return;
  }
  scene::IMeshSceneNode* meshNode = vnObjectGetMeshNode(objectId);
  scene::IAnimatedMeshSceneNode* animatedNode =
      meshNode ? nullptr : vnObjectGetAnimatedNode(objectId);
  if (!meshNode && !animatedNode) {
    vnErrorBox("Arg");
    return;
  }
  video::ITexture* image = nullptr;
  vnFxEmitter* emitter = newEmitter(imageFile, 1, &image);
  if (!emitter) {
    return;
  }
  const core::vector3df still(0, 0, 0);
  scene::IParticleEmitter* source = nullptr;
  if (meshNode) {
    source = emitter->node->createMeshEmitter(
        meshNode->getMesh(), false, still, kNormalDirectionModifier, -1, true, kStaticMeshRate,
        kStaticMeshRate, kStartColor, kStartColor, kStaticMeshLifeMs, kStaticMeshLifeMs, 0,
        minStartSize(particleSize), maxStartSize(particleSize));
  } else {
    source = emitter->node->createAnimatedMeshSceneNodeEmitter(
        animatedNode, false, still, kNormalDirectionModifier, -1, false, kAnimatedMeshRate,
        kAnimatedMeshRate, kStartColor, kStartColor, kAnimatedMeshLifeMinMs, kAnimatedMeshLifeMaxMs,
        0, minStartSize(particleSize), maxStartSize(particleSize));
  }
  finishEmitter(id, emitter, source, image);
}

s32 vnEmitterExists(s32 id) { return emitterGet(id) ? 1 : 0; }

void vnEmitterShow(s32 id) {
  if (vnFxEmitter* emitter = emitterGet(id)) {
    emitter->node->setVisible(true);
  }
}

void vnEmitterHide(s32 id) {
  if (vnFxEmitter* emitter = emitterGet(id)) {
    emitter->node->setVisible(false);
  }
}

void vnEmitterFree(s32 id) {
  if (vnFxEmitter* emitter = emitterGet(id)) {
    emitter->node->remove();
    std::free(emitter);
    vnListRemove(vnApp()->emitterList, id);
  }
}

void vnEmitterSetPosition(s32 id, f32 x, f32 y, f32 z) {
  if (vnFxEmitter* emitter = emitterGet(id)) {
    emitter->node->setPosition(core::vector3df(x, y, z));
  }
}

void vnEmitterSetRotation(s32 id, f32 x, f32 y, f32 z) {
  if (vnFxEmitter* emitter = emitterGet(id)) {
    emitter->node->setRotation(core::vector3df(x, y, z));
  }
}

void vnEmitterSetDirection(s32 id, f32 x, f32 y, f32 z) {
  if (scene::IParticleBoxEmitter* box = boxEmitterGet(id)) {
    box->setDirection(core::vector3df(x, y, z) / kMsPerSecond);
  }
}

void vnEmitterSetGravity(s32 id, f32 x, f32 y, f32 z) {
  vnFxEmitter* emitter = emitterGet(id);
  if (!emitter || emitter->isMeshEmitter || emitter->gravityAdded) {
    return;
  }
  if (x == 0.0f && y == 0.0f && z == 0.0f) {
    return;
  }
  scene::IParticleAffector* gravity = emitter->node->createGravityAffector(
      core::vector3df(x, y, z) / kGravityScale, kGravityLostMs);
  emitter->node->addAffector(gravity);
  gravity->drop();
  emitter->gravityAdded = 1;
}

void vnEmitterSetRate(s32 id, f32 particlesPerSecond) {
  if (scene::IParticleBoxEmitter* box = boxEmitterGet(id)) {
    box->setMinParticlesPerSecond(truncCount(particlesPerSecond));
    box->setMaxParticlesPerSecond(truncCount(particlesPerSecond + particlesPerSecond / 10));
  }
}

void vnEmitterSetLifeTime(s32 /*id*/, f32 /*lifeTime*/) {}

void vnEmitterSetLimit(s32 id, s32 limit) {
  if (scene::IParticleBoxEmitter* box = boxEmitterGet(id)) {
    box->setParticleLimit(limit);
  }
}

void vnEmitterAttachToCamera(s32 id) {
  if (vnFxEmitter* emitter = emitterGet(id)) {
    emitter->node->setParent(vnApp()->cameraRig);
  }
}
