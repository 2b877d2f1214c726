// The post-effect ("camera shader") interface of demo scripts. Every
// operation accepts its arguments, changes nothing and returns 0: no post
// effect reaches a frame.
#pragma once

#include <irrlicht.h>

irr::s32 vnCamShaderInit(const char* shaderFolder);
irr::s32 vnCamShaderLoad(const char* shaderPath, irr::s32 shaderId);
irr::s32 vnCamShaderEnable();
irr::s32 vnCamShaderDisable();
irr::s32 vnCamShaderFree(irr::s32 shaderId);
irr::s32 vnCamShaderStart(irr::s32 shaderId);
irr::s32 vnCamShaderStop(irr::s32 shaderId);
