// Shader materials: registering a shader record with the engine as a
// material type, reading its name, material and texture slots, and setting
// its time and parameter values by index or by name between draws. Also the
// engine light data of the visible lights that the constant callback sends.
//
// Slots (0-7) and parameter indices (0 to paramCount - 1) are the caller's to
// keep in range. Setters write the values as they are; the callback sends
// them at the next draw of the material.
#pragma once

#include <irrlicht.h>

#include "shader_file.h"

// Hands the record's texts to the engine's GPU programming services (vs_2_0
// and ps_2_0 for a high-level shader, the texts as they are for an
// assembler pair) with a new MyShaderCallBack for it. Returns 0 with
// materialType set and the texts released; -1 with the record unchanged
// when the driver has no such services, or after a "!! ERROR: " line when
// the engine refuses the shader.
irr::s32 vnIrrShaderSetupGpuMaterial(shaderCtx_s* shader);

// The engine light data of the n-th visible light (0 the first), or null
// when fewer lights are visible.
irr::video::SLight* vnLightGetData(irr::s32 n);

irr::s32 vnIrrShaderNeedsTangents(shaderCtx_s* shader);
// vertexFile: the given name for a high-level shader.
const char* vnIrrShaderGetName(shaderCtx_s* shader);
// The engine material type, -1 when not registered.
irr::s32 vnIrrShaderGetMaterialType(shaderCtx_s* shader);
irr::s32 vnIrrShaderGetBaseMaterial(shaderCtx_s* shader);
irr::s32 vnIrrShaderTextureUsed(shaderCtx_s* shader, irr::s32 slot);
// 1 for a used cube slot, else 0.
irr::s32 vnIrrShaderTextureIsCube(shaderCtx_s* shader, irr::s32 slot);
// The slot's texture name, or null when no "texture" line named it.
const char* vnIrrShaderTextureName(shaderCtx_s* shader, irr::s32 slot);
// Seconds sent for "Time0_X".
void vnIrrShaderSetTime(shaderCtx_s* shader, irr::f32 seconds);
irr::s32 vnIrrShaderParamCount(shaderCtx_s* shader);
shaderParam_s* vnIrrShaderParam(shaderCtx_s* shader, irr::s32 index);
// Index of the first parameter with the name (case ignored), or -1.
irr::s32 vnIrrShaderFindParam(shaderCtx_s* shader, const char* name);

// Setters by index: the first 1, 2, 3 or 4 values.
void vnIrrShaderSetParamFloat(shaderCtx_s* shader, irr::s32 index, irr::f32 value);
void vnIrrShaderSetParamFloat2(shaderCtx_s* shader, irr::s32 index, const irr::f32* values);
void vnIrrShaderSetParamFloat3(shaderCtx_s* shader, irr::s32 index, const irr::f32* values);
void vnIrrShaderSetParamFloat4(shaderCtx_s* shader, irr::s32 index, const irr::f32* values);
// A floatN parameter is sent from the caller's array of count floats, read at
// every draw; the caller keeps it alive while the material can be drawn.
void vnIrrShaderSetParamFloatArray(shaderCtx_s* shader, irr::s32 index, const irr::f32* values,
                                   irr::s32 count);

// Setters by name: the setter by index for the first parameter of that name;
// nothing changes when there is none (the float2, float3 and float4 forms
// then return -1, else 0).
void vnIrrShaderSetFloat(shaderCtx_s* shader, const char* name, irr::f32 value);
irr::s32 vnIrrShaderSetFloat2(shaderCtx_s* shader, const char* name, const irr::f32* values);
irr::s32 vnIrrShaderSetFloat3(shaderCtx_s* shader, const char* name, const irr::f32* values);
irr::s32 vnIrrShaderSetFloat4(shaderCtx_s* shader, const char* name, const irr::f32* values);
void vnIrrShaderSetFloatArray(shaderCtx_s* shader, const char* name, const irr::f32* values,
                              irr::s32 count);
