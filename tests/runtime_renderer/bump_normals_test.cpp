// Bump images in the normal buffer on every kind of object: a static mesh
// (rebuilt with tangents) is the reference that an animated mesh and a mesh
// shared from an object without bump must match; a terrain, which cannot get
// tangents, must store its own normal as if it had no bump image.
#include <filesystem>

#include "image_writer.h"
#include "renderer_scene.h"
#include "temp_dir.h"
#include "x_writer.h"

using namespace irr;

namespace {

constexpr f32 kDepth = 400;
// Normal buffer pixel at the centre of the screen.
constexpr u32 kCentreX = vorn_test::kWidth / 2;
constexpr u32 kCentreY = vorn_test::kHeight / 2;

class BumpNormals : public vorn_test::RendererScene {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.dir());
    RendererScene::SetUp();
    if (HasFatalFailure()) return;
    vorn_test::XWriter quad;
    quad.mesh(vorn_test::xQuad(400));
    folder_.write("quad.x", quad.text());
    // The same quad on a frame with keys: an animated mesh of 30 frames
    // that keeps its pose.
    vorn_test::XFrame root{"Root", {0, 0, 0}, {vorn_test::xQuad(400)}, {}};
    vorn_test::XWriter animated;
    animated.frame(root).positionKeys("Root", {{0, {0, 0, 0}}, {29, {0, 0, 0}}});
    folder_.write("walk.x", animated.text());
    // A normal map tilted toward +u: with bumpiness 4 the stored normal is
    // the surface normal turned half way to the tangent.
    ASSERT_TRUE(vorn_test::writePng(folder_.path("tilt.png"),
                                    vorn_test::Image(2, 2, {255, 128, 255, 255})));
    // A flat 257 x 257 height map.
    folder_.write("hill.terrain_height.raw", std::string(257 * 257 * 2, '\0'));
    bump_ = surfaceWith("tilt.png");
    plain_ = surfaceWith(nullptr);
  }
  void TearDown() override {
    for (s32 id : loaded_) vnObjectFree(id);
    RendererScene::TearDown();
    std::filesystem::current_path(previous_);
  }

  static SurfaceState surfaceWith(const char* bumpImage) {
    SurfaceState s{};
    s.name = "skin";
    s.channels[SURFACE_BASE_COLOR].kind = CHANNEL_KIND_VEC3;
    s.channels[SURFACE_BASE_COLOR].value.f[0] = 1;
    s.channels[SURFACE_BUMP].kind = CHANNEL_KIND_FLOAT;
    s.channels[SURFACE_BUMP].value.f[0] = 4;
    s.channels[SURFACE_BUMP].textureImage = bumpImage;
    return s;
  }

  // Loads (or shares) an object with one surface set up at time 0, at the
  // depth in front of the camera.
  void place(s32 id, const SurfaceState& surface, const char* file, s32 shareFrom = -1) {
    if (shareFrom >= 0) {
      vnObjectClone(id, shareFrom);
    } else {
      vnObjectLoad(file, id);
    }
    ASSERT_EQ(vnObjectExists(id), 1) << id;
    loaded_.push_back(id);
    testing::internal::CaptureStdout();
    vnObjectSurfacesUpdate(id, 1, &surface, 0);
    testing::internal::GetCapturedStdout();
    vnObjectSetPosition(id, 0, 0, kDepth);
  }

  // The normal buffer's red and green at the centre with only the object shown.
  video::SColor normalOf(s32 only) {
    for (s32 id : loaded_) {
      if (id == only) {
        vnObjectShow(id);
      } else {
        vnObjectHide(id);
      }
    }
    frame();
    return readTarget("normalRTT", "return t;").at(kCentreX, kCentreY);
  }

  SurfaceState bump_{};
  SurfaceState plain_{};

 private:
  vorn_test::TempDir folder_;
  std::filesystem::path previous_;
  std::vector<s32> loaded_;
};

void expectSameNormal(video::SColor got, video::SColor expected, const char* what) {
  EXPECT_NEAR(got.getRed(), expected.getRed(), 2) << what;
  EXPECT_NEAR(got.getGreen(), expected.getGreen(), 2) << what;
}

TEST_F(BumpNormals, AnimatedAndSharedMeshesTiltTheirNormalsAsAStaticMeshDoes) {
  place(1, bump_, "quad.x");
  place(2, plain_, "quad.x");
  place(3, bump_, "walk.x");
  place(4, plain_, "quad.x");
  place(5, bump_, nullptr, 4);  // shares the mesh of 4, which has no tangents

  const video::SColor reference = normalOf(1);
  const video::SColor flat = normalOf(2);
  // The tilt is toward +u, which runs along +x on screen: the encoded x
  // moves well away from the flat value, y stays.
  EXPECT_GT(std::abs(static_cast<int>(reference.getRed()) - static_cast<int>(flat.getRed())), 40);
  EXPECT_NEAR(reference.getGreen(), flat.getGreen(), 2);

  expectSameNormal(normalOf(3), reference, "animated");
  expectSameNormal(normalOf(5), reference, "shared");
}

TEST_F(BumpNormals, ATerrainStoresItsOwnNormalWithoutItsBump) {
  // Looking down on the middle of the terrain.
  place(1, bump_, "hill.terrain.layer1.x");
  // A terrain's box is already in world space.
  const core::vector3df middle = vnApp()->smgr->getSceneNodeFromId(1)->getBoundingBox().getCenter();
  app->camera->setPosition(middle + core::vector3df(0, 300, -100));
  app->camera->setTarget(middle);
  const video::SColor withBump = normalOf(1);
  EXPECT_NE(withBump.color, normalOf(-1).color);  // the terrain is there
  place(2, plain_, "hill.terrain.layer1.x");
  expectSameNormal(withBump, normalOf(2), "terrain");
}

}  // namespace
