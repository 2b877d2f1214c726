// The engine's image decoders on small hand-made files: bitmaps in text and
// binary form decode to the same pixels.
#include <gtest/gtest.h>
#include <irrlicht.h>

#include <string>

#include "temp_dir.h"

using namespace irr;

namespace {

// A 10 x 2 bitmap: rows that do not fill their last byte.
const char* const kRows[] = {"1000000011", "0110000001"};
constexpr u32 kWidth = 10;
constexpr u32 kHeight = 2;

std::string asciiBitmap() {
  std::string out = "P1\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
  for (const char* row : kRows) {
    for (const char* bit = row; *bit; ++bit) out += std::string(1, *bit) + " ";
    out += "\n";
  }
  return out;
}

// Rows packed high bit first, each starting on a byte.
std::string binaryBitmap() {
  std::string out = "P4\n" + std::to_string(kWidth) + " " + std::to_string(kHeight) + "\n";
  for (const char* row : kRows) {
    unsigned char bytes[2] = {0, 0};
    for (u32 x = 0; x < kWidth; ++x) {
      if (row[x] == '1') bytes[x / 8] |= 0x80 >> (x % 8);
    }
    out.append(reinterpret_cast<const char*>(bytes), 2);
  }
  return out;
}

TEST(ImageDecoder, TextAndBinaryBitmapsDecodeToTheirPixels) {
  IrrlichtDevice* device = createDevice(video::EDT_NULL, core::dimension2du(64, 64));
  ASSERT_NE(device, nullptr);
  vorn_test::TempDir dir;
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {{"ascii.pbm", asciiBitmap()}, {"binary.pbm", binaryBitmap()}};
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    video::IImage* image =
        device->getVideoDriver()->createImageFromFile(dir.write(file.name, file.bytes).c_str());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getDimension(), core::dimension2du(kWidth, kHeight));
    for (u32 y = 0; y < kHeight; ++y) {
      for (u32 x = 0; x < kWidth; ++x) {
        // a set bit is white, a clear one black
        const u32 expected = kRows[y][x] == '1' ? 0xFFFFFFFF : 0xFF000000;
        EXPECT_EQ(image->getPixel(x, y).color, expected) << x << "," << y;
      }
    }
    image->drop();
  }
  device->drop();
}

}  // namespace
