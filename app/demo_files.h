// The files a demo loads from its folders, for the packer: the scenes of its
// parts and extras with everything they name, and its music files, told
// relative to the script's folder as they stand on disk.
#pragma once

#include <string>
#include <vector>

struct vnDemo;

struct vnDemoFileLists {
  std::vector<std::string> data;   // scenes and what they name
  std::vector<std::string> music;  // the parts' music files
};

// Lists every file that loading the parsed demo from the script's folder
// (absolute) reads, as the load finds it: each part's and extra's scene from
// its folder (an empty folder is the script's) with what the scene names
// (vnSceneFilesList), and each part's music in the music folder. A file the
// demo needs that is missing or lies outside the script's folder cannot be
// packed: it is named on standard error and left out. The current folder is
// the same afterwards.
void vnDemoFilesList(const vnDemo& demo, const std::string& scriptFolder, vnDemoFileLists* lists);
