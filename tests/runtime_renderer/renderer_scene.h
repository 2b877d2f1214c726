// A display with the light pre-pass renderer and a small scene for it: the
// camera at the origin looking along +z, flat square objects facing it with
// surfaces and textures set by hand, lights from the light table, and
// read-back of the frame and of the renderer's targets. Expected pixels come from the camera's
// projection and the renderer's formulas.
#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app_state.h"
#include "frame.h"
#include "frame_pixels.h"
#include "id_list.h"
#include "lights.h"
#include "objects.h"

namespace vorn_test {

constexpr irr::u32 kWidth = 128;
constexpr irr::u32 kHeight = 96;
constexpr irr::f32 kFovY = 3.14159265f / 3;  // 60 degrees
constexpr irr::f32 kNear = 1;
constexpr irr::f32 kFar = 1000;

// The byte an 8-bit target stores for v in 0..1.
inline int byteOf(double v) {
  return static_cast<int>(std::min(1.0, std::max(0.0, v)) * 255 + 0.5);
}

// The normal buffer's two bytes for a surface whose view-space normal is n:
// the stored normal is -n, encoded with the scale 0.8.
inline irr::core::vector2df encodeNormal(irr::core::vector3df n) {
  n = -n;
  n.normalize();
  const double k = 0.8;
  return irr::core::vector2df(static_cast<irr::f32>(n.X / (n.Z + 1) / k * 0.5 + 0.5),
                              static_cast<irr::f32>(n.Y / (n.Z + 1) / k * 0.5 + 0.5));
}

// A point of the screen in normalised device coordinates: x right, y up.
struct Ndc {
  double x, y;
};

class RendererScene : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(vnDeviceCreate(kWidth, kHeight, 32, 0, 0, 0, 1, 0), 0);
    app = vnApp();
    vnSetClearColor(0);
    app->camera->setPosition(irr::core::vector3df(0, 0, 0));
    app->camera->setTarget(irr::core::vector3df(0, 0, 100));
    app->camera->setFOV(kFovY);
    app->camera->setAspectRatio(static_cast<irr::f32>(kWidth) / kHeight);
    app->camera->setNearValue(kNear);
    app->camera->setFarValue(kFar);
  }

  void TearDown() override {
    for (irr::s32 id : lightIds) vnLightFree(id);
    for (irr::s32 id : objectIds) {
      vnObject* object = static_cast<vnObject*>(vnListGet(app->objectList, id));
      vnListRemove(app->objectList, id);
      object->node->remove();
      delete object;
    }
    for (irr::scene::ISceneNode* node : nodes) node->remove();
    vnDeviceDestroy();
  }

  // A square of the given half size at depth z around (x, y), facing the
  // camera (normal -z), unlit, both sides drawn, vertex colour as given.
  irr::scene::IMeshSceneNode* addSquare(irr::f32 x, irr::f32 y, irr::f32 z, irr::f32 half,
                                        irr::video::SColor colour = irr::video::SColor(255, 255,
                                                                                       255, 255)) {
    irr::scene::SMeshBuffer* buffer = new irr::scene::SMeshBuffer();
    const irr::f32 corners[4][4] = {
        {-1, 1, 0, 0}, {1, 1, 1, 0}, {1, -1, 1, 1}, {-1, -1, 0, 1}};  // x, y, u, v
    for (const auto& c : corners) {
      buffer->Vertices.push_back(
          irr::video::S3DVertex(x + c[0] * half, y + c[1] * half, z, 0, 0, -1, colour, c[2], c[3]));
    }
    for (irr::u16 i : {0, 1, 2, 0, 2, 3}) buffer->Indices.push_back(i);
    buffer->recalculateBoundingBox();
    buffer->Material.Lighting = false;
    buffer->Material.BackfaceCulling = false;
    irr::scene::SMesh* mesh = new irr::scene::SMesh();
    mesh->addMeshBuffer(buffer);
    mesh->recalculateBoundingBox();
    buffer->drop();
    irr::scene::IMeshSceneNode* node = app->smgr->addMeshSceneNode(mesh);
    mesh->drop();
    return node;
  }

  // A square that is an object: its node carries the id and its one surface
  // is white, fully diffuse, neither luminous nor shiny nor glowing.
  surfaceCtx_s* addObjectSquare(irr::s32 id, irr::f32 x, irr::f32 y, irr::f32 z, irr::f32 half) {
    vnObject* object = new vnObject();
    object->id = id;
    object->isStatic = 1;
    object->node = addSquare(x, y, z, half);
    object->node->setID(id);
    object->numSurfaces = 1;
    object->surfacesReady = 1;
    surfaceCtx_s* surface = &object->surfaces[0];
    setColour(surface, SURFACE_BASE_COLOR, 1, 1, 1);
    setFloat(surface, SURFACE_DIFFUSE, 1);
    for (SurfaceChannel c : {SURFACE_LUMINOSITY, SURFACE_SPECULARITY, SURFACE_GLOSSINESS,
                             SURFACE_TRANSPARENCY, SURFACE_REFLECTIVITY, SURFACE_GLOW_VALUE}) {
      setFloat(surface, c, 0);
    }
    EXPECT_EQ(vnListAdd(app->objectList, id, object), 0);
    objectIds.push_back(id);
    return surface;
  }

  // The node of an object made by addObjectSquare.
  irr::scene::IMeshSceneNode* objectNode(irr::s32 id) {
    return static_cast<irr::scene::IMeshSceneNode*>(
        static_cast<vnObject*>(vnListGet(app->objectList, id))->node);
  }

  // A node of the scene that no object owns; removed at the end.
  irr::scene::IMeshSceneNode* addPlainSquare(irr::f32 x, irr::f32 y, irr::f32 z, irr::f32 half,
                                             irr::video::SColor colour) {
    irr::scene::IMeshSceneNode* node = addSquare(x, y, z, half, colour);
    nodes.push_back(node);
    return node;
  }

  // A light of the light table at the given place, ids from 1 upwards;
  // freed at the end.
  irr::s32 addLight(irr::core::vector3df position, irr::u32 colour) {
    const irr::s32 id = static_cast<irr::s32>(lightIds.size()) + 1;
    vnLightCreate(id);
    vnLightSetPosition(id, position.X, position.Y, position.Z);
    vnLightSetColor(id, colour);
    lightIds.push_back(id);
    return id;
  }

  // A texture of the given size whose texel (x, y) is texel(x, y), made with
  // or without mip maps.
  irr::video::ITexture* addTexture(
      const char* name, irr::u32 width, irr::u32 height,
      const std::function<irr::video::SColor(irr::u32, irr::u32)>& texel, bool mipMaps = true) {
    irr::video::IVideoDriver* driver = app->driver;
    irr::video::IImage* image =
        driver->createImage(irr::video::ECF_A8R8G8B8, irr::core::dimension2du(width, height));
    for (irr::u32 y = 0; y < height; ++y) {
      for (irr::u32 x = 0; x < width; ++x) image->setPixel(x, y, texel(x, y));
    }
    const bool hadMipMaps = driver->getTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS);
    driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, mipMaps);
    irr::video::ITexture* texture = driver->addTexture(name, image);
    driver->setTextureCreationFlag(irr::video::ETCF_CREATE_MIP_MAPS, hadMipMaps);
    image->drop();
    return texture;
  }

  static void setFloat(surfaceCtx_s* s, SurfaceChannel c, irr::f32 v) {
    s->channels[c].kind = CHANNEL_KIND_FLOAT;
    s->channels[c].value.f[0] = v;
  }
  static void setInt(surfaceCtx_s* s, SurfaceChannel c, irr::s32 v) {
    s->channels[c].kind = CHANNEL_KIND_INT;
    s->channels[c].value.i[0] = v;
  }
  static void setColour(surfaceCtx_s* s, SurfaceChannel c, irr::f32 r, irr::f32 g, irr::f32 b) {
    s->channels[c].kind = CHANNEL_KIND_VEC3;
    s->channels[c].value.f[0] = r;
    s->channels[c].value.f[1] = g;
    s->channels[c].value.f[2] = b;
  }

  // Draws one frame through the front end and reads it back.
  FramePixels frame() {
    EXPECT_TRUE(app->device->run());
    vnDrawFrame();
    return readFramePixels(app->driver);
  }

  // Reads one of the renderer's targets by name after a frame: the body
  // turns its texel t into the colour written, pixel for pixel.
  FramePixels readTarget(const char* name, const std::string& body) {
    irr::video::ITexture* target = app->driver->findTexture(name);
    EXPECT_NE(target, nullptr) << name;
    const std::string source =
        "sampler2D Source;\n"
        "float2 TexelCentre;\n"
        "struct VS_OUTPUT { float4 Position : POSITION; float2 TexCoord : TEXCOORD0; };\n"
        "VS_OUTPUT VS(float4 position : POSITION, float2 texCoord : TEXCOORD0)\n"
        "{ VS_OUTPUT o; o.Position = position; o.TexCoord = texCoord; return o; }\n"
        "float4 PS(float2 uv : TEXCOORD0) : COLOR0\n"
        "{ float4 t = tex2D(Source, uv + float2(0.5 / " +
        std::to_string(kWidth) + ", 0.5 / " + std::to_string(kHeight) + ")); " + body + " }\n";
    irr::video::IGPUProgrammingServices* gpu = app->driver->getGPUProgrammingServices();
    const irr::s32 type = gpu->addHighLevelShaderMaterial(
        source.c_str(), "VS", irr::video::EVST_VS_2_0, source.c_str(), "PS",
        irr::video::EPST_PS_2_0, nullptr, irr::video::EMT_SOLID);
    EXPECT_GE(type, 0);
    irr::video::SMaterial m;
    m.MaterialType = static_cast<irr::video::E_MATERIAL_TYPE>(type);
    m.Lighting = false;
    m.ZBuffer = irr::video::ECFN_ALWAYS;
    m.ZWriteEnable = false;
    m.BackfaceCulling = false;
    m.setTexture(0, target);
    m.TextureLayer[0].BilinearFilter = false;
    const irr::video::SColor white(255, 255, 255, 255);
    irr::video::S3DVertex v[4] = {irr::video::S3DVertex(-1, -1, 0, 0, 0, -1, white, 0, 1),
                                  irr::video::S3DVertex(-1, 1, 0, 0, 0, -1, white, 0, 0),
                                  irr::video::S3DVertex(1, 1, 0, 0, 0, -1, white, 1, 0),
                                  irr::video::S3DVertex(1, -1, 0, 0, 0, -1, white, 1, 1)};
    const irr::u16 indices[6] = {0, 1, 2, 0, 2, 3};
    app->driver->beginScene(true, true, irr::video::SColor(0));
    app->driver->setMaterial(m);
    app->driver->setTransform(irr::video::ETS_WORLD, irr::core::matrix4());
    app->driver->drawIndexedTriangleList(v, 4, indices, 2);
    const FramePixels pixels = readFramePixels(app->driver);
    app->driver->endScene();
    return pixels;
  }

  // The centre of pixel (px, py) as the renderer's shaders see it (pixel
  // centres on integer coordinates), moved by (dx, dy) pixels.
  static Ndc ndcOf(double px, double py, double dx = 0, double dy = 0) {
    return {2.0 * (px + dx) / kWidth - 1.0, 1.0 - 2.0 * (py + dy) / kHeight};
  }

  // The view-space point at depth z seen through the screen point.
  static irr::core::vector3df pointAt(Ndc p, double z) {
    const double yScale = 1.0 / std::tan(kFovY / 2.0);
    const double xScale = yScale / (static_cast<double>(kWidth) / kHeight);
    return irr::core::vector3df(static_cast<irr::f32>(p.x / xScale * z),
                                static_cast<irr::f32>(p.y / yScale * z), static_cast<irr::f32>(z));
  }

  // The pixel that shows the view-space point.
  static void pixelOf(const irr::core::vector3df& v, irr::u32* px, irr::u32* py) {
    const double yScale = 1.0 / std::tan(kFovY / 2.0);
    const double xScale = yScale / (static_cast<double>(kWidth) / kHeight);
    *px = static_cast<irr::u32>(std::lround((v.X * xScale / v.Z + 1.0) * kWidth / 2.0));
    *py = static_cast<irr::u32>(std::lround((1.0 - v.Y * yScale / v.Z) * kHeight / 2.0));
  }

  // The least and greatest value a formula of the screen point takes over a
  // pixel (its centre and the given part of a pixel each way, half a pixel
  // unless told), as bytes widened by the given number of steps for the
  // 8-bit targets on the way.
  struct ByteRange {
    int low, high;
  };
  static ByteRange rangeOver(irr::u32 px, irr::u32 py, const std::function<double(Ndc)>& f,
                             int steps = 2, double spread = 0.5) {
    double low = 1e30, high = -1e30;
    for (double dx : {-spread, 0.0, spread}) {
      for (double dy : {-spread, 0.0, spread}) {
        const double v = f(ndcOf(px, py, dx, dy));
        low = std::min(low, v);
        high = std::max(high, v);
      }
    }
    return {byteOf(low) - steps, byteOf(high) + steps};
  }

  vnAppState* app = nullptr;
  std::vector<irr::s32> objectIds;
  std::vector<irr::s32> lightIds;
  std::vector<irr::scene::ISceneNode*> nodes;
};

#define EXPECT_IN_RANGE(value, range)                                           \
  do {                                                                          \
    const int v_ = (value);                                                     \
    const auto r_ = (range);                                                    \
    EXPECT_TRUE(v_ >= r_.low && v_ <= r_.high)                                  \
        << #value << " = " << v_ << ", expected " << r_.low << ".." << r_.high; \
  } while (0)

}  // namespace vorn_test
