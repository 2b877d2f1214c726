// The light pass drawn only where lights can reach gives exactly the frame
// of the full-screen passes: a table of small scenes with point, spot and
// distant lights placed in and out of the view, and each part of the sample
// demo at several times.
#include <filesystem>

#include "camera.h"
#include "emitters.h"
#include "lights.h"
#include "lpp_renderer.h"
#include "renderer_scene.h"
#include "sample_content.h"
#include "scene_animation.h"
#include "scene_table.h"
#include "temp_dir.h"

using namespace irr;

namespace {

// Draws a frame each way and compares every byte; unless told otherwise,
// also checks that the frame shows something that is not black.
void expectSameFrameBothWays(const std::function<vorn_test::FramePixels()>& draw,
                             bool expectLight = true) {
  vnLppSetFullScreenPasses(true);
  const vorn_test::FramePixels full = draw();
  vnLppSetFullScreenPasses(false);
  const vorn_test::FramePixels bounded = draw();
  ASSERT_EQ(full.rgba.size(), bounded.rgba.size());
  size_t differing = 0, lit = 0;
  for (size_t i = 0; i < full.rgba.size(); i += 4) {
    if (!std::equal(&full.rgba[i], &full.rgba[i + 4], &bounded.rgba[i])) {
      if (differing++ < 5) {
        ADD_FAILURE() << "pixel " << (i / 4) % full.width << "," << (i / 4) / full.width
                      << " differs";
      }
    }
    lit += full.rgba[i] + full.rgba[i + 1] + full.rgba[i + 2] != 0;
  }
  EXPECT_EQ(differing, 0u);
  if (expectLight) {
    EXPECT_GT(lit, 0u) << "the case shows nothing";
  }
}

class SameFrame : public vorn_test::RendererScene {
 protected:
  void SetUp() override {
    RendererScene::SetUp();
    // Squares at three depths, overlapping, with background around them;
    // shiny so that the specular term shows.
    const f32 squares[3][4] = {{0, 0, 500, 150}, {-120, 60, 300, 60}, {200, -100, 700, 200}};
    for (s32 i = 0; i < 3; ++i) {
      surfaceCtx_s* s =
          addObjectSquare(i + 1, squares[i][0], squares[i][1], squares[i][2], squares[i][3]);
      setFloat(s, SURFACE_SPECULARITY, 0.6f);
      setFloat(s, SURFACE_GLOSSINESS, 0.4f);
    }
  }
  void TearDown() override {
    for (s32 id : lightIds) vnLightFree(id);
    vnLppSetFullScreenPasses(false);
    RendererScene::TearDown();
  }

  s32 addPoint(f32 x, f32 y, f32 z, f32 range, u32 colour = 0xFFFFC080) {
    const s32 id = static_cast<s32>(lightIds.size()) + 1;
    vnLightCreate(id);
    vnLightSetPosition(id, x, y, z);
    vnLightSetRange(id, range);
    vnLightSetColor(id, colour);
    lightIds.push_back(id);
    return id;
  }

  // An image of smoothly varying texels, for bump and reflection maps.
  video::ITexture* ripples(const char* name) {
    video::IImage* image =
        app->driver->createImage(video::ECF_A8R8G8B8, core::dimension2du(16, 16));
    for (u32 y = 0; y < 16; ++y) {
      for (u32 x = 0; x < 16; ++x) {
        image->setPixel(x, y,
                        video::SColor(255, 128 + 100 * std::sin(x * 0.8),
                                      128 + 90 * std::cos(y * 0.7), 200 + (x + y) % 50));
      }
    }
    video::ITexture* texture = app->driver->addTexture(name, image);
    image->drop();
    return texture;
  }

  std::function<vorn_test::FramePixels()> drawFrame() {
    return [this] { return frame(); };
  }

  std::vector<s32> lightIds;
};

TEST_F(SameFrame, LightsInAndAroundTheView) {
  struct Case {
    const char* name;
    std::function<void()> lights;
    bool lightsSomething;
  };
  const Case cases[] = {
      {"point light inside the view", [this] { addPoint(50, 0, 350, 300); }, true},
      {"small point light", [this] { addPoint(-20, 10, 480, 40); }, true},
      {"point light outside the view, reaching in", [this] { addPoint(900, 0, 500, 800); }, true},
      {"point light behind the camera, reaching in", [this] { addPoint(0, 50, -200, 700); }, true},
      {"point light wholly behind the camera", [this] { addPoint(0, 0, -600, 300); }, false},
      {"point light touching the near plane", [this] { addPoint(10, 0, vorn_test::kNear, 600); },
       true},
      {"point light with a huge range", [this] { addPoint(0, 0, 200, 1e7f); }, true},
      {"spot light from the camera", [this] { vnLightSetSpot(addPoint(0, 0, 0, 2000), 10, 25); },
       true},
      {"spot light beside the squares",
       [this] {
         const s32 id = addPoint(-300, 0, 400, 900);
         vnLightSetSpot(id, 20, 40);
         vnLightSetRotation(id, 0, 60, 0);
       },
       true},
      {"distant light",
       [this] {
         const s32 id = addPoint(0, 0, 0, 100);
         vnLightSetDirectional(id);
         vnLightSetRotation(id, 20, 30, 0);
       },
       true},
      {"eight lights of every kind and an ambient colour",
       [this] {
         vnLightSetAmbient(0xFF101010);
         for (s32 i = 0; i < 6; ++i) addPoint(i * 80.f - 200, (i % 3) * 60.f - 60, 420, 150);
         vnLightSetSpot(addPoint(100, 100, 100, 800), 15, 30);
         vnLightSetDirectional(addPoint(0, 0, 0, 1));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.lights();
    expectSameFrameBothWays(drawFrame(), c.lightsSomething);
    for (s32 id : lightIds) vnLightFree(id);
    lightIds.clear();
    vnLightSetAmbient(0);
  }
}

TEST_F(SameFrame, BumpReflectiveAndGlowingSurfaces) {
  surfaceCtx_s* front = &static_cast<vnObject*>(vnListGet(app->objectList, 1))->surfaces[0];
  surfaceCtx_s* closer = &static_cast<vnObject*>(vnListGet(app->objectList, 2))->surfaces[0];
  front->channelTextures[SURFACE_BUMP] = ripples("bump");
  setFloat(front, SURFACE_BUMP, 2);
  closer->channelTextures[SURFACE_REFLECTION_IMAGE] = ripples("reflection");
  setInt(closer, SURFACE_REFLECTION_OPTIONS, 2);
  setFloat(closer, SURFACE_REFLECTIVITY, 0.5f);
  setFloat(closer, SURFACE_GLOW_VALUE, 0.8f);
  setFloat(closer, SURFACE_LUMINOSITY, 0.3f);
  app->glowEffect = 1;
  app->glowIntensity = 0.7f;
  app->glowRadius = 20;
  addPoint(0, 0, 380, 250);
  vnLightSetSpot(addPoint(-150, 80, 100, 600), 10, 30);
  expectSameFrameBothWays(drawFrame());
}

// The sample demo's scenes, loaded as its parts load them, drawn at a few
// times of each part. Emitters stay hidden: their particles follow the
// clock, not the scene time, so two frames would differ by them alone.
class SameFrameSampleDemo : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(sample_demo::writeSampleDemo(dir.dir(), true));
    ASSERT_EQ(vnDeviceCreate(vorn_test::kWidth, vorn_test::kHeight, 32, 0, 0, 0, 1, 0), 0);
    std::filesystem::current_path(dir.path("scenes"));
  }
  void TearDown() override {
    vnDeviceDestroy();
    vnLppSetFullScreenPasses(false);
    std::filesystem::current_path("/");
  }

  static vorn_test::FramePixels drawFrame() {
    EXPECT_TRUE(vnApp()->device->run());
    vnDrawFrame();
    return vorn_test::readFramePixels(vnApp()->driver);
  }

  vorn_test::TempDir dir;
};

TEST_F(SameFrameSampleDemo, EachPartAtSeveralTimes) {
  struct Part {
    const char* scene;
    f32 nearValue, farValue;
    s32 lengthMs;
  };
  const Part parts[] = {{"intro.vorn", 0.5f, 200, sample_demo::kPartLengthsMs[0]},
                        {"terrain.vorn", 10, 20000, sample_demo::kPartLengthsMs[1]},
                        {"glow.vorn", 0.5f, 200, sample_demo::kPartLengthsMs[2]}};
  for (const Part& part : parts) {
    SCOPED_TRACE(part.scene);
    ASSERT_EQ(vnSceneLoad(part.scene, 0, 1, 0, 0, 0, "scenes", 0), 0);
    vnSceneShow(0);
    for (s32 i = 0; i < vnSceneEmitterCount(0); ++i) {
      vnEmitterHide(vnSceneSlotGet(0)->firstEmitterId + i);
    }
    vnCameraSetRange(part.nearValue, part.farValue);
    for (s32 t : {0, part.lengthMs / 3, part.lengthMs * 2 / 3, part.lengthMs - 1}) {
      SCOPED_TRACE(testing::Message() << "at " << t << " ms");
      vnSceneAnimate(0, t);
      expectSameFrameBothWays(drawFrame);
    }
    vnSceneUnload(0);
  }
}

}  // namespace
