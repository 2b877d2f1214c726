// The engine's file system finding names as the program's own readers do.
#pragma once

#include <irrlicht.h>

// Makes the file system open every name it is given through the program's
// resolver (vnResolvePath): meshes, images and fonts name their files as
// found on Windows, in any letter case and with '\' separators.
void vnEngineFindNamesInAnyCase(irr::io::IFileSystem* fileSystem);
