// Setup files read into the settings and the display opening's arguments
// made from them; the dialog answers "cancel" while dialogs are off.
#include <gtest/gtest.h>

#include <string>

#include "setup.h"
#include "temp_dir.h"

namespace {

using vorn_test::TempDir;

// The display opening's arguments and settings one setup file should give; check compares each
// field with what vnSetupSettings and vnDeviceArgsFor produce.
struct Expected {
  int32_t width, height, bits;
  bool fullscreen, vsync, ride;
  bool hideMouse;
  int32_t shadersFlag;
  float nearPlane, farPlane;
};

// One setup file's text with the ride the caller passes; -1 in the tests below leaves the ride to
// the file.
struct Case {
  const char* file;  // null: no setup file
  int32_t ride;      // the caller's ride
  Expected expected;
};

// Writes the text as vorn-setup.ini in a fresh folder, reads it with the dialog not allowed, and
// requires success before comparing the derived arguments.
void check(const Case& c) {
  TempDir dir;
  // With no text the name is a path in the folder that is never written.
  const std::string name = c.file ? dir.write("vorn-setup.ini", c.file) : dir.path("none.ini");
  vnSettings settings;
  ASSERT_EQ(vnSetupSettings(&settings, name.c_str(), 0, c.ride), 0);
  const vnDeviceArgs args = vnDeviceArgsFor(settings);
  const Expected& e = c.expected;
  const std::string what = c.file ? c.file : "(no file)";
  EXPECT_EQ(args.width, e.width) << what;
  EXPECT_EQ(args.height, e.height) << what;
  EXPECT_EQ(args.bits, e.bits) << what;
  EXPECT_EQ(args.fullscreen, e.fullscreen) << what;
  EXPECT_EQ(args.vsync, e.vsync) << what;
  EXPECT_EQ(args.ride, e.ride) << what;
  EXPECT_FALSE(args.antialias) << what;
  // A hide_mouse of -1 or 0 both count as the cursor shown.
  EXPECT_EQ(settings.hide_mouse != -1 && settings.hide_mouse != 0, e.hideMouse) << what;
  EXPECT_EQ(vnSetupShadersEnabled(), e.shadersFlag) << what;
  EXPECT_FLOAT_EQ(settings.near, e.nearPlane) << what;
  EXPECT_FLOAT_EQ(settings.far, e.farPlane) << what;
}

TEST(SetupFile, FilesGiveTheSettings) {
  // Without a file or a key: 640 x 480 in 32 bits, windowed, vsync on, no ride, cursor shown, post
  // effects off, near 0.01 and far 3000.
  const Expected plain = {640, 480, 32, false, true, false, false, 0, 0.01f, 3000.0f};
  // Copies the plain answer and applies one change, so each case names only how it differs.
  auto with = [&](auto change) {
    Expected e = plain;
    change(e);
    return e;
  };
  // Among these, windowed "no", "0" and even "true" give full screen while "YES", "Y" and "1" keep
  // the window; vsync=0 still leaves vsync on; a caller's ride of 1 wins over ride=0 in the file.
  const Case cases[] = {
      {nullptr, -1, plain},
      {"[Setup]\n", -1, plain},
      {"[setup]\ndisplay=1280 720\n", -1, with([](Expected& e) {
         e.width = 1280;
         e.height = 720;
       })},
      {"[Setup]\ndisplay=800 600 16\n", -1, with([](Expected& e) {
         e.width = 800;
         e.height = 600;
         e.bits = 16;
       })},
      {"[Setup]\ndisplay=wide\n", -1, plain},
      {"[Setup]\ndisplay=16384 16384 32x\n", -1, with([](Expected& e) {
         // 16384 is taken as a size, while 16385 is refused in the next test; the bits stay 32.
         e.width = 16384;
         e.height = 16384;
       })},
      {"[Setup]\ndisplay=0 -5 0\n", -1, plain},
      // The size is decimal: a leading 0 is no octal, and 0x300 is 0 then "x".
      {"[Setup]\ndisplay=01000 0600\n", -1, with([](Expected& e) {
         // Read as decimal: 01000 gives 1000, 0600 gives 600.
         e.width = 1000;
         e.height = 600;
       })},
      {"[Setup]\ndisplay=0x300 01000\n", -1, plain},
      {"[Setup]\nwindowed=no\n", -1, with([](Expected& e) { e.fullscreen = true; })},
      {"[Setup]\nwindowed=0\n", -1, with([](Expected& e) { e.fullscreen = true; })},
      {"[Setup]\nwindowed=true\n", -1, with([](Expected& e) { e.fullscreen = true; })},
      {"[Setup]\nwindowed=YES\n", -1, plain},
      {"[Setup]\nwindowed=Y\n", -1, plain},
      {"[Setup]\nwindowed=1\n", -1, plain},
      {"[Setup]\nvsync=0\n", -1, plain},
      {"[Setup]\nhide_mouse=1\nshaders=0x1\n", -1, with([](Expected& e) {
         // shaders=0x1 reads as 1, while shaders=on gives 0.
         e.hideMouse = true;
         e.shadersFlag = 1;
       })},
      {"[Setup]\nhide_mouse=0\nshaders=0\n", -1, plain},
      {"[Setup]\nshaders=on\n", -1, plain},
      {"[Setup]\nride=1\n", -1, with([](Expected& e) { e.ride = true; })},
      {"[Setup]\nride=0\n", 1, with([](Expected& e) { e.ride = true; })},
      {"[Setup]\nride=0\n", -1, plain},
      {"[Setup]\ncamerarange=1 500\n", -1, with([](Expected& e) {
         e.nearPlane = 1.0f;
         e.farPlane = 500.0f;
       })},
      {"[Setup]\ncamerarange=2\n", -1, with([](Expected& e) { e.nearPlane = 2.0f; })},
      {"[Setup]\ncamerarange=0.5 1e4\n", -1, with([](Expected& e) {
         // A float with an exponent is read: 1e4 gives 10000.
         e.nearPlane = 0.5f;
         e.farPlane = 10000.0f;
       })},
      // Section headers shaped like keys are no values.
      {"[setup:vsync]\n[setup:ride]\n[setup:display]\n[Setup]\n", -1, plain},
  };
  for (const Case& c : cases) check(c);
}

// Widths or heights too large, bits or sizes past the 32-bit range, and negative sizes.
TEST(SetupFile, SizesNoDisplayCanHaveAreRefused) {
  const char* sizes[] = {"100000000 100000000 32", "2147483647 240",  "65536 65536", "640 16385",
                         "640 480 99999999999",    "-99999999999 480"};
  for (const char* size : sizes) {
    SCOPED_TRACE(size);
    TempDir dir;
    const std::string name = dir.write("vorn-setup.ini", std::string("[Setup]\ndisplay=") + size);
    vnSettings settings;
    // Captured so the complaint can be checked; it names the file, then ": display=" and the value
    // as written.
    testing::internal::CaptureStderr();
    // Refused as a failed setup, even where the dialog could ask.
    EXPECT_EQ(vnSetupSettings(&settings, name.c_str(), 1, -1), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(name + ": display=" + size), std::string::npos) << err;
  }
}

TEST(SetupFile, WithoutAFileTheDemoModesAskAndDialogsOffCancel) {
  TempDir dir;
  vnSettings settings;
  // Dialogs are off while testing, so the dialog the demo mode asks for answers cancel.
  EXPECT_EQ(vnSetupSettings(&settings, dir.path("none.ini").c_str(), 1, -1), -1);
  // A null name counts as no setup file.
  EXPECT_EQ(vnSetupSettings(&settings, nullptr, 1, -1), -1);
  // A setup file that does not load counts as none.
  const std::string broken = dir.write("broken.ini", "[Setup]\nno key here\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(vnSetupSettings(&settings, broken.c_str(), 1, -1), -1);
  // The broken file's complaint is captured only to keep it off the output.
  testing::internal::GetCapturedStderr();
  // A setup file read never shows the dialog.
  const std::string good = dir.write("good.ini", "[Setup]\nwindowed=no\n");
  // The file is read and the dialog is never asked, so the call succeeds and windowed=no gives 0.
  EXPECT_EQ(vnSetupSettings(&settings, good.c_str(), 1, -1), 0);
  EXPECT_EQ(settings.windowed, 0);
}

}  // namespace
