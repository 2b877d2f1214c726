// Height maps of terrains: raw 16-bit samples turned into a grey BMP image in
// memory, image height maps opened as they are, and the grey encoding.
#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "app_state.h"
#include "files.h"
#include "helpers.h"
#include "terrain.h"

namespace {

// Raw height maps: n x n little-endian 16-bit samples, n one of these.
struct RawSize {
  long bytes;
  irr::s32 n;
};
constexpr RawSize kRawSizes[] = {{257L * 257 * 2, 257}, {513L * 513 * 2, 513}};
// Room past the pixels for the BMP headers and row padding.
constexpr size_t kBmpHeaderRoom = 16384;
// Grey levels a full-scale sample reaches.
constexpr double kHeightGreyLevels = 250.0;

// Fine steps of the fraction of a grey level: the first threshold the
// fraction reaches adds its step, so the luminance (0.3 R + 0.59 G + 0.11 B)
// grows with it.
struct FineStep {
  double threshold;
  irr::s32 red, green, blue;
};
constexpr FineStep kFineSteps[] = {
    {0.95, 1, 1, 1}, {0.86, 3, 0, 0}, {0.76, 0, 1, 2}, {0.66, 0, 1, 1}, {0.57, 2, 0, 0},
    {0.47, 1, 0, 2}, {0.38, 1, 0, 1}, {0.27, 1, 0, 0}, {0.17, 0, 0, 2}, {0.06, 0, 0, 1},
};

struct DropImage {
  void operator()(irr::video::IImage* image) const { image->drop(); }
};
struct DropFile {
  void operator()(irr::IReferenceCounted* file) const { file->drop(); }
};

}  // namespace

void vnHeightToColor(double h, double fullScale, irr::s32* red, irr::s32* green, irr::s32* blue) {
  const double v = h / fullScale * kHeightGreyLevels;
  const irr::s32 g = static_cast<irr::s32>(std::floor(v));
  const double fraction = v - g;
  *red = *green = *blue = g;
  for (const FineStep& step : kFineSteps) {
    if (fraction >= step.threshold) {
      *red += step.red;
      *green += step.green;
      *blue += step.blue;
      return;
    }
  }
}

irr::io::IReadFile* openHeightMapFileRaw(const char* fileName, irr::s32* width, irr::s32* height) {
  vnAppState* app = vnApp();
  irr::io::IFileSystem* fs = app->smgr->getFileSystem();
  std::unique_ptr<irr::io::IReadFile, DropFile> file(
      fs->createAndOpenFile(vnNativePath(fileName).c_str()));
  if (!file) {
    vnDebugPrint("openHeightMapFileRaw(%s) file not found\n", fileName);
    return nullptr;
  }
  const long size = file->getSize();
  irr::s32 n = 0;
  for (const RawSize& accepted : kRawSizes) {
    if (size == accepted.bytes) n = accepted.n;
  }
  if (n == 0) {
    vnDebugPrint("height map raw file '%s' is not 257 or 513 size\n", fileName);
    vnErrorBox("height map raw file '%s' is not 257 or 513 size", fileName);
    return nullptr;
  }
  std::unique_ptr<irr::u8[]> samples(new (std::nothrow) irr::u8[size]);
  if (!samples || file->read(samples.get(), size) != size) {
    vnDebugPrint("openHeightMapFileRaw(%s) failed to malloc buffer\n", fileName);
    return nullptr;
  }
  file.reset();

  std::unique_ptr<irr::video::IImage, DropImage> image(app->driver->createImage(
      irr::video::ECF_R8G8B8,
      irr::core::dimension2du(static_cast<irr::u32>(n), static_cast<irr::u32>(n))));
  if (!image) {
    vnDebugPrint("openHeightMapFileRaw(%s) failed to create image\n", fileName);
    return nullptr;
  }
  image->fill(irr::video::SColor(0));
  // The image is the raw map upside down: raw row 0 is the bottom image row.
  for (irr::s32 i = 0; i < n; ++i) {
    for (irr::s32 j = 0; j < n; ++j) {
      const irr::u8* sample = &samples[(static_cast<size_t>(i) * n + j) * 2];
      const irr::u32 h = sample[0] | (static_cast<irr::u32>(sample[1]) << 8);
      irr::s32 r, g, b;
      vnHeightToColor(h, kHeightSampleMax, &r, &g, &b);
      image->setPixel(j, n - 1 - i, irr::video::SColor(255, r, g, b));
    }
  }
  samples.reset();

  const size_t bmpSize = static_cast<size_t>(n) * n * 3 + kBmpHeaderRoom;
  // The read file below owns the buffer and frees it when the terrain node
  // has read it and drops the file.
  irr::c8* bmp = new (std::nothrow) irr::c8[bmpSize]();
  if (!bmp) {
    vnDebugPrint("openHeightMapFileRaw(%s) failed to malloc buffer for bmp file\n", fileName);
    return nullptr;
  }
  // The name selects the engine's BMP writer.
  std::unique_ptr<irr::io::IWriteFile, DropFile> memoryFile(
      fs->createMemoryWriteFile(bmp, static_cast<irr::s32>(bmpSize), "foo.bmp", false));
  if (!memoryFile || !app->driver->writeImageToFile(image.get(), memoryFile.get(), 0)) {
    vnDebugPrint("openHeightMapFileRaw(%s) failed to writeImageToFile(image, memoryFile)\n",
                 fileName);
    delete[] bmp;
    return nullptr;
  }
  memoryFile.reset();
  image.reset();

  irr::io::IReadFile* heightMap =
      fs->createMemoryReadFile(bmp, static_cast<irr::s32>(bmpSize), "heightmap", true);
  if (!heightMap) {
    vnDebugPrint("openHeightMapFileRaw(%s) failed to createMemoryReadFile()\n", fileName);
    delete[] bmp;
    return nullptr;
  }
  *width = *height = n;
  vnDebugPrint("openHeightMapFileRaw(%s) success\n", fileName);
  return heightMap;
}

irr::io::IReadFile* vnHeightMapOpenImage(const char* fileName, irr::s32* width, irr::s32* height) {
  vnAppState* app = vnApp();
  const std::string path = vnNativePath(fileName);
  irr::video::IImage* image = app->driver->createImageFromFile(path.c_str());
  if (!image) return nullptr;
  *width = static_cast<irr::s32>(image->getDimension().Width);
  *height = static_cast<irr::s32>(image->getDimension().Height);
  image->drop();
  return app->smgr->getFileSystem()->createAndOpenFile(path.c_str());
}
