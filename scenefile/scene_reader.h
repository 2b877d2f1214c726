// The binary scene reader: loads a .vorn file whole into memory and builds
// its SceneModel while the chunk walker walks it.
#pragma once

#include <cstdint>

#include "scene_model.h"
#include "vnstream.h"

// Depths of the chunks whose parents the reader keeps; chunks reported
// deeper are ignored.
constexpr int32_t SCENE_READ_DEPTHS = 10;

// The reader's process-wide state, reset at the start of every load.
struct SceneReadState {
  SceneModel *model;
  // Room in the top-level lists.
  int32_t objectCapacity;
  int32_t lightCapacity;
  int32_t cameraCapacity;
  int32_t sceneObjectCapacity;
  int32_t emitterCapacity;
  int32_t groupCapacity;
  // The arguments of the latest callback call.
  vnStream *stream;
  int32_t depth;
  uint32_t parentId;
  uint32_t chunkId;
  int32_t dataOffset;
  uint32_t size;
  // The ids of the chunks being read, by depth.
  uint32_t parentIds[SCENE_READ_DEPTHS];
  // The channel group whose children are being read, or null.
  ChannelGroup *currentGroup;
  // Set when a record could not be added; the load then fails.
  bool outOfMemory;
};

// The model of the file at path, or null when it cannot be read whole, is
// not a binary scene, is damaged or does not fit in memory.
SceneModel *vnBinSceneLoad(const char *path);
// The chunk callback that builds the model.
void vnBinSceneChunk(vnStream *stream, int32_t depth, uint32_t parentId, uint32_t chunkId,
                     int32_t dataOffset, uint32_t size);
// Frees the model, its records and arrays, and closes its stream.
void vnBinSceneFree(SceneModel *model);
// Frees what one group holds (channels and subgroups), not the group itself.
void vnChanGroupFree(ChannelGroup *group);

const SceneReadState &vnBinSceneReadState();
