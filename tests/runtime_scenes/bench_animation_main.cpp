// Scene animation benchmark, run by hand under a display (for instance
// scripts/with-xvfb.sh): the scene file benchmark's scene of 500 objects, 50
// lights, 20 emitters and 4 cameras loaded into engine nodes, then for each
// channel layout
//   (a) the time of one vnSceneAnimate call on the loaded scene, and
//   (b) the same call once the scene's objects, lights and emitters are
//       freed, so that every setter finds no record: the accessor pass alone.
// Each figure is the mean over many calls at times spread over the scene,
// best of several rounds, on one core.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "app_state.h"
#include "bench_scene.h"
#include "emitters.h"
#include "image_writer.h"
#include "lights.h"
#include "objects.h"
#include "scene_animation.h"
#include "scene_table.h"
#include "temp_dir.h"
#include "x_writer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kCallsPerRound = 200;
constexpr int kRounds = 5;
constexpr irr::s32 kSlot = 0;

// Mean microseconds of one vnSceneAnimate call, best of the rounds.
double animateMicroseconds() {
  const irr::s32 duration = vnSceneDurationMs(kSlot);
  double best = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kCallsPerRound; ++i) {
      vnSceneAnimate(kSlot,
                     static_cast<irr::s32>(static_cast<long long>(duration) * i / kCallsPerRound));
    }
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    best = std::min(best, us / kCallsPerRound);
  }
  return best;
}

void freeItems() {
  for (irr::s32 i = 0; i < vnSceneObjectCount(kSlot); ++i) vnObjectFree(i);
  for (irr::s32 i = 0; i < vnSceneLightCount(kSlot); ++i) vnLightFree(i);
  for (irr::s32 i = 0; i < vnSceneEmitterCount(kSlot); ++i) vnEmitterFree(i);
}

int bench(vorn_bench::ChannelLayout layout, const char* title, const vorn_test::TempDir& dir) {
  const std::string path = dir.write("bench.vorn", vorn_bench::benchScene(layout));
  if (vnSceneLoad(path.c_str(), kSlot, 0, 0, 0, 0, dir.dir().c_str(), 0) != 0) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    return 1;
  }
  vnSceneShow(kSlot);
  irr::s32 objects = 0;
  irr::s32 lights = 0;
  irr::s32 emitters = 0;
  for (irr::s32 i = 0; i < vorn_bench::kObjects; ++i) objects += vnObjectExists(i);
  for (irr::s32 i = 0; i < vorn_bench::kLights; ++i)
    lights += vnListGet(vnApp()->lightList, i) != nullptr;
  for (irr::s32 i = 0; i < vorn_bench::kEmitters; ++i) emitters += vnEmitterExists(i);
  const double engineUs = animateMicroseconds();
  freeItems();
  const double accessorUs = animateMicroseconds();
  vnSceneUnload(kSlot);

  std::printf("%s\n", title);
  std::printf("  engine items          %d objects, %d lights, %d emitters\n", objects, lights,
              emitters);
  std::printf("  vnSceneAnimate        %10.1f us per call\n", engineUs);
  std::printf("  accessor pass alone   %10.1f us per call\n", accessorUs);
  std::printf("  engine work adds      %10.0f %% (goal under 50)\n",
              (engineUs - accessorUs) / accessorUs * 100.0);
  return 0;
}

}  // namespace

int main() {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(0, &one);
  sched_setaffinity(0, sizeof one, &one);

  vorn_test::TempDir dir;
  // The meshes and images the scene names, in the scene's folder.
  for (int i = 0; i < vorn_bench::kObjects; ++i) {
    vorn_test::XWriter x;
    x.mesh(vorn_test::xQuad(1.0f));
    dir.write("obj" + std::to_string(i) + ".layer1.x", x.text());
  }
  const vorn_test::Image image(4, 4, {255, 255, 255, 255});
  vorn_test::writeImage(dir.path("color.png"), image);
  vorn_test::writeImage(dir.path("spark.png"), image);
  std::filesystem::current_path(dir.dir());

  if (vnDeviceCreate(320, 240, 32, 0, 0, 0, 1, 0) != 0) return 1;
  vnSceneSetVerbose(1);
  int failed = bench(vorn_bench::ChannelLayout::ListedValues, "channels as one VDAT each", dir);
  failed |= bench(vorn_bench::ChannelLayout::AlternatingRuns,
                  "channels as alternating VRUN/VDAT runs", dir);
  vnDeviceDestroy();
  std::filesystem::current_path("/");
  return failed;
}
