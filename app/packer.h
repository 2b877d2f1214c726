// The packer: turns a demo script with its folders into one executable, a
// copy of the running program that carries the demo in four "CAB"
// resources, each a cabinet made in-process from lists of file patterns.
#pragma once

#include <irrlicht.h>

#include <string>
#include <vector>

// Folders collected from one demo script, duplicates included.
constexpr int kPackMaxDirectories = 256;

// Packs the script into the output executable: 0, or -1 after a message.
// The data cabinet holds each scene folder's files by the folder patterns
// and every file the demo loads (vnDemoFilesList), the music cabinet the
// music folder's files by the patterns and the parts' music files. A script
// whose name the packed program would not find (not "*.demo.ini"), or whose
// folder is longer than the player takes, is refused before anything is
// written. The output must be a new path or an existing regular file that is
// none of the files packed (the program included); anything else is refused. It is
// written beside its final path and renamed into place only when complete;
// on failure or any other end nothing is left there and an existing file is
// untouched.
irr::s32 vnDemoExeBuild(const char* outputPath, const char* scriptPath);

// Appends the data patterns of one folder ("folder/*.x", ...) to the list.
void vnPackAddDirectoryPatterns(std::vector<std::string>* patterns, const char* folder);

// Makes the cabinet of the patterns (relative to the folder) and stores it
// as "CAB" resource id in the executable. An empty cabinet is refused unless
// allowEmpty is set. 0, or -1 after a message.
irr::s32 vnPackCabinetToResource(const char* executablePath, irr::u16 resourceId,
                                 const char* folder, const std::vector<std::string>& patterns,
                                 bool allowEmpty);

// Stores the bytes as "CAB" resource id in the executable, replacing one of
// the same id and keeping the others. 0, or -1 after a message.
irr::s32 vnResourceWriteFile(const char* executablePath, const std::vector<irr::u8>& cabinet,
                             irr::u16 resourceId);
