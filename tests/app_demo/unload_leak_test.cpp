// A demo played to its end and one whose load fails half-way, inside a
// program checked by LeakSanitizer: everything the demo loaded (scenes,
// musics, the loading screen, faders) is released again on both ways out.
#include <gtest/gtest.h>
#include <sanitizer/lsan_interface.h>

#include <filesystem>

#include "demo_fixture.h"
#include "demo_load.h"
#include "frame.h"
#include "setup.h"
#include "wav_file.h"

extern "C" const char* __asan_default_options() { return "detect_leaks=1"; }
// The audio library keeps a message-bus connection for the whole process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

const vorn_test::Rgb3 kRed{1, 0, 0};

class UnloadLeaks : public testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    demo_.write("red.vorn", vorn_test::backdropScene(kRed, 2));
    demo_.write("card.layer1.x", vorn_test::cardMesh());
    demo_.write("a.wav", vorn_test::wavBytes(vorn_test::markedSamples(44100, 3)));
    std::filesystem::current_path(demo_.dir());
    // The display's own allocations, and the graphics driver's for its first
    // frame, are not the demo's: only what the demo loads and releases is
    // checked.
    __lsan_disable();
    const int32_t opened = vnSetupOpen("vorn-setup.ini", 0, -1);
    if (opened == 0) vnDrawFrame();
    __lsan_enable();
    ASSERT_EQ(opened, 0);
  }
  void TearDown() override {
    vnSetupClose();
    std::filesystem::current_path(previous_);
  }

  vorn_test::DemoFolder demo_;
  std::filesystem::path previous_;
};

TEST_F(UnloadLeaks, ADemoPlayedToItsEndAndAFailedLoadLeaveNothing) {
  demo_.write("played.demo.ini",
              "[part.1]\ntime=0\nmusic=a.wav\nfilename=red.vorn\nflushobjects=1\n"
              "extra.0.directory=.\nextra.0.filename=red.vorn\nextra.0.time=0\n"
              "extra.0.length=300\nfader.0.time=100\nfader.0.length=200\n"
              "fader.1.time=200\nfader.1.length=5000\nfader.1.fadein=0\n"
              "[part.2]\ntime=400\nmusic=a.wav\nfilename=red.vorn\n"
              "[part.end]\ntime=800\n");
  EXPECT_EQ(vnDemoPlayFile(demo_.path("played.demo.ini").c_str()), 0);
  demo_.write("failed.demo.ini",
              "[part.1]\ntime=0\nmusic=a.wav\nfilename=red.vorn\n"
              "[part.2]\ntime=400\nfilename=gone.vorn\n[part.end]\ntime=800\n");
  EXPECT_EQ(vnDemoPlayFile(demo_.path("failed.demo.ini").c_str()), -1);
}

}  // namespace
