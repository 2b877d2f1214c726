// The in-memory binary scene: the records that the scene reader builds from
// a .vorn file and the channel binder completes.
//
// Strings point into the file's memory block, which the model keeps open
// (null when the chunk was absent). A channel offset is the data offset of a
// channel's VALS chunk in that block; 0 means that no channel is bound.
// Every record is zero-filled when created.
#pragma once

#include <cstdint>

#include "vnstream.h"

// The number of surface channels of a surface.
constexpr int32_t SURFACE_CHANNEL_COUNT = 39;
// Room for the shader texts of a surface, terminator included.
constexpr int32_t SHADER_TEXT_SIZE = 64;

// Kinds of a surface slot's value.
constexpr int32_t CHANNEL_KIND_VEC3 = 0;
constexpr int32_t CHANNEL_KIND_FLOAT = 1;
constexpr int32_t CHANNEL_KIND_INT = 2;

// Order of the nine transform channels of an item.
enum TransformChannel {
  TRANSFORM_POSITION_X,
  TRANSFORM_POSITION_Y,
  TRANSFORM_POSITION_Z,
  TRANSFORM_ROTATION_H,
  TRANSFORM_ROTATION_P,
  TRANSFORM_ROTATION_B,
  TRANSFORM_SCALE_X,
  TRANSFORM_SCALE_Y,
  TRANSFORM_SCALE_Z,
  TRANSFORM_CHANNEL_COUNT
};

// Three 32-bit words read as floats or as integers.
union ValueWords {
  float f[3];
  int32_t i[3];
  uint32_t u[3];
};

struct ChannelRec {
  const char *name;
  uint32_t type;
  uint32_t valuesOffset;
};

struct ChannelGroup {
  const char *name;
  int32_t channelCount;
  ChannelRec *channels;
  int32_t subgroupCount;
  ChannelGroup *subgroups;
};

struct SceneInfo {
  const char *name;
  const char *filename;
  int32_t frameStart;
  int32_t frameEnd;
  float framesPerSecond;
  int32_t renderOpts;
  ChannelRec renderCamera;
  uint32_t CameraSelectorChannel;
};

struct Backdrop {
  int32_t type;
  float zenith[3];
  float sky[3];
  float ground[3];
  float nadir[3];
  float squeeze[2];
};

struct Processing {
  int32_t LimitDynamicRange;
  int32_t DitherIntensity;
  int32_t AnimatedDither;
  float ColorSaturation;
  uint32_t ColorSaturationChannel;
  int32_t GlowEffect;
  float GlowIntensity;
  uint32_t GlowIntensityChannel;
  float GlowRadius;
  uint32_t GlowRadiusChannel;
};

struct SceneObjectRec;

// One mesh layer of the scene.
struct ObjectRec {
  const char *name;
  const char *filename;
  int32_t numPoints;
  int32_t numPolygons;
  int32_t shadowOpts;
  int32_t flags;
  SceneObjectRec *sceneObject;
  ChannelGroup *worldGroup;
  uint32_t transformChannels[TRANSFORM_CHANNEL_COUNT];
};

struct LightRec {
  const char *name;
  float ambient[3];
  uint32_t AmbientColorChannels[3];
  int32_t type;
  int32_t shadowType;
  float coneAngles[2];
  uint32_t ConeAngleChannel;
  uint32_t EdgeAngleChannel;
  int32_t flags;
  float range;
  uint32_t RangeChannel;
  int32_t falloff;
  float rawColor[3];
  uint32_t ColorChannels[3];
  float intensity;
  uint32_t IntensityChannel;
  float shadowColor[3];
  ChannelGroup *group;
  uint32_t transformChannels[TRANSFORM_CHANNEL_COUNT];
};

struct CameraRec {
  const char *name;
  float zoomFactor;
  uint32_t ZoomFactorChannel;
  float focalLength;
  float focalDistance;
  uint32_t FocalDistanceChannel;
  float fStop;
  uint32_t FStopChannel;
  float blurLength;
  float fovAngles[2];
  int32_t flags;
  int32_t resolution[2];
  float pixelAspect;
  float separation;
  ChannelGroup *group;
  uint32_t transformChannels[TRANSFORM_CHANNEL_COUNT];
};

// One surface property. Kind 0 keeps three floats in value and animates them
// by channels; kinds 1 (float) and 2 (integer) keep the value in word 0 and
// the channel offset that animates it in word 1.
struct SurfaceSlot {
  int32_t kind;
  ValueWords value;
  uint32_t channels[3];
  int32_t textureProjection;
  const char *textureImage;
};

struct ShaderParam {
  char name[SHADER_TEXT_SIZE];
  uint32_t ScalarChannel;
};

struct SurfaceRec {
  const char *name;
  SurfaceSlot slots[SURFACE_CHANNEL_COUNT];
  int32_t hasShader;
  char shader[SHADER_TEXT_SIZE];
  char vertexFunction[SHADER_TEXT_SIZE];
  char pixelFunction[SHADER_TEXT_SIZE];
  int32_t paramCount;
  ShaderParam *params;
  ChannelGroup *nodesGroup;
  ChannelGroup *group;
};

// One source mesh file and its surfaces.
struct SceneObjectRec {
  const char *name;
  const char *filename;
  int32_t surfaceCount;
  SurfaceRec *surfaces;
};

struct EmitterRec {
  const char *name;
  float GeneratorSize[3];
  float CenterPosition[3];
  int32_t ParticleLimit;
  float Velocity[3];
  float Gravity[3];
  float BirthRate;
  float LifeTime[2];
  float Explosion;
  float VelocityP;
  int32_t StartFrame;
  int32_t Fixed;
  float Weight[2];
  float Resistance[2];
  float Size[2];
  float HyperVoxelParticleSize;
  const char *HyperVoxelImage;
  ChannelGroup *worldGroup;
  uint32_t transformChannels[TRANSFORM_CHANNEL_COUNT];
};

struct ChannelIndex;

struct SceneModel {
  vnStream *stream;
  SceneInfo *sceneInfo;
  Backdrop *backdrop;
  Processing *processing;
  int32_t objectCount;
  ObjectRec *objects;
  int32_t lightCount;
  LightRec *lights;
  int32_t cameraCount;
  CameraRec *cameras;
  int32_t sceneObjectCount;
  SceneObjectRec *sceneObjects;
  int32_t emitterCount;
  EmitterRec *emitters;
  int32_t groupCount;
  ChannelGroup *groups;
  // The runs of the bound channels, indexed when binding (null before, or
  // when memory ran out: channels are then read run by run).
  ChannelIndex *channelIndex;
};
