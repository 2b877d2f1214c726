// A test's application record: an engine device of the chosen driver with
// its scene manager, camera rig and object table in vnApp(), a temporary
// folder as the current folder, and capture of the two message channels.
#pragma once

#include <gtest/gtest.h>
#include <irrlicht.h>
#include <unistd.h>

#include <string>

#include "app_state.h"
#include "id_list.h"
#include "image_writer.h"
#include "objects.h"
#include "runtime_limits.h"
#include "temp_dir.h"
#include "x_writer.h"

namespace vorn_test {

class AppFixture : public ::testing::Test {
 protected:
  explicit AppFixture(irr::video::E_DRIVER_TYPE driverType = irr::video::EDT_NULL,
                      irr::u32 width = 64, irr::u32 height = 64)
      : driverType_(driverType), width_(width), height_(height) {}

  void SetUp() override {
    irr::SIrrlichtCreationParameters params;
    params.DriverType = driverType_;
    params.WindowSize = irr::core::dimension2du(width_, height_);
    params.Bits = 32;
    params.LoggingLevel = irr::ELL_NONE;
    device = irr::createDeviceEx(params);
    ASSERT_NE(device, nullptr);
    vnAppState* app = vnApp();
    app->device = device;
    app->driver = device->getVideoDriver();
    app->smgr = device->getSceneManager();
    app->cameraRig = app->smgr->addEmptySceneNode();
    app->camera = app->smgr->addCameraSceneNode(app->cameraRig);
    app->objectList = vnListCreate(kItemTableCapacity);
    char* cwd = getcwd(nullptr, 0);
    oldDir_ = cwd;
    free(cwd);
    ASSERT_EQ(chdir(temp.dir().c_str()), 0);
  }

  void TearDown() override {
    vnAppState* app = vnApp();
    if (app->objectList) {
      for (irr::s32 id = 0; id < kItemTableCapacity; ++id) vnObjectFree(id);
      vnListDestroy(app->objectList);
    }
    if (device) {
      device->closeDevice();
      device->run();
      device->drop();
    }
    *app = vnAppState{};
    if (!oldDir_.empty()) {
      EXPECT_EQ(chdir(oldDir_.c_str()), 0);
    }
  }

  // Writes the .x text into the temporary (current) folder; returns the name.
  std::string writeX(const std::string& name, const XWriter& x) {
    temp.write(name, x.text());
    return name;
  }
  // A .x file of one quad with one material of the colour and texture.
  std::string writeQuad(const std::string& name, XMaterial material = {}, float size = 2) {
    XMesh quad = xQuad(size);
    quad.materials = {material};
    XWriter x;
    x.mesh(quad);
    return writeX(name, x);
  }

  // Messages shown (standard error) and debug lines (standard output)
  // while f runs.
  template <typename F>
  void capture(F f, std::string* shown, std::string* debug = nullptr) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    f();
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (shown) *shown = err;
    if (debug) *debug = out;
  }

  irr::IrrlichtDevice* device = nullptr;
  TempDir temp;

 private:
  irr::video::E_DRIVER_TYPE driverType_;
  irr::u32 width_;
  irr::u32 height_;
  std::string oldDir_;
};

// A surface description with every channel zero and no shader.
inline SurfaceState blankSurface(const char* name = "surf") {
  SurfaceState s{};
  s.name = name;
  return s;
}

}  // namespace vorn_test
