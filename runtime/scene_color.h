// Scene colours as engine colours: channels of 0 to 1 scaled to bytes.
#pragma once

#include <irrlicht.h>

#include "chan_eval.h"
#include "lights.h"
#include "vnmath.h"

// Each channel times k times 255, truncated toward zero, made into an opaque
// colour by vnColorMake, which keeps the low 8 bits: (1, 1, 1) at 1.5 gives
// 382 and so 126 per channel. NaN gives 0 and products beyond the 32-bit
// range its nearest end, so no channel value is ever undefined.
inline irr::u32 vnSceneColor(vnVec3 color, float k) {
  return vnColorMake(vnTruncToInt(color.x * k * 255.0f), vnTruncToInt(color.y * k * 255.0f),
                     vnTruncToInt(color.z * k * 255.0f));
}
