// The accessors of binary scenes, the slots of the tables that a binary
// SceneSource carries (see scene_source.h for the calling convention).
#pragma once

#include <cstdint>

#include "scene_source.h"
#include "surface_state.h"

// Scene information.
int32_t vnBinSceneFrameStart(SceneSource *source);
int32_t vnBinSceneFrameEnd(SceneSource *source);
int32_t vnBinSceneFps(SceneSource *source);
int32_t vnBinSceneRenderOpts(SceneSource *source);
int32_t vnBinSceneCameraAt(SceneSource *source, float time);

// Backdrop.
vnVec3 vnBinBackdropZenith(SceneSource *source);
vnVec3 vnBinBackdropZenith2(SceneSource *source);
vnVec3 vnBinBackdropSky(SceneSource *source);
vnVec3 vnBinBackdropGround(SceneSource *source);
vnVec3 vnBinBackdropNadir(SceneSource *source);

// Image processing.
int32_t vnBinProcLimitDynamicRange(SceneSource *source);
int32_t vnBinProcDitherIntensity(SceneSource *source);
int32_t vnBinProcAnimatedDither(SceneSource *source);
float vnBinProcColorSaturation(SceneSource *source, float time);
int32_t vnBinProcGlowEffect(SceneSource *source);
float vnBinProcGlowIntensity(SceneSource *source, float time);
float vnBinProcGlowRadius(SceneSource *source, float time);

// Cameras. An index outside the list (as in a scene without cameras) reads
// as an empty name and zeros.
int32_t vnBinCameraCount(SceneSource *source);
const char *vnBinCameraName(SceneSource *source, int32_t index);
void vnBinCameraFov(SceneSource *source, int32_t index, float *horizontal, float *vertical,
                    float time);
void vnBinCameraDof(SceneSource *source, int32_t index, int32_t *enabled, float *focalDistance,
                    float *fStop, float time);
vnVec3 vnBinCameraTransform(SceneSource *source, int32_t index, int32_t selector, float time);

// Objects.
int32_t vnBinObjectCount(SceneSource *source);
const char *vnBinObjectName(SceneSource *source, int32_t index);
const char *vnBinObjectFileName(SceneSource *source, int32_t index);
// The mesh file to load, in a buffer that the next call overwrites; empty
// when it would not fit MESH_FILE_NAME_SIZE.
const char *vnBinObjectMeshFileName(SceneSource *source, int32_t index);
int32_t vnBinObjectIsEmpty(SceneSource *source, int32_t index);
int32_t vnBinObjectShadowOpts(SceneSource *source, int32_t index);
int32_t vnBinObjectFlags(SceneSource *source, int32_t index);
vnVec3 vnBinObjectTransform(SceneSource *source, int32_t index, int32_t selector, float time);
int32_t vnBinObjectConstantOne(SceneSource *source);
float vnBinObjectTransparency(SceneSource *source, int32_t index);
float vnBinObjectTranslucency(SceneSource *source, int32_t index);
int32_t vnBinObjectSurfaceCount(SceneSource *source, int32_t index);
// Fills one state per surface, SURFACE_STATE_MAX at the most.
void vnBinObjectSurfacesAt(SceneSource *source, int32_t index, SurfaceState *states, float time);
void vnBinSurfaceChannelAt(const SceneModel *model, const SurfaceSlot *slot,
                           SurfaceChannelState *state, float time);
// Serves SURFACE_PARAM_MAX shader parameters at the most.
void vnBinSurfaceShaderAt(const SceneModel *model, const SurfaceRec *surface, SurfaceState *state,
                          float time);

// Room for a mesh file name, terminator included.
constexpr int32_t MESH_FILE_NAME_SIZE = 256;

// Lights.
int32_t vnBinLightCount(SceneSource *source);
vnVec3 vnBinLightAmbient(SceneSource *source, float time);
const char *vnBinLightName(SceneSource *source, int32_t index);
int32_t vnBinLightType(SceneSource *source, int32_t index);
int32_t vnBinLightShadowType(SceneSource *source, int32_t index);
void vnBinLightConeAngles(SceneSource *source, int32_t index, float *cone, float *edge, float time);
int32_t vnBinLightFlags(SceneSource *source, int32_t index);
float vnBinLightRange(SceneSource *source, int32_t index, float time);
int32_t vnBinLightFalloff(SceneSource *source, int32_t index);
vnVec3 vnBinLightColor(SceneSource *source, int32_t index, float time);
float vnBinLightIntensity(SceneSource *source, int32_t index, float time);
vnVec3 vnBinLightShadowColor(SceneSource *source, int32_t index);
vnVec3 vnBinLightTransform(SceneSource *source, int32_t index, int32_t selector, float time);

// Particle emitters.
int32_t vnBinEmitterCount(SceneSource *source);
const char *vnBinEmitterName(SceneSource *source, int32_t index);
const char *vnBinEmitterImage(SceneSource *source, int32_t index);
float vnBinEmitterParticleSize(SceneSource *source, int32_t index);
vnVec3 vnBinEmitterGeneratorSize(SceneSource *source, int32_t index);
vnVec3 vnBinEmitterTransform(SceneSource *source, int32_t index, int32_t selector, float time);
vnVec3 vnBinEmitterVelocity(SceneSource *source, int32_t index);
vnVec3 vnBinEmitterGravity(SceneSource *source, int32_t index);
float vnBinEmitterBirthRate(SceneSource *source, int32_t index, float time);
// 0 in a scene whose frame rate truncates to 0.
float vnBinEmitterLifeTimeMs(SceneSource *source, int32_t index);
float vnBinEmitterExplosion(SceneSource *source, int32_t index);
int32_t vnBinEmitterParticleLimit(SceneSource *source, int32_t index);

// The transform of an item's nine channels by selector; scale only where
// the item has one.
vnVec3 vnBinTransformAt(const SceneModel *model, const uint32_t channels[TRANSFORM_CHANNEL_COUNT],
                        int32_t selector, bool hasScale, float time);
// The three floats of a record as a vector.
inline vnVec3 vnVec3Of(const float values[3]) { return {values[0], values[1], values[2]}; }
