// Loading scenes into engine objects: ids derived from the slot's first ids,
// meshes shared within a folder (animated ones too) and terrains built for
// each user, lights and emitters, extras, visibility, parking, unloading,
// the surfaces forgotten when their objects go, and the reports of items
// that cannot be loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "camera.h"
#include "engine_scene.h"
#include "frame.h"
#include "frame_pixels.h"
#include "scene_animation.h"
#include "shader_callback.h"

using namespace irr;

namespace {

using scene_test::emitterRecord;
using scene_test::EngineScene;
using scene_test::lightRecord;
using scene_test::Scene;

using SceneLoad = EngineScene;

constexpr float kDegree = 3.14159265358979f / 180.0f;

TEST_F(SceneLoad, ObjectsTakeTheirIndexAsIdAndShareMeshesWithinTheirFolder) {
  quadMesh("a.layer1.x");
  quadMesh("b.layer1.x");
  Scene scene;
  scene.objects = {{"a:Layer1", "a.lwo"},
                   {"gap:Layer1", "gap.lwo", true},  // empty: no object, its id stays free
                   {"a2:Layer1", "a.lwo"},           // the mesh of object 0 again
                   {"b:Layer1", "b.lwo"}};
  const std::string folder = dir_.dir() + "/Scenes";
  const std::string sameFolderOtherCase = dir_.dir() + "/sCENES";
  ASSERT_EQ(load(scene, 0, 10, 0, 0, 0, folder), 0);
  ASSERT_EQ(load(scene, 1, 20, 100, 200, 0, sameFolderOtherCase), 0);
  ASSERT_EQ(load(scene, 2, 30, 300, 400, 0, dir_.dir() + "/other"), 0);

  // 'loaded': a mesh of its own; 'shared': a node on another object's mesh.
  struct Case {
    s32 id;
    const char* state;
  } cases[] = {
      {10, "loaded"}, {11, "none"}, {12, "shared"}, {13, "loaded"},  // first scene
      {20, "shared"}, {21, "none"}, {22, "shared"}, {23, "shared"},  // same folder
      {30, "loaded"}, {31, "none"}, {32, "shared"}, {33, "loaded"},  // another folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    vnObject* object = vnObjectGet(c.id);
    if (std::string(c.state) == "none") {
      EXPECT_EQ(object, nullptr);
      continue;
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->node->getID(), c.id);
    EXPECT_EQ(object->mesh != nullptr, std::string(c.state) == "loaded");
  }
  EXPECT_EQ(vnSceneFindSharedObject(sameFolderOtherCase.c_str(), "B.LAYER1.X"), 13);
  EXPECT_EQ(vnSceneFindSharedObject((dir_.dir() + "/elsewhere").c_str(), "b.layer1.x"), -1);
  EXPECT_EQ(vnSceneFindObject(1, "A2:layer1"), 22);
  EXPECT_EQ(vnSceneFindObject(1, "gap:Layer1"), -1);  // empty objects are not created
  EXPECT_EQ(vnSceneFindObject(1, "nothing"), -1);
}

// Two scenes of one folder: the second shares the animated mesh of the
// first and poses its own node; every use of a terrain, in one scene or in
// both, gets a terrain node of its own that draws.
TEST_F(SceneLoad, AnimatedMeshesAndTerrainsServeEverySceneOfTheirFolder) {
  vorn_test::XFrame root{"Root", {0, 0, 0}, {vorn_test::xQuad(1)}, {}};
  vorn_test::XWriter walker;
  walker.frame(root).positionKeys("Root", {{0, {0, 0, 0}}, {30, {5, 0, 0}}});
  dir_.write("walker.layer1.x", walker.text());
  dir_.write("hill.terrain_height.raw", std::string(257 * 257 * 2, '\0'));
  Scene scene;
  // Above the terrain's middle, looking along +Z and down.
  scene.cameras = {{"cam", {1.0f, 1.0f}}};
  scene.cameras[0].world = scene_test::place({-3800, 500, -5000}, {0, kDegree * 60, 0});
  scene.objects = {{"walker:Layer1", "walker.lwo"},
                   {"hill:Layer1", "hill.terrain.lwo"},
                   {"again:Layer1", "hill.terrain.lwo"}};
  for (scene_test::Object& o : scene.objects) o.surfaces = 1;  // the renderer draws surfaces
  vnSceneSetVerbose(1);
  testing::internal::CaptureStderr();
  ASSERT_EQ(load(scene, 0, 10, 0, 0), 0);
  ASSERT_EQ(load(scene, 1, 20, 100, 200), 0);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.find("cannot be loaded"), std::string::npos) << said;

  scene::IAnimatedMeshSceneNode* first = vnObjectGetAnimatedNode(10);
  scene::IAnimatedMeshSceneNode* second = vnObjectGetAnimatedNode(20);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(second->getMesh(), first->getMesh());
  EXPECT_EQ(vnObjectFrameCount(20), 30);
  vnSceneAnimate(1, 400);  // frame 10 at 25 frames per second
  EXPECT_NEAR(second->getFrameNr(), second->getStartFrame() + 10.0f, 1e-4);
  EXPECT_NEAR(first->getFrameNr(), first->getStartFrame(), 1e-4);

  const s32 terrains[] = {11, 12, 21, 22};
  for (s32 id : terrains) {
    SCOPED_TRACE(id);
    ASSERT_EQ(vnObjectExists(id), 1);
    scene::ISceneNode* node = vnApp()->smgr->getSceneNodeFromId(id);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getType(), scene::ESNT_TERRAIN);
    for (s32 other : terrains) {
      if (other != id) {
        EXPECT_NE(vnApp()->smgr->getSceneNodeFromId(other), node) << other;
      }
    }
  }
  // Each terrain alone, seen from above its middle, adds its triangles to
  // the frame; with none shown the frame holds only the renderer's own quads.
  auto trianglesWith = [&](s32 shown) {
    for (s32 id : terrains) {
      if (id == shown) {
        vnObjectShow(id);
        // A terrain's box is already in world space.
        const core::vector3df middle =
            vnApp()->smgr->getSceneNodeFromId(id)->getBoundingBox().getCenter();
        vnApp()->camera->setPosition(middle + core::vector3df(0, 300, -100));
        vnApp()->camera->setTarget(middle);
      } else {
        vnObjectHide(id);
      }
    }
    EXPECT_TRUE(vnApp()->device->run());
    vnDrawFrame();
    return vnApp()->driver->getPrimitiveCountDrawn();
  };
  for (s32 slot : {0, 1}) {
    vnSceneShow(slot);
    vnSceneAnimate(slot, 0);
    const u32 none = trianglesWith(-1);
    for (s32 id : terrains) {
      if (id / 10 == slot + 1) {
        EXPECT_GT(trianglesWith(id), none) << id;
      }
    }
    vnSceneHide(slot);
  }
}

// A surface the renderer marked is forgotten with its object: its handle
// names nothing after the unload, and loading, drawing and unloading again
// and again leaves the table of marks as it was.
TEST_F(SceneLoad, UnloadingForgetsTheSurfacesTheRendererMarked) {
  quadMesh("card.layer1.x", 1.0f);
  Scene scene;
  scene.cameras = {{"cam", {1.0f, 1.0f}}};
  scene.objects = {{"card:Layer1", "card.lwo"}};
  scene.objects[0].surfaces = 1;
  scene.objects[0].world = scene_test::place({0, 0, 5});
  const auto handleOf = [](const SurfaceChannelState* channels) {
    video::SMaterial material;
    vnShaderMarkSurface(material, channels);
    u32 handle = 0;
    std::memcpy(&handle, &material.MaterialTypeParam2, sizeof handle);
    return handle;
  };
  const auto cycle = [&] {
    ASSERT_EQ(load(scene, 0, 0, 0, 0), 0);
    vnSceneShow(0);
    vnSceneAnimate(0, 0);
    ASSERT_TRUE(vnApp()->device->run());
    vnDrawFrame();
    ASSERT_NE(vnObjectGetSurface(0, 0), nullptr);
    const u32 handle = handleOf(vnObjectGetSurface(0, 0)->channels);
    EXPECT_EQ(vnShaderMarkedSurface(handle), vnObjectGetSurface(0, 0)->channels);
    vnSceneUnload(0);
    EXPECT_EQ(vnShaderMarkedSurface(handle), nullptr);
  };
  // The handle a surface never seen before gets: the table's next free one.
  const auto nextHandle = [&] {
    SurfaceChannelState probe[SURFACE_CHANNEL_COUNT] = {};
    const u32 handle = handleOf(probe);
    vnShaderUnmarkSurface(probe);
    return handle;
  };
  cycle();
  const u32 next = nextHandle();
  for (int i = 0; i < 20; ++i) cycle();
  EXPECT_EQ(nextHandle(), next);
}

TEST_F(SceneLoad, LightsTakeTypeConesRangeAndColourWithTheLowByteOfEachChannel) {
  Scene scene;
  scene_test::Light spot{"spot", 2, {30 * kDegree, 5 * kDegree}};
  spot.own = {{"Intensity", {1.5f}}};  // 382 per channel, of which 126 is kept
  scene_test::Light point{"point", 1};
  point.own = {{"Intensity", {2.0f}}};  // 510: 254 kept
  point.falloff = 1;
  point.range = 50;
  scene_test::Light sun{"sun", 0};
  sun.color = {0.5f, 0.25f, 1.0f};
  scene.lights = {spot, point, sun};
  ASSERT_EQ(load(scene, 4, 0, 7, 0), 0);

  struct Case {
    s32 id;
    video::E_LIGHT_TYPE type;
    float diffuse[3];
    float radius;
  } cases[] = {
      {7, video::ELT_SPOT, {126, 126, 126}, 1e7f},
      {8, video::ELT_POINT, {254, 254, 254}, 50},
      {9, video::ELT_DIRECTIONAL, {127, 63, 255}, 100},  // a directional light keeps the engine's
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    vnLight* light = lightRecord(c.id);
    ASSERT_NE(light, nullptr);
    const video::SLight& data = light->node->getLightData();
    EXPECT_EQ(light->node->getLightType(), c.type);
    EXPECT_NEAR(data.DiffuseColor.r, c.diffuse[0] / 255.0f, 1e-6);
    EXPECT_NEAR(data.DiffuseColor.g, c.diffuse[1] / 255.0f, 1e-6);
    EXPECT_NEAR(data.DiffuseColor.b, c.diffuse[2] / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(data.Radius, c.radius);
  }
  // The load ends posed at time 0: inner cone is the cone less its soft edge.
  const video::SLight& spotData = lightRecord(7)->node->getLightData();
  EXPECT_NEAR(spotData.InnerCone, 25.0f, 1e-3);
  EXPECT_NEAR(spotData.OuterCone, 30.0f, 1e-3);
  EXPECT_EQ(vnSceneLightCount(4), 3);
}

TEST_F(SceneLoad, AfterLoadAllIsHiddenThenShownParkedAndUnloaded) {
  quadMesh("ship.layer1.x");
  particleImage("spark.png");
  Scene scene;
  scene.zenith = {0.5f, 0.25f, 1.0f};
  scene.objects = {{"ship:Layer1", "ship.lwo"}};
  scene.objects[0].world = scene_test::place({1, 2, 3});
  scene.lights = {{"lamp"}};
  scene.emitters = {{"fx", "spark.png"}};
  ASSERT_EQ(load(scene, 5, 40, 50, 60), 0);

  scene::ISceneNode* node = vnObjectGet(40)->node;
  scene::ILightSceneNode* light = lightRecord(50)->node;
  ASSERT_NE(emitterRecord(60), nullptr);
  scene::IParticleSystemSceneNode* emitter = emitterRecord(60)->node;
  auto visible = [&] {
    return std::string(node->isVisible() ? "o" : "-") + (light->isVisible() ? "l" : "-") +
           (emitter->isVisible() ? "e" : "-");
  };
  EXPECT_EQ(visible(), "---");
  EXPECT_EQ(vnLightNthVisible(0), nullptr);

  vnSetClearColor(0xFF000000);
  vnSceneShow(5);
  EXPECT_EQ(visible(), "ole");
  EXPECT_EQ(vnLightNthVisible(0), light);
  EXPECT_EQ(vnGetClearColor(), 0xFF7F3FFFu);  // the zenith colour, each channel x 255 truncated

  vnSceneParkObjects(5);
  EXPECT_EQ(visible(), "ol-");
  EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, -1000000));
  vnSceneShowEmitters(5);
  EXPECT_EQ(visible(), "ole");
  vnSceneAnimate(5, 0);
  EXPECT_EQ(node->getPosition(), core::vector3df(1, 2, 3));

  vnSceneHide(5);
  EXPECT_EQ(visible(), "---");

  // Loading into the loaded slot unloads it first: the same ids are free again.
  ASSERT_EQ(load(scene, 5, 40, 50, 60), 0);
  EXPECT_NE(vnObjectGet(40), nullptr);
  EXPECT_NE(lightRecord(50), nullptr);
  EXPECT_EQ(vnEmitterExists(60), 1);
  vnSceneUnload(5);
  EXPECT_EQ(vnObjectExists(40), 0);
  EXPECT_EQ(lightRecord(50), nullptr);
  EXPECT_EQ(vnEmitterExists(60), 0);
  EXPECT_EQ(vnSceneSlotGet(5), nullptr);
}

TEST_F(SceneLoad, AnExtraHasNoLightsHangsOnTheRigAndLeavesTheClearColour) {
  quadMesh("hud.layer1.x");
  particleImage("spark.png");
  Scene extra;
  extra.zenith = {1, 1, 1};
  extra.objects = {{"hud:Layer1", "hud.lwo"}};
  extra.lights = {{"l0"}, {"l1"}};
  extra.emitters = {{"fx", "spark.png"}};
  ASSERT_EQ(load(extra, 6, 70, 80, 90, 1), 0);

  EXPECT_EQ(vnSceneLightCount(6), 2);
  EXPECT_EQ(lightRecord(80), nullptr);
  EXPECT_EQ(lightRecord(81), nullptr);
  EXPECT_EQ(vnSceneSlotGet(6)->firstLightId, 80);
  EXPECT_EQ(vnObjectGet(70)->node->getParent(), vnApp()->cameraRig);
  ASSERT_NE(emitterRecord(90), nullptr);
  EXPECT_EQ(emitterRecord(90)->node->getParent(), vnApp()->cameraRig);

  vnSetClearColor(0xFF102030);
  vnSceneShow(6);
  EXPECT_EQ(vnGetClearColor(), 0xFF102030u);
  EXPECT_TRUE(vnObjectGet(70)->node->isVisible());
}

TEST_F(SceneLoad, BoxEmittersTakeTheSceneEmittersSizeLifeSpreadAndBox) {
  particleImage("spark.png");
  Scene scene;  // 25 frames per second
  scene.emitters = {{"fx", "spark.png", {10, 0, 0}}};
  scene.emitters[0].particleSize = 2;
  scene.emitters[0].lifeFrames = 25;  // 1000 ms
  scene.emitters[0].explosion = 0.5f;
  ASSERT_EQ(load(scene, 0, 0, 0, 9), 0);
  ASSERT_NE(emitterRecord(9), nullptr);
  EXPECT_EQ(emitterRecord(9)->isMeshEmitter, 0u);
  auto* box = static_cast<scene::IParticleBoxEmitter*>(emitterRecord(9)->node->getEmitter());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getMinStartSize(), core::dimension2df(2, 2));
  EXPECT_EQ(box->getMinLifeTime(), 1000u);
  EXPECT_EQ(box->getMaxAngleDegrees(), 22);  // 0.5 x 45 truncated
  EXPECT_NEAR(box->getBox().MinEdge.X, -5.00001f, 1e-5);
  EXPECT_NEAR(box->getBox().MaxEdge.Y, 0.00001f, 1e-6);
}

// What the load reports: with the verbosity flag only the items that cannot
// be loaded; always a mesh emitter without its object, an object with more
// surfaces than it can keep and an object without a usable mesh file name.
TEST_F(SceneLoad, ItemsThatCannotBeLoadedAreLeftOutAndReported) {
  quadMesh("many.layer1.x");
  quadMesh("ball.layer1.x");
  particleImage("spark.png");
  Scene scene;
  scene.objects = {{"lost:Layer1", "lost.lwo"},                       // 100: no mesh file
                   {"many:Layer1", "many.lwo"},                       // 101: 70 surfaces
                   {"ball:Layer1", "ball.lwo"},                       // 102
                   {"long:Layer1", std::string(300, 'l') + ".lwo"}};  // 103: name too long
  scene.objects[1].surfaces = 70;
  scene.emitters = {{"noimage", ""},                           // 200
                    {"fx", "missing.png"},                     // 201
                    {"nowhere", "spark.png", {0, 0, 0}},       // 202: a mesh emitter without object
                    {"ball:Layer1", "spark.png", {0, 0, 0}}};  // 203: on object 102
  const std::string setup = "surfaceSetup(): numSurfaces=70 > MAX_SURFACES=65\n";
  const std::string surfaces =
      "The object id=101 'many.layer1.x' numSurfaces=70 > NOF_SURFACE_MAX=65. Will result in "
      "corruption\n" +
      setup;
  const std::string tooLong =
      "vnSceneLoad: The object id=103 'long:Layer1' has no mesh file name of at most 255 "
      "characters\n";
  const std::string noObject = "fxemitter mesh id=202 image file='spark.png' cannot find object \n";
  const std::string always = surfaces + tooLong + noObject;
  const std::string verbose = "The object id=100 'lost.layer1.x' cannot be loaded\n" + surfaces +
                              tooLong + "fxemitter id=200 : image file='(null)' not set\n" +
                              "The fxemitter id=201 image file='missing.png' cannot be loaded\n" +
                              noObject +
                              "The fxemitter id=202 image file='spark.png' cannot be loaded\n";
  for (u32 flag : {0u, 1u}) {
    SCOPED_TRACE(flag);
    vnSceneSetVerbose(flag);
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    ASSERT_EQ(load(scene, 0, 100, 0, 200), 0);
    const std::string debug = testing::internal::GetCapturedStdout();
    const std::string messages = testing::internal::GetCapturedStderr();
    // Only the scene table's own lines: other parts may add their reports.
    std::string ours;
    for (size_t at = 0; at < messages.size();) {
      const size_t end = messages.find('\n', at);
      const std::string line = messages.substr(at, end - at + 1);
      for (const char* start : {"The ", "fxemitter", "vnSceneLoad", "surfaceSetup"}) {
        if (line.rfind(start, 0) == 0) ours += line;
      }
      at = end == std::string::npos ? messages.size() : end + 1;
    }
    EXPECT_EQ(ours, flag ? verbose : always);
    EXPECT_NE(debug.find(setup), std::string::npos) << debug;
    EXPECT_EQ(vnObjectExists(100), 0);
    EXPECT_EQ(vnObjectExists(103), 0);
    ASSERT_NE(vnObjectGet(101), nullptr);
    EXPECT_EQ(vnObjectGet(101)->numSurfaces, 65);  // the first 65 are kept
    for (s32 id : {200, 201, 202}) EXPECT_EQ(vnEmitterExists(id), 0) << id;
    ASSERT_NE(emitterRecord(203), nullptr);
    EXPECT_EQ(emitterRecord(203)->isMeshEmitter, 1u);
  }
}

}  // namespace
