// Scene animation benchmark, run by hand under a display (for instance
// scripts/with-xvfb.sh): the scene file benchmark's scene of 500 objects, 50
// lights, 20 emitters and 4 cameras loaded twice into engine nodes, then for
// each channel layout
//   (a) the time of one vnSceneAnimate call on the first copy, and
//   (b) the same call on the second copy, whose objects, lights and emitters
//       were freed after loading, so that every setter finds no record: the
//       accessor pass alone.
// Each figure is the mean over many calls at times spread over the scene,
// best of several rounds taken in turn for the two copies, on one core.
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
constexpr int kRounds = 7;
constexpr irr::s32 kEngineSlot = 0;
constexpr irr::s32 kAccessorSlot = 1;

// Mean microseconds of one vnSceneAnimate call of the slot over one round.
double animateRound(irr::s32 slot) {
  const irr::s32 duration = vnSceneDurationMs(slot);
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kCallsPerRound; ++i) {
    vnSceneAnimate(slot,
                   static_cast<irr::s32>(static_cast<long long>(duration) * i / kCallsPerRound));
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kCallsPerRound;
}

void freeItems(irr::s32 slot) {
  const vnSceneSlot* s = vnSceneSlotGet(slot);
  for (irr::s32 i = 0; i < vnSceneObjectCount(slot); ++i) vnObjectFree(s->firstObjectId + i);
  for (irr::s32 i = 0; i < vnSceneLightCount(slot); ++i) vnLightFree(s->firstLightId + i);
  for (irr::s32 i = 0; i < vnSceneEmitterCount(slot); ++i) vnEmitterFree(s->firstEmitterId + i);
}

int bench(vorn_bench::ChannelLayout layout, const char* title, const vorn_test::TempDir& dir) {
  const std::string path = dir.write("bench.vorn", vorn_bench::benchScene(layout));
  const irr::s32 objects = vorn_bench::kObjects;
  const irr::s32 lights = vorn_bench::kLights;
  const irr::s32 emitters = vorn_bench::kEmitters;
  if (vnSceneLoad(path.c_str(), kEngineSlot, 0, 0, 0, 0, dir.dir().c_str(), 0) != 0 ||
      vnSceneLoad(path.c_str(), kAccessorSlot, objects, lights, emitters, 0, dir.dir().c_str(),
                  0) != 0) {
    std::fprintf(stderr, "cannot load %s\n", path.c_str());
    return 1;
  }
  vnSceneShow(kEngineSlot);
  freeItems(kAccessorSlot);
  int created[3] = {0, 0, 0};
  for (irr::s32 i = 0; i < objects; ++i) created[0] += vnObjectExists(i);
  for (irr::s32 i = 0; i < lights; ++i) created[1] += vnListGet(vnApp()->lightList, i) != nullptr;
  for (irr::s32 i = 0; i < emitters; ++i) created[2] += vnEmitterExists(i);

  double engineUs = 1e300;
  double accessorUs = 1e300;
  for (int round = 0; round < kRounds; ++round) {
    engineUs = std::min(engineUs, animateRound(kEngineSlot));
    accessorUs = std::min(accessorUs, animateRound(kAccessorSlot));
  }
  vnSceneUnload(kEngineSlot);
  vnSceneUnload(kAccessorSlot);

  std::printf("%s\n", title);
  std::printf("  engine items          %d objects, %d lights, %d emitters\n", created[0],
              created[1], created[2]);
  std::printf("  vnSceneAnimate        %10.1f us per call\n", engineUs);
  std::printf("  accessor pass alone   %10.1f us per call\n", accessorUs);
  std::printf("  engine work adds      %10.0f %% (goal under 50)\n",
              (engineUs - accessorUs) / accessorUs * 100.0);
  return 0;
}

}  // namespace

int main() {
  // Started by hand, a benchmark never waits on a message box: messages go
  // to standard error only.
  setenv("VORN_NO_DIALOGS", "1", 1);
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
