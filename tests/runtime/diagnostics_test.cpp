// The diagnostic channels, the open-file dialog with dialogs off, the
// post-effect interface and the clear colour, without a display.
#include <gtest/gtest.h>

#include <string>

#include "app_state.h"
#include "helpers.h"
#include "post_effect.h"

// The text is formatted printf-style, cut to 1023 characters, and given one newline, so the 2000
// 'e' characters come out as 1023 plus a newline.
TEST(ErrorBox, WritesTheTextToStandardErrorCutAt1023Characters) {
  testing::internal::CaptureStderr();
  vnErrorBox("Failed to load scene");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Failed to load scene\n");
  testing::internal::CaptureStderr();
  // The format already ends in a newline, yet the output holds only one, so a trailing newline is
  // not doubled.
  vnErrorBox("CreateProcess failed (%d)\n", 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "CreateProcess failed (5)\n");
  const std::string longText(2000, 'e');
  testing::internal::CaptureStderr();
  vnErrorBox("%s", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), longText.substr(0, 1023) + "\n");
}

// Same cut-and-newline rule with a limit of 511: 600 'd' characters give 511 plus a newline on
// standard output.
TEST(DebugPrint, WritesTheTextAndANewlineCutAt511Characters) {
  testing::internal::CaptureStdout();
  vnDebugPrint("!! ERROR: %s line %d", "Glow.hlsl", 12);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "!! ERROR: Glow.hlsl line 12\n");
  const std::string longText(600, 'd');
  testing::internal::CaptureStdout();
  vnDebugPrint("%s", longText.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), longText.substr(0, 511) + "\n");
}

TEST(OpenFileDialog, WithDialogsOffAnswersCancelAndKeepsTheFolder) {
  const std::string before = vnCurrentDir();
  testing::internal::CaptureStderr();
  // The filter literal holds embedded NUL separators, so the callee receives name and pattern
  // pairs. With dialogs off, only the title appears on standard error and null is returned.
  EXPECT_EQ(vnOpenFileDialog("Open Vorn scene", "All\0*.*\0"), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("Open Vorn scene"), std::string::npos) << said;
  EXPECT_EQ(vnCurrentDir(), before);
}

// Each call returns 0 whatever it is given: null or empty paths, missing files, arbitrary ids, and
// a second Enable in a row.
TEST(PostEffect, EveryOperationAcceptsAnythingAndSucceeds) {
  EXPECT_EQ(vnCamShaderInit(""), 0);
  EXPECT_EQ(vnCamShaderInit(nullptr), 0);
  EXPECT_EQ(vnCamShaderLoad("missing/blur.hlsl", 3), 0);
  EXPECT_EQ(vnCamShaderLoad(nullptr, -1), 0);
  EXPECT_EQ(vnCamShaderEnable(), 0);
  EXPECT_EQ(vnCamShaderEnable(), 0);
  EXPECT_EQ(vnCamShaderStart(77), 0);
  EXPECT_EQ(vnCamShaderStop(77), 0);
  EXPECT_EQ(vnCamShaderFree(12345), 0);
  EXPECT_EQ(vnCamShaderDisable(), 0);
}

TEST(ClearColor, StartsOpaqueBlueAndKeepsWhatIsSet) {
  // After the default is checked, 0 and a value with alpha 0x80 read back unchanged, so all 32
  // bits are stored.
  EXPECT_EQ(vnGetClearColor(), 0xFF224488u);
  vnSetClearColor(0);
  EXPECT_EQ(vnGetClearColor(), 0u);
  vnSetClearColor(0x80102030);
  EXPECT_EQ(vnGetClearColor(), 0x80102030u);
}
