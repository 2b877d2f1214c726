// The scene file facade: opens a scene file by its name and hands it out as
// a SceneSource, whose seven accessor tables answer every question about the
// scene, at a time in milliseconds where the answer is animated.
//
// Every accessor takes the source first, then the item index for the
// per-item tables (not checked: callers stay below the table's count), then
// further arguments, and the time (milliseconds from the scene's first
// frame) last.
#pragma once

#include <cstdint>

#include "scene_model.h"
#include "vnmath.h"

// Scene kinds as vnSceneFileType gives them.
constexpr int32_t SCENE_KIND_NONE = -1;
constexpr int32_t SCENE_KIND_TEXT = 0;
constexpr int32_t SCENE_KIND_BINARY = 1;

// Transform selectors.
constexpr int32_t PARAM_ROTATION_HPB = 5;
constexpr int32_t PARAM_SCALE = 6;
constexpr int32_t PARAM_POSITION = 8;
constexpr int32_t PARAM_ROTATION_YXZ = 25;

struct SceneSource;
struct SurfaceState;

struct SceneInfoFuncs {
  int32_t (*frameStart)(SceneSource *source);
  int32_t (*frameEnd)(SceneSource *source);
  int32_t (*framesPerSecond)(SceneSource *source);
  int32_t (*renderOptions)(SceneSource *source);
  int32_t (*cameraAt)(SceneSource *source, float time);
};

struct BackdropFuncs {
  vnVec3 (*zenithColor)(SceneSource *source);
  vnVec3 (*zenithColor2)(SceneSource *source);
  vnVec3 (*skyColor)(SceneSource *source);
  vnVec3 (*groundColor)(SceneSource *source);
  vnVec3 (*nadirColor)(SceneSource *source);
};

struct ProcessingFuncs {
  int32_t (*limitDynamicRange)(SceneSource *source);
  int32_t (*ditherIntensity)(SceneSource *source);
  int32_t (*animatedDither)(SceneSource *source);
  float (*colorSaturation)(SceneSource *source, float time);
  int32_t (*glowEffect)(SceneSource *source);
  float (*glowIntensity)(SceneSource *source, float time);
  float (*glowRadius)(SceneSource *source, float time);
};

struct ObjectFuncs {
  int32_t (*count)(SceneSource *source);
  const char *(*name)(SceneSource *source, int32_t index);
  const char *(*fileName)(SceneSource *source, int32_t index);
  const char *(*meshFileName)(SceneSource *source, int32_t index);
  int32_t (*isEmpty)(SceneSource *source, int32_t index);
  int32_t (*shadowOptions)(SceneSource *source, int32_t index);
  int32_t (*flags)(SceneSource *source, int32_t index);
  vnVec3 (*transform)(SceneSource *source, int32_t index, int32_t selector, float time);
  int32_t (*constantOne)(SceneSource *source);
  float (*transparency)(SceneSource *source, int32_t index);
  float (*translucency)(SceneSource *source, int32_t index);
  int32_t (*surfaceCount)(SceneSource *source, int32_t index);
  void (*surfacesAt)(SceneSource *source, int32_t index, SurfaceState *states, float time);
};

struct LightFuncs {
  int32_t (*count)(SceneSource *source);
  vnVec3 (*ambientColor)(SceneSource *source, float time);
  const char *(*name)(SceneSource *source, int32_t index);
  int32_t (*type)(SceneSource *source, int32_t index);
  int32_t (*shadowType)(SceneSource *source, int32_t index);
  void (*coneAngles)(SceneSource *source, int32_t index, float *cone, float *edge, float time);
  int32_t (*flags)(SceneSource *source, int32_t index);
  float (*range)(SceneSource *source, int32_t index, float time);
  int32_t (*falloff)(SceneSource *source, int32_t index);
  vnVec3 (*color)(SceneSource *source, int32_t index, float time);
  float (*intensity)(SceneSource *source, int32_t index, float time);
  vnVec3 (*shadowColor)(SceneSource *source, int32_t index);
  vnVec3 (*transform)(SceneSource *source, int32_t index, int32_t selector, float time);
};

struct CameraFuncs {
  int32_t (*count)(SceneSource *source);
  const char *(*name)(SceneSource *source, int32_t index);
  void (*fovAngles)(SceneSource *source, int32_t index, float *horizontal, float *vertical,
                    float time);
  void (*depthOfField)(SceneSource *source, int32_t index, int32_t *enabled, float *focalDistance,
                       float *fStop, float time);
  vnVec3 (*transform)(SceneSource *source, int32_t index, int32_t selector, float time);
};

struct EmitterFuncs {
  int32_t (*count)(SceneSource *source);
  const char *(*name)(SceneSource *source, int32_t index);
  const char *(*image)(SceneSource *source, int32_t index);
  float (*particleSize)(SceneSource *source, int32_t index);
  vnVec3 (*generatorSize)(SceneSource *source, int32_t index);
  vnVec3 (*transform)(SceneSource *source, int32_t index, int32_t selector, float time);
  vnVec3 (*velocity)(SceneSource *source, int32_t index);
  vnVec3 (*gravity)(SceneSource *source, int32_t index);
  float (*birthRate)(SceneSource *source, int32_t index, float time);
  float (*lifeTime)(SceneSource *source, int32_t index);
  float (*explosion)(SceneSource *source, int32_t index);
  int32_t (*particleLimit)(SceneSource *source, int32_t index);
};

// An opened scene; owns its model.
struct SceneSource {
  SceneModel *model;
  int32_t kind;
  const struct SceneInfoFuncs *SceneInfoFuncs;
  const struct BackdropFuncs *BackdropFuncs;
  const struct ProcessingFuncs *ProcessingFuncs;
  const struct ObjectFuncs *ObjectFuncs;
  const struct LightFuncs *LightFuncs;
  const struct CameraFuncs *CameraFuncs;
  const struct EmitterFuncs *EmitterFuncs;
};

// 0 when name contains ".lws.ini", else 1 when it contains ".vorn", else -1
// (case-sensitive substring tests).
int32_t vnSceneFileType(const char *name);
// The opened scene, or null for a name of no known kind, a text scene (which
// has no reader), or a file that cannot be read as a binary scene.
SceneSource *vnSceneFileOpen(const char *name);
void vnSceneFileClose(SceneSource *source);
// -1: no scene kind has a writer.
int32_t vnSceneFileSaveBinary(SceneSource *source, const char *path);

// The binary scene kind. vnBinSceneOpen leaves kind at 0; the facade sets it.
SceneSource *vnBinSceneOpen(const char *name);
void vnBinSceneClose(SceneSource *source);
int32_t vnBinSceneSaveBinary(SceneSource *source, const char *path);

// The accessor tables of binary scenes.
extern const SceneInfoFuncs vnBinSceneInfoFuncs;
extern const BackdropFuncs vnBinBackdropFuncs;
extern const ProcessingFuncs vnBinProcessingFuncs;
extern const ObjectFuncs vnBinObjectFuncs;
extern const LightFuncs vnBinLightFuncs;
extern const CameraFuncs vnBinCameraFuncs;
extern const EmitterFuncs vnBinEmitterFuncs;
