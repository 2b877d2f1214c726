// Properties of the scene model: a PROP chunk applied to the record of the
// chunk that holds its property list.
#pragma once

#include <cstdint>

#include "scene_model.h"
#include "vnstream.h"

// Applies the PROP at propOffset to the record of holderId (SCEN, BKDR, PROC,
// or the last OBJE, LIGH, CAME, FXEM, or the last surface of the last SOBJ).
// Names are compared case-sensitively; unknown names and holders are ignored.
void vnBinSceneApplyProperty(SceneModel *model, uint32_t holderId, vnStream *stream,
                             int32_t propOffset);
