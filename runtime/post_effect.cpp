/*
 * Each camera-shader call here ignores its arguments, changes no state and returns 0.
 */
#include "post_effect.h"

irr::s32 vnCamShaderInit(const char*) { return 0; }

irr::s32 vnCamShaderLoad(const char*, irr::s32) { return 0; }

irr::s32 vnCamShaderEnable() { return 0; }

irr::s32 vnCamShaderDisable() { return 0; }

irr::s32 vnCamShaderFree(irr::s32) { return 0; }

irr::s32 vnCamShaderStart(irr::s32) { return 0; }

irr::s32 vnCamShaderStop(irr::s32) { return 0; }
