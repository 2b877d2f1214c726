// Terrain: a scene object whose mesh file name holds ".terrain" becomes an
// engine terrain node built from the height map and textures beside it,
// named after the object's base name (the name cut at its first ".layer"):
// base + "_height.raw" (257 x 257 or 513 x 513 little-endian 16-bit
// samples) or else base + "_height.bmp", base + "_texture.jpg" and
// base + "_details.jpg". The terrain covers about 7680 x 7680 units.
#pragma once

#include <irrlicht.h>

// The object's file name and the names derived from it, terminator included.
constexpr size_t kTerrainFileNameSize = 128;
constexpr size_t kTerrainDerivedNameSize = 136;
// Full-scale value of a raw height sample.
constexpr double kHeightSampleMax = 65535.0;

// The files a terrain is built from, named after the object's file name.
struct vnTerrainFiles {
  char base[kTerrainFileNameSize];              // the file name cut at its first ".layer"
  char heightRaw[kTerrainDerivedNameSize];      // base + "_height.raw", tried first
  char heightImage[kTerrainDerivedNameSize];    // base + "_height.bmp"
  char colorTexture[kTerrainDerivedNameSize];   // base + "_texture.jpg"
  char detailTexture[kTerrainDerivedNameSize];  // base + "_details.jpg"
};

// 1 when the file name holds ".terrain" (case counts), else 0.
irr::s32 vnIsTerrain(const char* fileName);
// Fills the names of the terrain's files from the object's file name; false
// after a message when the name or a name made from it does not fit.
bool vnTerrainFileNames(const char* fileName, vnTerrainFiles* files);
// The terrain node, or null after a message when no height map loads or the
// node cannot be made. A missing colour or detail texture is no error.
irr::scene::ITerrainSceneNode* vnTerrainLoad(const char* fileName);
// The raw height map as a BMP image in memory (a read file that owns its
// buffer), with its width and height; null (with a debug line, and a message
// for a file of the wrong size) when it cannot be made.
irr::io::IReadFile* openHeightMapFileRaw(const char* fileName, irr::s32* width, irr::s32* height);
// The image height map opened for reading, with its width and height read
// from the image; null when it does not load.
irr::io::IReadFile* vnHeightMapOpenImage(const char* fileName, irr::s32* width, irr::s32* height);
// The grey colour a sample encodes: h / fullScale x 250 grey levels, with a
// fine step of the fraction spread over the three channels by luminance.
void vnHeightToColor(double h, double fullScale, irr::s32* red, irr::s32* green, irr::s32* blue);
