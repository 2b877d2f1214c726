// Fuzz target: the engine's image loaders on an image file held in memory.
// The first byte picks the file name's extension, and with it the loader, as
// the driver picks one; the rest is the file.
#include <irrlicht.h>

#include <cstdint>
#include <iterator>

#include "null_device.h"

using namespace irr;

namespace {

// Every extension the engine's loaders take, and one none takes, for which
// the driver asks each loader whether the file's content is its format.
const char* const kExtensions[] = {"bmp", "tga", "pcx",  "ppm", "pgm", "pbm", "psd", "rgb",
                                   "bw",  "wal", "wal2", "lmp", "jpg", "png", "dds", "img"};

// Largest width and height decoded: large enough for every decoder's paths,
// small enough that no image passes the fuzzer's memory limit.
const core::dimension2du kLargestImage(2048, 2048);

IrrlichtDevice* device = nullptr;

// Loads the file as the driver does (the loaders for its extension, then
// those that know its content), each loader limited to kLargestImage.
video::IImage* loadImage(io::IReadFile* file) {
  video::IVideoDriver* driver = device->getVideoDriver();
  const u32 count = driver->getImageLoaderCount();
  for (u32 i = 0; i < count; ++i) driver->getImageLoader(i)->setLargestImage(kLargestImage);
  for (u32 i = count; i-- > 0;) {
    video::IImageLoader* loader = driver->getImageLoader(i);
    if (!loader->isALoadableFileExtension(file->getFileName())) continue;
    file->seek(0);
    if (video::IImage* image = loader->loadImage(file)) return image;
  }
  for (u32 i = count; i-- > 0;) {
    video::IImageLoader* loader = driver->getImageLoader(i);
    file->seek(0);
    if (!loader->isALoadableFileFormat(file)) continue;
    file->seek(0);
    if (video::IImage* image = loader->loadImage(file)) return image;
  }
  return nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  device = vorn_fuzz::createQuietNullDevice();
  return device ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const io::path name = io::path("image.") + kExtensions[data[0] % std::size(kExtensions)];
  io::IReadFile* file = device->getFileSystem()->createMemoryReadFile(
      const_cast<uint8_t*>(data + 1), static_cast<s32>(size - 1), name, false);
  if (!file) return 0;
  video::IImage* image = loadImage(file);
  if (image) {
    // Read the decoded pixels back, as textures are made from them.
    image->getPixel(0, 0);
    image->drop();
  }
  file->drop();
  return 0;
}
