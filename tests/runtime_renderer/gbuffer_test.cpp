// The depth pass: what the normal and depth targets hold for a known square,
// which materials it leaves to the engine, the frame's cleared alpha, and
// node materials put back exactly after every pass.
#include <cstring>

#include "renderer_scene.h"

using namespace irr;
using vorn_test::byteOf;

namespace {

class GBuffer : public vorn_test::RendererScene {};

TEST_F(GBuffer, TargetsHoldTheEncodedNormalSpecularGlossinessAndLinearDepth) {
  // A square turned 15 degrees about x and 25 about y, filling the view.
  const core::vector3df centre(0, 0, 400);
  const core::vector3df turn(15, 25, 0);
  surfaceCtx_s* surface = addObjectSquare(1, 0, 0, 0, 2000);
  scene::ISceneNode* node = objectNode(1);
  node->setPosition(centre);
  node->setRotation(turn);
  setFloat(surface, SURFACE_SPECULARITY, 0.3f);
  setFloat(surface, SURFACE_GLOSSINESS, 0.6f);

  core::matrix4 rotation;
  rotation.setRotationDegrees(turn);
  core::vector3df normal(0, 0, -1);
  rotation.rotateVect(normal);
  const core::vector2df encoded = vorn_test::encodeNormal(normal);
  // Depth along the view ray through a screen point, on the square's plane.
  auto depthAt = [&](vorn_test::Ndc p) {
    const core::vector3df ray = pointAt(p, 1);
    return centre.dotProduct(normal) / ray.dotProduct(normal);
  };

  struct Case {
    u32 depthOfField;
  };
  for (const Case c : {Case{0}, Case{1}}) {
    app->depthOfField = c.depthOfField;
    frame();
    const vorn_test::FramePixels normals = readTarget("normalRTT", "return t;");
    const vorn_test::FramePixels depths = readTarget("depthRTT", "return float4(t.r, t.g, 0, 1);");
    for (u32 py : {10u, 48u, 90u}) {
      for (u32 px : {6u, 64u, 120u}) {
        SCOPED_TRACE(testing::Message() << "dof " << c.depthOfField << " at " << px << "," << py);
        const video::SColor n = normals.at(px, py);
        EXPECT_NEAR(n.getRed(), byteOf(encoded.X), 1);
        EXPECT_NEAR(n.getGreen(), byteOf(encoded.Y), 1);
        EXPECT_NEAR(n.getBlue(), byteOf(0.3), 1);
        EXPECT_NEAR(n.getAlpha(), byteOf(0.6), 1);
        const video::SColor d = depths.at(px, py);
        EXPECT_IN_RANGE(
            d.getRed(),
            rangeOver(
                px, py, [&](vorn_test::Ndc p) { return depthAt(p) / vorn_test::kFar; }, 1));
        // Blur factor with the default focus: behind the focus at 360, toward
        // the far distance 1000.
        const auto blur = [&](vorn_test::Ndc p) {
          const double z = depthAt(p);
          const double f = z < 360 ? (z - 360) / (360 - 80) : std::min(1.0, (z - 360) / 640);
          return c.depthOfField ? f * 0.5 + 0.5 : 0.0;
        };
        EXPECT_IN_RANGE(d.getGreen(), rangeOver(px, py, blur));
      }
    }
  }
}

TEST_F(GBuffer, ExcludedMaterialsStayOutOfTheTargetsAndDrawThemselves) {
  // Left: an object drawn by the renderer. Right: an object whose surface is
  // transparent, drawn with its own unlit green material.
  addObjectSquare(1, -300, 0, 500, 250);
  surfaceCtx_s* excluded = addObjectSquare(2, 300, 0, 500, 250);
  setFloat(excluded, SURFACE_TRANSPARENCY, 0.5f);
  scene::IMeshSceneNode* node = objectNode(2);
  video::S3DVertex* v =
      static_cast<video::S3DVertex*>(node->getMesh()->getMeshBuffer(0)->getVertices());
  for (u32 i = 0; i < 4; ++i) v[i].Color = video::SColor(255, 0, 200, 0);

  const vorn_test::FramePixels shown = frame();
  const vorn_test::FramePixels normals = readTarget("normalRTT", "return t;");
  const u32 left = 20, right = 108, y = 48;
  // The drawn square faces the camera: stored normal (0, 0, 1).
  EXPECT_EQ(normals.at(left, y).getRed(), byteOf(0.5));
  EXPECT_EQ(normals.at(left, y).getGreen(), byteOf(0.5));
  // The excluded one leaves the empty value (0, 0.5, 0, 0).
  const video::SColor empty = normals.at(right, y);
  EXPECT_EQ(empty.getRed(), 0u);
  EXPECT_EQ(empty.getGreen(), byteOf(0.5));
  EXPECT_EQ(empty.getBlue(), 0u);
  EXPECT_EQ(empty.getAlpha(), 0u);
  const video::SColor green = shown.at(right, y);
  EXPECT_EQ(green.getRed(), 0u);
  EXPECT_EQ(green.getGreen(), 200u);
  EXPECT_EQ(green.getBlue(), 0u);
}

TEST_F(GBuffer, FrameStartsWithTheClearColourAndAlphaZero) {
  vnSetClearColor(0xFF102030);
  addObjectSquare(1, 0, 0, 500, 20);
  const vorn_test::FramePixels shown = frame();
  for (u32 py : {0u, vorn_test::kHeight - 1}) {
    for (u32 px : {0u, vorn_test::kWidth - 1}) {
      EXPECT_EQ(shown.at(px, py).color, 0x00102030u) << px << "," << py;
    }
  }
}

u32 bitsOf(f32 v) {
  u32 bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

f32 floatOf(u32 bits) {
  f32 v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

TEST_F(GBuffer, MaterialsAreExactlyAsBeforeAfterEachFrame) {
  // A node with more materials than its object has surfaces: the second
  // material has no surface and keeps its settings in both passes.
  surfaceCtx_s* surface = addObjectSquare(1, 0, 0, 500, 300);
  surface->channelTextures[SURFACE_BUMP] = app->driver->findTexture("HalfScreen[0]");
  scene::IMeshSceneNode* node = objectNode(1);
  scene::SMesh* mesh = static_cast<scene::SMesh*>(node->getMesh());
  scene::SMeshBuffer* second = new scene::SMeshBuffer();
  mesh->addMeshBuffer(second);
  second->drop();
  node->setMesh(mesh);
  ASSERT_EQ(node->getMaterialCount(), 2u);

  video::ITexture* texture = app->driver->findTexture("lightRTT");
  const u32 params[2][2] = {{0x7FC01234u, 0x12345678u}, {0xFFFFFFFFu, 0x00000001u}};
  for (u32 i = 0; i < 2; ++i) {
    video::SMaterial& m = node->getMaterial(i);
    m.MaterialType = video::EMT_SOLID;
    m.MaterialTypeParam = floatOf(params[i][0]);
    m.MaterialTypeParam2 = floatOf(params[i][1]);
    m.setTexture(3, texture);
  }
  frame();
  frame();
  for (u32 i = 0; i < 2; ++i) {
    const video::SMaterial& m = node->getMaterial(i);
    EXPECT_EQ(m.MaterialType, video::EMT_SOLID) << i;
    EXPECT_EQ(bitsOf(m.MaterialTypeParam), params[i][0]) << i;
    EXPECT_EQ(bitsOf(m.MaterialTypeParam2), params[i][1]) << i;
    EXPECT_EQ(m.getTexture(0), nullptr) << i;
    EXPECT_EQ(m.getTexture(3), texture) << i;
    // Layer 0 held the light buffer, read unfiltered and clamped, during
    // the final pass.
    EXPECT_TRUE(m.TextureLayer[0].BilinearFilter) << i;
    EXPECT_EQ(m.TextureLayer[0].TextureWrapU, video::ETC_REPEAT) << i;
    EXPECT_EQ(m.TextureLayer[0].TextureWrapV, video::ETC_REPEAT) << i;
  }
}

}  // namespace
