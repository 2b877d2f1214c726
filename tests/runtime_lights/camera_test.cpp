// The camera: field of view, clip range, depth-of-field and glow values, the
// rig the camera follows with the plain and the first-person camera, and
// where the engine then draws a marker.
#include "camera.h"

#include <gtest/gtest.h>

#include "app_state.h"
#include "display_scene.h"

using namespace irr;

namespace {

class Camera : public vorn_test::DisplayScene {
 protected:
  void SetUp() override { openDisplay(0); }
};

class FirstPersonCamera : public vorn_test::DisplayScene {
 protected:
  void SetUp() override { openDisplay(1); }
};

void expectNear(const core::vector3df& seen, const core::vector3df& expected, const char* what) {
  EXPECT_NEAR(seen.X, expected.X, 1e-4f) << what;
  EXPECT_NEAR(seen.Y, expected.Y, 1e-4f) << what;
  EXPECT_NEAR(seen.Z, expected.Z, 1e-4f) << what;
}

// The centre of the lit pixels of the frame, or (-1, -1) when none is lit.
core::vector2df litCentre(const vorn_test::FramePixels& frame) {
  double sx = 0, sy = 0;
  int count = 0;
  for (u32 y = 0; y < frame.height; ++y) {
    for (u32 x = 0; x < frame.width; ++x) {
      if (frame.at(x, y).getRed() > 128) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++count;
      }
    }
  }
  if (count == 0) {
    return core::vector2df(-1, -1);
  }
  return core::vector2df(static_cast<f32>(sx / count), static_cast<f32>(sy / count));
}

// A small unlit white square facing -Z with its centre at the point.
scene::ISceneNode* addMarker(const core::vector3df& at, const core::vector3df& rotation) {
  scene::ISceneManager* smgr = vnApp()->smgr;
  scene::IAnimatedMesh* mesh = smgr->getMesh("marker");
  if (!mesh) {
    mesh = smgr->addHillPlaneMesh("marker", core::dimension2df(4, 4), core::dimension2du(1, 1));
  }
  scene::IMeshSceneNode* node = smgr->addMeshSceneNode(mesh->getMesh(0));
  node->setPosition(at);
  node->setRotation(rotation);
  node->setMaterialFlag(video::EMF_LIGHTING, false);
  node->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
  return node;
}

}  // namespace

TEST_F(Camera, FieldOfViewIsTheAngleTimes314Over230) {
  struct Case {
    f32 degrees;
    f32 radians;
  };
  const Case cases[] = {{60.0f, 0.8191305f}, {90.0f, 1.2286958f}, {73.2484f, 1.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    vnCameraSetFov(c.degrees);
    EXPECT_NEAR(vnApp()->camera->getFOV(), c.radians, 2e-7f) << c.degrees;
  }
  vnCameraSetFov(60.0f);
  EXPECT_EQ(vnApp()->camera->getFOV(), static_cast<f32>(60.0 * static_cast<double>(3.14f) / 230.0));
}

TEST_F(Camera, RangeDepthOfFieldAndGlowReachTheirReaders) {
  vnCameraSetRange(1.0f, 12000.0f);
  EXPECT_EQ(vnApp()->camera->getNearValue(), 1.0f);
  EXPECT_EQ(vnApp()->camera->getFarValue(), 12000.0f);

  vnCameraSetDof(1, 5.0f, 2.8f);
  EXPECT_EQ(vnApp()->depthOfField, 1u);
  EXPECT_EQ(vnApp()->focalDistance, 5.0f);
  EXPECT_EQ(vnApp()->fStop, 2.8f);
  vnCameraSetDof(0, 0.0f, 0.0f);
  EXPECT_EQ(vnApp()->depthOfField, 0u);

  vnSceneSetGlow(1, 0.0f, 10.0f);
  EXPECT_EQ(vnApp()->glowEffect, 1);
  EXPECT_EQ(vnApp()->glowIntensity, 0.0f);
  EXPECT_EQ(vnApp()->glowRadius, 10.0f);

  // The scene hooks change nothing, and the load hook lets the load go on.
  EXPECT_EQ(vnCameraSceneLoad(3), 0);
  vnCameraSceneReset();
  for (auto hook : {vnCameraSceneUnload, vnCameraSceneHide, vnCameraSceneShow, vnCameraScenePark,
                    vnCameraSceneShowEmitters}) {
    hook(3);
  }
  EXPECT_EQ(vnApp()->camera->getPosition(), core::vector3df(0, 0, 0));
  EXPECT_EQ(vnApp()->camera->getTarget(), core::vector3df(0, 0, 100));
}

TEST_F(Camera, FollowsTheRigItsPositionAndItsTurn) {
  vnAppState* app = vnApp();
  vnCameraSetPosition(10, 20, 30);
  EXPECT_EQ(app->cameraRig->getPosition(), core::vector3df(10, 20, 30));
  expectNear(app->camera->getPosition(), core::vector3df(10, 20, 30), "on the rig");
  expectNear(app->camera->getTarget(), core::vector3df(10, 20, 31), "along +Z");
  expectNear(app->camera->getUpVector(), core::vector3df(0, 1, 0), "up");

  vnCameraSetRotation(0, 90, 0);
  EXPECT_EQ(app->cameraRig->getRotation(), core::vector3df(0, 90, 0));
  expectNear(app->camera->getPosition(), core::vector3df(10, 20, 30), "still on the rig");
  expectNear(app->camera->getTarget(), core::vector3df(11, 20, 30), "along +X");
  expectNear(app->camera->getUpVector(), core::vector3df(0, 1, 0), "up");

  vnCameraSetRotation(0, 0, 90);  // rolled: up turns to -X
  expectNear(app->camera->getUpVector(), core::vector3df(-1, 0, 0), "rolled up");
  expectNear(app->camera->getTarget(), core::vector3df(10, 20, 31), "rolled aim");

  // An offset is turned with the rig; the target stays one unit ahead of the rig.
  app->cameraRig->setRotation(core::vector3df(0, 90, 0));
  vnCameraFollowRig(app->camera, app->cameraRig, core::vector3df(0, 0, -10));
  expectNear(app->camera->getPosition(), core::vector3df(0, 20, 30), "behind the rig");
  expectNear(app->camera->getTarget(), core::vector3df(11, 20, 30), "ahead of the rig");
}

TEST_F(FirstPersonCamera, TurningLeavesTheAimToTheEngineMovingReAims) {
  vnAppState* app = vnApp();
  ASSERT_EQ(app->fpsCamera, 1u);
  const core::vector3df target = app->camera->getTarget();
  vnCameraSetRotation(0, 90, 0);
  EXPECT_EQ(app->cameraRig->getRotation(), core::vector3df(0, 90, 0));
  EXPECT_EQ(app->camera->getTarget(), target);
  EXPECT_EQ(app->camera->getPosition(), core::vector3df(0, 0, 0));

  vnCameraSetPosition(5, 0, 0);
  expectNear(app->camera->getPosition(), core::vector3df(5, 0, 0), "on the rig");
  expectNear(app->camera->getTarget(), core::vector3df(6, 0, 0), "along the rig's +X");
}

TEST_F(Camera, EngineDrawsWhereTheRigLooks) {
  const f32 half = vorn_test::kScreen / 2.0f;
  // With a vertical field of view of 90 degrees on a square screen, a point
  // at depth d and offset x lies x / d of the half screen from the centre.
  vnCameraSetFov(static_cast<f32>(vorn_test::kRightAngleFovDegrees));
  scene::ISceneNode* ahead = addMarker(core::vector3df(50, -25, 0), core::vector3df(-90, 0, 0));
  vnCameraSetPosition(0, 0, -100);
  core::vector2df seen = litCentre(draw());
  EXPECT_NEAR(seen.X, half + 0.5f * half, 1.0f);
  EXPECT_NEAR(seen.Y, half + 0.25f * half, 1.0f);

  // Turned to +X from the origin, the rig sees a marker 100 units along +X
  // (facing it) at the centre.
  ahead->setVisible(false);
  addMarker(core::vector3df(100, 0, 0), core::vector3df(0, 0, 90));
  vnCameraSetPosition(0, 0, 0);
  vnCameraSetRotation(0, 90, 0);
  seen = litCentre(draw());
  EXPECT_NEAR(seen.X, half, 1.0f);
  EXPECT_NEAR(seen.Y, half, 1.0f);
}
