// Finding a file or folder as Windows finds it: names written on Windows
// reach the disk in any letter case and with '\' as a separator.
#pragma once

#include <string>

// The path as it stands on disk. The path with every '\' turned into '/' is
// tried first and comes back unchanged when it exists. Otherwise each
// component that does not exist is looked up in its folder ignoring letter
// case (vnUpperAscii); when several entries match, the first in byte order
// is taken. When a component matches nothing, or a folder is expected where
// a file stands, the result is the path with '/' separators, as given, so
// that opening it fails.
std::string vnResolvePath(const char* path);
