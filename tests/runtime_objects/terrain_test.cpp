// Terrains on the null driver: names derived from the object, raw and image
// height maps, the grey encoding of heights and the heights the engine
// builds from it, textures, and the messages of missing or wrong files.
#include "terrain.h"

#include <gmock/gmock.h>

#include <cmath>
#include <functional>

#include "app_fixture.h"

using namespace irr;
using ::testing::HasSubstr;

namespace {

// A small value type so gtest can compare colours and print them in messages.
struct Rgb {
  s32 r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
  return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

// Wraps vnHeightToColor with kHeightSampleMax as the full-scale sample.
Rgb encode(double h) {
  Rgb c{};
  vnHeightToColor(h, kHeightSampleMax, &c.r, &c.g, &c.b);
  return c;
}

// The height the engine's terrain reads from a pixel: its lightness.
f32 lightness(const Rgb& c) {
  // Mean of the largest and smallest channel; for example (101,100,102) gives (102 + 100) / 2 =
  // 101.
  return 0.5f * static_cast<f32>(std::max({c.r, c.g, c.b}) + std::min({c.r, c.g, c.b}));
}

class Terrain : public vorn_test::AppFixture {
 protected:
  // Writes n*n 16-bit little-endian samples, row i outer and column j inner. extraBytes zero bytes
  // are added to make the file size wrong on purpose.
  void writeRaw(const std::string& name, s32 n, const std::function<u32(s32, s32)>& h,
                size_t extraBytes = 0) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(n) * n * 2 + extraBytes);
    for (s32 i = 0; i < n; ++i)
      for (s32 j = 0; j < n; ++j) {
        const u32 v = h(i, j);
        bytes += static_cast<char>(v & 0xff);
        bytes += static_cast<char>(v >> 8);
      }
    bytes.append(extraBytes, '\0');
    temp.write(name, bytes);
  }
  // Captures both the shown and the debug output, and hands back only the ones the caller asks
  // for.
  scene::ITerrainSceneNode* load(const char* name, std::string* shown = nullptr,
                                 std::string* debug = nullptr) {
    scene::ITerrainSceneNode* node = nullptr;
    std::string s, d;
    capture([&] { node = vnTerrainLoad(name); }, &s, &d);
    if (shown) *shown = s;
    if (debug) *debug = d;
    return node;
  }
};

// The mark must be lower-case ".terrain" after some prefix; it need not be followed by a dot, and
// "terrain" at the start of the name does not count.
TEST(TerrainNames, OnlyALowerCaseTerrainMarkIsATerrain) {
  EXPECT_EQ(vnIsTerrain("rock.terrain.layer1.x"), 1);
  EXPECT_EQ(vnIsTerrain("a/b.terrainx"), 1);
  EXPECT_EQ(vnIsTerrain("rock.TERRAIN.x"), 0);
  EXPECT_EQ(vnIsTerrain("terrain.x"), 0);
}

// The cases show the full range ending at grey 250 for both 65535 and 65534, 13107 at grey 50 and
// 262 at grey 1. A height between grey levels, such as 26346, spreads its fraction over unequal
// channels, as in (101,100,102).
TEST(TerrainHeights, SamplesEncodeAsGreyLevelsWithAFineStep) {
  const struct {
    double h;
    Rgb colour;
  } cases[] = {
      {0, {0, 0, 0}},        {65535, {250, 250, 250}}, {65534, {250, 250, 250}},
      {13107, {50, 50, 50}}, {26346, {101, 100, 102}}, {262, {1, 1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(encode(c.h), c.colour) << c.h;
  // Each fine step adds luminance in the order of the fraction it stands for.
  double lastLuminance = -1;
  for (double fraction : {0.0, 0.06, 0.17, 0.27, 0.38, 0.47, 0.57, 0.66, 0.76, 0.86, 0.95}) {
    // Heights sit at level 100 plus a fraction on the 250-level scale. The 1e-9 nudge keeps each
    // value from falling just below its intended level.
    const Rgb c = encode((100 + fraction + 1e-9) / 250 * kHeightSampleMax);
    // Weighted luminance minus the base level 100 should rise with the fraction and stay within
    // 0.06 of it.
    const double luminance = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b - 100;
    EXPECT_GT(luminance, lastLuminance) << fraction;
    EXPECT_NEAR(luminance, fraction, 0.06) << fraction;
    lastLuminance = luminance;
  }
  // The largest channel value fits a byte.
  s32 largest = 0;
  // All 65536 heights are tried. The largest channel, 252, is above the top grey of 250 because
  // the fine step raises single channels.
  for (u32 h = 0; h <= 65535; ++h) {
    const Rgb c = encode(h);
    largest = std::max({largest, c.r, c.g, c.b});
  }
  EXPECT_EQ(largest, 252);
}

// The raw reader returns a file the driver decodes as an image. Raw row i becomes image row 256 -
// i, and the column stays the same.
TEST_F(Terrain, RawHeightMapBecomesAnUpsideDownGreyBmp) {
  // The largest sample, 256 * 250 + 256 = 64256, fits 16 bits.
  auto h = [](s32 i, s32 j) { return static_cast<u32>(i * 250 + j); };
  writeRaw("t_height.raw", 257, h);
  s32 w = 0, hgt = 0;
  std::string debug;
  io::IReadFile* file = nullptr;
  capture([&] { file = openHeightMapFileRaw("t_height.raw", &w, &hgt); }, nullptr, &debug);
  ASSERT_NE(file, nullptr);
  EXPECT_THAT(debug, HasSubstr("openHeightMapFileRaw(t_height.raw) success"));
  EXPECT_EQ(w, 257);
  EXPECT_EQ(hgt, 257);
  video::IImage* image = vnApp()->driver->createImageFromFile(file);
  file->drop();
  ASSERT_NE(image, nullptr);
  for (const auto& p : {std::pair<s32, s32>{0, 0}, {0, 256}, {256, 0}, {128, 77}, {256, 256}}) {
    const s32 i = p.first, j = p.second;
    const video::SColor got = image->getPixel(j, 256 - i);
    EXPECT_EQ((Rgb{static_cast<s32>(got.getRed()), static_cast<s32>(got.getGreen()),
                   static_cast<s32>(got.getBlue())}),
              encode(h(i, j)))
        << "raw row " << i << " column " << j;
  }
  image->drop();
}

TEST_F(Terrain, RawTerrainHasTheEncodedHeightsAndCoversTheFullExtent) {
  // Taking the value modulo 65536 keeps every sample within 16 bits.
  auto h = [](s32 i, s32 j) { return static_cast<u32>((i * 37 + j * 101) % 65536); };
  writeRaw("hill.terrain_height.raw", 257, h);
  scene::ITerrainSceneNode* node = load("hill.terrain.layer1.x");
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getID(), -1);
  const core::vector3df scale = node->getScale();
  // The full extent of 7680 is spread over 257 samples; heights scale by 8, and the node turns
  // -180 about Y.
  EXPECT_FLOAT_EQ(scale.X, 7680.0f / 257);
  EXPECT_FLOAT_EQ(scale.Y, 8.0f);
  EXPECT_FLOAT_EQ(scale.Z, 7680.0f / 257);
  EXPECT_EQ(node->getRotation(), core::vector3df(0, -180, 0));
  // Vertex (x, z) of the engine's terrain reads image pixel (256 - x, z),
  // that is raw row 256 - z, column 256 - x.
  const scene::IMeshBuffer* buffer = node->getMesh()->getMeshBuffer(0);
  const auto* vertices = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
  for (const auto& p : {std::pair<s32, s32>{0, 0}, {0, 256}, {256, 0}, {100, 31}, {255, 255}}) {
    const s32 x = p.first, z = p.second;
    // The vertex index is x * 257 + z. The flipped image together with the rotation means vertex
    // (100,31) reads raw row 225, column 156.
    EXPECT_FLOAT_EQ(vertices[x * 257 + z].Pos.Y, lightness(encode(h(256 - z, 256 - x))))
        << x << "," << z;
  }
  // With no colour texture, layer 0 stays empty, the material stays solid and no message is shown.
  EXPECT_FALSE(node->getMaterial(0).Lighting);
  EXPECT_EQ(node->getMaterial(0).getTexture(0), nullptr);  // no colour texture: no error
  EXPECT_EQ(node->getMaterial(0).MaterialType, video::EMT_SOLID);
}

TEST_F(Terrain, LargeRawMapAndImageMapScaleToTheSameExtent) {
  writeRaw("big.terrain_height.raw", 513, [](s32, s32) { return 0u; });
  scene::ITerrainSceneNode* big = load("big.terrain.layer1.x");
  ASSERT_NE(big, nullptr);
  // A 513-sample map spreads the same 7680 extent as 7680 / 513.
  EXPECT_FLOAT_EQ(big->getScale().X, 7680.0f / 513);

  ASSERT_TRUE(vorn_test::writeBmp(temp.path("img.terrain_height.bmp"),
                                  vorn_test::Image(256, 256, {40, 40, 40, 255})));
  scene::ITerrainSceneNode* image = load("img.terrain.layer2.x");
  ASSERT_NE(image, nullptr);
  // A 256-pixel image map gives 7680 / 256 = 30 per sample.
  EXPECT_EQ(image->getScale(), core::vector3df(30, 8, 30));
  const auto* vertices = static_cast<const video::S3DVertex2TCoords*>(
      image->getMesh()->getMeshBuffer(0)->getVertices());
  // A flat grey of 40 reads back as height 40 at any vertex, here vertex 1000.
  EXPECT_FLOAT_EQ(vertices[1000].Pos.Y, 40.0f);
}

// The colour file is the base name plus "_texture.jpg", and a detail file named with
// "_details.jpg" adds layer 1 and the detail-map type. Loading the same name again picks up the
// detail file written in between.
TEST_F(Terrain, ColourAndDetailTexturesMakeADetailMap) {
  writeRaw("town.terrain_height.raw", 257, [](s32, s32) { return 0u; });
  ASSERT_TRUE(vorn_test::writeJpeg(temp.path("town.terrain_texture.jpg"), vorn_test::Image(8, 8)));
  scene::ITerrainSceneNode* plain = load("town.terrain.layer1.x");
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->getMaterial(0).getTexture(0), nullptr);
  EXPECT_EQ(plain->getMaterial(0).getTexture(1), nullptr);
  EXPECT_EQ(plain->getMaterial(0).MaterialType, video::EMT_SOLID);

  ASSERT_TRUE(vorn_test::writeJpeg(temp.path("town.terrain_details.jpg"), vorn_test::Image(8, 8)));
  scene::ITerrainSceneNode* detailed = load("town.terrain.layer1.x");
  ASSERT_NE(detailed, nullptr);
  EXPECT_NE(detailed->getMaterial(0).getTexture(1), nullptr);
  EXPECT_EQ(detailed->getMaterial(0).MaterialType, video::EMT_DETAIL_MAP);
  // The detail texture repeats 20 times across the terrain.
  const auto* vertices =
      static_cast<const video::S3DVertex2TCoords*>(detailed->getRenderBuffer()->getVertices());
  // Index 300 is 1 * 257 + 43, so vertex (1, 43). Its first coordinate is 43/256 and the detail
  // coordinate is 20 times that.
  EXPECT_FLOAT_EQ(vertices[300].TCoords.Y, 43.0f / 256);  // vertex (1, 43)
  EXPECT_FLOAT_EQ(vertices[300].TCoords2.Y, 20 * 43.0f / 256);
}

TEST_F(Terrain, MissingOrWrongHeightMapsAreReported) {
  std::string shown, debug;
  // When the raw file is missing, the debug stream says so and the image map is tried next; that
  // failure is what the user sees.
  EXPECT_EQ(load("rock.terrain.layer1.x", &shown, &debug), nullptr);
  EXPECT_THAT(debug, HasSubstr("openHeightMapFileRaw(rock.terrain_height.raw) file not found"));
  EXPECT_THAT(shown, HasSubstr("Cannot load height map file 'rock.terrain_height.bmp'"));

  // A name without ".layer" is its own base.
  writeRaw("whole.terrain.x_height.raw", 257, [](s32, s32) { return 0u; });
  // Here the whole object name plus "_height.raw" is the file read.
  EXPECT_NE(load("whole.terrain.x"), nullptr);

  // One byte too many: the size is refused and the image is tried next.
  writeRaw(
      "odd.terrain_height.raw", 257, [](s32, s32) { return 0u; }, 1);
  // A wrong raw size is reported in both streams before the .bmp is tried. Once a 64x64 bmp
  // exists, the same name loads, so image maps are not held to 257 or 513.
  EXPECT_EQ(load("odd.terrain.layer1.x", &shown, &debug), nullptr);
  EXPECT_THAT(shown,
              HasSubstr("height map raw file 'odd.terrain_height.raw' is not 257 or 513 size"));
  EXPECT_THAT(debug,
              HasSubstr("height map raw file 'odd.terrain_height.raw' is not 257 or 513 size"));
  EXPECT_THAT(shown, HasSubstr("Cannot load height map file 'odd.terrain_height.bmp'"));
  ASSERT_TRUE(vorn_test::writeBmp(temp.path("odd.terrain_height.bmp"), vorn_test::Image(64, 64)));
  EXPECT_NE(load("odd.terrain.layer1.x"), nullptr);

  // A damaged image height map.
  temp.write("bad.terrain_height.bmp", "BM this is not a bitmap");
  // The message for a damaged image names the file.
  EXPECT_EQ(load("bad.terrain.layer1.x", &shown), nullptr);
  EXPECT_THAT(shown, HasSubstr("bad.terrain_height.bmp"));

  // The object loader registers nothing for a terrain that does not build.
  vnObjectLoad("rock.terrain.layer1.x", 1);
  // A failed terrain leaves object id 1 unregistered.
  EXPECT_EQ(vnObjectExists(1), 0);

  // A name too long for its field is refused whole.
  const std::string longName = std::string(200, 'a') + ".terrain.x";
  // A 210-character name gets a "too long" message and a null node.
  EXPECT_EQ(load(longName.c_str(), &shown), nullptr);
  EXPECT_THAT(shown, HasSubstr("too long"));
}

}  // namespace
