// Particle emitters: engine particle systems kept under ids in the emitter
// table of the application record, each with one box emitter or one emitter
// on the mesh of an object. The scene table creates them; scene animation
// drives position, rotation, direction, gravity and rate.
#pragma once

#include <irrlicht.h>

struct vnFxEmitter {
  irr::scene::IParticleSystemSceneNode* node;  // owns the emitter and affectors
  irr::u32 gravityAdded;                       // 1 once the gravity affector is on
  irr::u32 isMeshEmitter;                      // 1 on an object's mesh, 0 a box
};

// Every operation that takes an id does nothing for an id without a record;
// the box-only setters do nothing on mesh emitters.

// Creates a box emitter under the id: white particles of the given size
// (growing by a tenth at most), living lifeTime to lifeTime * 1.1 ms, spread
// up to spreadAngle degrees, born in a box of the given size centred on the
// node, fading out over a second. It emits nothing until a rate is set.
// Nothing is created when the image does not load or the node cannot be made.
void vnEmitterCreateBox(irr::s32 id, const char* imageFile, irr::f32 particleSize,
                        irr::f32 lifeTime, irr::f32 spreadAngle, irr::f32 sizeX, irr::f32 sizeY,
                        irr::f32 sizeZ);
// Creates an emitter on the mesh of the object: every vertex of a static
// mesh, 50 per second living 20 ms; random vertices of an animated mesh, 5000
// per second living 200 to 500 ms. An object with neither node shows "Arg";
// nothing is created then, nor when the image does not load.
void vnEmitterCreateMesh(irr::s32 id, irr::s32 objectId, const char* imageFile,
                         irr::f32 particleSize);
// 1 when the id holds an emitter, else 0.
irr::s32 vnEmitterExists(irr::s32 id);
void vnEmitterShow(irr::s32 id);
void vnEmitterHide(irr::s32 id);
// Removes the node, frees the record and the id.
void vnEmitterFree(irr::s32 id);
void vnEmitterSetPosition(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// Rotation in degrees.
void vnEmitterSetRotation(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// Box emitters: the particles' direction from a velocity in units per second.
void vnEmitterSetDirection(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// Box emitters: adds a gravity of a tenth of the vector once, at the first
// call with a non-zero vector; later values are ignored.
void vnEmitterSetGravity(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// Box emitters: rate to rate * 1.1 particles per second, truncated.
void vnEmitterSetRate(irr::s32 id, irr::f32 particlesPerSecond);
// Accepted and ignored: the life time is fixed at creation.
void vnEmitterSetLifeTime(irr::s32 id, irr::f32 lifeTime);
// Box emitters: the total number of particles the emitter may emit, -1 none.
void vnEmitterSetLimit(irr::s32 id, irr::s32 limit);
// Hangs the emitter on the camera rig, so it rides with the view.
void vnEmitterAttachToCamera(irr::s32 id);
