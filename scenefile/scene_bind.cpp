/*
 * Resolves channel names to VALS offsets for the records of a loaded SceneModel. vnBinSceneBind
 * drives the pass: it reads the top-level "MC" and "Global" groups, binds the transforms of
 * objects, lights, cameras and emitters from the group named "Vorn.World:" plus the item's name,
 * binds surfaces through subgroups of "Surfaces" keyed by scene object name, and then rebuilds the
 * channel index. Every lookup is a linear scan. A missing group writes nothing, so the fields of a
 * zero-filled record stay 0, meaning unbound.
 */
#include "scene_bind.h"

#include <cstdio>
#include <cstring>

#include "channel_index.h"
#include "record_arrays.h"
#include "surface_state.h"

namespace {

// A null name never matches, so unnamed groups and channels are skipped instead of being passed to
// strcmp.
bool named(const char *name, const char *wanted) { return name && std::strcmp(name, wanted) == 0; }

bool startsWith(const char *text, const char *prefix) {
  // Each prefix used below ends in ':', so "Shader:" does not match "ShaderParam:" or the function
  // nodes.
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// The text of a shader node's name after its first ':', up to the first
// blank, into a buffer of SHADER_TEXT_SIZE; false when it does not fit.
bool nodeText(const char *nodeName, char out[SHADER_TEXT_SIZE]) {
  // Example: "ShaderParam:roughness 2" gives "roughness"; a name without ':' is read from its
  // start. At most 63 characters fit, leaving room for the terminator.
  const char *colon = std::strchr(nodeName, ':');
  const char *text = colon ? colon + 1 : nodeName;
  const size_t length = std::strcspn(text, " ");
  if (length >= static_cast<size_t>(SHADER_TEXT_SIZE)) return false;
  std::memcpy(out, text, length);
  out[length] = '\0';
  return true;
}

// A surface's scalar slot and the channel of its surface group that drives
// it; BaseColor's three channels are bound apart.
struct SlotChannel {
  int32_t slot;
  const char *channel;
};

// Slot numbers match the float slots that scene_props fills, but several channel names differ from
// the property names, such as Specular and Specularity.
const SlotChannel slotChannels[] = {
    {1, "Luminosity"},
    {2, "Diffuse"},
    {3, "Specular"},
    {4, "Reflective"},
    {5, "Transparency"},
    {6, "Translucency"},
    {7, "Refractive Index"},
    {8, "Bump_chanvals_ref"},
    {9, "Glossiness"},
    {25, "GlowIntensity"},
    {27, "PolygonOutlineSize"},
};

ChannelGroup *worldGroup(SceneModel *model, const char *itemName) {
  const char *groupName = vnWorldGroupName(itemName);
  return groupName ? vnChanGroupFind(model, groupName) : nullptr;
}

// Binds the transform of a light or camera from its world group and returns
// its own group, named as the item; null when either group is missing.
ChannelGroup *bindWorldItem(SceneModel *model, const char *itemName,
                            uint32_t transformChannels[TRANSFORM_CHANNEL_COUNT]) {
  // An unnamed item binds nothing.
  if (!itemName) return nullptr;
  ChannelGroup *world = worldGroup(model, itemName);
  if (!world) return nullptr;
  vnBindTransform(transformChannels, world);
  // The item's own group is looked up by its bare name, apart from its world group.
  return vnChanGroupFind(model, itemName);
}

void bindLight(LightRec &light, SceneModel *model, ChannelGroup *global) {
  // Ambient channels come from Global and are bound before the early return, so a light without
  // groups still gets them.
  if (global) {
    light.AmbientColorChannels[0] = vnChanFind(global, "AmbientColor.R");
    light.AmbientColorChannels[1] = vnChanFind(global, "AmbientColor.G");
    light.AmbientColorChannels[2] = vnChanFind(global, "AmbientColor.B");
  }
  light.group = bindWorldItem(model, light.name, light.transformChannels);
  if (!light.group) return;
  light.RangeChannel = vnChanFind(light.group, "Range");
  light.ColorChannels[0] = vnChanFind(light.group, "Color.R");
  light.ColorChannels[1] = vnChanFind(light.group, "Color.G");
  light.ColorChannels[2] = vnChanFind(light.group, "Color.B");
  light.IntensityChannel = vnChanFind(light.group, "Intensity");
  light.ConeAngleChannel = vnChanFind(light.group, "ConeAngle");
  light.EdgeAngleChannel = vnChanFind(light.group, "EdgeAngle");
}

void bindCamera(CameraRec &camera, SceneModel *model) {
  camera.group = bindWorldItem(model, camera.name, camera.transformChannels);
  if (!camera.group) return;
  camera.ZoomFactorChannel = vnChanFind(camera.group, "ZoomFactor");
  camera.FocalDistanceChannel = vnChanFind(camera.group, "FocalDistance");
  camera.FStopChannel = vnChanFind(camera.group, "FStop");
}

// Takes the first scene object with the same filename, so objects sharing a file link to one
// record.
SceneObjectRec *sceneObjectOfFile(SceneModel *model, const char *filename) {
  if (!filename) return nullptr;
  for (int32_t i = 0; i < model->sceneObjectCount; ++i) {
    if (named(model->sceneObjects[i].filename, filename)) return &model->sceneObjects[i];
  }
  return nullptr;
}

}  // namespace

ChannelGroup *vnChanGroupFind(SceneModel *model, const char *name) {
  for (int32_t i = 0; i < model->groupCount; ++i) {
    if (named(model->groups[i].name, name)) return &model->groups[i];
  }
  return nullptr;
}

ChannelGroup *vnChanGroupFindSub(ChannelGroup *group, const char *name) {
  for (int32_t i = 0; i < group->subgroupCount; ++i) {
    if (named(group->subgroups[i].name, name)) return &group->subgroups[i];
  }
  return nullptr;
}

uint32_t vnChanFind(ChannelGroup *group, const char *name) {
  for (int32_t i = 0; i < group->channelCount; ++i) {
    if (named(group->channels[i].name, name)) return group->channels[i].valuesOffset;
  }
  return 0;
}

const char *vnWorldGroupName(const char *itemName) {
  static char buffer[WORLD_GROUP_NAME_SIZE];
  // "Vorn.World:" takes 11 characters, so item names of up to 244 characters fit the 256-byte
  // buffer; a 245-character name gives null.
  const int written = std::snprintf(buffer, sizeof buffer, "%s%s", "Vorn.World:", itemName);
  return written >= 0 && written < WORLD_GROUP_NAME_SIZE ? buffer : nullptr;
}

void vnBindTransform(uint32_t channels[TRANSFORM_CHANNEL_COUNT], ChannelGroup *group) {
  static const char *const names[TRANSFORM_CHANNEL_COUNT] = {
      "Position.X", "Position.Y", "Position.Z", "Rotation.H", "Rotation.P",
      "Rotation.B", "Scale.X",    "Scale.Y",    "Scale.Z",
  };
  for (int32_t i = 0; i < TRANSFORM_CHANNEL_COUNT; ++i) channels[i] = vnChanFind(group, names[i]);
}

void vnBindSurface(SurfaceRec *surface, ChannelGroup *sceneObjectGroup) {
  if (!surface->name) return;
  ChannelGroup *group = vnChanGroupFindSub(sceneObjectGroup, surface->name);
  if (!group) return;
  surface->group = group;
  surface->slots[0].channels[0] = vnChanFind(group, "Color.R");
  surface->slots[0].channels[1] = vnChanFind(group, "Color.G");
  surface->slots[0].channels[2] = vnChanFind(group, "Color.B");
  for (const SlotChannel &binding : slotChannels) {
    // Word 1 holds the channel offset under the SurfaceSlot rule; word 0 keeps the value read from
    // the PROP.
    surface->slots[binding.slot].value.u[1] = vnChanFind(group, binding.channel);
  }
  vnBindShaderNodes(surface, group);
}

void vnBindShaderNodes(SurfaceRec *surface, ChannelGroup *surfaceGroup) {
  ChannelGroup *nodes = vnChanGroupFindSub(surfaceGroup, "Nodes");
  if (!nodes) return;
  surface->nodesGroup = nodes;
  for (int32_t i = 0; i < nodes->subgroupCount; ++i) {
    ChannelGroup &node = nodes->subgroups[i];
    // A node whose text is too long is skipped even when its prefix matches.
    if (!node.name) continue;
    char text[SHADER_TEXT_SIZE];
    if (!nodeText(node.name, text)) continue;
    if (startsWith(node.name, "Shader:")) {
      // A later "Shader:" node overwrites an earlier one, so the last one wins.
      std::memcpy(surface->shader, text, sizeof text);
      surface->hasShader = 1;
    }
    if (startsWith(node.name, "ShaderVertexFunction:"))
      std::memcpy(surface->vertexFunction, text, sizeof text);
    if (startsWith(node.name, "ShaderPixelFunction:"))
      std::memcpy(surface->pixelFunction, text, sizeof text);
    if (startsWith(node.name, "ShaderParam:")) {
      // When the append fails, this parameter is dropped and later nodes are still tried.
      if (ShaderParam *param = vnAppendExact(surface->params, surface->paramCount)) {
        std::memcpy(param->name, text, sizeof text);
        param->ScalarChannel = vnChanFind(&node, "Scalar");
      }
    }
  }
}

int32_t vnBinSceneBind(SceneModel *model) {
  // Writes through sceneInfo, and through processing below, so those records must exist whenever
  // these groups do.
  if (ChannelGroup *mc = vnChanGroupFind(model, "MC")) {
    model->sceneInfo->CameraSelectorChannel = vnChanFind(mc, "CameraSelector");
  }
  ChannelGroup *global = vnChanGroupFind(model, "Global");
  if (global) {
    model->processing->ColorSaturationChannel = vnChanFind(global, "ColorSaturation");
    model->processing->GlowIntensityChannel = vnChanFind(global, "GlowIntensity");
    model->processing->GlowRadiusChannel = vnChanFind(global, "GlowRadius");
  }
  for (int32_t i = 0; i < model->objectCount; ++i) {
    ObjectRec &object = model->objects[i];
    if (!object.name) continue;
    // Links the object to its source mesh by filename.
    object.sceneObject = sceneObjectOfFile(model, object.filename);
    object.worldGroup = worldGroup(model, object.name);
    if (object.worldGroup) vnBindTransform(object.transformChannels, object.worldGroup);
  }
  for (int32_t i = 0; i < model->lightCount; ++i) bindLight(model->lights[i], model, global);
  for (int32_t i = 0; i < model->cameraCount; ++i) bindCamera(model->cameras[i], model);
  // Surfaces bind only when the "Surfaces" group exists, and each scene object's surfaces bind
  // under the subgroup with its name.
  if (ChannelGroup *surfaces = vnChanGroupFind(model, "Surfaces")) {
    for (int32_t i = 0; i < model->sceneObjectCount; ++i) {
      SceneObjectRec &sceneObject = model->sceneObjects[i];
      if (!sceneObject.name) continue;
      ChannelGroup *group = vnChanGroupFindSub(surfaces, sceneObject.name);
      if (!group) continue;
      for (int32_t j = 0; j < sceneObject.surfaceCount; ++j)
        vnBindSurface(&sceneObject.surfaces[j], group);
    }
  }
  for (int32_t i = 0; i < model->emitterCount; ++i) {
    EmitterRec &emitter = model->emitters[i];
    if (!emitter.name) continue;
    emitter.worldGroup = worldGroup(model, emitter.name);
    if (emitter.worldGroup) vnBindTransform(emitter.transformChannels, emitter.worldGroup);
  }
  // Built last, after every offset above is stored; the old index is freed first so that binding
  // again does not keep two.
  vnChannelIndexFree(model->channelIndex);
  model->channelIndex = vnChannelIndexBuild(model);
  return 0;
}
