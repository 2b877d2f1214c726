// Lights: engine light nodes kept under ids in the light table of the
// application record, and the list of visible lights in the order in which
// they became visible. The first visible light carries the scene's ambient
// colour; the shader constants read the first two.
#pragma once

#include <irrlicht.h>

// One light: a zeroed heap record per id.
struct vnLight {
  irr::scene::ILightSceneNode* node;  // the engine light node
  irr::u8 visible;                    // 1 while the record is in the visible list
  vnLight* prev;                      // previous visible light, null for the first
  vnLight* next;                      // next visible light, null for the last
};

// Every operation that takes an id, except vnLightCreate, does nothing for an
// id without a record.

// Creates the light under the id: a point light at the origin, white, radius
// 100, visible and appended to the visible list. Nothing is registered when
// the engine makes no node; a bad or taken id is reported by the id table
// and the light is removed again.
void vnLightCreate(irr::s32 id);
void vnLightSetDirectional(irr::s32 id);
// Spot light with the cone angles in degrees as given; range 1e7.
void vnLightSetSpot(irr::s32 id, irr::f32 innerCone, irr::f32 outerCone);
// Point light; range 1e7.
void vnLightSetPoint(irr::s32 id);
void vnLightSetRange(irr::s32 id, irr::f32 radius);
// Diffuse colour from an ARGB value, each byte (alpha included) / 255.
void vnLightSetColor(irr::s32 id, irr::u32 argb);
// Shows the node and appends the light to the visible list.
void vnLightShow(irr::s32 id);
// Hides the node and takes the light out of the visible list.
void vnLightHide(irr::s32 id);
// Takes the light out of the visible list, removes its node, frees the
// record and frees the id.
void vnLightFree(irr::s32 id);
void vnLightSetPosition(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// Rotation in degrees.
void vnLightSetRotation(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z);
// Ambient colour of the first visible light (converted as vnLightSetColor);
// nothing when no light is visible.
void vnLightSetAmbient(irr::u32 argb);
// The node of the n-th visible light (0 the first), or null when fewer
// lights are visible or n is negative.
irr::scene::ILightSceneNode* vnLightNthVisible(irr::s32 n);
// Keeps the visible list in step with the record's flag: a record turning
// visible is appended, one turning invisible is unlinked. Nothing when the
// flag is already as asked.
void vnLightSetVisibleListed(vnLight* light, irr::u8 visible);
// Makes the colour the frame clear colour.
void vnSetBackdropColor(irr::u32 argb);
// Opaque ARGB colour 0xFF000000 | red << 16 | green << 8 | blue. Only the
// low 8 bits of each component count, so 382 gives 126.
irr::u32 vnColorMake(irr::s32 red, irr::s32 green, irr::s32 blue);
