// An index of the runs of a scene's channels, built once when the channels
// are bound, so that a sample is found by a binary search over the run ends
// instead of a walk along the run list. It gives exactly what the VALS value
// reader gives; channels whose runs are not all well-formed VRUN and VDAT
// chunks are left out and read through that reader.
#pragma once

#include <cstdint>

#include "scene_model.h"

struct ChannelIndex;

// Indexes every channel of the model's groups and its render camera
// channel; null when memory runs out.
ChannelIndex *vnChannelIndexBuild(const SceneModel *model);
void vnChannelIndexFree(ChannelIndex *index);

// Samples a and b of the channel whose VALS chunk starts at channel, read
// from the scene file's data; false when the channel is not indexed.
bool vnChannelIndexSample(const ChannelIndex *index, const uint8_t *data, uint32_t channel,
                          int32_t a, int32_t b, float *valueA, float *valueB);
