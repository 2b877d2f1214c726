// Objects under ids: loading meshes and terrains into scene nodes, sharing
// a mesh between objects, and the operations on a registered object.
#include "objects.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "app_state.h"
#include "files.h"
#include "helpers.h"
#include "shader_callback.h"
#include "terrain.h"

namespace {

// Engine scale of an object scale given in percent.
constexpr irr::f32 kScalePercent = 100.0f;

// Returns null when allocation fails. Zeroing leaves every flag at 0, mesh and node null,
// numSurfaces 0 and surfacesReady 0, so surfaces are set up on the first update, and a clone keeps
// a null mesh.
vnObject* newRecord(irr::s32 id) {
  vnObject* object = new (std::nothrow) vnObject;
  if (object) {
    std::memset(static_cast<void*>(object), 0, sizeof *object);
    object->id = id;
  }
  return object;
}

// The node for a mesh, at the origin with no parent, as static or animated.
irr::scene::ISceneNode* addNode(irr::scene::IMesh* mesh, irr::scene::IAnimatedMesh* animated) {
  // With the final false argument, the engine makes no node for a null mesh, and the caller then
  // sees null.
  irr::scene::ISceneManager* smgr = vnApp()->smgr;
  const irr::core::vector3df origin(0, 0, 0);
  const irr::core::vector3df unit(1, 1, 1);
  if (animated)
    return smgr->addAnimatedMeshSceneNode(animated, nullptr, -1, origin, origin, unit, false);
  return smgr->addMeshSceneNode(mesh, nullptr, -1, origin, origin, unit, false);
}

// Freezes the animation and registers the record; frees it when either
// fails or the object has no node to hold its materials.
void registerObject(vnObject* object) {
  // A record is registered only with a holder node. When the table refuses the id, the node
  // already added to the scene is removed before the record is freed. Freezing happens only after
  // registration succeeds.
  if (!vnObjectMaterialHolder(object) || vnListAdd(vnApp()->objectList, object->id, object) != 0) {
    if (irr::scene::ISceneNode* holder = vnObjectMaterialHolder(object)) holder->remove();
    delete object;
    return;
  }
  vnObjectFreezeAnimation(object);
}

}  // namespace

std::string vnObjectMeshPath(const char* fileName) {
  std::string path;
  // A backslash anywhere or a leading '/' marks the name as a path on its own; anything else is
  // joined to the current folder.
  if (std::strchr(fileName, '\\') || fileName[0] == '/') {
    path = vnNativePath(fileName);
  } else {
    const char* folder = vnCurrentDir();
    // A current folder too long to be told gives no path, never "/name".
    if (!folder[0]) return std::string();
    path = std::string(folder) + "/" + fileName;
  }
  // Leaves room for the terminator: a 4095-character path is kept, a 4096-character one gives an
  // empty string.
  return path.size() < kObjectPathSize ? path : std::string();
}

vnObject* vnObjectGet(irr::s32 id) {
  IdList* list = vnApp()->objectList;
  // Null before the object table exists.
  return list ? static_cast<vnObject*>(vnListGet(list, id)) : nullptr;
}

irr::scene::ISceneNode* vnObjectMaterialHolder(vnObject* object) {
  // For a terrain the union holds the terrain node, so it must be read through terrain, never
  // mesh.
  if (object->isTerrain) return object->terrain;
  return object->node;
}

irr::scene::IMesh* vnObjectOwnMesh(vnObject* object) {
  // Guards the union: a terrain's slot is a node, not a mesh.
  return object->isTerrain ? nullptr : object->mesh;
}

void vnObjectFreezeAnimation(vnObject* object) {
  // Only animated objects have an IAnimatedMeshSceneNode; a static node must not take this cast.
  if (!object->isStatic && object->node) {
    static_cast<irr::scene::IAnimatedMeshSceneNode*>(object->node)->setAnimationSpeed(0);
  }
}

void vnObjectLoad(const char* fileName, irr::s32 id) {
  vnObject* object = newRecord(id);
  if (!object) return;
  const std::string path = vnObjectMeshPath(fileName);
  if (path.empty()) {
    vnErrorBox("vnObjectLoad: path too long for '%s'", fileName);
    delete object;
    return;
  }
  // Terrain is decided by the file name alone, before any loading.
  object->isTerrain = vnIsTerrain(fileName);
  if (object->isTerrain) {
    // A terrain counts as static, so frame operations treat it as a single frame.
    object->isStatic = 1;
    object->terrain = vnTerrainLoad(fileName);
    if (!object->terrain) {
      delete object;
      return;
    }
    // The node id equals the object id; the renderer finds surfaces through getID.
    object->terrain->setID(id);
  } else {
    irr::scene::IAnimatedMesh* mesh = vnApp()->smgr->getMesh(path.c_str());
    if (!mesh) {
      delete object;
      return;
    }
    object->mesh = mesh;
    // A mesh with 0 or 1 frames gets a plain mesh node, while 2 or more gets an animated node.
    object->isStatic = mesh->getFrameCount() <= 1 ? 1 : 0;
    object->node = addNode(mesh, object->isStatic ? nullptr : mesh);
    // A null node is caught by registerObject, which frees the record.
    if (object->node) object->node->setID(id);
  }
  registerObject(object);
}

void vnObjectClone(irr::s32 newId, irr::s32 sourceId) {
  vnObject* source = vnObjectGet(sourceId);
  // A shared object has a null mesh, so a clone of a clone is refused.
  if (!source || source->isTerrain || !source->mesh) return;
  vnObject* object = newRecord(newId);
  if (!object) return;
  object->isStatic = source->isStatic;
  // An animated source still holds the animated mesh it was loaded with: it
  // is never rebuilt with tangents.
  object->node =
      addNode(source->mesh,
              source->isStatic ? nullptr : static_cast<irr::scene::IAnimatedMesh*>(source->mesh));
  // A null node is left to registerObject, which frees the record.
  if (object->node) object->node->setID(newId);
  registerObject(object);
}

irr::s32 vnObjectExists(irr::s32 id) { return vnObjectGet(id) ? 1 : 0; }

void vnObjectFree(irr::s32 id) {
  vnObject* object = vnObjectGet(id);
  if (!object) return;
  if (irr::scene::ISceneNode* holder = vnObjectMaterialHolder(object)) holder->remove();
  // Walks all MAX_SURFACES entries, not just numSurfaces; entries never set up are still zeroed
  // from newRecord.
  for (const surfaceCtx_s& surface : object->surfaces) vnShaderUnmarkSurface(surface.channels);
  vnListRemove(vnApp()->objectList, id);
  delete object;
}

void vnObjectShow(irr::s32 id) {
  // Registration guarantees a holder, so the pointer is not null here.
  if (vnObject* object = vnObjectGet(id)) vnObjectMaterialHolder(object)->setVisible(true);
}

void vnObjectHide(irr::s32 id) {
  if (vnObject* object = vnObjectGet(id)) vnObjectMaterialHolder(object)->setVisible(false);
}

void vnObjectSetPosition(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z) {
  vnObject* object = vnObjectGet(id);
  // For a non-terrain, a registered object always has a node.
  if (object && !object->isTerrain) object->node->setPosition(irr::core::vector3df(x, y, z));
}

void vnObjectSetRotation(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z) {
  vnObject* object = vnObjectGet(id);
  if (object && !object->isTerrain) object->node->setRotation(irr::core::vector3df(x, y, z));
}

void vnObjectSetScale(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z) {
  vnObject* object = vnObjectGet(id);
  if (object && !object->isTerrain) {
    // Percent to engine scale: 150 becomes 1.5.
    object->node->setScale(
        irr::core::vector3df(x / kScalePercent, y / kScalePercent, z / kScalePercent));
  }
}

irr::s32 vnObjectFrameCount(irr::s32 id) {
  vnObject* object = vnObjectGet(id);
  if (!object) return 0;
  if (object->isStatic) return 1;
  auto* node = static_cast<irr::scene::IAnimatedMeshSceneNode*>(object->node);
  // For example, start 10 and end 39 give 30 frames.
  return node->getEndFrame() - node->getStartFrame() + 1;
}

void vnObjectSetFrame(irr::s32 id, irr::f32 frame) {
  vnObject* object = vnObjectGet(id);
  if (!object || object->isStatic) return;
  auto* node = static_cast<irr::scene::IAnimatedMeshSceneNode*>(object->node);
  // The frame is relative to the start: start 10 and frame 5 show frame 15.
  node->setCurrentFrame(static_cast<irr::f32>(node->getStartFrame()) + frame);
}

void vnObjectAttachToCamera(irr::s32 id) {
  // Without a rig (no display) the node stays where it is: the engine would
  // drop a node whose parent is taken away.
  vnObject* object = vnObjectGet(id);
  if (object && vnApp()->cameraRig) vnObjectMaterialHolder(object)->setParent(vnApp()->cameraRig);
}

surfaceCtx_s* vnObjectGetSurface(irr::s32 id, irr::s32 i) {
  vnObject* object = vnObjectGet(id);
  // Entries at numSurfaces or beyond exist in the array but are not set up.
  if (!object || i < 0 || i >= object->numSurfaces) return nullptr;
  return &object->surfaces[i];
}

irr::scene::IMeshSceneNode* vnObjectGetMeshNode(irr::s32 id) {
  vnObject* object = vnObjectGet(id);
  if (!object || !object->isStatic) return nullptr;
  return static_cast<irr::scene::IMeshSceneNode*>(object->node);
}

irr::scene::IAnimatedMeshSceneNode* vnObjectGetAnimatedNode(irr::s32 id) {
  vnObject* object = vnObjectGet(id);
  if (!object || object->isStatic) return nullptr;
  return static_cast<irr::scene::IAnimatedMeshSceneNode*>(object->node);
}

irr::f32 vnObjectExtentZ(irr::s32 id) {
  vnObject* object = vnObjectGet(id);
  // Terrains and shared objects have no own mesh and give 0.
  if (!object) return 0;
  irr::scene::IMesh* mesh = vnObjectOwnMesh(object);
  if (!mesh) return 0;
  const irr::core::aabbox3df& box = mesh->getBoundingBox();
  return box.MaxEdge.Z - box.MinEdge.Z;
}

void vnObjectCastShadows(irr::s32 id) { vnObjectGet(id); }

void vnObjectLoadedHook(irr::s32) {}

void vnObjectSetTranslucent(irr::s32) {}

void vnObjectSetOpacity(irr::s32, irr::f32) {}
