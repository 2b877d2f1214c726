// Cube maps for shader surfaces: six face images named after the map,
// made into one cube texture by the engine.
#include <cstdio>
#include <cstring>
#include <string>

#include "app_state.h"
#include "files.h"
#include "helpers.h"
#include "surfaces.h"

namespace {

void dropAll(irr::video::IImage* (&faces)[kCubeMapFaces]) {
  for (irr::video::IImage*& face : faces) {
    if (face) face->drop();
    face = nullptr;
  }
}

}  // namespace

bool vnCubeMapFaceNames(const char* name, std::string (&faces)[kCubeMapFaces]) {
  const std::string path = vnNativePath(name);
  // Base and extension split at the last '.' of the file name (not of a
  // folder); a name without one has faces without an extension.
  const size_t nameStart =
      path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1;
  const size_t dot = path.find_last_of('.');
  const bool hasExtension = dot != std::string::npos && dot >= nameStart;
  const std::string base = hasExtension ? path.substr(0, dot) : path;
  const std::string extension = hasExtension ? path.substr(dot + 1) : std::string();
  for (int i = 0; i < kCubeMapFaces; ++i) {
    char face[kCubeFaceNameSize];
    const int length = hasExtension ? std::snprintf(face, sizeof face, "%s%02d.%s", base.c_str(), i,
                                                    extension.c_str())
                                    : std::snprintf(face, sizeof face, "%s%02d", base.c_str(), i);
    if (length < 0 || static_cast<size_t>(length) >= sizeof face) {
      vnErrorBox("CubeMap: Fail to load '%s%02d.%s'\n", base.c_str(), i, extension.c_str());
      return false;
    }
    faces[i] = face;
  }
  return true;
}

irr::video::ITexture* vnCubeMapLoad(const char* name) {
  if (std::strlen(name) >= kCubeMapNameSize) {
    vnErrorBox("CubeMap: Fail to load '%s'\n", name);
    return nullptr;
  }
  const std::string path = vnNativePath(name);
  irr::video::IVideoDriver* driver = vnApp()->driver;
  // A map that an earlier surface made is used again, not made twice.
  irr::video::ITexture* cached = driver->findTexture(path.c_str());
  if (cached && cached->getTextureType() == irr::video::ETT_CUBE) return cached;

  std::string names[kCubeMapFaces];
  if (!vnCubeMapFaceNames(name, names)) return nullptr;
  irr::video::IImage* faces[kCubeMapFaces] = {};
  for (int i = 0; i < kCubeMapFaces; ++i) {
    faces[i] = driver->createImageFromFile(names[i].c_str());
    if (!faces[i]) {
      vnErrorBox("CubeMap: Fail to load '%s'\n", names[i].c_str());
      dropAll(faces);
      return nullptr;
    }
  }
  // Faces in the order +X, -X, +Y, -Y, +Z, -Z; the texture keeps what it needs.
  irr::video::ITexture* cube = driver->addTextureCUBE(path.c_str(), faces[0], faces[1], faces[2],
                                                      faces[3], faces[4], faces[5]);
  dropAll(faces);
  if (!cube) vnErrorBox("Fail to create cube map for '%s'\n", name);
  return cube;
}
