// The runtime's fixed sizes, each named once with the reason for its size.
#pragma once

#include <cstddef>

// Windows' MAX_PATH: the full path and the search result of the helpers fit
// this many bytes, as content written for Windows expects.
constexpr size_t kMaxPath = 260;
// A path's file-name part: MAX_PATH and room for a drive prefix and
// separators, as the splitting helpers have always given.
constexpr size_t kMaxPathPart = 264;
// The current folder and a path's folder part: long enough for deep folders
// on Linux, where paths are not held to MAX_PATH.
constexpr size_t kMaxFolderPath = 2048;
// A file in the longest folder: the folder, its separator and the longest
// file-name part, with the NUL.
constexpr size_t kMaxFilePath = kMaxFolderPath + kMaxPathPart;
// Message box text: long enough for a failure with two paths in it.
constexpr size_t kErrorTextSize = 1024;
// One debug line or overlay text: a line of a trace, never a paragraph.
constexpr size_t kDebugTextSize = 512;
// Objects, lights and particle emitters that can be registered at once:
// more than any demo's scenes hold together.
constexpr int kItemTableCapacity = 1000;
// Musics registered at once: a demo starts one per part at most.
constexpr int kMusicTableCapacity = 50;
// Program arguments kept: the modes use at most four.
constexpr int kMaxArgs = 50;
