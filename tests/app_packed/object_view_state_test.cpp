// The object viewer's turning, camera distance and animation loop for one pass of input.
#include "object_view_state.h"

#include <gtest/gtest.h>

namespace {

vnObjectViewInput still(irr::s32 x = 100, irr::s32 y = 50, irr::s32 wheel = 0) {
  return {0, x, y, wheel, false, false, false, false};
}

TEST(ObjectViewState, StartsFromTheExtent) {
  const vnObjectViewState deep = vnObjectViewStart(8.0f, still(3, 4, 5));
  EXPECT_FLOAT_EQ(deep.size, 8.0f);
  EXPECT_FLOAT_EQ(deep.cameraZ, -12.0f);
  EXPECT_EQ(deep.lastX, 3);
  EXPECT_EQ(deep.lastY, 4);
  EXPECT_EQ(deep.lastWheel, 5);
  // A flat object is seen from 30 units away.
  const vnObjectViewState flat = vnObjectViewStart(0.0f, still());
  EXPECT_FLOAT_EQ(flat.size, 20.0f);
  EXPECT_FLOAT_EQ(flat.cameraZ, -30.0f);
}

TEST(ObjectViewState, DragTurnsAfterItsFirstPass) {
  vnObjectViewState state = vnObjectViewStart(10.0f, still(0, 0));
  // Pressing without moving only takes the start position, wherever the mouse went before.
  vnObjectViewInput press{1, 100, 50, 0, false, false, false, false};
  vnObjectViewChange change = vnObjectViewStep(&state, press);
  EXPECT_FALSE(change.rotation);
  EXPECT_FLOAT_EQ(state.rotationY, 0.0f);
  EXPECT_FLOAT_EQ(state.rotationX, 0.0f);
  change = vnObjectViewStep(&state, press);
  EXPECT_FALSE(change.rotation);
  // Moving right by 10 and down by 4 turns by -5 and -2 degrees.
  press.mouseX = 110;
  press.mouseY = 54;
  change = vnObjectViewStep(&state, press);
  EXPECT_TRUE(change.rotation);
  EXPECT_FLOAT_EQ(state.rotationY, -5.0f);
  EXPECT_FLOAT_EQ(state.rotationX, -2.0f);
  // Both buttons end the drag and do nothing; the next drag starts afresh.
  vnObjectViewInput both{3, 200, 200, 0, false, false, false, false};
  change = vnObjectViewStep(&state, both);
  EXPECT_FALSE(change.rotation);
  EXPECT_FALSE(state.dragging);
  press.mouseX = 300;
  EXPECT_FALSE(vnObjectViewStep(&state, press).rotation);
  EXPECT_FLOAT_EQ(state.rotationY, -5.0f);
}

TEST(ObjectViewState, KeysAndWheel) {
  const struct {
    const char* name;
    vnObjectViewInput input;
    irr::f32 rotationY;
    irr::f32 cameraZ;  // starting from -15 with size 10
  } cases[] = {
      {"nothing", {0, 0, 0, 0, false, false, false, false}, 0.0f, -15.0f},
      {"left", {0, 0, 0, 0, true, false, false, false}, 1.0f, -15.0f},
      {"right", {0, 0, 0, 0, false, true, false, false}, -1.0f, -15.0f},
      {"left and right", {0, 0, 0, 0, true, true, false, false}, 1.0f, -15.0f},
      {"up", {0, 0, 0, 0, false, false, true, false}, 0.0f, -15.25f},
      {"down", {0, 0, 0, 0, false, false, false, true}, 0.0f, -14.75f},
      {"up and down", {0, 0, 0, 0, false, false, true, true}, 0.0f, -15.25f},
      {"wheel up one", {0, 0, 0, 1, false, false, false, false}, 0.0f, -14.5f},
      {"wheel down two", {0, 0, 0, -2, false, false, false, false}, 0.0f, -16.0f},
      {"wheel and up", {0, 0, 0, 1, false, false, true, false}, 0.0f, -14.75f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vnObjectViewState state = vnObjectViewStart(10.0f, still(0, 0, 0));
    const vnObjectViewChange change = vnObjectViewStep(&state, c.input);
    EXPECT_FLOAT_EQ(state.rotationY, c.rotationY);
    EXPECT_FLOAT_EQ(state.cameraZ, c.cameraZ);
    EXPECT_EQ(change.rotation, c.rotationY != 0.0f);
    EXPECT_EQ(change.camera, c.cameraZ != -15.0f);
  }
  // Held keys repeat every pass.
  vnObjectViewState state = vnObjectViewStart(10.0f, still(0, 0, 0));
  for (int pass = 0; pass < 90; ++pass) {
    vnObjectViewStep(&state, {0, 0, 0, 0, true, false, false, false});
  }
  EXPECT_FLOAT_EQ(state.rotationY, 90.0f);
}

TEST(ObjectViewState, AnimationLoopsAtThirtyFramesPerSecond) {
  // 45 frames loop every 1500 ms.
  EXPECT_FLOAT_EQ(vnObjectViewFrame(45, 0), 0.0f);
  EXPECT_FLOAT_EQ(vnObjectViewFrame(45, 100), 3.0f);
  EXPECT_FLOAT_EQ(vnObjectViewFrame(45, 1499), 44.97f);
  EXPECT_FLOAT_EQ(vnObjectViewFrame(45, 1500), 0.0f);
  EXPECT_FLOAT_EQ(vnObjectViewFrame(45, 4600), 3.0f);
  // The period is whole milliseconds: 2 frames loop every 66 ms.
  EXPECT_FLOAT_EQ(vnObjectViewFrame(2, 66), 0.0f);
  EXPECT_FLOAT_EQ(vnObjectViewFrame(0, 500), 0.0f);
}

}  // namespace
