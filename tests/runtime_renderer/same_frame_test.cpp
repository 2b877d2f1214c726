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
// also checks that the frame shows something that is not black. Returns the
// frame of the full-screen passes.
vorn_test::FramePixels expectSameFrameBothWays(const std::function<vorn_test::FramePixels()>& draw,
                                               bool expectLight = true) {
  vnLppSetFullScreenPasses(true);
  const vorn_test::FramePixels full = draw();
  vnLppSetFullScreenPasses(false);
  const vorn_test::FramePixels bounded = draw();
  if (full.rgba.size() != bounded.rgba.size()) {
    ADD_FAILURE() << "the frames differ in size";
    return full;
  }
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
  return full;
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

// Surfaces just before the far plane, where a 16-bit depth buffer no longer
// tells them from it (beyond about 540 units with the range 0.01 .. 3000,
// 985 with 1 .. 1000 and 19400 with 10 .. 20000), are lit as the full-screen
// passes light them, by every kind of light. The scene is drawn in units of
// the far distance: a square at 0.99 of it and one at 0.998, side by side
// (the depth pass's small depth offset leaves out the last 3 units before
// the far plane at 0.01 .. 3000).
TEST_F(SameFrame, SurfacesNearAndAtTheFarPlane) {
  for (s32 id = 1; id <= 3; ++id) objectNode(id)->setVisible(false);
  const f32 depths[] = {0.99f, 0.998f};
  const f32 sideways[] = {-0.15f, 0.15f};
  for (s32 i = 0; i < 2; ++i) addObjectSquare(4 + i, sideways[i], 0, depths[i], 0.12f);

  struct Range {
    f32 nearValue, farValue;
  };
  const Range ranges[] = {{0.01f, 3000}, {1, 1000}, {10, 20000}};
  struct Light {
    const char* name;
    std::function<void(f32 far)> add;
  };
  const Light lights[] = {
      {"point light in front of the squares",
       [this](f32 far) { addPoint(0, 0, 0.9f * far, 0.5f * far); }},
      {"spot light from the camera",
       [this](f32 far) { vnLightSetSpot(addPoint(0, 0, 0, 1.2f * far), 10, 25); }},
      {"distant light",
       [this](f32) {
         const s32 id = addPoint(0, 0, 0, 1);
         vnLightSetDirectional(id);
         vnLightSetRotation(id, 20, 30, 0);
       }},
  };
  for (const Range& range : ranges) {
    vnCameraSetRange(range.nearValue, range.farValue);
    for (s32 id = 4; id <= 5; ++id) {
      objectNode(id)->setScale(core::vector3df(range.farValue));
    }
    for (const Light& light : lights) {
      SCOPED_TRACE(testing::Message() << "range " << range.nearValue << " .. " << range.farValue
                                      << ", " << light.name);
      light.add(range.farValue);
      const vorn_test::FramePixels full = expectSameFrameBothWays(drawFrame());
      for (s32 i = 0; i < 2; ++i) {
        u32 px = 0, py = 0;
        pixelOf(core::vector3df(sideways[i], 0, depths[i]), &px, &py);
        const video::SColor centre = full.at(px, py);
        EXPECT_NE(centre.getRed() + centre.getGreen() + centre.getBlue(), 0u)
            << "the square at " << depths[i] << " of the far distance is not lit";
      }
      for (s32 id : lightIds) vnLightFree(id);
      lightIds.clear();
    }
  }
}

// The depth pass marks exactly the pixels it covers in the stencil buffer
// that the light buffer's target tests, anew in each frame: after a square
// is hidden, its pixels are no longer marked.
TEST_F(SameFrame, StencilMarksTheCoveredPixelsOfEachFrame) {
  addPoint(0, 0, 350, 300);
  frame();
  objectNode(2)->setVisible(false);
  frame();
  // Covered pixels hold a depth below the empty value 1.
  const vorn_test::FramePixels covered =
      readTarget("depthRTT", "return float4(t.r < 1 ? 1 : 0, 0, 0, 1);");
  video::ITexture* lightTarget = app->driver->findTexture("lightRTT");
  ASSERT_NE(lightTarget, nullptr);
  // The stencil values as the target keeps them, bottom row first; a byte
  // that is no mark stays where nothing could be read.
  std::vector<u8> marks(static_cast<size_t>(vorn_test::kWidth) * vorn_test::kHeight, 0xA5);
  app->driver->setRenderTarget(lightTarget, false, false);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, vorn_test::kWidth, vorn_test::kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE,
               marks.data());
  app->driver->setRenderTarget(static_cast<video::ITexture*>(nullptr), false, false);
  size_t differing = 0, coveredCount = 0;
  for (u32 y = 0; y < vorn_test::kHeight; ++y) {
    for (u32 x = 0; x < vorn_test::kWidth; ++x) {
      const bool isCovered = covered.at(x, y).getRed() == 255;
      coveredCount += isCovered;
      const u8 mark =
          marks[static_cast<size_t>(vorn_test::kHeight - 1 - y) * vorn_test::kWidth + x];
      if (mark != (isCovered ? 1 : 0) && differing++ < 5) {
        ADD_FAILURE() << "pixel " << x << "," << y << " has the mark " << int(mark)
                      << (isCovered ? ", covered" : ", not covered");
      }
    }
  }
  EXPECT_EQ(differing, 0u);
  EXPECT_GT(coveredCount, 0u);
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
