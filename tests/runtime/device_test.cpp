// Opening the display: the record's fields, the window, the frame buffer,
// camera, fog and id tables, and the refusals.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "app_state.h"
#include "temp_tree.h"
#include "x11_window.h"

using namespace irr;

namespace {

// Reads one integer of GL state from the current context, so it is only meaningful after
// vnDeviceCreate has made a context current; the value starts at -1, so a query that writes
// nothing fails the GE and EQ checks below.
GLint glInteger(GLenum what) {
  GLint value = -1;
  glGetIntegerv(what, &value);
  return value;
}

class Device : public testing::Test {
 protected:
  // No "fontcourier.bmp" in the current folder.
  void SetUp() override { tree_.enter(); }
  // Destroys only while the record still holds a device; a test that destroyed it itself sets the
  // field to null so this teardown skips a second destroy.
  void TearDown() override {
    if (vnApp()->device) {
      vnDeviceDestroy();
    }
  }

 private:
  TempTree tree_;
};

}  // namespace

TEST_F(Device, OpensWithEveryPieceRecorded) {
  // Anti-aliasing is asked for and the light pre-pass is not, yet the record below holds antiAlias
  // 0 and lightPrePass 1; the zero sample buffers checked further down match the antiAlias value.
  ASSERT_EQ(vnDeviceCreate(96, 64, 32, 0, 1, /*antiAlias*/ 1, /*lightPrePass*/ 0, 0), 0);
  vnAppState* app = vnApp();
  ASSERT_NE(app->device, nullptr);
  EXPECT_EQ(app->driver, app->device->getVideoDriver());
  EXPECT_EQ(app->smgr, app->device->getSceneManager());
  EXPECT_EQ(app->gui, app->device->getGUIEnvironment());
  EXPECT_EQ(app->driver->getDriverType(), video::EDT_OPENGL);
  EXPECT_EQ(app->driver->getScreenSize(), core::dimension2du(96, 64));
  EXPECT_EQ(app->screenWidth, 96u);
  EXPECT_EQ(app->screenHeight, 64u);
  EXPECT_EQ(app->screenBits, 32u);
  EXPECT_EQ(app->antiAlias, 0);
  EXPECT_EQ(app->lightPrePass, 1);
  EXPECT_EQ(app->fader, nullptr);
  EXPECT_EQ(app->glowEffect, 0);
  EXPECT_EQ(app->depthOfField, 0u);

  ASSERT_TRUE(app->device->run());  // sends what the engine queued for the X server
  EXPECT_EQ(windowCaption(app->driver), "Vorn");
  EXPECT_EQ(app->font, app->gui->getBuiltInFont());
  EXPECT_TRUE(app->driver->getTextureCreationFlag(video::ETCF_ALWAYS_32_BIT));
  EXPECT_TRUE(app->smgr->getParameters()->getAttributeAsBool("Allow_ZWrite_On_Transparent"));

  // The frame buffer: alpha (read by the glow), stencil, no multisampling.
  EXPECT_GE(glInteger(GL_ALPHA_BITS), 8);
  EXPECT_GE(glInteger(GL_STENCIL_BITS), 1);
  EXPECT_EQ(glInteger(GL_SAMPLE_BUFFERS), 0);

  video::SColor fogColor;
  video::E_FOG_TYPE fogType;
  f32 start = 0, end = 0, density = 0;
  bool pixelFog = false, rangeFog = true;
  // Every out argument starts at the opposite of what is expected (pixelFog false, rangeFog true,
  // the numbers 0), so passing checks prove getFog wrote them.
  app->driver->getFog(fogColor, fogType, start, end, density, pixelFog, rangeFog);
  EXPECT_EQ(fogColor.color, 0x008A517Du);
  EXPECT_EQ(fogType, video::EFT_FOG_LINEAR);
  EXPECT_FLOAT_EQ(start, 2000.0f);
  EXPECT_FLOAT_EQ(end, 12000.0f);
  EXPECT_FLOAT_EQ(density, 0.003f);
  EXPECT_TRUE(pixelFog);
  EXPECT_FALSE(rangeFog);

  ASSERT_NE(app->camera, nullptr);
  // The last argument to vnDeviceCreate was 0, so there is a plain camera with no animators;
  // RideGivesTheFirstPersonCamera passes 1 instead.
  EXPECT_EQ(app->fpsCamera, 0u);
  EXPECT_EQ(app->smgr->getActiveCamera(), app->camera);
  EXPECT_EQ(app->camera->getParent(), app->smgr->getRootSceneNode());
  EXPECT_EQ(app->camera->getPosition(), core::vector3df(0, 0, 0));
  EXPECT_EQ(app->camera->getTarget(), core::vector3df(0, 0, 100));
  EXPECT_EQ(app->camera->getID(), -1);
  EXPECT_TRUE(app->camera->getAnimators().empty());
  ASSERT_NE(app->cameraRig, nullptr);
  EXPECT_EQ(app->cameraRig->getType(), scene::ESNT_EMPTY);
  EXPECT_EQ(app->cameraRig->getParent(), app->smgr->getRootSceneNode());
  EXPECT_EQ(app->cameraRig->getID(), -1);

  // Pairs each id table with the capacity it must have been made with: three tables of 1000 and
  // the music table of 50.
  struct Table {
    IdList* list;
    s32 capacity;
  };
  for (const Table& t : {Table{app->objectList, 1000}, Table{app->lightList, 1000},
                         Table{app->emitterList, 1000}, Table{app->musicList, 50}}) {
    ASSERT_NE(t.list, nullptr);
    EXPECT_EQ(vnListCapacity(t.list), t.capacity);
  }

  // vnDeviceDestroy reports success but leaves the device pointer in the record, so the test
  // clears it here and TearDown does not destroy a second time.
  EXPECT_EQ(vnDeviceDestroy(), 0);
  EXPECT_NE(vnApp()->device, nullptr) << "the record is not cleared";
  vnApp()->device = nullptr;
}

TEST_F(Device, RideGivesTheFirstPersonCamera) {
  // The last argument 1 asks for the first-person camera, which shows up as exactly one FPS
  // animator on the same active camera.
  ASSERT_EQ(vnDeviceCreate(64, 48, 32, 0, 1, 0, 1, 1), 0);
  vnAppState* app = vnApp();
  EXPECT_EQ(app->fpsCamera, 1u);
  EXPECT_EQ(app->smgr->getActiveCamera(), app->camera);
  const core::list<scene::ISceneNodeAnimator*>& animators = app->camera->getAnimators();
  ASSERT_EQ(animators.size(), 1u);
  ASSERT_EQ((*animators.begin())->getType(), scene::ESNAT_CAMERA_FPS);
  // The static_cast relies on the ASSERT on the line above, which ends the test unless the
  // animator's type is ESNAT_CAMERA_FPS.
  auto* fps = static_cast<scene::ISceneNodeAnimatorCameraFPS*>(*animators.begin());
  EXPECT_FLOAT_EQ(fps->getRotateSpeed(), 100.0f);
  EXPECT_FLOAT_EQ(fps->getMoveSpeed(), 0.5f);
}

TEST_F(Device, ADepthOtherThan32FailsAtTheRenderer) {
  testing::internal::CaptureStderr();
  // The renderer is made even when the caller asks for none.
  EXPECT_EQ(vnDeviceCreate(64, 48, 16, 0, 1, 0, /*lightPrePass*/ 0, 0), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  // Both messages are searched as one string, which checks their order and that nothing came
  // between them.
  EXPECT_NE(said.find("LPP only for 32bpp\nfails to create renderer\n"), std::string::npos) << said;
  vnAppState* app = vnApp();
  EXPECT_NE(app->device, nullptr) << "the engine device opened";
  EXPECT_EQ(app->screenBits, 16u);
  // Creation stops after the engine device opens, so TearDown still finds a device to destroy even
  // though the call returned 1.
  EXPECT_EQ(app->objectList, nullptr) << "the id tables come after the renderer";
}
