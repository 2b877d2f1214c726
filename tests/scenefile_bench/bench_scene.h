// The benchmark's scene: 500 objects of two surfaces with twelve animated
// channels each, 50 lights, 20 emitters and 4 cameras over 3000 frames, with
// every channel bound.
#pragma once

#include <string>

namespace vorn_bench {

enum class ChannelLayout {
  // One VDAT per channel. Surface channels list their first 600 values and
  // hold the last one after that: the 16-bit size of a mesh's surface group
  // cannot hold 24 channels of 3000 listed values.
  ListedValues,
  // Alternating runs: 55 frames held (VRUN), then 5 listed (VDAT); 100 runs
  // per channel.
  AlternatingRuns,
};

constexpr int kObjects = 500;
constexpr int kLights = 50;
constexpr int kEmitters = 20;
constexpr int kCameras = 4;
constexpr int kFrames = 3000;
constexpr float kFramesPerSecond = 30.0f;

std::string benchScene(ChannelLayout layout);

}  // namespace vorn_bench
