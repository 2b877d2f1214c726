// The sample demo as a whole: its scenes, the demo script and the folders
// they live in.
#pragma once

#include <array>
#include <string>

namespace sample_demo {

// The backdrop colour of each of the three parts, 0..1, and the length of
// each part in milliseconds; the end tests read them.
constexpr std::array<std::array<float, 3>, 3> kPartBackdrops = {
    {{0.08f, 0.12f, 0.30f}, {0.55f, 0.70f, 0.90f}, {0.20f, 0.05f, 0.25f}}};
constexpr std::array<int, 3> kPartLengthsMs = {4500, 4500, 3500};
// The script's file name inside the demo folder.
constexpr const char* kScriptName = "sample.demo.ini";

// Writes the whole sample demo into the folder (created when missing): the
// script, "loading.png", the music, the palette, the post-effect shader and
// the scenes with their media. With glow false the third part's scene has
// its glow switched off (the end tests compare the two). False with a
// message on standard error when something cannot be written.
bool writeSampleDemo(const std::string& folder, bool glow);

}  // namespace sample_demo
