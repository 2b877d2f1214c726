/*
 * Builds a SceneModel from a binary scene file while the chunk walker reports each chunk.
 * vnBinSceneLoad allocates the model and its starting lists, opens the file whole in memory, and
 * resets the file-wide SceneReadState. It then hands vnBinSceneChunk to the walker. The callback
 * records the parent id of each depth, so a chunk's holder is the parent one level up. It
 * dispatches on the parent: chunks under VORN append top-level records, and NAME, FNAM, PROP,
 * SURF, CGRP and CHAN children fill the last record of their kind. Any failed append marks the
 * load out of memory, and the load then frees everything and returns null.
 */
#include "scene_reader.h"

#include <cstdlib>

#include "channel_index.h"
#include "chunk_ids.h"
#include "chunk_values.h"
#include "chunk_walker.h"
#include "record_arrays.h"
#include "scene_props.h"

namespace {

// Channel groups are modelled to this many levels; deeper ones are walked
// but not stored.
constexpr int32_t GROUP_LEVELS = 5;

// Shared by the loader and the callback. A load started during another walk would reset it and
// replace the model the callback writes to.
SceneReadState state;

// Initial room of the top-level lists.
constexpr int32_t OBJECT_ROOM = 4;
constexpr int32_t LIGHT_ROOM = 2;
constexpr int32_t CAMERA_ROOM = 1;
constexpr int32_t SCENE_OBJECT_ROOM = 4;
constexpr int32_t EMITTER_ROOM = 4;
constexpr int32_t GROUP_ROOM = 4;

template <typename T>
bool allocate(T *&pointer, int32_t count) {
  // Zero-filled, so every count and pointer in fresh records starts at zero or null, and
  // vnBinSceneFree can walk a partly built model.
  pointer = static_cast<T *>(std::calloc(static_cast<size_t>(count), sizeof(T)));
  return pointer != nullptr;
}

// A record that could not be added fails the whole load.
template <typename T>
T *noteFailure(T *record) {
  // The record is passed through so callers can keep using it; only the flag records the failure.
  if (!record) state.outOfMemory = true;
  return record;
}

// Appends one empty record for each top-level list chunk, passing the capacity kept in state so
// the room is tracked across calls. Other ids under VORN add nothing.
void appendTopLevel(SceneModel *model, uint32_t chunkId) {
  switch (chunkId) {
    case ID_OBJE:
      noteFailure(vnAppendGrowing(model->objects, model->objectCount, state.objectCapacity));
      break;
    case ID_SOBJ:
      noteFailure(
          vnAppendGrowing(model->sceneObjects, model->sceneObjectCount, state.sceneObjectCapacity));
      break;
    case ID_LIGH:
      noteFailure(vnAppendGrowing(model->lights, model->lightCount, state.lightCapacity));
      break;
    case ID_CAME:
      noteFailure(vnAppendGrowing(model->cameras, model->cameraCount, state.cameraCapacity));
      break;
    case ID_FXEM:
      noteFailure(vnAppendGrowing(model->emitters, model->emitterCount, state.emitterCapacity));
      break;
    case ID_CGRP:
      noteFailure(vnAppendGrowing(model->groups, model->groupCount, state.groupCapacity));
      break;
    default:
      break;
  }
}

// The group whose children are reported at depth: the last top-level group
// for depth 1, then one step into the last subgroup per level.
ChannelGroup *groupAtDepth(SceneModel *model, int32_t depth) {
  // Depth 0 and depths past the modelled levels have no group. For example, depth 3 gives the last
  // top-level group, then its last subgroup, then that subgroup's last subgroup.
  if (depth < 1 || depth > GROUP_LEVELS) return nullptr;
  ChannelGroup *group = vnLastRecord(model->groups, model->groupCount);
  // Stops early with null when some level has no subgroups yet.
  for (int32_t level = 1; group && level < depth; ++level) {
    group = vnLastRecord(group->subgroups, group->subgroupCount);
  }
  return group;
}

void groupChild(SceneModel *model, vnStream *stream, int32_t depth, uint32_t chunkId,
                int32_t offset) {
  ChannelGroup *group = groupAtDepth(model, depth);
  // This is set even when null, so channel children that follow see only the group of the latest
  // CGRP child; a group too deep to model clears it.
  state.currentGroup = group;
  if (!group) return;
  if (chunkId == ID_CGRP) {
    // At the deepest level a CGRP is not stored, so groupAtDepth returns null for its children at
    // depth 6, and they are walked but skipped.
    if (depth < GROUP_LEVELS) noteFailure(vnAppendExact(group->subgroups, group->subgroupCount));
  } else if (chunkId == ID_CHAN) {
    noteFailure(vnAppendExact(group->channels, group->channelCount));
  } else if (chunkId == ID_NAME) {
    group->name = dumpvorn_ext_name_get_string(stream, offset);
  }
}

void channelChild(SceneModel *model, vnStream *stream, uint32_t holderId, uint32_t chunkId,
                  int32_t offset) {
  ChannelRec *channel = nullptr;
  // A CHAN inside SCEN is the single render camera channel, not a list entry.
  if (holderId == ID_SCEN) {
    channel = &model->sceneInfo->renderCamera;
  } else if (state.currentGroup) {
    channel = vnLastRecord(state.currentGroup->channels, state.currentGroup->channelCount);
  }
  if (!channel) return;
  if (chunkId == ID_NAME) {
    channel->name = dumpvorn_ext_name_get_string(stream, offset);
  } else if (chunkId == ID_TYPE) {
    channel->type = dumpvorn_ext_type_get_value(stream, offset);
  } else if (chunkId == ID_VALS) {
    // Only the offset of VALS is kept, not the values themselves.
    channel->valuesOffset = static_cast<uint32_t>(offset);
  }
}

// NAME and FNAM of the records that carry them.
void nameChild(SceneModel *model, vnStream *stream, uint32_t parentId, uint32_t chunkId,
               int32_t offset) {
  const bool isName = chunkId == ID_NAME;
  // Any child other than NAME or FNAM is ignored here.
  if (!isName && chunkId != ID_FNAM) return;
  const char *text = isName ? dumpvorn_ext_name_get_string(stream, offset)
                            : dumpvorn_ext_fnam_get_string(stream, offset);
  switch (parentId) {
    case ID_SCEN:
      (isName ? model->sceneInfo->name : model->sceneInfo->filename) = text;
      break;
    case ID_OBJE:
      if (ObjectRec *object = vnLastRecord(model->objects, model->objectCount)) {
        (isName ? object->name : object->filename) = text;
      }
      break;
    case ID_SOBJ:
      if (SceneObjectRec *sceneObject =
              vnLastRecord(model->sceneObjects, model->sceneObjectCount)) {
        (isName ? sceneObject->name : sceneObject->filename) = text;
      }
      break;
    case ID_LIGH:
      // Lights, cameras and emitters keep only NAME, so an FNAM under them is dropped.
      if (LightRec *light = vnLastRecord(model->lights, model->lightCount); light && isName) {
        light->name = text;
      }
      break;
    case ID_CAME:
      if (CameraRec *camera = vnLastRecord(model->cameras, model->cameraCount); camera && isName) {
        camera->name = text;
      }
      break;
    case ID_FXEM:
      if (EmitterRec *emitter = vnLastRecord(model->emitters, model->emitterCount);
          emitter && isName) {
        emitter->name = text;
      }
      break;
    default:
      break;
  }
}

// The last surface of the last scene object, or null when either list is empty.
SurfaceRec *lastSurface(SceneModel *model) {
  SceneObjectRec *sceneObject = vnLastRecord(model->sceneObjects, model->sceneObjectCount);
  return sceneObject ? vnLastRecord(sceneObject->surfaces, sceneObject->surfaceCount) : nullptr;
}

}  // namespace

void vnBinSceneChunk(vnStream *stream, int32_t depth, uint32_t parentId, uint32_t chunkId,
                     int32_t dataOffset, uint32_t size) {
  // Nothing the reader models lies this deep; outside a load there is no
  // model to build.
  if (depth < 0 || depth >= SCENE_READ_DEPTHS || !state.model) return;
  state.stream = stream;
  state.depth = depth;
  state.parentId = parentId;
  state.chunkId = chunkId;
  state.dataOffset = dataOffset;
  state.size = size;
  // The depth check above keeps this index in range. Each call at a depth overwrites that depth's
  // entry, so it always holds the parent of the latest chunk there.
  state.parentIds[depth] = parentId;

  SceneModel *model = state.model;
  // The holder is the parent's parent. For a PROP in a PRPS in an OBJE, parentId is PRPS and
  // holderId is OBJE. At depth 0 there is none, so it is 0.
  const uint32_t holderId = depth > 0 ? state.parentIds[depth - 1] : 0;
  switch (parentId) {
    case ID_VORN:
      // A new top-level list item may move the group arrays.
      state.currentGroup = nullptr;
      appendTopLevel(model, chunkId);
      break;
    case ID_PRPS:
      // At depth 0 there is no holder to apply the property to.
      if (depth > 0 && chunkId == ID_PROP)
        vnBinSceneApplyProperty(model, holderId, stream, dataOffset);
      break;
    case ID_SOBJ:
      // A SURF under a scene object appends a surface to it; all other children go to the name
      // handler.
      if (chunkId == ID_SURF) {
        if (SceneObjectRec *sceneObject =
                vnLastRecord(model->sceneObjects, model->sceneObjectCount)) {
          noteFailure(vnAppendExact(sceneObject->surfaces, sceneObject->surfaceCount));
        }
        break;
      }
      nameChild(model, stream, parentId, chunkId, dataOffset);
      break;
    case ID_SCEN:
    case ID_OBJE:
    case ID_LIGH:
    case ID_CAME:
    case ID_FXEM:
      nameChild(model, stream, parentId, chunkId, dataOffset);
      break;
    case ID_SURF:
      // Only surfaces of scene objects are modelled, so a SURF's NAME under any other holder is
      // skipped.
      if (depth > 0 && holderId == ID_SOBJ && chunkId == ID_NAME) {
        if (SurfaceRec *surface = lastSurface(model)) {
          surface->name = dumpvorn_ext_name_get_string(stream, dataOffset);
        }
      }
      break;
    case ID_CGRP:
      groupChild(model, stream, depth, chunkId, dataOffset);
      break;
    case ID_CHAN:
      // Without a depth above there is no holder id to choose between the render camera and a
      // group.
      if (depth > 0) channelChild(model, stream, holderId, chunkId, dataOffset);
      break;
    default:
      break;
  }
}

SceneModel *vnBinSceneLoad(const char *path) {
  auto *model = static_cast<SceneModel *>(std::calloc(1, sizeof(SceneModel)));
  if (!model) return nullptr;
  // The chain stops at the first failed allocation, and the lists after it stay null from calloc.
  const bool allocated =
      allocate(model->sceneInfo, 1) && allocate(model->backdrop, 1) &&
      allocate(model->processing, 1) && allocate(model->objects, OBJECT_ROOM) &&
      allocate(model->lights, LIGHT_ROOM) && allocate(model->cameras, CAMERA_ROOM) &&
      allocate(model->sceneObjects, SCENE_OBJECT_ROOM) && allocate(model->emitters, EMITTER_ROOM) &&
      allocate(model->groups, GROUP_ROOM);
  model->stream = allocated ? vnStreamOpenInMemory(path, "rb") : nullptr;
  if (!model->stream) {
    vnBinSceneFree(model);
    return nullptr;
  }

  // Every field is cleared, including outOfMemory and parentIds. The capacities below must equal
  // the rooms allocated above, so growth starts from the true sizes.
  state = SceneReadState{};
  state.model = model;
  state.objectCapacity = OBJECT_ROOM;
  state.lightCapacity = LIGHT_ROOM;
  state.cameraCapacity = CAMERA_ROOM;
  state.sceneObjectCapacity = SCENE_OBJECT_ROOM;
  state.emitterCapacity = EMITTER_ROOM;
  state.groupCapacity = GROUP_ROOM;

  dumpvorn_ext_set_callback(vnBinSceneChunk);
  const int32_t walked = read_form(model->stream);
  // Cleared so that any callback after this load returns at once without touching the model.
  state.model = nullptr;
  state.currentGroup = nullptr;
  // A walker error or any failed append discards the partial model.
  if (walked != 0 || state.outOfMemory) {
    vnBinSceneFree(model);
    return nullptr;
  }
  return model;
}

// Recurses into every subgroup before freeing the subgroup array. The group's own storage belongs
// to its parent's array.
void vnChanGroupFree(ChannelGroup *group) {
  std::free(group->channels);
  for (int32_t i = 0; i < group->subgroupCount; ++i) vnChanGroupFree(&group->subgroups[i]);
  std::free(group->subgroups);
}

void vnBinSceneFree(SceneModel *model) {
  if (!model) return;
  if (model->stream) vnStreamClose(model->stream);
  vnChannelIndexFree(model->channelIndex);
  std::free(model->sceneInfo);
  std::free(model->backdrop);
  std::free(model->processing);
  std::free(model->objects);
  std::free(model->lights);
  std::free(model->cameras);
  std::free(model->emitters);
  // Each surface's params, then the surface array, must go before the sceneObjects array that
  // holds their pointers.
  for (int32_t i = 0; i < model->sceneObjectCount; ++i) {
    SceneObjectRec &sceneObject = model->sceneObjects[i];
    for (int32_t j = 0; j < sceneObject.surfaceCount; ++j)
      std::free(sceneObject.surfaces[j].params);
    std::free(sceneObject.surfaces);
  }
  std::free(model->sceneObjects);
  for (int32_t i = 0; i < model->groupCount; ++i) vnChanGroupFree(&model->groups[i]);
  std::free(model->groups);
  std::free(model);
}

// Read-only view of the latest callback's arguments and the state of the current load.
const SceneReadState &vnBinSceneReadState() { return state; }
