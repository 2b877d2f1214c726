// Registering shader records as engine materials, and the accessors and
// setters the renderer uses between draws.
#include "shader_material.h"

#include <strings.h>

#include <new>

#include "app_state.h"
#include "helpers.h"
#include "lights.h"
#include "shader_callback.h"

namespace {

// Value setters leave a parameter with a semantic alone: its value words
// hold the semantic id, which decides what is sent.
shaderParam_s* literalParam(shaderCtx_s* shader, irr::s32 index) {
  // The index is not checked against paramCount; the caller keeps it between 0 and paramCount - 1.
  shaderParam_s* param = &shader->params[index];
  return param->isSemantic ? nullptr : param;
}

void setValues(shaderCtx_s* shader, irr::s32 index, const irr::f32* values, int count) {
  shaderParam_s* param = literalParam(shader, index);
  if (!param) return;
  // Only the first count words change and the rest keep their old values: a float2 setter on a
  // float4 parameter writes values[0] and values[1] and leaves values[2] and values[3] as they
  // were.
  for (int i = 0; i < count; ++i) param->values[i] = values[i];
}

irr::s32 setValuesByName(shaderCtx_s* shader, const char* name, const irr::f32* values, int count) {
  // -1 and no write when no parameter has the name; a found parameter with a semantic still yields
  // 0 although setValues writes nothing.
  const irr::s32 index = vnIrrShaderFindParam(shader, name);
  if (index < 0) return -1;
  setValues(shader, index, values, count);
  return 0;
}

}  // namespace

irr::s32 vnIrrShaderSetupGpuMaterial(shaderCtx_s* shader) {
  irr::video::IVideoDriver* driver = vnApp()->driver;
  irr::video::IGPUProgrammingServices* gpu = driver ? driver->getGPUProgrammingServices() : nullptr;
  // With no driver or no GPU services, nothing has been allocated yet, so the record stays as it
  // was.
  if (!gpu) return -1;
  // The callback finds the record through itself: the engine's 32-bit user
  // data cannot hold an address here.
  MyShaderCallBack* callback = new (std::nothrow) MyShaderCallBack(shader);
  const auto base = static_cast<irr::video::E_MATERIAL_TYPE>(shader->baseMaterial);
  if (shader->isHLSL) {
    // An empty entry name falls back to the default, so an annotation that blanked it still
    // registers.
    shader->materialType = gpu->addHighLevelShaderMaterial(
        shader->vertexText, shader->vertexEntry[0] ? shader->vertexEntry : "vertexMain",
        irr::video::EVST_VS_2_0, shader->pixelText,
        shader->pixelEntry[0] ? shader->pixelEntry : "pixelMain", irr::video::EPST_PS_2_0, callback,
        base, 0);
    if (shader->materialType == -1) {
      vnDebugPrint("!! ERROR: addHighLevelShaderMaterialFromFiles('%s') failed\n",
                   shader->pixelFile);
    }
  } else {
    // The assembler pair is passed as text with no entry names or shader versions.
    shader->materialType =
        gpu->addShaderMaterial(shader->vertexText, shader->pixelText, callback, base, 0);
    if (shader->materialType == -1) {
      vnDebugPrint("!! ERROR: addShaderMaterialFromFiles('%s'+'%s') failed\n", shader->vertexFile,
                   shader->pixelFile);
    }
  }
  // Irrlicht reference counting: the engine grabs the callback it keeps, so dropping the reference
  // from new leaves the engine as its only owner; when registration failed, this drop deletes it.
  if (callback) callback->drop();
  if (shader->materialType == -1) return -1;
  // Texts are released only on success, so a failed record can still be freed whole; nulling them
  // keeps vnIrrShaderFree from deleting them a second time.
  delete[] shader->vertexText;
  delete[] shader->pixelText;
  shader->vertexText = nullptr;
  shader->pixelText = nullptr;
  return 0;
}

irr::video::SLight* vnLightGetData(irr::s32 n) {
  irr::scene::ILightSceneNode* node = vnLightNthVisible(n);
  // The pointer refers into the scene node, so it is valid only while that light node exists.
  return node ? &node->getLightData() : nullptr;
}

irr::s32 vnIrrShaderNeedsTangents(shaderCtx_s* shader) { return shader->needsTangents; }

const char* vnIrrShaderGetName(shaderCtx_s* shader) { return shader->vertexFile; }

irr::s32 vnIrrShaderGetMaterialType(shaderCtx_s* shader) { return shader->materialType; }

irr::s32 vnIrrShaderGetBaseMaterial(shaderCtx_s* shader) { return shader->baseMaterial; }

irr::s32 vnIrrShaderTextureUsed(shaderCtx_s* shader, irr::s32 slot) {
  return shader->textures[slot].texUsed;
}

irr::s32 vnIrrShaderTextureIsCube(shaderCtx_s* shader, irr::s32 slot) {
  // An unused slot reports 0 whatever texIsCube holds.
  return shader->textures[slot].texUsed ? shader->textures[slot].texIsCube : 0;
}

const char* vnIrrShaderTextureName(shaderCtx_s* shader, irr::s32 slot) {
  return shader->textures[slot].texUsed ? shader->textures[slot].texName : nullptr;
}

void vnIrrShaderSetTime(shaderCtx_s* shader, irr::f32 seconds) { shader->shaderTime = seconds; }

irr::s32 vnIrrShaderParamCount(shaderCtx_s* shader) { return shader->paramCount; }

// No range check: an index of paramCount or more points past the filled parameters.
shaderParam_s* vnIrrShaderParam(shaderCtx_s* shader, irr::s32 index) {
  return &shader->params[index];
}

irr::s32 vnIrrShaderFindParam(shaderCtx_s* shader, const char* name) {
  for (irr::s32 i = 0; i < shader->paramCount; ++i) {
    // A linear scan over at most kShaderMaxParams names in declaration order, so of two names
    // differing only in case the earlier wins.
    if (strcasecmp(shader->params[i].paramName, name) == 0) return i;
  }
  return -1;
}

void vnIrrShaderSetParamFloat(shaderCtx_s* shader, irr::s32 index, irr::f32 value) {
  // The local value is copied into the record before return, so its address does not outlive the
  // call.
  setValues(shader, index, &value, 1);
}

void vnIrrShaderSetParamFloat2(shaderCtx_s* shader, irr::s32 index, const irr::f32* values) {
  setValues(shader, index, values, 2);
}

void vnIrrShaderSetParamFloat3(shaderCtx_s* shader, irr::s32 index, const irr::f32* values) {
  setValues(shader, index, values, 3);
}

void vnIrrShaderSetParamFloat4(shaderCtx_s* shader, irr::s32 index, const irr::f32* values) {
  setValues(shader, index, values, 4);
}

void vnIrrShaderSetParamFloatArray(shaderCtx_s* shader, irr::s32 index, const irr::f32* values,
                                   irr::s32 count) {
  shaderParam_s* param = literalParam(shader, index);
  if (!param) return;
  // Only the pointer is kept; the callback reads the array at each draw, and a null pointer makes
  // it send the literal values again.
  param->floatArray = values;
  param->floatCount = count;
}

void vnIrrShaderSetFloat(shaderCtx_s* shader, const char* name, irr::f32 value) {
  // Unlike the float2 to float4 forms, the -1 for an unknown name is dropped here.
  setValuesByName(shader, name, &value, 1);
}

irr::s32 vnIrrShaderSetFloat2(shaderCtx_s* shader, const char* name, const irr::f32* values) {
  return setValuesByName(shader, name, values, 2);
}

irr::s32 vnIrrShaderSetFloat3(shaderCtx_s* shader, const char* name, const irr::f32* values) {
  return setValuesByName(shader, name, values, 3);
}

irr::s32 vnIrrShaderSetFloat4(shaderCtx_s* shader, const char* name, const irr::f32* values) {
  return setValuesByName(shader, name, values, 4);
}

void vnIrrShaderSetFloatArray(shaderCtx_s* shader, const char* name, const irr::f32* values,
                              irr::s32 count) {
  const irr::s32 index = vnIrrShaderFindParam(shader, name);
  // An unknown name changes nothing and is not reported.
  if (index >= 0) vnIrrShaderSetParamFloatArray(shader, index, values, count);
}
