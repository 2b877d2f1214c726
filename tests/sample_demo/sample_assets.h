// The sample demo's media, all made here: meshes (.x), images, the terrain's
// height map, the surface shader files, the palette and the music.
#pragma once

#include <string>

namespace sample_demo {

// Writes a file; false when it cannot be written.
bool writeFile(const std::string& path, const std::string& bytes);

// Meshes, images, height map and shader files of the scenes, into the
// scene folder.
bool writeSceneAssets(const std::string& sceneFolder);

// "loading.png" into the script's folder.
bool writeLoadingImage(const std::string& folder);

// A short tune as a 16-bit WAV file of the given length.
bool writeTune(const std::string& path, float seconds);

// A palette file (256 RGB triples) and a post-effect shader file.
bool writePalette(const std::string& path);
bool writePostEffect(const std::string& path);

}  // namespace sample_demo
