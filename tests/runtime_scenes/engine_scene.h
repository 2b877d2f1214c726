// A display and a scene folder for the scene table's engine tests: the
// engine opened on a small window, the current folder moved to a temporary
// scene folder (meshes load from there), and lookups of the records that a
// load creates.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app_state.h"
#include "emitters.h"
#include "image_writer.h"
#include "lights.h"
#include "objects.h"
#include "scene_builder.h"
#include "scene_table.h"
#include "temp_dir.h"
#include "x_writer.h"

namespace scene_test {

constexpr irr::u32 kWindowSize = 128;

inline vnLight* lightRecord(irr::s32 id) {
  return static_cast<vnLight*>(vnListGet(vnApp()->lightList, id));
}
inline vnFxEmitter* emitterRecord(irr::s32 id) {
  return static_cast<vnFxEmitter*>(vnListGet(vnApp()->emitterList, id));
}

class EngineScene : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.dir());
    ASSERT_EQ(vnDeviceCreate(kWindowSize, kWindowSize, 32, 0, 0, 0, 1, 0), 0);
    vnSceneSetVerbose(0);
  }
  void TearDown() override {
    for (irr::s32 slot = 0; slot < kSceneSlotCount; ++slot) vnSceneUnload(slot);
    vnDeviceDestroy();
    std::filesystem::current_path(previous_);
  }

  // A square mesh of the given size facing -Z, in the scene folder.
  void quadMesh(const std::string& file, float size = 1.0f) {
    vorn_test::XWriter x;
    x.mesh(vorn_test::xQuad(size));
    dir_.write(file, x.text());
  }
  // A small white particle image in the scene folder.
  void particleImage(const std::string& file) {
    ASSERT_TRUE(
        vorn_test::writeImage(dir_.path(file), vorn_test::Image(2, 2, {255, 255, 255, 255})));
  }

  // Writes the scene and loads it into the slot with the scene folder as its
  // folder unless another is given.
  irr::s32 load(const Scene& scene, irr::s32 slot, irr::s32 firstObject, irr::s32 firstLight,
                irr::s32 firstEmitter, irr::s32 extra = 0, const std::string& folder = "") {
    const std::string path = dir_.write("scene" + std::to_string(slot) + ".vorn", scene.bytes());
    const std::string f = folder.empty() ? dir_.dir() : folder;
    return vnSceneLoad(path.c_str(), slot, firstObject, firstLight, firstEmitter, 0, f.c_str(),
                       extra);
  }

  vorn_test::TempDir dir_;

 private:
  std::filesystem::path previous_;
};

}  // namespace scene_test
