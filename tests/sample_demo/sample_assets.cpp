// Makes the sample demo's meshes, images, height map, shaders, palette and
// music.
#include "sample_assets.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "image_writer.h"
#include "x_writer.h"

namespace sample_demo {

namespace {

using vorn_test::Image;
using vorn_test::Rgba;
using vorn_test::XFrame;
using vorn_test::XMaterial;
using vorn_test::XMesh;
using vorn_test::XVertex;
using vorn_test::XWriter;
using V3 = std::array<float, 3>;

constexpr float kPi = 3.14159265f;

V3 add(V3 a, V3 b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 scale(V3 a, float s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// One face of a box: centre, outward normal, and the right and up half
// vectors as seen from outside, wound as the engine's front faces.
XMesh face(V3 centre, V3 normal, V3 right, V3 up) {
  // The corners at (-1,-1), (-1,1), (1,1) and (1,-1) in right and up units get v 1 at the bottom
  // and 0 at the top. Triangles 0,1,2 and 0,2,3 split the quad along the 0 to 2 diagonal.
  XMesh m;
  auto corner = [&](float r, float u) { return add(centre, add(scale(right, r), scale(up, u))); };
  m.vertices = {{corner(-1, -1), normal, {0, 1}},
                {corner(-1, 1), normal, {0, 0}},
                {corner(1, 1), normal, {1, 0}},
                {corner(1, -1), normal, {1, 1}}};
  m.faces = {{0, 1, 2}, {0, 2, 3}};
  return m;
}

// A box of the given half sizes centred on c.
XMesh box(V3 h, V3 c = {0, 0, 0}) {
  // Each face lies at c plus or minus one half vector. The opposite face of a pair reverses its
  // right vector, because it is seen from the other side. Each face is added to the mesh with
  // xJoin.
  const V3 x{h[0], 0, 0}, y{0, h[1], 0}, z{0, 0, h[2]};
  XMesh m = face(add(c, scale(z, -1)), {0, 0, -1}, x, y);
  m = vorn_test::xJoin(m, face(add(c, z), {0, 0, 1}, scale(x, -1), y));
  m = vorn_test::xJoin(m, face(add(c, x), {1, 0, 0}, z, y));
  m = vorn_test::xJoin(m, face(add(c, scale(x, -1)), {-1, 0, 0}, scale(z, -1), y));
  m = vorn_test::xJoin(m, face(add(c, y), {0, 1, 0}, x, z));
  m = vorn_test::xJoin(m, face(add(c, scale(y, -1)), {0, -1, 0}, x, scale(z, -1)));
  return m;
}

// A sphere of latitude and longitude bands, its triangles wound as front
// faces seen from outside.
XMesh sphere(float radius, int bands) {
  // There are bands+1 rows from theta 0 at +y to pi, with 2*bands+1 columns over phi 0 to 2 pi.
  // The first and last columns share positions but differ in u, so the texture seam closes. For 16
  // bands that is 17 rows of 33 vertices. The normal is the unit direction, and the position is
  // that direction times radius.
  XMesh m;
  for (int i = 0; i <= bands; ++i) {
    const float theta = kPi * static_cast<float>(i) / static_cast<float>(bands);
    for (int j = 0; j <= 2 * bands; ++j) {
      const float phi = kPi * static_cast<float>(j) / static_cast<float>(bands);
      const V3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      m.vertices.push_back({scale(n, radius),
                            n,
                            {static_cast<float>(j) / (2.0f * bands),
                             static_cast<float>(i) / static_cast<float>(bands)}});
    }
  }
  // The number of vertices in one row, used to step from a vertex to the one below it.
  const uint32_t row = static_cast<uint32_t>(2 * bands + 1);
  // The cross product of two edges, dotted with the sum of the corners, gives its sign. The sum
  // points outward from the centre at the origin. A positive sign keeps the order a, b, c, and a
  // negative one swaps b and c.
  auto front = [&](uint32_t a, uint32_t b, uint32_t c) {
    const V3 &pa = m.vertices[a].position, &pb = m.vertices[b].position,
             &pc = m.vertices[c].position;
    const V3 u{pb[0] - pa[0], pb[1] - pa[1], pb[2] - pa[2]};
    const V3 v{pc[0] - pa[0], pc[1] - pa[1], pc[2] - pa[2]};
    const V3 cross{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const V3 mid = add(pa, add(pb, pc));
    const float facing = cross[0] * mid[0] + cross[1] * mid[1] + cross[2] * mid[2];
    // Every row-0 vertex sits at (0, radius, 0), so the first triangle of each top cell has two
    // equal corners and a zero cross product.
    if (std::fabs(facing) < 1e-9f) return;  // a sliver at a pole
    if (facing > 0) {
      m.faces.push_back({a, b, c});
    } else {
      m.faces.push_back({a, c, b});
    }
  };
  // Each cell has a and b on row i and c and d below them, and it is split into triangles a,b,d
  // and a,d,c.
  for (uint32_t i = 0; i < static_cast<uint32_t>(bands); ++i)
    for (uint32_t j = 0; j < static_cast<uint32_t>(2 * bands); ++j) {
      const uint32_t a = i * row + j, b = a + 1, c = a + row, d = c + 1;
      front(a, b, d);
      front(a, d, c);
    }
  return m;
}

// The mesh is taken by value, so giving it the materials does not change the caller's mesh.
bool writeMesh(const std::string& path, XMesh mesh, std::vector<XMaterial> materials) {
  mesh.materials = std::move(materials);
  XWriter x;
  x.mesh(mesh);
  return writeFile(path, x.text());
}

// The flyer: a body with two wings that flap, the whole turning and
// bobbing over 120 frames.
bool writeFlyer(const std::string& path) {
  // The body is 0.3 wide on each side, and the wing frames sit at x plus or minus 0.3 on its
  // sides. Each wing box spans 0 to 1.8 outward from its frame, so rotating the frame about Z
  // swings the wing from the body's edge.
  XMesh body = box({0.3f, 0.25f, 0.8f});
  body.name = "body";
  body.materials = {XMaterial{{0.9f, 0.8f, 0.2f, 1}, ""}};
  XMesh wing = box({0.9f, 0.05f, 0.35f}, {0.9f, 0, 0});
  wing.materials = {XMaterial{{0.2f, 0.7f, 0.9f, 1}, ""}};
  XMesh wingL = box({0.9f, 0.05f, 0.35f}, {-0.9f, 0, 0});
  wingL.materials = wing.materials;
  wing.name = "wingR";
  wingL.name = "wingL";
  XFrame right{"WingR", {0.3f, 0, 0}, {wing}, {}};
  XFrame left{"WingL", {-0.3f, 0, 0}, {wingL}, {}};
  XFrame root{"Flyer", {0, 0, 0}, {body}, {right, left}};
  std::vector<vorn_test::XRotationKey> turn, flapR, flapL;
  std::vector<vorn_test::XVectorKey> bob;
  // There are keys every 5 frames from 0 to 120, 25 in all. Rotations are quaternions written w,
  // x, y, z: turn is angle a about Y, and at frame 120 it gives (-1,0,0,0), the same rotation as
  // frame 0.
  for (uint32_t k = 0; k <= 120; k += 5) {
    const float a = static_cast<float>(k) / 120.0f * 2 * kPi;  // one turn
    turn.push_back({k, {std::cos(a / 2), 0, std::sin(a / 2), 0}});
    // f swings by up to 0.5 radians. The left wing gets -f, so the two wings mirror each other.
    const float f = 0.5f * std::sin(static_cast<float>(k) * 0.6f);  // flap angle about Z
    flapR.push_back({k, {std::cos(f / 2), 0, 0, std::sin(f / 2)}});
    flapL.push_back({k, {std::cos(-f / 2), 0, 0, std::sin(-f / 2)}});
    // The sin(2a) term bobs the flyer twice per turn, by up to 0.4.
    bob.push_back({k, {0, 0.4f * std::sin(a * 2), 0}});
  }
  XWriter x;
  // Keys attach by frame name, so these strings must match the XFrame names, not the mesh names.
  x.frame(root).rotationKeys("Flyer", turn).positionKeys("Flyer", bob);
  x.rotationKeys("WingR", flapR).rotationKeys("WingL", flapL);
  return writeFile(path, x.text());
}

// Tiles with bevelled edges: the colour map and its tangent-space normal
// map (x right, y up, z out of the surface, 0.5 for 0).
bool writeTiles(const std::string& colourPath, const std::string& normalPath, Rgba a, Rgba b) {
  // A 128-pixel image has 4 by 4 tiles of 32 pixels, and each tile has a 5-pixel bevel on every
  // edge.
  constexpr uint32_t kSize = 128, kTile = 32, kBevel = 5;
  Image colour(kSize, kSize), normal(kSize, kSize);
  for (uint32_t y = 0; y < kSize; ++y)
    for (uint32_t x = 0; x < kSize; ++x) {
      // Tile parity gives the checkerboard of the two colours.
      const bool odd = ((x / kTile) + (y / kTile)) % 2 != 0;
      const uint32_t tx = x % kTile, ty = y % kTile;
      float nx = 0, ny = 0;
      // A bevel pixel's normal tilts 0.7 toward its edge. In a corner both tilts apply, so 1 -
      // 0.49 - 0.49 = 0.02 and nz is about 0.141.
      if (tx < kBevel) nx = -0.7f;
      if (tx >= kTile - kBevel) nx = 0.7f;
      if (ty < kBevel) ny = 0.7f;  // image rows run down, the normal's y up
      if (ty >= kTile - kBevel) ny = -0.7f;
      const float nz = std::sqrt(std::fmax(0.0f, 1 - nx * nx - ny * ny));
      const Rgba base = odd ? a : b;
      // A ripple between 0.7 and 1.0 scales each base colour.
      const float shade = 0.85f + 0.15f * std::sin(static_cast<float>(x + 3 * y) * 0.3f);
      colour.set(x, y,
                 {static_cast<uint8_t>(base[0] * shade), static_cast<uint8_t>(base[1] * shade),
                  static_cast<uint8_t>(base[2] * shade), 255});
      // Each component n maps to (n*0.5+0.5)*255, truncated: -0.7 gives 38, 0 gives 127 and 1
      // gives 255.
      normal.set(x, y,
                 {static_cast<uint8_t>((nx * 0.5f + 0.5f) * 255),
                  static_cast<uint8_t>((ny * 0.5f + 0.5f) * 255),
                  static_cast<uint8_t>((nz * 0.5f + 0.5f) * 255), 255});
    }
  // The normal map is written only when the colour map was written.
  return vorn_test::writePng(colourPath, colour) && vorn_test::writePng(normalPath, normal);
}

// Six faces of a sky: a gradient from a face colour to white at the top.
bool writeSkyCube(const std::string& folder) {
  // The colours in order go to sky00.png to sky05.png.
  const Rgba faces[6] = {{230, 120, 60, 255}, {60, 160, 90, 255},  {250, 250, 255, 255},
                         {50, 40, 30, 255},   {70, 110, 220, 255}, {200, 70, 160, 255}};
  for (int i = 0; i < 6; ++i) {
    Image img(32, 32);
    for (uint32_t y = 0; y < 32; ++y)
      for (uint32_t x = 0; x < 32; ++x) {
        // w is 0 on the top row and 1 on the bottom row. Each channel is therefore 153 (255*0.6)
        // at the top and the face colour at the bottom.
        const float w = static_cast<float>(y) / 31.0f;
        Rgba p;
        for (int c = 0; c < 3; ++c)
          p[c] = static_cast<uint8_t>(faces[i][c] * w + 255 * (1 - w) * 0.6f);
        p[3] = 255;
        img.set(x, y, p);
      }
    char name[32];
    // The name starts with '/' because it is appended to the folder.
    std::snprintf(name, sizeof name, "/sky%02d.png", i);
    // The first image that fails stops the loop, and the later faces are not written.
    if (!vorn_test::writePng(folder + name, img)) return false;
  }
  return true;
}

// Rolling hills as a 257 x 257 raw height map of 16-bit samples, with its
// colour texture (greens rising to rock) and a detail texture.
bool writeTerrain(const std::string& base) {
  // The raw file holds 257 rows of 257 samples, 2 bytes each: 132098 bytes.
  constexpr uint32_t kSamples = 257;
  std::string raw;
  Image texture(256, 256);
  auto height = [](float u, float v) {
    return 0.35f + 0.18f * std::sin(u * 9.0f) * std::cos(v * 7.0f) +
           0.12f * std::sin((u + v) * 17.0f) + 0.08f * std::cos(u * 31.0f - v * 5.0f);
  };
  for (uint32_t i = 0; i < kSamples; ++i)
    for (uint32_t j = 0; j < kSamples; ++j) {
      // The column gives u and the row gives v, both divided by 257.
      const float h = height(static_cast<float>(j) / kSamples, static_cast<float>(i) / kSamples);
      // h is clamped to 0..1 and scaled by 0.6 of 65535, so the largest sample is 39321. For
      // example h 0.35 gives 13762.
      const uint16_t s = static_cast<uint16_t>(std::fmin(std::fmax(h, 0.0f), 1.0f) * 0.6f * 65535);
      // Each sample is written little-endian, low byte first.
      raw += static_cast<char>(s & 0xff);
      raw += static_cast<char>(s >> 8);
    }
  for (uint32_t y = 0; y < 256; ++y)
    for (uint32_t x = 0; x < 256; ++x) {
      // Row 0 of the image takes v near 1, so the image rows run opposite to the height rows.
      const float h = height(static_cast<float>(x) / 256, 1.0f - static_cast<float>(y) / 256);
      // rock is 0 below height 0.45 and 1 from 0.7 up. It blends from green (60,140,50) to
      // (160,110,120).
      const float rock = std::fmin(std::fmax((h - 0.45f) * 4, 0.0f), 1.0f);
      texture.set(x, y,
                  {static_cast<uint8_t>(60 + 100 * rock), static_cast<uint8_t>(140 - 30 * rock),
                   static_cast<uint8_t>(50 + 70 * rock), 255});
    }
  Image details(64, 64);
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      // Grey levels run from 160 to 219 in a fixed pattern.
      const uint8_t g = static_cast<uint8_t>(160 + ((x * 37 + y * 91) % 60));
      details.set(x, y, {g, g, g, 255});
    }
  return writeFile(base + "_height.raw", raw) &&
         vorn_test::writeJpeg(base + "_texture.jpg", texture) &&
         vorn_test::writeJpeg(base + "_details.jpg", details);
}

// A round soft spark for the emitters and the overlay badge.
bool writeSpark(const std::string& path, Rgba colour) {
  // The image starts fully transparent. The centre 15.5 lies between pixels 15 and 16, so the spot
  // is symmetric.
  Image img(32, 32, {0, 0, 0, 0});
  for (uint32_t y = 0; y < 32; ++y)
    for (uint32_t x = 0; x < 32; ++x) {
      const float dx = (static_cast<float>(x) - 15.5f) / 15.5f,
                  dy = (static_cast<float>(y) - 15.5f) / 15.5f;
      // Alpha falls linearly from 1 at the centre to 0 at 15.5 pixels. Pixel (15,15) gets about
      // 0.954, so 243, and the corners get 0.
      const float a = std::fmax(0.0f, 1 - std::sqrt(dx * dx + dy * dy));
      img.set(x, y, {colour[0], colour[1], colour[2], static_cast<uint8_t>(255 * a)});
    }
  return vorn_test::writePng(path, img, true);
}

bool writeBadge(const std::string& path) {
  // The 8-pixel squares alternate between two colours and cover the white fill completely.
  Image img(64, 64, {255, 255, 255, 255});
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) {
      const bool ring = (x / 8 + y / 8) % 2 == 0;
      img.set(x, y, ring ? Rgba{255, 200, 40, 255} : Rgba{240, 80, 40, 255});
    }
  return vorn_test::writePng(path, img);
}

// Bump-mapped surface lit by the first visible light with a specular
// highlight; its colour and normal maps are the surface's own channel images.
const char* const kBumpSpecShader = R"(// Sample demo: bump and specular surface shader.
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
//config baseMaterial : solid
//config tangents
//texture 0 Color
//texture 1 Bump
//float4x4 WorldViewProjection : WorldViewProjectionTranspose;
//float4x4 World : WorldTranspose;
//float4 LightPos : LightPos0; pixel
//float4 LightColor : LightDiffuse0; pixel
//float4 Ambient : LightAmbient0; pixel
//float4 Eye : ViewPosition; pixel
//float SpecLevel : 0.8; pixel
//float SpecPower : 24; pixel
// [VORN_END]
float4x4 WorldViewProjection;
float4x4 World;
float4 LightPos;
float4 LightColor;
float4 Ambient;
float4 Eye;
float SpecLevel;
float SpecPower;
sampler2D ColorMap : register(s0);
sampler2D BumpMap : register(s1);

struct VSIn {
  float4 position : POSITION;
  float3 normal : NORMAL;
  float2 uv : TEXCOORD0;
  float3 tangent : TEXCOORD1;
  float3 binormal : TEXCOORD2;
};
struct VSOut {
  float4 position : POSITION;
  float2 uv : TEXCOORD0;
  float3 world : TEXCOORD1;
  float3 normal : TEXCOORD2;
  float3 tangent : TEXCOORD3;
  float3 binormal : TEXCOORD4;
};

VSOut VS(VSIn i) {
  VSOut o;
  o.position = mul(i.position, WorldViewProjection);
  o.uv = i.uv;
  o.world = mul(i.position, World).xyz;
  o.normal = mul(i.normal, (float3x3)World);
  o.tangent = mul(i.tangent, (float3x3)World);
  o.binormal = mul(i.binormal, (float3x3)World);
  return o;
}

float4 PS(VSOut i) : COLOR0 {
  // The normal map in the tangent frame of the engine's tangent mesh
  // ("config tangents"); its y points up the image, the binormal down.
  float3 m = tex2D(BumpMap, i.uv).xyz * 2 - 1;
  float3 n = normalize(normalize(i.tangent) * m.x - normalize(i.binormal) * m.y +
                       normalize(i.normal) * m.z);
  float3 l = normalize(LightPos.xyz - i.world);
  float3 v = normalize(Eye.xyz - i.world);
  float3 h = normalize(l + v);
  float diffuse = saturate(dot(n, l));
  float specular = SpecLevel * pow(saturate(dot(n, h)), SpecPower);
  float3 colour = tex2D(ColorMap, i.uv).rgb;
  return float4(colour * (Ambient.rgb + LightColor.rgb * diffuse) + LightColor.rgb * specular, 0);
}
)";

// Chrome: the sky cube map in the direction of the reflected view.
const char* const kChromeShader = R"(// Sample demo: cube-map reflection.
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
//texture 0 sky.png cube
//float4x4 WorldViewProjection : WorldViewProjectionTranspose;
//float4x4 World : WorldTranspose;
//float4 Eye : ViewPosition; pixel
// [VORN_END]
float4x4 WorldViewProjection;
float4x4 World;
float4 Eye;
samplerCUBE Sky : register(s0);

struct VSOut {
  float4 position : POSITION;
  float3 world : TEXCOORD0;
  float3 normal : TEXCOORD1;
};

VSOut VS(float4 position : POSITION, float3 normal : NORMAL) {
  VSOut o;
  o.position = mul(position, WorldViewProjection);
  o.world = mul(position, World).xyz;
  o.normal = mul(normal, (float3x3)World);
  return o;
}

float4 PS(VSOut i) : COLOR0 {
  float3 r = reflect(normalize(i.world - Eye.xyz), normalize(i.normal));
  return float4(texCUBE(Sky, r).rgb * 0.9 + 0.1, 0);
}
)";

}  // namespace

// The file is opened in binary mode, so bytes are written unchanged, and any existing file is
// truncated. The result is false when either the open or the write failed.
bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The && chain stops at the first failure, so files written before it stay on disk. The floor is a
// 24 by 24 square facing +y, the badge a 1 by 1 square facing -z, and the orb a 16-band sphere.
bool writeSceneAssets(const std::string& dir) {
  const XMaterial white{{1, 1, 1, 1}, ""};
  return writeMesh(dir + "/crate.layer1.x", box({1.2f, 1.2f, 1.2f}), {white}) &&
         writeMesh(dir + "/floor.layer1.x", face({0, 0, 0}, {0, 1, 0}, {12, 0, 0}, {0, 0, 12}),
                   {white}) &&
         writeMesh(dir + "/badge.layer1.x", face({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0}),
                   {white}) &&
         writeMesh(dir + "/orb.layer1.x", sphere(1.0f, 16), {white}) &&
         writeMesh(dir + "/pillar.layer1.x", box({0.6f, 2.0f, 0.6f}), {white}) &&
         writeMesh(dir + "/beacon.layer1.x", box({0.5f, 0.5f, 0.5f}), {white}) &&
         writeFlyer(dir + "/flyer.layer1.x") &&
         writeTiles(dir + "/crate_color.png", dir + "/crate_bump.png", {200, 140, 70, 255},
                    {150, 90, 40, 255}) &&
         writeTiles(dir + "/floor_color.png", dir + "/floor_bump.png", {180, 180, 190, 255},
                    {90, 90, 110, 255}) &&
         writeSkyCube(dir) && writeTerrain(dir + "/valley.terrain") &&
         writeSpark(dir + "/spark.png", {255, 220, 120, 255}) && writeBadge(dir + "/badge.png") &&
         writeFile(dir + "/bumpspec.hlsl", kBumpSpecShader) &&
         writeFile(dir + "/chrome.hlsl", kChromeShader);
}

// A 192 by 32 bar sits inside a 4-pixel dark border. It has 12-pixel stripes with v at 240 or 120,
// which gives green 180 or 120.
bool writeLoadingImage(const std::string& folder) {
  Image img(200, 40, {20, 20, 30, 255});
  for (uint32_t y = 4; y < 36; ++y)
    for (uint32_t x = 4; x < 196; ++x) {
      const uint8_t v = static_cast<uint8_t>(120 + 120 * (x % 24 < 12));
      img.set(x, y, {v, static_cast<uint8_t>(v / 2 + 60), 40, 255});
    }
  return vorn_test::writePng(folder + "/loading.png", img, true);
}

// A mono 16-bit PCM WAV at 22050 samples a second. For 2 seconds there are 44100 samples, 88200
// data bytes and a RIFF size of 88236.
bool writeTune(const std::string& path, float seconds) {
  constexpr uint32_t kRate = 22050;
  // A minor arpeggio over a bass line, eighth notes at 120 beats a minute.
  const float notes[] = {220.0f, 261.63f, 329.63f, 440.0f, 329.63f, 261.63f, 246.94f, 293.66f};
  const float bass[] = {110.0f, 110.0f, 87.31f, 98.0f};
  const uint32_t count = static_cast<uint32_t>(seconds * kRate);
  std::string out = "RIFF";
  // Values are written little-endian, as the WAV header needs.
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&out](uint16_t v) {
    out += static_cast<char>(v);
    out += static_cast<char>(v >> 8);
  };
  u32(36 + count * 2);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  // The byte rate and the block align are each 2 bytes per sample times the rate or times one
  // sample.
  u32(kRate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(count * 2);
  for (uint32_t i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // Four steps a second are eighth notes at 120 beats a minute. The lead note cycles every 8
    // steps, and each note decays by exp(-4) across its step.
    const uint32_t step = static_cast<uint32_t>(t * 4);  // eighth notes
    const float inStep = t * 4 - static_cast<float>(step);
    const float lead = std::sin(2 * kPi * notes[step % 8] * t) * std::exp(-4 * inStep);
    // The bass is a square wave of plus or minus 0.3, and it changes note every 8 steps, which is
    // 2 seconds.
    const float low = std::sin(2 * kPi * bass[(step / 8) % 4] * t) > 0 ? 0.3f : -0.3f;
    // The last half second ramps down to silence.
    const float fade = std::fmin(1.0f, (seconds - t) * 2);
    const float s = (0.45f * lead + 0.25f * low) * fade;
    // The peak of 0.7 times 32000 is 22400, inside the int16 range. The cast to uint16_t keeps the
    // two's-complement bytes.
    u16(static_cast<uint16_t>(static_cast<int16_t>(s * 32000)));
  }
  return writeFile(path, out);
}

// 256 RGB triples make 768 bytes. Entry i is (i, i*3/4, i/2), so 200 gives (200,150,100).
bool writePalette(const std::string& path) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) {
    bytes += static_cast<char>(i);
    bytes += static_cast<char>(i * 3 / 4);
    bytes += static_cast<char>(i / 2);
  }
  return writeFile(path, bytes);
}

// A post effect whose annotation names only its two entry functions.
bool writePostEffect(const std::string& path) {
  return writeFile(path, R"(// Sample demo: a warm tint over the frame.
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
// [VORN_END]
sampler2D Frame : register(s0);
float4 VS(float4 position : POSITION) : POSITION { return position; }
float4 PS(float2 uv : TEXCOORD0) : COLOR0 { return tex2D(Frame, uv) * float4(1.1, 1.0, 0.9, 1); }
)");
}

}  // namespace sample_demo
