// An object's surfaces: binding them to the node's materials once (after
// giving the mesh tangents when a surface asks for them), then updating them
// at every animation step.
#include "app_state.h"
#include "helpers.h"
#include "objects.h"

namespace {

// True when every buffer of the mesh carries tangents.
bool hasTangents(const irr::scene::IMesh* mesh) {
  const irr::u32 count = mesh->getMeshBufferCount();
  for (irr::u32 i = 0; i < count; ++i) {
    if (mesh->getMeshBuffer(i)->getVertexType() != irr::video::EVT_TANGENTS) return false;
  }
  return count > 0;
}

// Replaces the node of a static mesh by one on a copy of the mesh with
// tangents; the id stays. A shared object gets a copy of its own, so the
// object it shares with keeps its node.
void rebuildWithTangents(vnObject* object, irr::scene::IMesh* mesh) {
  irr::scene::ISceneManager* smgr = vnApp()->smgr;
  irr::scene::IMesh* tangentMesh =
      smgr->getMeshManipulator()->createMeshWithTangents(mesh, false, false, false, true);
  if (!tangentMesh) return;
  const irr::core::vector3df origin(0, 0, 0);
  irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(
      tangentMesh, nullptr, -1, origin, origin, irr::core::vector3df(1, 1, 1), false);
  tangentMesh->drop();  // the node keeps it
  if (!node) return;
  object->node->remove();
  object->node = node;
  if (object->mesh) object->mesh = node->getMesh();
  node->setID(object->id);
}

// Gives the object's node a mesh with tangents where the engine can make
// one: a static mesh is rebuilt; a skinned mesh turns its own buffers into
// tangent buffers in place, for every node on it, and goes on animating
// (the skinning moves positions and normals, the tangents keep their pose).
// False when the mesh stays without them (terrains, other animated meshes).
bool giveTangents(vnObject* object) {
  if (object->isTerrain) return false;
  if (object->isStatic) {
    irr::scene::IMesh* mesh = static_cast<irr::scene::IMeshSceneNode*>(object->node)->getMesh();
    if (!hasTangents(mesh)) rebuildWithTangents(object, mesh);
    return hasTangents(static_cast<irr::scene::IMeshSceneNode*>(object->node)->getMesh());
  }
  irr::scene::IAnimatedMesh* mesh =
      static_cast<irr::scene::IAnimatedMeshSceneNode*>(object->node)->getMesh();
  if (mesh->getMeshType() == irr::scene::EAMT_SKINNED && !hasTangents(mesh)) {
    static_cast<irr::scene::ISkinnedMesh*>(mesh)->convertMeshToTangents();
  }
  return hasTangents(mesh);
}

}  // namespace

void surfaceSetup(vnObject* object, irr::s32 n, const SurfaceState* states) {
  if (n > MAX_SURFACES) {
    vnDebugPrint("surfaceSetup(): numSurfaces=%d > MAX_SURFACES=%d\n", n, MAX_SURFACES);
    vnErrorBox("surfaceSetup(): numSurfaces=%d > MAX_SURFACES=%d", n, MAX_SURFACES);
    n = MAX_SURFACES;
  }
  if (n < 0) n = 0;
  object->numSurfaces = n;

  irr::scene::ISceneNode* holder = vnObjectMaterialHolder(object);
  bool needsTangents = false;
  irr::s32 initialised = 0;
  for (; initialised < n && static_cast<irr::u32>(initialised) < holder->getMaterialCount();
       ++initialised) {
    vnSurfaceInit(&object->surfaces[initialised], &states[initialised]);
    if (vnSurfaceNeedsTangents(&object->surfaces[initialised])) needsTangents = true;
  }
  // Without tangents a bump image would tilt the normals by whatever the
  // vertices hold in their place: such an object draws without its bump.
  if (needsTangents && !giveTangents(object)) {
    vnDebugPrint("surfaceSetup(): object id=%d has no tangents, its bump images are left out\n",
                 object->id);
    for (irr::s32 i = 0; i < initialised; ++i) object->surfaces[i].noTangents = 1;
  }
  holder = vnObjectMaterialHolder(object);
  for (irr::s32 i = 0; i < n && static_cast<irr::u32>(i) < holder->getMaterialCount(); ++i) {
    vnSurfaceSetupMaterial(&object->surfaces[i], holder->getMaterial(i), &states[i],
                           object->isTerrain);
  }
}

void vnObjectSurfacesAnimate(vnObject* object, irr::s32 n, const SurfaceState* states,
                             irr::s32 timeMs) {
  irr::scene::ISceneNode* holder = vnObjectMaterialHolder(object);
  const irr::u32 materials = holder->getMaterialCount();
  for (irr::s32 i = 0; static_cast<irr::u32>(i) < materials && i < n && i < object->numSurfaces;
       ++i) {
    vnSurfaceUpdate(&object->surfaces[i], holder->getMaterial(i), &states[i], timeMs);
  }
}

void vnObjectSurfacesUpdate(irr::s32 id, irr::s32 n, const SurfaceState* states, irr::s32 timeMs) {
  vnObject* object = vnObjectGet(id);
  if (!object) return;
  if (!object->surfacesReady) {
    surfaceSetup(object, n, states);
    object->surfacesReady = 1;
  }
  vnObjectSurfacesAnimate(object, n, states, timeMs);
}
