// Benchmark, run by hand under a display: plays the sample demo's parts at
// 1280x720 (or the size given) through the light pre-pass renderer, each
// part for its length by the clock as the demo's run loop does (its scene
// animated to the part's time, the first part's overlay inside its window,
// one frame drawn per pass), and prints the frames drawn in each whole
// second: the lowest and the median second of each part. Fades, music and
// the post-effect entry are left out; one frame of each part is drawn
// before its clock starts.
//
//   scripts/with-xvfb.sh build/tests/sample_demo_bench [width height]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "app_state.h"
#include "camera.h"
#include "frame.h"
#include "sample_content.h"
#include "scene_animation.h"
#include "scene_table.h"
#include "temp_dir.h"

namespace {

using Clock = std::chrono::steady_clock;

// The parts as the demo script gives them: scene, camera range, and the
// first part's overlay with its window.
struct Part {
  const char* scene;
  float nearValue, farValue;
  const char* overlay;
  int overlayStartMs, overlayLengthMs;
};
const Part kParts[] = {{"intro.vorn", 0.5f, 200, "overlay.vorn", 1500, 2500},
                       {"terrain.vorn", 10, 20000, nullptr, 0, 0},
                       {"glow.vorn", 0.5f, 200, nullptr, 0, 0}};
constexpr irr::s32 kPartSlot = 0;
constexpr irr::s32 kOverlaySlot = 1;
constexpr irr::s32 kOverlayFirstObject = 1000;

// Plays one part for its length; the frames drawn in each whole second.
std::vector<int> playPart(const Part& part, int lengthMs) {
  std::vector<int> perSecond(static_cast<size_t>(lengthMs / 1000), 0);
  const Clock::time_point start = Clock::now();
  bool overlayShown = false;
  for (;;) {
    const int t = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    if (t >= lengthMs) break;
    vnSceneAnimate(kPartSlot, t);
    if (part.overlay) {
      const bool inside =
          t >= part.overlayStartMs && t < part.overlayStartMs + part.overlayLengthMs;
      if (inside && !overlayShown) vnSceneShowEmitters(kOverlaySlot);
      if (!inside && overlayShown) vnSceneParkObjects(kOverlaySlot);
      overlayShown = inside;
      if (inside) vnSceneAnimate(kOverlaySlot, t - part.overlayStartMs);
    }
    vnApp()->device->run();
    vnDrawFrame();
    if (static_cast<size_t>(t / 1000) < perSecond.size())
      ++perSecond[static_cast<size_t>(t / 1000)];
  }
  return perSecond;
}

}  // namespace

int main(int argc, char** argv) {
  // Started by hand, a benchmark never waits on a message box: messages go
  // to standard error only.
  setenv("VORN_NO_DIALOGS", "1", 1);
  const int width = argc > 2 ? std::atoi(argv[1]) : 1280;
  const int height = argc > 2 ? std::atoi(argv[2]) : 720;
  vorn_test::TempDir dir;
  if (!sample_demo::writeSampleDemo(dir.dir(), true)) return 1;
  std::filesystem::current_path(dir.path("scenes"));
  if (vnDeviceCreate(width, height, 32, 0, 0, 0, 1, 0) != 0) {
    std::fprintf(stderr, "sample_demo_bench: the display did not open at %dx%d\n", width, height);
    return 1;
  }
  std::printf("sample demo at %dx%d, frames per second by part:\n", width, height);
  int failed = 0;
  for (size_t i = 0; i < std::size(kParts); ++i) {
    const Part& part = kParts[i];
    if (vnSceneLoad(part.scene, kPartSlot, 1, 0, 0, 0, "scenes", 0) != 0 ||
        (part.overlay &&
         vnSceneLoad(part.overlay, kOverlaySlot, kOverlayFirstObject, 0, 0, 0, "scenes", 1) != 0)) {
      std::fprintf(stderr, "sample_demo_bench: cannot load part %zu\n", i + 1);
      failed = 1;
      break;
    }
    vnSceneShow(kPartSlot);
    if (part.overlay) {
      vnSceneShow(kOverlaySlot);
      vnSceneParkObjects(kOverlaySlot);
    }
    vnCameraSetRange(part.nearValue, part.farValue);
    // One frame outside the clock: the first draw of a scene makes the
    // software rasteriser compile its shader variants.
    vnSceneAnimate(kPartSlot, 0);
    vnApp()->device->run();
    vnDrawFrame();
    std::vector<int> seconds = playPart(part, sample_demo::kPartLengthsMs[i]);
    std::sort(seconds.begin(), seconds.end());
    std::printf("  part %zu (%s): lowest %d, median %d over %zu whole seconds\n", i + 1, part.scene,
                seconds.front(), seconds[seconds.size() / 2], seconds.size());
    vnSceneUnload(kPartSlot);
    if (part.overlay) vnSceneUnload(kOverlaySlot);
  }
  vnDeviceDestroy();
  std::filesystem::current_path("/");
  return failed;
}
