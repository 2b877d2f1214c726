// Fuzz target: a scene file opened through the facade, and every accessor of
// every table asked for every item at times inside and outside the frame
// range, negative, huge and not a number.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "fuzz_input.h"
#include "scene_source.h"
#include "surface_state.h"

namespace {

// Writes to a volatile variable count as observable side effects, so the optimizer cannot drop any
// accessor call whose result is stored here.
volatile float sink;

void keep(float value) { sink = value; }
void keep(const vnVec3& value) { sink = value.x + value.y + value.z; }
// A null name leaves the sink untouched; otherwise measuring the length reads the returned text up
// to its terminator.
void keep(const char* text) {
  if (text) sink = static_cast<float>(std::char_traits<char>::length(text));
}

// Ten probe times come from the file's frame range. For example, 25 frames per second with frames
// 0 to 50 gives end = 1000 * 50 / 25 = 2000, so the list starts 0, 1000, 2000, 3000, -250.
std::vector<float> timesOf(SceneSource* s) {
  const SceneInfoFuncs* info = s->SceneInfoFuncs;
  const int32_t fps = info->framesPerSecond(s);
  // Frame numbers come from the file: their difference may not fit 32 bits.
  const double frames = static_cast<double>(info->frameEnd(s)) - info->frameStart(s);
  // A zero or negative frame rate would divide by zero or flip the sign, so end becomes 0 and the
  // first three times collapse to 0.
  const float end = fps > 0 ? static_cast<float>(1000.0 * frames / fps) : 0.0f;
  return {0.0f,
          end * 0.5f,
          end,
          end + 1000.0f,
          -250.0f,
          1e9f,
          -1e9f,
          std::numeric_limits<float>::max(),
          std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN()};
}

// Asks the scene-wide values that take no time first, then the camera, processing and ambient
// values at each probe time.
void askScene(SceneSource* s, const std::vector<float>& times) {
  const BackdropFuncs* backdrop = s->BackdropFuncs;
  keep(backdrop->zenithColor(s));
  keep(backdrop->zenithColor2(s));
  keep(backdrop->skyColor(s));
  keep(backdrop->groundColor(s));
  keep(backdrop->nadirColor(s));
  const ProcessingFuncs* proc = s->ProcessingFuncs;
  // The results are summed only so that one store keeps them all.
  keep(proc->limitDynamicRange(s) + proc->ditherIntensity(s) + proc->animatedDither(s) +
       proc->glowEffect(s) + s->SceneInfoFuncs->renderOptions(s));
  for (float t : times) {
    keep(s->SceneInfoFuncs->cameraAt(s, t));
    keep(proc->colorSaturation(s, t) + proc->glowIntensity(s, t) + proc->glowRadius(s, t));
    keep(s->LightFuncs->ambientColor(s, t));
  }
}

// Every transform accessor below is asked once per selector at each time.
const int32_t kSelectors[] = {PARAM_ROTATION_HPB, PARAM_SCALE, PARAM_POSITION, PARAM_ROTATION_YXZ};

void askObjects(SceneSource* s, const std::vector<float>& times) {
  const ObjectFuncs* f = s->ObjectFuncs;
  // This buffer is static, so one array serves every run and may still hold values from earlier
  // inputs. It is the buffer handed to surfacesAt.
  static SurfaceState states[SURFACE_STATE_MAX];
  keep(f->constantOne(s));
  // The item count is asked again on each pass of the loop.
  for (int32_t i = 0; i < f->count(s); ++i) {
    keep(f->name(s, i));
    keep(f->fileName(s, i));
    keep(f->meshFileName(s, i));
    keep(f->isEmpty(s, i) + f->shadowOptions(s, i) + f->flags(s, i) + f->surfaceCount(s, i));
    keep(f->transparency(s, i) + f->translucency(s, i));
    for (float t : times) {
      for (int32_t selector : kSelectors) keep(f->transform(s, i, selector, t));
      f->surfacesAt(s, i, states, t);
    }
  }
}

void askLights(SceneSource* s, const std::vector<float>& times) {
  const LightFuncs* f = s->LightFuncs;
  for (int32_t i = 0; i < f->count(s); ++i) {
    keep(f->name(s, i));
    keep(f->type(s, i) + f->shadowType(s, i) + f->flags(s, i) + f->falloff(s, i));
    keep(f->shadowColor(s, i));
    for (float t : times) {
      // Both outputs start at zero, so the sum reads a defined value even if coneAngles leaves
      // them unset.
      float cone = 0, edge = 0;
      f->coneAngles(s, i, &cone, &edge, t);
      keep(cone + edge + f->range(s, i, t) + f->intensity(s, i, t));
      keep(f->color(s, i, t));
      for (int32_t selector : kSelectors) keep(f->transform(s, i, selector, t));
    }
  }
}

// The loop runs from -1 to the count inclusive. With a count of 2 it asks indices -1, 0, 1 and 2:
// one before the list and one past it.
void askCameras(SceneSource* s, const std::vector<float>& times) {
  const CameraFuncs* f = s->CameraFuncs;
  // Indices outside the list too: the accessors answer them with zeros.
  for (int32_t i = -1; i <= f->count(s); ++i) {
    keep(f->name(s, i));
    for (float t : times) {
      // Zeroed so the sum is defined whatever the two calls write.
      float h = 0, v = 0, focal = 0, stop = 0;
      int32_t enabled = 0;
      f->fovAngles(s, i, &h, &v, t);
      f->depthOfField(s, i, &enabled, &focal, &stop, t);
      keep(h + v + focal + stop + static_cast<float>(enabled));
      for (int32_t selector : kSelectors) keep(f->transform(s, i, selector, t));
    }
  }
}

// Asks the fixed emitter properties once, then the birth rate and transforms at each time.
void askEmitters(SceneSource* s, const std::vector<float>& times) {
  const EmitterFuncs* f = s->EmitterFuncs;
  for (int32_t i = 0; i < f->count(s); ++i) {
    keep(f->name(s, i));
    keep(f->image(s, i));
    keep(f->particleSize(s, i) + f->lifeTime(s, i) + f->explosion(s, i) +
         static_cast<float>(f->particleLimit(s, i)));
    keep(f->generatorSize(s, i));
    keep(f->velocity(s, i));
    keep(f->gravity(s, i));
    for (float t : times) {
      keep(f->birthRate(s, i, t));
      for (int32_t selector : kSelectors) keep(f->transform(s, i, selector, t));
    }
  }
}

}  // namespace

// The input is written to a file and opened. A null source means the file was refused, and the run
// ends there.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::writeInput(data, size, "scene.vorn");
  SceneSource* source = vnSceneFileOpen(path.c_str());
  if (!source) return 0;
  // The times are taken once from the opened scene and reused by every table.
  const std::vector<float> times = timesOf(source);
  askScene(source, times);
  askObjects(source, times);
  askLights(source, times);
  askCameras(source, times);
  askEmitters(source, times);
  // Closed only after every table has been asked; the source is not touched afterwards.
  vnSceneFileClose(source);
  return 0;
}
