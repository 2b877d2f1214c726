// Objects and surfaces drawn by the OpenGL driver, read back pixel by
// pixel: surface colours, texels of every image format, cube-map faces
// chosen by the normal, channels and shader values that follow the time,
// and the pose of an animated mesh at a frame.
#include <cmath>

#include "app_fixture.h"
#include "frame_pixels.h"

using namespace irr;
using vorn_test::blankSurface;
using vorn_test::Image;
using vorn_test::XMaterial;
using vorn_test::XWriter;

namespace {

// The screen shows world x and y from -4 to 4 (8 pixels a unit), y up.
constexpr u32 kSize = 64;
constexpr f32 kWorldSize = 8;
constexpr f32 kPixelsPerUnit = kSize / kWorldSize;

// Pixel column and row of a world point on the z = 0 plane.
u32 column(f32 x) { return static_cast<u32>(std::lround((x + kWorldSize / 2) * kPixelsPerUnit)); }
u32 row(f32 y) { return static_cast<u32>(std::lround((kWorldSize / 2 - y) * kPixelsPerUnit)); }

u8 byteOf(double v) { return static_cast<u8>(std::lround(v * 255)); }

void expectColour(const video::SColor& got, u32 r, u32 g, u32 b, int tolerance, const char* what) {
  EXPECT_NEAR(got.getRed(), r, tolerance) << what;
  EXPECT_NEAR(got.getGreen(), g, tolerance) << what;
  EXPECT_NEAR(got.getBlue(), b, tolerance) << what;
}

class ObjectsDrawn : public vorn_test::AppFixture {
 protected:
  ObjectsDrawn() : AppFixture(video::EDT_OPENGL, kSize, kSize) {}

  void SetUp() override {
    AppFixture::SetUp();
    if (HasFatalFailure()) return;
    scene::ICameraSceneNode* camera = vnApp()->camera;
    camera->setPosition(core::vector3df(0, 0, -10));
    camera->setTarget(core::vector3df(0, 0, 0));
    core::matrix4 ortho;
    ortho.buildProjectionMatrixOrthoLH(kWorldSize, kWorldSize, 1, 100);
    camera->setProjectionMatrix(ortho, true);
  }

  vorn_test::FramePixels draw() {
    video::IVideoDriver* driver = vnApp()->driver;
    driver->beginScene(true, true, video::SColor(255, 0, 0, 0));
    vnApp()->smgr->drawAll();
    driver->endScene();
    return vorn_test::readFramePixels(driver);
  }

  // Loads the file as object id with its surfaces set up at time 0; the
  // fixed-function materials are drawn unlit, in their vertex colours.
  void loadUnlit(const std::string& name, s32 id, const std::vector<SurfaceState>& surfaces) {
    vnObjectLoad(name.c_str(), id);
    ASSERT_EQ(vnObjectExists(id), 1);
    vnObjectSurfacesUpdate(id, static_cast<s32>(surfaces.size()), surfaces.data(), 0);
    scene::ISceneNode* node = vnObjectGetMeshNode(id);
    if (!node) node = vnObjectGetAnimatedNode(id);
    node->setMaterialFlag(video::EMF_LIGHTING, false);
  }
};

TEST_F(ObjectsDrawn, AnUnlitSurfaceShowsItsColour) {
  loadUnlit(writeQuad("colour.x", XMaterial{{0.8f, 0.2f, 0.4f, 1}, ""}, 4), 1, {blankSurface()});
  const vorn_test::FramePixels frame = draw();
  expectColour(frame.at(column(0), row(0)), byteOf(0.8), byteOf(0.2), byteOf(0.4), 1, "centre");
  expectColour(frame.at(column(-1.9f), row(1.9f)), byteOf(0.8), byteOf(0.2), byteOf(0.4), 1,
               "corner");
  expectColour(frame.at(column(-3), row(0)), 0, 0, 0, 0, "outside");
  // Hidden, it is gone; shown again, it is back.
  vnObjectHide(1);
  expectColour(draw().at(column(0), row(0)), 0, 0, 0, 0, "hidden");
  vnObjectShow(1);
  vnObjectSetPosition(1, 2, 0, 0);
  vnObjectSetScale(1, 50, 50, 100);  // a 2 x 2 quad centred at x = 2
  const vorn_test::FramePixels moved = draw();
  expectColour(moved.at(column(2), row(0)), byteOf(0.8), byteOf(0.2), byteOf(0.4), 1, "moved");
  expectColour(moved.at(column(0.5f), row(0)), 0, 0, 0, 0, "left of the moved quad");
}

TEST_F(ObjectsDrawn, ATexturedQuadShowsItsTexelsInEveryImageFormat) {
  // A 4 x 4 texture on a 4 x 4 unit quad: each texel covers 8 x 8 pixels.
  Image texels(4, 4);
  for (u32 y = 0; y < 4; ++y)
    for (u32 x = 0; x < 4; ++x)
      texels.set(x, y,
                 {static_cast<u8>(40 + 60 * x), static_cast<u8>(30 + 70 * y),
                  static_cast<u8>(200 - 40 * x), 255});
  const Image flat(16, 16, {200, 120, 40, 255});  // JPEG keeps flat colour
  const struct {
    const char* file;
    const Image& image;
    int tolerance;
  } cases[] = {
      {"t.png", texels, 2}, {"t.bmp", texels, 2}, {"t.tga", texels, 2}, {"t.jpg", flat, 6}};
  s32 id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(vorn_test::writeImage(temp.path(c.file), c.image));
    const std::string mesh = std::string(c.file) + ".x";
    loadUnlit(writeQuad(mesh, XMaterial{{1, 1, 1, 1}, c.file}, 4), id, {blankSurface()});
    // Moved by half a pixel, so that texel centres fall on pixel centres
    // (texel tx, ty at pixel 20 + 8 tx, 20 + 8 ty) and filtering adds nothing.
    const f32 halfPixel = 0.5f / kPixelsPerUnit;
    vnObjectSetPosition(id, halfPixel, -halfPixel, 0);
    const vorn_test::FramePixels frame = draw();
    for (u32 ty = 0; ty < 4; ++ty)
      for (u32 tx = 0; tx < 4; ++tx) {
        const u32 texelPixels = static_cast<u32>(kPixelsPerUnit);
        const u32 x = column(-2) + texelPixels * tx + texelPixels / 2;
        const u32 y = row(2) + texelPixels * ty + texelPixels / 2;
        const vorn_test::Rgba want = c.image.at(tx * c.image.width / 4, ty * c.image.height / 4);
        const std::string what = "texel " + std::to_string(tx) + "," + std::to_string(ty);
        expectColour(frame.at(x, y), want[0], want[1], want[2], c.tolerance, what.c_str());
      }
    vnObjectFree(id++);
  }
}

// Six face colours of the test cube map, +X, -X, +Y, -Y, +Z, -Z.
const vorn_test::Rgba kFaces[6] = {{255, 0, 0, 255},   {0, 255, 0, 255},   {0, 0, 255, 255},
                                   {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 255}};

const char* const kCubeShader = R"(// Shows the cube map in the direction of the vertex normal.
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
//texture 0 env.png cube
//float4x4 WorldViewProjection: WorldViewProjectionTranspose;
// [VORN_END]
float4x4 WorldViewProjection;
samplerCUBE Env : register(s0);
struct VSOut { float4 position : POSITION; float3 normal : TEXCOORD0; };
VSOut VS(float4 position : POSITION, float3 normal : NORMAL) {
  VSOut o;
  o.position = mul(position, WorldViewProjection);
  o.normal = normal;
  return o;
}
float4 PS(float3 normal : TEXCOORD0) : COLOR0 { return texCUBE(Env, normal); }
)";

TEST_F(ObjectsDrawn, ACubeMappedSurfaceShowsTheFaceItsNormalPointsTo) {
  for (int i = 0; i < 6; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "env%02d.png", i);
    ASSERT_TRUE(vorn_test::writePng(temp.path(name), Image(4, 4, kFaces[i])));
  }
  temp.write("cube.hlsl", kCubeShader);
  // Three quads side by side whose normals point +X, -Z and +Y.
  const struct {
    f32 cx;
    std::array<float, 3> normal;
    int face;
  } quads[] = {{-2.5f, {1, 0, 0}, 0}, {0, {0, 0, -1}, 5}, {2.5f, {0, 1, 0}, 2}};
  vorn_test::XMesh mesh;
  for (const auto& q : quads) {
    vorn_test::XMesh one = vorn_test::xQuad(2, q.cx);
    for (auto& v : one.vertices) v.normal = q.normal;
    mesh = mesh.vertices.empty() ? one : vorn_test::xJoin(mesh, one);
  }
  mesh.materials = {XMaterial{}};
  XWriter x;
  vnObjectLoad(writeX("cube.x", x.mesh(mesh)).c_str(), 1);
  ASSERT_EQ(vnObjectExists(1), 1);
  SurfaceState s = blankSurface();
  s.hasShader = 1;
  s.shaderName = "cube.hlsl";
  std::string shown;
  capture([&] { vnObjectSurfacesUpdate(1, 1, &s, 0); }, &shown);
  ASSERT_EQ(shown, "");
  const video::SMaterial& m = vnObjectGetMeshNode(1)->getMaterial(0);
  ASSERT_NE(m.getTexture(0), nullptr);
  EXPECT_EQ(m.getTexture(0)->getTextureType(), static_cast<u32>(video::ETT_CUBE));
  const vorn_test::FramePixels frame = draw();
  for (const auto& q : quads) {
    const vorn_test::Rgba want = kFaces[q.face];
    const std::string what = "face " + std::to_string(q.face);
    expectColour(frame.at(column(q.cx), row(0)), want[0], want[1], want[2], 2, what.c_str());
  }
}

const char* const kTintShader = R"(// Red from a parameter, green from the time.
// [VORN_BEGIN]
//function vertexMain : VS
//function pixelMain : PS
//float4x4 WorldViewProjection: WorldViewProjectionTranspose;
//float Tint : 0; pixel
//float Seconds : Time0_X; pixel
// [VORN_END]
float4x4 WorldViewProjection;
float Tint;
float Seconds;
float4 VS(float4 position : POSITION) : POSITION { return mul(position, WorldViewProjection); }
float4 PS() : COLOR0 { return float4(Tint, Seconds / 4, 0, 1); }
)";

TEST_F(ObjectsDrawn, SurfaceValuesThatChangeOverTimeChangeThePixel) {
  temp.write("tint.hlsl", kTintShader);
  XWriter x;
  vorn_test::XMesh quads =
      vorn_test::xJoin(vorn_test::xQuad(2, -2), vorn_test::xQuad(2, 2, 0, 0, 1));
  quads.materials = {XMaterial{}, XMaterial{{0.5f, 0.5f, 0.5f, 1}, ""}};
  vnObjectLoad(writeX("two.x", x.mesh(quads)).c_str(), 1);
  ASSERT_EQ(vnObjectExists(1), 1);
  vnObjectGetMeshNode(1)->getMaterial(1).Lighting = false;
  // Surface 0: the shader, its Tint animated; surface 1: outlines switched
  // on with a size below 1 (wireframe) at the second step.
  std::vector<SurfaceState> surfaces(2, blankSurface());
  surfaces[0].hasShader = 1;
  surfaces[0].shaderName = "tint.hlsl";
  surfaces[0].paramCount = 1;
  surfaces[0].params[0] = {"tint", 0.25f};
  vnObjectSurfacesUpdate(1, 2, surfaces.data(), 1000);
  vnObjectGetMeshNode(1)->getMaterial(1).Lighting = false;
  vorn_test::FramePixels frame = draw();
  expectColour(frame.at(column(-2), row(0)), byteOf(0.25), byteOf(0.25), 0, 2, "tint at 1 s");
  expectColour(frame.at(column(2), row(0)), byteOf(0.5), byteOf(0.5), byteOf(0.5), 2,
               "solid at 1 s");

  surfaces[0].params[0].value = 0.75f;
  surfaces[1].channels[SURFACE_RENDER_OUTLINES].value.u[0] = 1;
  surfaces[1].channels[SURFACE_LINE_SIZE].value.f[0] = 0.5f;
  vnObjectSurfacesUpdate(1, 2, surfaces.data(), 2000);
  frame = draw();
  expectColour(frame.at(column(-2), row(0)), byteOf(0.75), byteOf(0.5), 0, 2, "tint at 2 s");
  expectColour(frame.at(column(2.3f), row(0.3f)), 0, 0, 0, 0, "wireframe inside");
}

TEST_F(ObjectsDrawn, AnAnimatedMeshShowsThePoseOfItsFrame) {
  vorn_test::XFrame root{"Root", {0, 0, 0}, {vorn_test::xQuad(2)}, {}};
  root.meshes[0].materials = {XMaterial{{0, 1, 0, 1}, ""}};
  XWriter x;
  x.frame(root).positionKeys("Root", {{0, {-2, 0, 0}}, {20, {2, 0, 0}}});
  loadUnlit(writeX("slide.x", x), 1, {blankSurface()});
  ASSERT_NE(vnObjectGetAnimatedNode(1), nullptr);
  // Linear between the keys: x = -2 + 4 f / 20.
  for (f32 f : {0.0f, 5.0f, 10.0f, 12.5f}) {
    SCOPED_TRACE(f);
    vnObjectSetFrame(1, f);
    const vorn_test::FramePixels frame = draw();
    const f32 cx = -2 + 4 * f / 20;
    expectColour(frame.at(column(cx), row(0)), 0, 255, 0, 1, "centre of the pose");
    expectColour(frame.at(column(cx - 0.8f), row(0)), 0, 255, 0, 1, "left edge inside");
    expectColour(frame.at(column(cx + 0.8f), row(0)), 0, 255, 0, 1, "right edge inside");
    expectColour(frame.at(column(cx - 1.3f), row(0)), 0, 0, 0, 0, "left outside");
    expectColour(frame.at(column(cx + 1.3f), row(0)), 0, 0, 0, 0, "right outside");
  }
}

}  // namespace
