// Benchmark, run by hand under a display: frame time of a scene of 100 cube
// objects lit by 8 point lights drawn by the light pre-pass renderer, against
// the engine's plain drawing of the same scene (fixed-function lighting with
// the same lights), at 640x480 and 1280x720; the renderer's full-screen
// light passes are timed too, for comparison. Two cases: lights whose range
// takes in most of the view, and small lights that each light about a tenth
// of it. Each side is timed by the clock and by the processor time of all
// the process's threads (Mesa's rasteriser threads included), which a busy
// machine disturbs less.
//
//   scripts/with-xvfb.sh build/tests/renderer_bench [frames] [lights] [objects]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include "app_state.h"
#include "frame.h"
#include "id_list.h"
#include "lights.h"
#include "lpp_renderer.h"
#include "objects.h"

using namespace irr;

namespace {

s32 kObjects = 100;  // or as the third argument
s32 kLights = 8;     // or as the second argument
constexpr u32 kWarmUpFrames = 20;

struct Size {
  s32 width, height;
};

// A 10 x 10 wall of turned cubes in front of the camera, each an object
// whose one surface is a shiny white diffuse surface.
std::vector<vnObject*> addObjects(vnAppState* app) {
  std::vector<vnObject*> objects;
  scene::IMesh* cube = app->smgr->getGeometryCreator()->createCubeMesh(core::vector3df(40, 40, 40));
  for (s32 i = 0; i < kObjects; ++i) {
    vnObject* object = new vnObject();
    object->id = i + 1;
    object->isStatic = 1;
    scene::IMeshSceneNode* node = app->smgr->addMeshSceneNode(cube);
    node->setPosition(core::vector3df((i % 10 - 4.5f) * 60, (i / 10 - 4.5f) * 45, 400));
    node->setRotation(core::vector3df(i * 7.f, i * 13.f, 0));
    node->setID(object->id);
    node->getMaterial(0).Lighting = true;
    object->node = node;
    object->numSurfaces = 1;
    object->surfacesReady = 1;
    SurfaceChannelState* c = object->surfaces[0].channels;
    c[SURFACE_BASE_COLOR].value.f[0] = c[SURFACE_BASE_COLOR].value.f[1] =
        c[SURFACE_BASE_COLOR].value.f[2] = 1;
    c[SURFACE_DIFFUSE].kind = c[SURFACE_SPECULARITY].kind = c[SURFACE_GLOSSINESS].kind =
        CHANNEL_KIND_FLOAT;
    c[SURFACE_DIFFUSE].value.f[0] = 1;
    c[SURFACE_SPECULARITY].value.f[0] = 0.5f;
    c[SURFACE_GLOSSINESS].value.f[0] = 0.3f;
    vnListAdd(app->objectList, object->id, object);
    objects.push_back(object);
  }
  cube->drop();
  return objects;
}

// The lights in front of the wall. A range of 500 takes in most of the
// view; one of 190 lights a circle of about a tenth of it on the wall.
struct LightCase {
  const char* name;
  f32 range;
};
constexpr LightCase kLightCases[] = {{"point lights", 500}, {"small point lights", 190}};

void addLights(f32 range) {
  for (s32 i = 0; i < kLights; ++i) {
    const s32 id = i + 1;
    vnLightCreate(id);
    vnLightSetPosition(id, (i % 4 - 1.5f) * 200, (i / 4 - 0.5f) * 200, 250);
    vnLightSetRange(id, range);
    vnLightSetColor(id, 0xFF808080);
  }
}

// Milliseconds per frame by the clock and in processor time, over the
// frames, after a warm-up.
struct FrameTime {
  double wall, cpu;
};

FrameTime timeFrames(vnAppState* app, u8 lightPrePass, u32 frames) {
  for (u32 i = 0; i < kWarmUpFrames; ++i) {
    app->device->run();
    vnRenderFrame(app, lightPrePass);
  }
  const auto start = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  for (u32 i = 0; i < frames; ++i) {
    app->device->run();
    vnRenderFrame(app, lightPrePass);
  }
  const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
  const double cpu = (std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC;
  return {spent.count() / frames, cpu / frames};
}

void print(const char* what, FrameTime t) {
  std::printf("  %-24s %8.2f ms/frame  %7.1f frames/s  %8.2f ms processor/frame\n", what, t.wall,
              1000 / t.wall, t.cpu);
}

bool run(Size size, u32 frames) {
  if (vnDeviceCreate(size.width, size.height, 32, 0, 0, 0, 1, 0) != 0) {
    return false;
  }
  vnAppState* app = vnApp();
  app->camera->setFarValue(2000);
  std::vector<vnObject*> objects = addObjects(app);
  for (const LightCase& lights : kLightCases) {
    addLights(lights.range);
    vnLppSetFullScreenPasses(true);
    const FrameTime fullScreen = timeFrames(app, 1, frames);
    vnLppSetFullScreenPasses(false);
    const FrameTime renderer = timeFrames(app, 1, frames);
    const FrameTime plain = timeFrames(app, 0, frames);
    std::printf("%dx%d, %d objects, %d %s (range %.0f), %u frames each:\n", size.width, size.height,
                kObjects, kLights, lights.name, lights.range, frames);
    print("full-screen light passes:", fullScreen);
    print("light pre-pass renderer:", renderer);
    print("engine's plain drawing:", plain);
    std::printf("  renderer / plain:        %8.2f by the clock, %.2f in processor time\n",
                renderer.wall / plain.wall, renderer.cpu / plain.cpu);
    for (s32 i = 0; i < kLights; ++i) {
      vnLightFree(i + 1);
    }
  }
  for (vnObject* object : objects) {
    vnListRemove(app->objectList, object->id);
    delete object;
  }
  vnDeviceDestroy();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Started by hand, a benchmark never waits on a message box: messages go
  // to standard error only.
  setenv("VORN_NO_DIALOGS", "1", 1);
  const u32 frames = argc > 1 ? static_cast<u32>(std::atoi(argv[1])) : 200;
  if (argc > 2) {
    kLights = std::atoi(argv[2]);
  }
  if (argc > 3) {
    kObjects = std::atoi(argv[3]);
  }
  for (const Size size : {Size{640, 480}, Size{1280, 720}}) {
    if (!run(size, frames > 0 ? frames : 200)) {
      std::fprintf(stderr, "renderer_bench: the display did not open at %dx%d\n", size.width,
                   size.height);
      return 1;
    }
  }
  return 0;
}
