// Scene file benchmark, run by hand: for each channel layout of the bench
// scene it prints
//   (a) the time to open the scene (load and bind) against the time to read
//       the same file into memory, and
//   (b) the time to evaluate every accessor of the whole scene at one time.
// Each figure is the best of several runs on one core.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench_scene.h"
#include "scene_source.h"
#include "surface_state.h"
#include "temp_dir.h"
#include "vnstream.h"

namespace {

using vorn_bench::ChannelLayout;
using Clock = std::chrono::steady_clock;

// A time between two frames in the middle of the scene.
constexpr float kTime = 50016.0f;

// The best time of work over several runs; after each run, untimed,
// cleanUp.
template <typename Work, typename CleanUp>
double bestMicroseconds(int runs, Work work, CleanUp cleanUp) {
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const Clock::time_point start = Clock::now();
    work();
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    best = std::min(best, us);
    cleanUp();
  }
  return best;
}

// Adds a result to the checksum that keeps the work from being optimised
// away and shows that two runs computed the same values.
struct Sum {
  double total = 0;
  void add(double v) { total += v; }
  void add(vnVec3 v) { total += v.x + 2.0 * v.y + 3.0 * v.z; }
  void add(const char *text) { total += text ? static_cast<unsigned char>(text[0]) : 0; }
};

// Every slot of the seven tables, for every item, at one time.
void evaluateAll(SceneSource *s, std::vector<SurfaceState> &states, Sum &sum) {
  const float t = kTime;
  const SceneInfoFuncs &info = *s->SceneInfoFuncs;
  sum.add(info.frameStart(s) + info.frameEnd(s) + info.framesPerSecond(s) + info.renderOptions(s) +
          info.cameraAt(s, t));
  const BackdropFuncs &b = *s->BackdropFuncs;
  for (vnVec3 v :
       {b.zenithColor(s), b.zenithColor2(s), b.skyColor(s), b.groundColor(s), b.nadirColor(s)})
    sum.add(v);
  const ProcessingFuncs &p = *s->ProcessingFuncs;
  sum.add(p.limitDynamicRange(s) + p.ditherIntensity(s) + p.animatedDither(s) + p.glowEffect(s));
  sum.add(p.colorSaturation(s, t) + p.glowIntensity(s, t) + p.glowRadius(s, t));

  const int32_t selectors[] = {PARAM_ROTATION_HPB, PARAM_SCALE, PARAM_POSITION, PARAM_ROTATION_YXZ};
  const ObjectFuncs &o = *s->ObjectFuncs;
  for (int32_t i = 0, n = o.count(s); i < n; ++i) {
    sum.add(o.name(s, i));
    sum.add(o.fileName(s, i));
    sum.add(o.meshFileName(s, i));
    sum.add(o.isEmpty(s, i) + o.shadowOptions(s, i) + o.flags(s, i) + o.constantOne(s));
    for (int32_t selector : selectors) sum.add(o.transform(s, i, selector, t));
    sum.add(o.transparency(s, i) + o.translucency(s, i));
    const int32_t surfaces = std::min(o.surfaceCount(s, i), SURFACE_STATE_MAX);
    o.surfacesAt(s, i, states.data(), t);
    for (int32_t j = 0; j < surfaces; ++j) {
      for (const SurfaceChannelState &channel : states[j].channels) sum.add(channel.value.f[0]);
    }
  }

  const LightFuncs &l = *s->LightFuncs;
  sum.add(l.ambientColor(s, t));
  for (int32_t i = 0, n = l.count(s); i < n; ++i) {
    float cone, edge;
    l.coneAngles(s, i, &cone, &edge, t);
    sum.add(l.name(s, i));
    sum.add(l.type(s, i) + l.shadowType(s, i) + l.flags(s, i) + l.falloff(s, i) + cone + edge);
    sum.add(l.range(s, i, t) + l.intensity(s, i, t));
    sum.add(l.color(s, i, t));
    sum.add(l.shadowColor(s, i));
    for (int32_t selector : selectors) sum.add(l.transform(s, i, selector, t));
  }

  const CameraFuncs &c = *s->CameraFuncs;
  for (int32_t i = 0, n = c.count(s); i < n; ++i) {
    float h, v, focal, fstop;
    int32_t enabled;
    c.fovAngles(s, i, &h, &v, t);
    c.depthOfField(s, i, &enabled, &focal, &fstop, t);
    sum.add(c.name(s, i));
    sum.add(h + v + enabled + focal + fstop);
    for (int32_t selector : selectors) sum.add(c.transform(s, i, selector, t));
  }

  const EmitterFuncs &e = *s->EmitterFuncs;
  for (int32_t i = 0, n = e.count(s); i < n; ++i) {
    sum.add(e.name(s, i));
    sum.add(e.image(s, i));
    sum.add(e.particleSize(s, i) + e.birthRate(s, i, t) + e.lifeTime(s, i) + e.explosion(s, i) +
            e.particleLimit(s, i));
    sum.add(e.generatorSize(s, i));
    sum.add(e.velocity(s, i));
    sum.add(e.gravity(s, i));
    for (int32_t selector : selectors) sum.add(e.transform(s, i, selector, t));
  }
}

int bench(ChannelLayout layout, const char *title, const vorn_test::TempDir &dir) {
  const std::string path = dir.write("bench.vorn", vorn_bench::benchScene(layout));
  vnStream *stream = nullptr;
  const double readUs = bestMicroseconds(
      5, [&] { stream = vnStreamOpenInMemory(path.c_str(), "rb"); },
      [&] {
        if (stream) vnStreamClose(stream);
      });
  SceneSource *source = nullptr;
  const double openUs = bestMicroseconds(
      5, [&] { source = vnSceneFileOpen(path.c_str()); },
      [&] {
        vnSceneFileClose(source);
        source = nullptr;
      });
  source = vnSceneFileOpen(path.c_str());
  if (!source) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }

  std::vector<SurfaceState> states(SURFACE_STATE_MAX);
  Sum sum;
  const double evalUs = bestMicroseconds(
      200, [&] { evaluateAll(source, states, sum); }, [] {});
  Sum once;
  evaluateAll(source, states, once);
  vnSceneFileClose(source);

  std::printf("%s\n", title);
  std::printf("  file size             %10.1f MB\n",
              static_cast<double>(std::filesystem::file_size(path)) / 1e6);
  std::printf("  read into memory      %10.0f us\n", readUs);
  std::printf("  open (load and bind)  %10.0f us   ratio %.2f (target under 2)\n", openUs,
              openUs / readUs);
  std::printf("  every accessor, t=%.0f ms %7.1f us   (target under 160)\n",
              static_cast<double>(kTime), evalUs);
  std::printf("  checksum              %.9g\n", once.total);
  return 0;
}

}  // namespace

int main() {
  vorn_test::TempDir dir;
  int failed = bench(ChannelLayout::ListedValues, "channels as one VDAT each", dir);
  failed |= bench(ChannelLayout::AlternatingRuns, "channels as alternating VRUN/VDAT runs", dir);
  return failed;
}
