// Demo loading and unloading: the musics, palettes, scenes of all parts and
// extras and the post-effect shaders of a parsed demo, loaded under ids that
// the steps hand out and released again; and the mode that plays a demo
// script file. Every step returns 0, or -1 after its message (vnErrorBox).
#pragma once

#include <irrlicht.h>

#include "demo_script.h"

// A file inside a folder of the setup section: "folder/name", or the name
// alone when no folder is set (the script's own folder). Both parts are
// record texts, so the result always fits.
constexpr size_t kMediaPathSize = 2 * kDemoTextSize;
void vnDemoMediaPath(char (&path)[kMediaPathSize], const char* folder, const char* name);

// Loads, plays and unloads the demo script at the path. 0 after the demo
// played to its end or was stopped, -1 on failure.
irr::s32 vnDemoPlayFile(const char* path);

// Parses the script, prepares the record and loads everything from the
// script's folder with the loading screen up. -1 on failure; what was loaded
// so far stays until vnDemoUnload.
irr::s32 vnDemoLoad(vnDemo* demo, const char* path);
// Sets every runtime id of the parts and extras to -1, extras not visible.
irr::s32 vnDemoPrepare(vnDemo* demo);
// One music id (from 1) per part that names a music.
irr::s32 vnDemoLoadMusics(vnDemo* demo);
// One palette id (from 1) per part that names a palette.
irr::s32 vnDemoLoadPalettes(vnDemo* demo);
// The scenes of parts and extras into consecutive slots from 0 with
// consecutive id bases, from the base folder.
irr::s32 vnDemoLoadScenes(vnDemo* demo, const char* baseFolder);
// True when every folder a scene of the demo loads from (the base folder,
// then the part's or extra's folder below it) fits the current folder
// (vnCurrentDir), so that its meshes load by their whole path. Otherwise
// false after a message from the caller naming the scene, its folder as the
// script writes it and the whole folder. The current folder is the same
// afterwards.
bool vnDemoSceneFoldersFit(const vnDemo& demo, const char* baseFolder, const char* caller);
// One post-effect shader id (from 1) per distinct name (case ignored).
irr::s32 vnDemoLoadShaders(vnDemo* demo);

// Releases everything that holds an id. Returns 0.
irr::s32 vnDemoUnload(vnDemo* demo);
irr::s32 vnDemoFreeMusics(vnDemo* demo);
irr::s32 vnDemoFreePalettes(vnDemo* demo);
irr::s32 vnDemoFreeScenes(vnDemo* demo);
irr::s32 vnDemoFreeShaders(vnDemo* demo);
