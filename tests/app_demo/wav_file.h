// Writes 16-bit stereo WAV files at the mixer's output rate, whose samples a
// test can find again in what SDL's disk audio driver wrote.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn_test {

// The rate and layout the music layer opens the device with: the samples
// then reach the device unconverted.
constexpr uint32_t kWavRate = 44100;
constexpr uint16_t kWavChannels = 2;

// Samples that a test recognises: value i is seed + 7 * i, which never
// repeats within a few seconds and never is silence.
inline std::vector<int16_t> markedSamples(size_t count, int16_t seed) {
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i] = static_cast<int16_t>(seed + static_cast<int32_t>(7 * (i % 4000)) + 1);
  }
  return samples;
}

// The bytes of a WAV file holding the interleaved samples.
inline std::string wavBytes(const std::vector<int16_t>& samples) {
  std::string out;
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&out](uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
  };
  const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
  out += "RIFF";
  u32(36 + dataSize);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(kWavChannels);
  u32(kWavRate);
  u32(kWavRate * kWavChannels * 2);
  u16(kWavChannels * 2);
  u16(16);
  out += "data";
  u32(dataSize);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  return out;
}

// The samples as the bytes the device receives (little-endian 16-bit).
inline std::string sampleBytes(const std::vector<int16_t>& samples) {
  std::string out;
  for (int16_t s : samples) {
    out += static_cast<char>(static_cast<uint16_t>(s));
    out += static_cast<char>(static_cast<uint16_t>(s) >> 8);
  }
  return out;
}

}  // namespace vorn_test
