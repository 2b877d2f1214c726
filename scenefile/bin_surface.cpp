// Surface states of the objects of binary scenes.
#include "bin_accessors.h"
#include "chan_eval.h"

namespace {

void channelAt(const SceneModel *model, const SurfaceSlot *slot, SurfaceChannelState *state,
               const vnFramePos &pos) {
  // Kind, projection and image are copied for every slot, whatever its kind.
  state->kind = slot->kind;
  state->textureProjection = slot->textureProjection;
  state->textureImage = slot->textureImage;
  // The kind picks which part of the value is written; an unknown kind leaves state's value as it
  // was.
  switch (slot->kind) {
    case CHANNEL_KIND_VEC3: {
      const vnVec3 v = vnValueVec3At(model, slot, pos);
      state->value.f[0] = v.x;
      state->value.f[1] = v.y;
      state->value.f[2] = v.z;
      break;
    }
    case CHANNEL_KIND_FLOAT:
      state->value.f[0] = vnValueFloatAt(model, slot, pos);
      break;
    case CHANNEL_KIND_INT:
      state->value.i[0] = vnValueIntAt(model, slot, pos);
      break;
    default:
      break;
  }
}

void shaderAt(const SceneModel *model, const SurfaceRec *surface, SurfaceState *state,
              const vnFramePos &pos) {
  state->shaderName = surface->shader;
  state->vertexFunction = surface->vertexFunction;
  state->pixelFunction = surface->pixelFunction;
  // Example: 12 parameters against a maximum of 8 yield the first 8, and the rest are dropped.
  state->paramCount =
      surface->paramCount < SURFACE_PARAM_MAX ? surface->paramCount : SURFACE_PARAM_MAX;
  for (int32_t j = 0; j < state->paramCount; ++j) {
    state->params[j].name = surface->params[j].name;
    // A parameter whose ScalarChannel is 0 reads as 0.
    state->params[j].value = vnChanAt(model, surface->params[j].ScalarChannel, pos);
  }
}

}  // namespace

void vnBinSurfaceChannelAt(const SceneModel *model, const SurfaceSlot *slot,
                           SurfaceChannelState *state, float time) {
  // Each single call finds its own frame position from time.
  channelAt(model, slot, state, vnFramePosAt(model, time));
}

void vnBinSurfaceShaderAt(const SceneModel *model, const SurfaceRec *surface, SurfaceState *state,
                          float time) {
  shaderAt(model, surface, state, vnFramePosAt(model, time));
}

// The frame position is found once for all the channels of the object.
void vnBinObjectSurfacesAt(SceneSource *source, int32_t index, SurfaceState *states, float time) {
  const SceneModel *model = source->model;
  const SceneObjectRec *sceneObject = model->objects[index].sceneObject;
  // Without a scene object, states is left untouched.
  if (!sceneObject) return;
  const vnFramePos pos = vnFramePosAt(model, time);
  // states must have room for the smaller of surfaceCount and SURFACE_STATE_MAX entries.
  const int32_t count =
      sceneObject->surfaceCount < SURFACE_STATE_MAX ? sceneObject->surfaceCount : SURFACE_STATE_MAX;
  for (int32_t i = 0; i < count; ++i) {
    const SurfaceRec &surface = sceneObject->surfaces[i];
    SurfaceState &state = states[i];
    state.name = surface.name;
    // Each of the surface's SURFACE_CHANNEL_COUNT slots is filled from the shared position.
    for (int32_t c = 0; c < SURFACE_CHANNEL_COUNT; ++c)
      channelAt(model, &surface.slots[c], &state.channels[c], pos);
    state.hasShader = surface.hasShader;
    // Without a shader, only hasShader is written; the name, functions and parameters in state
    // keep their earlier contents.
    if (surface.hasShader) shaderAt(model, &surface, &state, pos);
  }
}
