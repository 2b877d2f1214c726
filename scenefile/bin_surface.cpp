// Surface states of the objects of binary scenes.
#include "bin_accessors.h"
#include "chan_eval.h"

void vnBinSurfaceChannelAt(const SceneModel *model, const SurfaceSlot *slot, SurfaceChannelState *state,
                           float time) {
  state->kind = slot->kind;
  state->textureProjection = slot->textureProjection;
  state->textureImage = slot->textureImage;
  switch (slot->kind) {
    case CHANNEL_KIND_VEC3: {
      const vnVec3 v = vnValueVec3(model, slot, time);
      state->value.f[0] = v.x;
      state->value.f[1] = v.y;
      state->value.f[2] = v.z;
      break;
    }
    case CHANNEL_KIND_FLOAT:
      state->value.f[0] = vnValueFloat(model, slot, time);
      break;
    case CHANNEL_KIND_INT:
      state->value.i[0] = vnValueInt(model, slot, time);
      break;
    default:
      break;
  }
}

void vnBinSurfaceShaderAt(const SceneModel *model, const SurfaceRec *surface, SurfaceState *state, float time) {
  state->shaderName = surface->shader;
  state->vertexFunction = surface->vertexFunction;
  state->pixelFunction = surface->pixelFunction;
  state->paramCount = surface->paramCount < SURFACE_PARAM_MAX ? surface->paramCount : SURFACE_PARAM_MAX;
  for (int32_t j = 0; j < state->paramCount; ++j) {
    state->params[j].name = surface->params[j].name;
    state->params[j].value = vnChanEval(model, surface->params[j].ScalarChannel, time);
  }
}

void vnBinObjectSurfacesAt(SceneSource *source, int32_t index, SurfaceState *states, float time) {
  const SceneObjectRec *sceneObject = source->model->objects[index].sceneObject;
  if (!sceneObject) return;
  const int32_t count = sceneObject->surfaceCount < SURFACE_STATE_MAX ? sceneObject->surfaceCount
                                                                       : SURFACE_STATE_MAX;
  for (int32_t i = 0; i < count; ++i) {
    const SurfaceRec &surface = sceneObject->surfaces[i];
    SurfaceState &state = states[i];
    state.name = surface.name;
    for (int32_t c = 0; c < SURFACE_CHANNEL_COUNT; ++c) {
      vnBinSurfaceChannelAt(source->model, &surface.slots[c], &state.channels[c], time);
    }
    state.hasShader = surface.hasShader;
    if (surface.hasShader) vnBinSurfaceShaderAt(source->model, &surface, &state, time);
  }
}
