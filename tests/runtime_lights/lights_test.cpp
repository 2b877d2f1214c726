// Lights: the visible-light list and its ambient colour, the light data each
// operation writes, colours, ids without a light, and a lit plane's pixels
// under lights created, shown, hidden, typed and coloured.
#include "lights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app_state.h"
#include "camera.h"
#include "display_scene.h"

using namespace irr;

namespace {

scene::ILightSceneNode* nodeOf(s32 id) {
  auto* light = static_cast<vnLight*>(vnListGet(vnApp()->lightList, id));
  return light ? light->node : nullptr;
}

// The nodes of the visible list, first to last.
std::vector<scene::ILightSceneNode*> visibleNodes() {
  std::vector<scene::ILightSceneNode*> nodes;
  for (s32 n = 0; vnLightNthVisible(n); ++n) {
    nodes.push_back(vnLightNthVisible(n));
  }
  return nodes;
}

class Lights : public vorn_test::DisplayScene {
 protected:
  void SetUp() override { openDisplay(0); }
  // Lights left behind would stay in the program-wide visible list.
  void TearDown() override {
    for (s32 id = 0; id < vnListCapacity(vnApp()->lightList); ++id) {
      vnLightFree(id);
    }
    EXPECT_EQ(vnLightNthVisible(0), nullptr);
    DisplayScene::TearDown();
  }
};

}  // namespace

TEST_F(Lights, CreateMakesAWhitePointLightAtTheOriginInTheVisibleList) {
  vnLightCreate(7);
  scene::ILightSceneNode* node = nodeOf(7);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->getParent(), vnApp()->smgr->getRootSceneNode());
  EXPECT_EQ(node->getID(), -1);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getPosition(), core::vector3df(0, 0, 0));
  const video::SLight& data = node->getLightData();
  EXPECT_EQ(data.Type, video::ELT_POINT);
  EXPECT_FLOAT_EQ(data.Radius, 100.0f);
  EXPECT_EQ(data.DiffuseColor.toSColor().color, 0xFFFFFFFFu);
  EXPECT_EQ(visibleNodes(), std::vector<scene::ILightSceneNode*>{node});
}

TEST_F(Lights, VisibleListKeepsTheOrderOfBecomingVisible) {
  for (s32 id : {0, 1, 2}) {
    vnLightCreate(id);
  }
  scene::ILightSceneNode* l0 = nodeOf(0);
  scene::ILightSceneNode* l1 = nodeOf(1);
  scene::ILightSceneNode* l2 = nodeOf(2);
  using Nodes = std::vector<scene::ILightSceneNode*>;
  EXPECT_EQ(visibleNodes(), (Nodes{l0, l1, l2}));
  EXPECT_EQ(vnLightNthVisible(1), l1);
  EXPECT_EQ(vnLightNthVisible(3), nullptr);
  EXPECT_EQ(vnLightNthVisible(-1), nullptr);

  vnLightHide(0);
  EXPECT_FALSE(l0->isVisible());
  EXPECT_EQ(visibleNodes(), (Nodes{l1, l2}));
  vnLightShow(0);
  EXPECT_TRUE(l0->isVisible());
  EXPECT_EQ(visibleNodes(), (Nodes{l1, l2, l0}));

  // The ambient colour goes to the first visible light only; the others keep
  // the engine's opaque black.
  const u32 unset = 0xFF000000u;
  vnLightSetAmbient(vnColorMake(51, 102, 153));
  EXPECT_EQ(l1->getLightData().AmbientColor.toSColor().color, 0xFF336699u);
  EXPECT_EQ(l0->getLightData().AmbientColor.toSColor().color, unset);
  EXPECT_EQ(l2->getLightData().AmbientColor.toSColor().color, unset);

  // Hiding a hidden light or showing a visible one changes nothing.
  testing::internal::CaptureStdout();
  vnLightShow(2);
  vnLightHide(1);
  vnLightHide(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(visibleNodes(), (Nodes{l2, l0}));

  // A light in the middle leaves the list with its neighbours joined.
  vnLightShow(1);
  vnLightHide(0);
  EXPECT_EQ(visibleNodes(), (Nodes{l2, l1}));

  vnLightFree(2);
  EXPECT_EQ(nodeOf(2), nullptr);
  EXPECT_EQ(visibleNodes(), (Nodes{l1}));
  vnLightHide(1);
  EXPECT_TRUE(visibleNodes().empty());

  // With no visible light the ambient colour goes nowhere.
  vnLightSetAmbient(vnColorMake(255, 0, 0));
  EXPECT_EQ(l0->getLightData().AmbientColor.toSColor().color, unset);
  EXPECT_EQ(l1->getLightData().AmbientColor.toSColor().color, 0xFF336699u);
}

TEST(VisibleList, HidingWithNoVisibleLightSaysSoAndClearsTheFlag) {
  vnLight stray{};
  stray.visible = 1;
  testing::internal::CaptureStdout();
  vnLightSetVisibleListed(&stray, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: make the light not visible but no visible light present!\n");
  EXPECT_EQ(stray.visible, 0);
  EXPECT_EQ(vnLightNthVisible(0), nullptr);
}

TEST_F(Lights, TypesRangesConesAndColoursReachTheLightData) {
  vnLightCreate(0);
  vnLightCreate(1);
  vnLightCreate(2);
  vnLightSetSpot(0, 25.0f, 30.0f);
  vnLightSetPoint(1);
  vnLightSetDirectional(2);
  const video::SLight& spot = nodeOf(0)->getLightData();
  const video::SLight& point = nodeOf(1)->getLightData();
  const video::SLight& distant = nodeOf(2)->getLightData();
  EXPECT_EQ(spot.Type, video::ELT_SPOT);
  EXPECT_EQ(spot.InnerCone, 25.0f);
  EXPECT_EQ(spot.OuterCone, 30.0f);
  EXPECT_EQ(spot.Radius, 1e7f);
  EXPECT_EQ(point.Type, video::ELT_POINT);
  EXPECT_EQ(point.Radius, 1e7f);
  EXPECT_EQ(distant.Type, video::ELT_DIRECTIONAL);
  EXPECT_EQ(distant.Radius, 100.0f);
  // The radius is written into the data: the engine's attenuation stays.
  EXPECT_EQ(point.Attenuation, core::vector3df(0, 0.01f, 0));

  vnLightSetRange(1, 250.0f);
  EXPECT_EQ(point.Radius, 250.0f);
  vnLightSetPoint(1);
  EXPECT_EQ(point.Radius, 1e7f);

  vnLightSetColor(0, 0xFF808080u);
  EXPECT_NEAR(spot.DiffuseColor.r, 0.502f, 1e-3f);
  EXPECT_NEAR(spot.DiffuseColor.g, 0.502f, 1e-3f);
  EXPECT_NEAR(spot.DiffuseColor.b, 0.502f, 1e-3f);
  EXPECT_EQ(spot.DiffuseColor.a, 1.0f);
  vnLightSetColor(0, 0x40FF0000u);  // alpha is converted too
  EXPECT_EQ(spot.DiffuseColor.a, 64 * (1.0f / 255.0f));
  EXPECT_EQ(spot.DiffuseColor.r, 1.0f);
  EXPECT_EQ(spot.DiffuseColor.g, 0.0f);

  vnLightSetPosition(1, 1, 2, 3);
  vnLightSetRotation(1, 10, 20, 30);
  EXPECT_EQ(nodeOf(1)->getPosition(), core::vector3df(1, 2, 3));
  EXPECT_EQ(nodeOf(1)->getRotation(), core::vector3df(10, 20, 30));
}

TEST(ColorMake, KeepsTheLowEightBitsOfEachComponentAndIsOpaque) {
  struct Case {
    s32 red, green, blue;
    u32 argb;
  };
  const Case cases[] = {
      {382, 128, 0, 0xFF7E8000u},  // intensity 1.5 of white: 382 keeps 126
      {510, 510, 510, 0xFFFEFEFEu}, {0, 0, 0, 0xFF000000u},  {255, 255, 255, 0xFFFFFFFFu},
      {256, 1, 511, 0xFF0001FFu},   {-1, 0, 0, 0xFFFF0000u},  // as a byte, -1 is 255
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vnColorMake(c.red, c.green, c.blue), c.argb)
        << c.red << "," << c.green << "," << c.blue;
  }
}

TEST_F(Lights, IdsWithoutALightAreLeftAlone) {
  vnLightCreate(3);
  scene::ILightSceneNode* node = nodeOf(3);
  const u32 children = vnApp()->smgr->getRootSceneNode()->getChildren().size();

  // A taken or impossible id registers nothing and leaves no light behind.
  testing::internal::CaptureStderr();
  vnLightCreate(3);
  vnLightCreate(-1);
  vnLightCreate(1000);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("id=3 already added"), std::string::npos) << said;
  EXPECT_EQ(nodeOf(3), node);
  EXPECT_EQ(vnApp()->smgr->getRootSceneNode()->getChildren().size(), children);
  EXPECT_EQ(visibleNodes(), std::vector<scene::ILightSceneNode*>{node});

  for (s32 id : {4, -1, 5000}) {
    vnLightSetDirectional(id);
    vnLightSetSpot(id, 1, 2);
    vnLightSetPoint(id);
    vnLightSetRange(id, 5);
    vnLightSetColor(id, 0xFF000000u);
    vnLightHide(id);
    vnLightShow(id);
    vnLightSetPosition(id, 1, 1, 1);
    vnLightSetRotation(id, 1, 1, 1);
    vnLightFree(id);
  }
  EXPECT_EQ(node->getLightData().Type, video::ELT_POINT);
  EXPECT_EQ(visibleNodes(), std::vector<scene::ILightSceneNode*>{node});
}

TEST_F(Lights, BackdropColourBecomesTheClearColour) {
  vnSetBackdropColor(0xFF102030u);
  EXPECT_EQ(vnGetClearColor(), 0xFF102030u);
}

namespace {

// A plane of 200 x 200 units at z = 0 facing the camera at (0, 0, -100),
// finely divided since the engine lights vertices; it fills the screen.
class LitPlane : public Lights {
 protected:
  void SetUp() override {
    Lights::SetUp();
    scene::ISceneManager* smgr = vnApp()->smgr;
    scene::IAnimatedMesh* mesh = smgr->addHillPlaneMesh("lit-plane", core::dimension2df(2.5f, 2.5f),
                                                        core::dimension2du(80, 80));
    ASSERT_NE(mesh, nullptr);
    scene::IMeshSceneNode* plane = smgr->addMeshSceneNode(mesh->getMesh(0));
    ASSERT_NE(plane, nullptr);
    plane->setRotation(core::vector3df(-90, 0, 0));  // its normal turns to -Z
    plane->setMaterialFlag(video::EMF_BACK_FACE_CULLING, false);
    vnCameraSetFov(static_cast<f32>(vorn_test::kRightAngleFovDegrees));
    vnCameraSetPosition(0, 0, -100);
  }

  // The pixel seen at a point of the plane.
  static video::SColor at(const vorn_test::FramePixels& frame, f32 x, f32 y) {
    const f32 half = vorn_test::kScreen / 2.0f;
    return frame.at(static_cast<u32>(half + x / 100 * half),
                    static_cast<u32>(half - y / 100 * half));
  }
};

void expectColor(video::SColor seen, u32 red, u32 green, u32 blue, const char* what) {
  const int tolerance = 2;  // rounding of the lighting and of the 8-bit frame
  EXPECT_NEAR(static_cast<int>(seen.getRed()), static_cast<int>(red), tolerance) << what;
  EXPECT_NEAR(static_cast<int>(seen.getGreen()), static_cast<int>(green), tolerance) << what;
  EXPECT_NEAR(static_cast<int>(seen.getBlue()), static_cast<int>(blue), tolerance) << what;
}

}  // namespace

TEST_F(LitPlane, DirectionalLightIsCreatedColouredHiddenAndShown) {
  vorn_test::FramePixels frame = draw();
  expectColor(at(frame, 0, 0), 0, 0, 0, "no light");

  vnLightCreate(0);
  vnLightSetDirectional(0);  // unturned: it shines along +Z, straight onto the plane
  // A white light at intensity 1.5: 382 per channel, of which 126 remain.
  vnLightSetColor(0, vnColorMake(382, 382, 382));
  frame = draw();
  for (f32 x : {-80.0f, 0.0f, 80.0f}) {
    expectColor(at(frame, x, x / 2), 126, 126, 126, "white at 1.5 everywhere");
  }

  vnLightSetColor(0, vnColorMake(200, 100, 50));
  frame = draw();
  expectColor(at(frame, 30, -60), 200, 100, 50, "coloured");

  // Turned by 60 degrees about Y it falls on the plane at cos 60.
  vnLightSetRotation(0, 0, 60, 0);
  frame = draw();
  expectColor(at(frame, 0, 0), 100, 50, 25, "turned");

  vnLightSetAmbient(vnColorMake(40, 40, 40));
  frame = draw();
  expectColor(at(frame, 0, 0), 140, 90, 65, "with the ambient colour");

  vnLightHide(0);
  frame = draw();
  expectColor(at(frame, 0, 0), 0, 0, 0, "hidden");
  vnLightShow(0);
  frame = draw();
  expectColor(at(frame, 0, 0), 140, 90, 65, "shown again");
}

TEST_F(LitPlane, PointAndSpotLightsFallOffAsTheyShould) {
  vnLightCreate(0);
  vnLightSetPosition(0, 0, 0, -100);
  vnLightSetColor(0, vnColorMake(200, 200, 200));
  vnLightSetPoint(0);

  // A point light 100 units away; the engine's attenuation from the radius
  // of creation is 1 / (0.01 d). Off centre, by the angle and distance.
  const f32 offX = 60.0f, offY = 45.0f;
  const f32 d = std::sqrt(offX * offX + offY * offY + 100.0f * 100.0f);
  const f32 cosine = 100.0f / d;
  const u32 offCentre = static_cast<u32>(200.0f * cosine / (0.01f * d) + 0.5f);
  vorn_test::FramePixels frame = draw();
  expectColor(at(frame, 0, 0), 200, 200, 200, "point, centre");
  expectColor(at(frame, offX, offY), offCentre, offCentre, offCentre, "point, off centre");

  // A spot of 30 degrees aimed at the centre: the off-centre point is 37
  // degrees off its axis and stays dark; the centre is lit in full.
  vnLightSetSpot(0, 25.0f, 30.0f);
  frame = draw();
  expectColor(at(frame, 0, 0), 200, 200, 200, "spot, centre");
  expectColor(at(frame, offX, offY), 0, 0, 0, "spot, outside the cone");
  // Inside the cone the engine weights by cos^2 of the angle (its falloff 2).
  const f32 inX = 30.0f;
  const f32 dIn = std::sqrt(inX * inX + 100.0f * 100.0f);
  const f32 cIn = 100.0f / dIn;
  const u32 inside = static_cast<u32>(200.0f * cIn * cIn * cIn / (0.01f * dIn) + 0.5f);
  expectColor(at(frame, inX, 0), inside, inside, inside, "spot, inside the cone");
}
