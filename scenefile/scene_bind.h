// Channel binding: finds by name the channels that drive the records of a
// loaded SceneModel and stores their offsets, with the links from objects to
// their source meshes and from items to their channel groups.
//
// Every lookup takes the first match in file order. A name that does not
// fit the buffers that hold it binds nothing.
#pragma once

#include <cstdint>

#include "scene_model.h"

// Room for a world group's name, terminator included.
constexpr int32_t WORLD_GROUP_NAME_SIZE = 256;

// Binds the whole model and indexes the runs of its channels; returns 0.
int32_t vnBinSceneBind(SceneModel *model);

// The first top-level group named name, or null.
ChannelGroup *vnChanGroupFind(SceneModel *model, const char *name);
// The first subgroup of group named name, or null.
ChannelGroup *vnChanGroupFindSub(ChannelGroup *group, const char *name);
// The values offset of the first channel of group named name, or 0.
uint32_t vnChanFind(ChannelGroup *group, const char *name);
// "Vorn.World:" followed by the item's name, in a buffer that the next call
// overwrites; null when it does not fit WORLD_GROUP_NAME_SIZE.
const char *vnWorldGroupName(const char *itemName);
// The nine transform channels of group, in TransformChannel order.
void vnBindTransform(uint32_t channels[TRANSFORM_CHANNEL_COUNT], ChannelGroup *group);
// The slot channels and shader nodes of one surface, from the group of its
// source mesh under "Surfaces".
void vnBindSurface(SurfaceRec *surface, ChannelGroup *sceneObjectGroup);
void vnBindShaderNodes(SurfaceRec *surface, ChannelGroup *surfaceGroup);
