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
// (vnSceneFilesReader), and each part's music in the music folder. Each is
// told by the name the packed demo looks it up by: the folder as the script
// names it (vnDemoFolderName) joined with the path the load takes from
// there, so a folder reached through a link packs under the link's name. A
// file the demo needs that cannot be packed (missing, outside the script's
// folder, or not the file that name finds there) is named once on standard
// error and left out. So is a folder the script names (a part's or an
// extra's, the music or post-effect folder) that lies outside the script's
// folder, once for everything in it. The current folder is the same
// afterwards.
void vnDemoFilesList(const vnDemo& demo, const std::string& scriptFolder, vnDemoFileLists* lists);

// The folder a script names (a part's directory) as the packed demo finds
// it: relative to the script's folder (absolute), spelled as on disk when it
// is found there in any letter case, without "." parts or a trailing
// separator; "" for the script's folder itself. Two names give one result
// only where the packed demo finds one folder by them ("scenes", "./scenes/",
// and "Scenes" when only "scenes" exists); a link keeps its own name.
std::string vnDemoFolderName(const std::string& scriptFolder, const char* directory);

// True when a folder's name from vnDemoFolderName leads outside the script's
// folder. Nothing there is packed: the unpacked demo holds nothing outside
// its own folder.
bool vnDemoFolderOutside(const std::string& name);
