// Finding a file or folder as Windows finds it: names written on Windows
// reach the disk in any letter case and with '\' as a separator.
#pragma once

#include <string>

// The path as it stands on disk. The path with every '\' turned into '/' is
// tried first and comes back unchanged when it exists. Otherwise each
// component is looked up in its folder ignoring letter case (vnUpperAscii):
// the entry spelled as written first, then the other matches in byte order,
// each until the rest of the path is found below it, so one folder unpacked
// under two spellings serves both. A relative name not found so is looked
// up the same way from the root through the current folder, whose own
// spelling comes first: the result is then absolute. When no choice finds
// the whole path, the result is the path with '/' separators, as given, so
// that opening it fails.
std::string vnResolvePath(const char* path);
