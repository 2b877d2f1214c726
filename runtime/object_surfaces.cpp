// An object's surfaces: binding them to the node's materials once (with a
// tangent rebuild of a static mesh when a surface asks for it), then
// updating them at every animation step.
#include "app_state.h"
#include "helpers.h"
#include "objects.h"

namespace {

// Replaces the node of a static mesh by one on a copy of the mesh with
// tangents; the id stays.
void rebuildWithTangents(vnObject* object) {
  irr::scene::ISceneManager* smgr = vnApp()->smgr;
  irr::scene::IMesh* tangentMesh =
      smgr->getMeshManipulator()->createMeshWithTangents(object->mesh, false, false, false, true);
  if (!tangentMesh) return;
  const irr::core::vector3df origin(0, 0, 0);
  irr::scene::IMeshSceneNode* node = smgr->addMeshSceneNode(
      tangentMesh, nullptr, -1, origin, origin, irr::core::vector3df(1, 1, 1), false);
  tangentMesh->drop();  // the node keeps it
  if (!node) return;
  object->node->remove();
  object->node = node;
  object->mesh = node->getMesh();
  node->setID(object->id);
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
  for (irr::s32 i = 0; i < n && static_cast<irr::u32>(i) < holder->getMaterialCount(); ++i) {
    vnSurfaceInit(&object->surfaces[i], &states[i]);
    if (vnSurfaceNeedsTangents(&object->surfaces[i])) needsTangents = true;
  }
  // Animated meshes, terrains and shared meshes draw on the mesh as loaded.
  if (needsTangents && object->isStatic && !object->isTerrain && object->mesh) {
    rebuildWithTangents(object);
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
