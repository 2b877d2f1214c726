// Terrain objects: the engine terrain node built from the height map and
// the colour and detail textures named after the object.
#include "terrain.h"

#include <cstring>
#include <string>

#include "app_state.h"
#include "files.h"
#include "helpers.h"

namespace {

// Every terrain covers about this many units in X and in Z.
constexpr irr::f32 kTerrainExtent = 7680.0f;
// Vertical scale of the height samples, the Y of the node's scale.
constexpr irr::f32 kTerrainHeightScale = 8.0f;
// Largest level of detail the terrain node is built with.
constexpr irr::s32 kTerrainMaxLod = 1;
// Times the detail texture repeats across the terrain.
constexpr irr::f32 kDetailRepeat = 20.0f;

// Writes base + suffix into the buffer; false when it does not fit.
bool derivedName(char (&buffer)[kTerrainDerivedNameSize], const std::string& base,
                 const char* suffix) {
  const std::string name = base + suffix;
  // A name as long as the buffer leaves no room for the NUL, so 136 characters are refused and 135
  // fit; on refusal the buffer is left as it was.
  if (name.size() >= sizeof buffer) return false;
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  return true;
}

}  // namespace

irr::s32 vnIsTerrain(const char* fileName) { return std::strstr(fileName, ".terrain") ? 1 : 0; }

bool vnTerrainFileNames(const char* fileName, vnTerrainFiles* files) {
  // The base is never longer than the file name, so this check is what lets the copy below fit it
  // into base: at most 127 characters.
  if (std::strlen(fileName) >= kTerrainFileNameSize) {
    vnErrorBox("vnTerrainLoad: file name too long '%s'", fileName);
    return false;
  }
  // Only the first ".layer" cuts: "hills.layer2.terrain" gives the base "hills" and the height
  // file "hills_height.raw".
  const char* layer = std::strstr(fileName, ".layer");
  const std::string base = layer ? std::string(fileName, layer) : std::string(fileName);
  std::memcpy(files->base, base.c_str(), base.size() + 1);
  // Stops at the first name that does not fit; the names before it stay filled.
  if (!derivedName(files->heightRaw, base, "_height.raw") ||
      !derivedName(files->heightImage, base, "_height.bmp") ||
      !derivedName(files->colorTexture, base, "_texture.jpg") ||
      !derivedName(files->detailTexture, base, "_details.jpg")) {
    vnErrorBox("vnTerrainLoad: file name too long '%s'", fileName);
    return false;
  }
  return true;
}

irr::scene::ITerrainSceneNode* vnTerrainLoad(const char* fileName) {
  vnTerrainFiles files;
  if (!vnTerrainFileNames(fileName, &files)) return nullptr;
  irr::s32 width = 0;
  irr::s32 height = 0;
  irr::io::IReadFile* heightMap = openHeightMapFileRaw(files.heightRaw, &width, &height);
  // The image is tried only when the raw file does not open; whichever opens sets width and
  // height.
  if (!heightMap) heightMap = vnHeightMapOpenImage(files.heightImage, &width, &height);
  if (!heightMap) {
    vnErrorBox("Cannot load height map file '%s'", files.heightImage);
    return nullptr;
  }

  vnAppState* app = vnApp();
  irr::scene::ITerrainSceneNode* terrain = nullptr;
  // Guards the divisions below: 257 samples across give an X scale of 7680 / 257, about 29.9
  // units.
  if (width > 0 && height > 0) {
    terrain = app->smgr->addTerrainSceneNode(
        heightMap, nullptr, -1, irr::core::vector3df(0, 0, 0), irr::core::vector3df(0, -180, 0),
        irr::core::vector3df(kTerrainExtent / width, kTerrainHeightScale, kTerrainExtent / height),
        irr::video::SColor(255, 255, 255, 255), kTerrainMaxLod, irr::scene::ETPS_33, 0, false);
  }
  // The reference the open took is released whether or not the node was made.
  heightMap->drop();
  if (!terrain) {
    vnErrorBox("Cannot load terrain basename='%s'. Check height map file '%s'", files.base,
               files.heightImage);
    return nullptr;
  }

  terrain->setMaterialFlag(irr::video::EMF_LIGHTING, false);
  irr::video::IVideoDriver* driver = app->driver;
  if (irr::video::ITexture* color = driver->getTexture(vnNativePath(files.colorTexture).c_str())) {
    terrain->setMaterialTexture(0, color);
  }
  if (irr::video::ITexture* detail =
          driver->getTexture(vnNativePath(files.detailTexture).c_str())) {
    terrain->setMaterialTexture(1, detail);
    terrain->setMaterialType(irr::video::EMT_DETAIL_MAP);
    // Layer 0 is stretched once across the terrain; the detail layer repeats 20 times.
    terrain->scaleTexture(1.0f, kDetailRepeat);
  }
  return terrain;
}
