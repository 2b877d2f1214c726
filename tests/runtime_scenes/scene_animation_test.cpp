// Posing loaded scenes at a time: the selected camera, extras riding with the
// camera, lights, emitters and objects set afresh at any time, and the
// animation frames of animated objects.
#include "scene_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "camera.h"
#include "engine_scene.h"
#include "frame.h"
#include "frame_pixels.h"

using namespace irr;

namespace {

using scene_test::emitterRecord;
using scene_test::EngineScene;
using scene_test::lightRecord;
using scene_test::place;
using scene_test::Scene;

using SceneAnimation = EngineScene;

constexpr float kPi = 3.14159265358979f;
constexpr float kDegree = kPi / 180.0f;

// Positions come through exactly; turns through the scene library's
// quaternions to within a hundredth of a degree or so.
void expectNear(const core::vector3df& actual, const core::vector3df& expected) {
  EXPECT_NEAR(actual.X, expected.X, 0.02);
  EXPECT_NEAR(actual.Y, expected.Y, 0.02);
  EXPECT_NEAR(actual.Z, expected.Z, 0.02);
}

TEST_F(SceneAnimation, TheSelectedCameraIsHeldToTheCameraList) {
  Scene scene;
  scene.cameras = {{"near", {1.0f, 1.0f}}, {"far", {0.5f, 0.5f}}};
  scene.cameras[0].world = place({1, 0, 0});
  scene.cameras[1].world = place({2, 0, 0}, {kPi / 2, 0, 0});
  scene.cameraAt = {5, -1, 1, 0};  // per frame at 25 frames per second
  ASSERT_EQ(load(scene, 0, 0, 0, 0), 0);
  struct Case {
    s32 t;
    float x, fovDegrees;
  } cases[] = {{0, 2, 0.5f / kDegree}, {40, 1, 1.0f / kDegree}, {80, 2, 0.5f / kDegree}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    vnSceneAnimate(0, c.t);
    expectNear(vnApp()->cameraRig->getPosition(), {c.x, 0, 0});
    EXPECT_NEAR(vnApp()->camera->getFOV(), c.fovDegrees * 3.14f / 230.0f, 1e-5);
  }
  vnSceneAnimate(0, 0);
  expectNear(vnApp()->cameraRig->getRotation(), {0, 90, 0});
}

TEST_F(SceneAnimation, ASceneWithoutCamerasLeavesTheCameraWhereItIs) {
  quadMesh("hud.layer1.x");
  Scene scene;
  ASSERT_EQ(load(scene, 0, 0, 0, 0), 0);
  Scene extra;
  extra.objects = {{"hud:Layer1", "hud.lwo"}};
  extra.objects[0].world = place({4, 5, 6});
  ASSERT_EQ(load(extra, 1, 10, 0, 0, 1), 0);

  vnCameraSetPosition(7, 8, 9);
  vnCameraSetRotation(0, 30, 0);
  vnSceneAnimate(0, 40);
  vnSceneAnimate(1, 40);
  expectNear(vnApp()->cameraRig->getPosition(), {7, 8, 9});
  expectNear(vnApp()->cameraRig->getRotation(), {0, 30, 0});
  // The extra's objects are offset by nothing.
  expectNear(vnObjectGet(10)->node->getPosition(), {4, 5, 6});
}

TEST_F(SceneAnimation, AnExtraSetsOnlyAmbientAndItsOwnItemsBesideTheMainScene) {
  quadMesh("hud.layer1.x");
  Scene main;
  main.cameras = {{"cam", {1.0f, 1.0f}}};
  main.cameras[0].world = place({1, 2, 3});
  main.lights = {{"lamp"}};
  main.glowEffect = 1;
  main.global = {{"GlowIntensity", {0.7f}},
                 {"GlowRadius", {4}},
                 {"AmbientColor.R", {0.2f}},
                 {"AmbientColor.G", {0.2f}},
                 {"AmbientColor.B", {0.2f}}};
  ASSERT_EQ(load(main, 0, 0, 0, 0), 0);
  Scene extra;
  extra.cameras = {{"cam", {0.3f, 0.3f}}};
  extra.cameras[0].world = place({10, 20, 30}, {1, 0, 0});
  extra.objects = {{"hud:Layer1", "hud.lwo"}};
  extra.objects[0].world = place({11, 22, 33});
  extra.lights = {{"l0"}};
  extra.global = {{"GlowIntensity", {0.1f}},
                  {"AmbientColor.R", {0.6f}},
                  {"AmbientColor.G", {0.6f}},
                  {"AmbientColor.B", {0.6f}}};
  ASSERT_EQ(load(extra, 1, 10, 10, 0, 1), 0);

  vnSceneShow(0);
  vnSceneShow(1);
  vnSceneAnimate(0, 0);
  const f32 fov = vnApp()->camera->getFOV();
  vnSceneAnimate(1, 0);
  expectNear(vnApp()->cameraRig->getPosition(), {1, 2, 3});
  expectNear(vnApp()->cameraRig->getRotation(), {0, 0, 0});
  EXPECT_FLOAT_EQ(vnApp()->camera->getFOV(), fov);
  EXPECT_EQ(vnApp()->glowEffect, 1);
  EXPECT_FLOAT_EQ(vnApp()->glowIntensity, 0.7f);
  EXPECT_FLOAT_EQ(vnApp()->glowRadius, 4.0f);
  // The later call's ambient colour wins: 0.6 x 255 = 153.
  EXPECT_NEAR(lightRecord(0)->node->getLightData().AmbientColor.r, 153 / 255.0f, 1e-6);
  // On the rig at the offset from the extra's own camera (its turn not applied).
  expectNear(vnObjectGet(10)->node->getPosition(), {1, 2, 3});
}

TEST_F(SceneAnimation, EveryCallPosesLightsEmittersAndObjectsAfreshAtItsTime) {
  quadMesh("ball.layer1.x");
  particleImage("spark.png");
  Scene scene;
  scene.objects = {{"ball:Layer1", "ball.lwo"}};
  scene.objects[0].world = place({0, 1, 2}, {0, 0, 0}, {2, 3, 0.5f});
  scene.objects[0].world[0].values = {0, 10, 20, 30, 40};  // Position.X per frame
  scene_test::Light spot{"spot", 2, {30 * kDegree, 5 * kDegree}};
  spot.own = {{"ConeAngle", {30 * kDegree, 40 * kDegree}},
              {"EdgeAngle", {5 * kDegree, 10 * kDegree}},
              {"Color.R", {1.0f, 0.5f}},
              {"Color.G", {0.0f}},
              {"Color.B", {0.0f}},
              {"Intensity", {2.0f}}};
  spot.world = place({5, 0, 0});
  spot.world[1].values = {0, -1};  // Position.Y per frame
  scene.lights = {spot};
  scene.emitters = {{"fx", "spark.png"}};
  scene.emitters[0].birthRate = 10;
  scene.emitters[0].world = place({0, 0, 7});
  scene.emitters[0].world[2].values = {7, 8};  // Position.Z per frame
  ASSERT_EQ(load(scene, 2, 0, 0, 0), 0);

  struct Pose {
    s32 t;
    float objectX, lightY, inner, outer, red, emitterZ;
  } poses[] = {
      {160, 40, -1, 30, 40, 255, 8},  // t = frame 4 (light and emitter hold their last frame)
      {40, 10, -1, 30, 40, 255, 8},
      {40, 10, -1, 30, 40, 255, 8},          // the same time twice gives the same pose
      {0, 0, 0, 25, 30, 254, 7},             // an earlier time poses it there again
      {20, 5, -0.5f, 27.5f, 35, 126, 7.5f},  // red 0.75 x 2 x 255 = 382.5: 382, low byte 126
  };
  for (const Pose& p : poses) {
    SCOPED_TRACE(p.t);
    vnSceneAnimate(2, p.t);
    scene::ISceneNode* node = vnObjectGet(0)->node;
    expectNear(node->getPosition(), {p.objectX, 1, 2});
    expectNear(node->getScale(), {2, 3, 0.5f});
    const video::SLight& light = lightRecord(0)->node->getLightData();
    expectNear(lightRecord(0)->node->getPosition(), {5, p.lightY, 0});
    EXPECT_NEAR(light.InnerCone, p.inner, 1e-3);
    EXPECT_NEAR(light.OuterCone, p.outer, 1e-3);
    // Colour channel x intensity 2 x 255, low byte: 2 x 255 = 510 gives 254.
    EXPECT_NEAR(light.DiffuseColor.r * 255.0f, p.red, 1e-3);
    EXPECT_NEAR(light.DiffuseColor.g, 0.0f, 1e-6);
    expectNear(emitterRecord(0)->node->getPosition(), {0, 0, p.emitterZ});
    EXPECT_EQ(emitterRecord(0)->node->getEmitter()->getMinParticlesPerSecond(), 10u);
  }
}

TEST_F(SceneAnimation, AnimatedObjectsShowTheFrameOfTheClockFromTheirOwnFirstFrame) {
  vorn_test::XFrame root{"Root", {0, 0, 0}, {vorn_test::xQuad(1)}, {}};
  vorn_test::XWriter walker;
  walker.frame(root).positionKeys("Root", {{0, {0, 0, 0}}, {19, {5, 0, 0}}});
  dir_.write("walker.layer1.x", walker.text());
  quadMesh("rock.layer1.x");
  Scene scene;
  scene.frameStart = 30;  // frames count from the object's first frame, not the scene's
  scene.frameEnd = 130;
  scene.objects = {{"walker:Layer1", "walker.lwo"}, {"rock:Layer1", "rock.lwo"}};
  ASSERT_EQ(load(scene, 0, 0, 0, 0), 0);
  ASSERT_EQ(vnObjectFrameCount(1), 1);
  const s32 frames = vnObjectFrameCount(0);
  ASSERT_GT(frames, 1);
  scene::IAnimatedMeshSceneNode* node = vnObjectGetAnimatedNode(0);
  ASSERT_NE(node, nullptr);
  const f32 first = static_cast<f32>(node->getStartFrame());
  const f32 last = static_cast<f32>(node->getEndFrame());
  struct Case {
    s32 t;
    f32 frame;
  } cases[] = {
      {0, first},   {400, first + 10}, {20, first + 0.5f},
      {-40, first}, {1000, last},  // frame 25 is past the end: the node shows its last frame
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    vnSceneAnimate(0, c.t);
    EXPECT_NEAR(node->getFrameNr(), c.frame, 1e-4);
  }
}

// The object's centre is drawn where the camera's position, turn and field
// of view put it, on the backdrop's colour.
TEST_F(SceneAnimation, TheObjectIsDrawnWhereTheCameraSeesIt) {
  quadMesh("card.layer1.x", 1.0f);
  Scene scene;
  scene.zenith = {1, 1, 1};
  scene.cameras = {{"cam", {1.0f, 1.0f}}};
  // Turned a quarter about Y the camera looks along +X; its right is -Z.
  scene.cameras[0].world = place({1, 2, 3}, {kPi / 2, 0, 0});
  scene.objects = {{"card:Layer1", "card.lwo"}};
  // 10 ahead, 1 up and 2 to the right of the camera, facing it.
  scene.objects[0].world = place({11, 3, 1}, {kPi / 2, 0, 0});
  ASSERT_EQ(load(scene, 0, 0, 0, 0), 0);
  vnSceneShow(0);
  vnSceneAnimate(0, 0);
  ASSERT_TRUE(vnApp()->device->run());
  vnDrawFrame();
  const vorn_test::FramePixels frame = vorn_test::readFramePixels(vnApp()->driver);

  // The engine's vertical field of view from the camera's 1 radian, on a
  // square window: ndc = (x, y) / (z tan(fov / 2)).
  const double fov = (1.0 / kDegree) * 3.14 / 230.0;
  const double scale = 1.0 / std::tan(fov / 2);
  const double px = (1 + scale * 2 / 10) / 2 * scene_test::kWindowSize;
  const double py = (1 - scale * 1 / 10) / 2 * scene_test::kWindowSize;
  // The card spans 0.5 / 10 of ndc each way: about 6 pixels here.
  const double half = scale * 0.5 / 10 / 2 * scene_test::kWindowSize;
  ASSERT_GT(half, 4.0);
  auto isBackdrop = [&](double x, double y) {
    const video::SColor c = frame.at(static_cast<u32>(x), static_cast<u32>(y));
    return c.getRed() > 240 && c.getGreen() > 240 && c.getBlue() > 240;
  };
  EXPECT_FALSE(isBackdrop(px, py));
  EXPECT_FALSE(isBackdrop(px - half + 2, py - half + 2));
  EXPECT_FALSE(isBackdrop(px + half - 2, py + half - 2));
  EXPECT_TRUE(isBackdrop(px + half + 2, py));
  EXPECT_TRUE(isBackdrop(px, py - half - 2));
  EXPECT_TRUE(isBackdrop(scene_test::kWindowSize - px, py));  // mirrored: nothing there
}

}  // namespace
