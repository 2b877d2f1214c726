// Objects: the meshes of a scene placed in the engine's scene graph as
// static mesh nodes, animated mesh nodes or terrains, registered under ids in
// the object table of the application record. Meshes come from DirectX .x
// files through the engine's mesh cache, so a file loaded twice is one mesh;
// an object may also share the mesh of another object. Every operation on an
// id that holds no object does nothing and returns 0 or null.
#pragma once

#include <irrlicht.h>

#include <string>

#include "surface_state.h"
#include "surfaces.h"

// Surfaces one object sets up; further surfaces are reported and left out.
constexpr irr::s32 MAX_SURFACES = 65;
// The path a mesh file is loaded from, terminator included: Linux's
// PATH_MAX, so that a mesh in a folder of kMaxFolderPath - 1 characters
// loads by its whole path.
constexpr size_t kObjectPathSize = 4096;

struct vnObject {
  irr::s32 id;             // the object's id, also the engine id of its node
  irr::u32 isStatic;       // 1 for a static mesh or a terrain, 0 for an animated mesh
  irr::u32 isTerrain;      // 1 for a terrain
  irr::u32 surfacesReady;  // 1 once the surfaces are set up
  // isTerrain 0: the mesh the node was built on (the loaded mesh, or the
  // tangent mesh after a rebuild), null for an object sharing another's mesh.
  // isTerrain 1: the terrain node, which holds the materials.
  union {
    irr::scene::IMesh* mesh;
    irr::scene::ITerrainSceneNode* terrain;
  };
  // The mesh scene node (static) or animated mesh scene node; null for a terrain.
  irr::scene::ISceneNode* node;
  irr::s32 numSurfaces;                 // surfaces set up, at most MAX_SURFACES
  surfaceCtx_s surfaces[MAX_SURFACES];  // one per material of the node, in order
};

// Loads the mesh file (a name holding ".terrain" builds a terrain) and
// registers it under the id. A relative name is taken from the current
// folder; a '\' in it is a separator. Nothing is registered when the file
// does not load or the node cannot be made (the caller reports it).
void vnObjectLoad(const char* fileName, irr::s32 id);
// The path a mesh file name is loaded from: the name itself when it is a
// path (absolute, or written with '\' on Windows), else the current folder
// and the name. Empty when it is kObjectPathSize characters or longer, or
// when the name needs the current folder and that is longer than
// vnCurrentDir holds.
std::string vnObjectMeshPath(const char* fileName);
// A new node on the mesh of the source object, registered under the new id.
// Nothing happens for a source that is missing, a terrain, or itself shared.
void vnObjectClone(irr::s32 newId, irr::s32 sourceId);
// 1 when the id holds an object, else 0.
irr::s32 vnObjectExists(irr::s32 id);
// Removes the node from the scene, frees the record and the id.
void vnObjectFree(irr::s32 id);
void vnObjectShow(irr::s32 id);
void vnObjectHide(irr::s32 id);
// Position, rotation in degrees, scale in percent (100 is natural size);
// nothing for a terrain.
void vnObjectSetPosition(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
void vnObjectSetRotation(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
void vnObjectSetScale(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// 1 for a static object or a terrain; for an animated one its end frame
// minus its start frame plus 1; 0 when the id holds nothing.
irr::s32 vnObjectFrameCount(irr::s32 id);
// Animated objects: shows the frame, counted from the node's start frame.
void vnObjectSetFrame(irr::s32 id, irr::f32 frame);
// Hangs the object on the camera rig, so it rides with the view.
void vnObjectAttachToCamera(irr::s32 id);
// Surface context i, or null when i is negative or not below numSurfaces.
surfaceCtx_s* vnObjectGetSurface(irr::s32 id, irr::s32 i);
// The node of a static object (null for animated objects and terrains).
irr::scene::IMeshSceneNode* vnObjectGetMeshNode(irr::s32 id);
// The node of an animated object (null otherwise).
irr::scene::IAnimatedMeshSceneNode* vnObjectGetAnimatedNode(irr::s32 id);
// Height along Z of the object's own mesh bounding box; 0 for a terrain and
// for an object that shares another's mesh.
irr::f32 vnObjectExtentZ(irr::s32 id);
// Sets the object's surfaces up at the first call (at most MAX_SURFACES; the
// mesh gets tangents when a surface asks for them and the engine can make
// them, else its bump images are left out), then updates them for the time
// in milliseconds.
void vnObjectSurfacesUpdate(irr::s32 id, irr::s32 n, const SurfaceState* states, irr::s32 timeMs);
// Looks the object up and does nothing else.
void vnObjectCastShadows(irr::s32 id);
// Called after each object of a scene is created; does nothing.
void vnObjectLoadedHook(irr::s32 id);
// Accepted and ignored: the renderer draws transparency from the surfaces.
void vnObjectSetTranslucent(irr::s32 id);
void vnObjectSetOpacity(irr::s32 id, irr::f32 opacityPercent);

// Used by the object operations' own files.

// The registered record, or null.
vnObject* vnObjectGet(irr::s32 id);
// The node whose materials the surfaces drive and that show, hide, free,
// transforms and camera attachment act on: the terrain node or node.
irr::scene::ISceneNode* vnObjectMaterialHolder(vnObject* object);
// The object's own mesh: null for a terrain and for a shared object.
irr::scene::IMesh* vnObjectOwnMesh(vnObject* object);
// Stops an animated node's own playing: frames are set by vnObjectSetFrame.
void vnObjectFreezeAnimation(vnObject* object);
// Binds the surfaces to the holder's materials (after giving the mesh
// tangents when one asks for them).
void surfaceSetup(vnObject* object, irr::s32 n, const SurfaceState* states);
// Updates the set-up surfaces for the time.
void vnObjectSurfacesAnimate(vnObject* object, irr::s32 n, const SurfaceState* states,
                             irr::s32 timeMs);
