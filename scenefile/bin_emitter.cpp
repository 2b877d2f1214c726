// Particle emitters of binary scenes.
#include "bin_accessors.h"
#include "chan_eval.h"

namespace {

// Every accessor below indexes directly through this, so index must lie within [0, emitterCount).
const EmitterRec &emitterAt(SceneSource *source, int32_t index) {
  return source->model->emitters[index];
}

}  // namespace

int32_t vnBinEmitterCount(SceneSource *source) { return source->model->emitterCount; }
const char *vnBinEmitterName(SceneSource *source, int32_t index) {
  return emitterAt(source, index).name;
}

const char *vnBinEmitterImage(SceneSource *source, int32_t index) {
  return emitterAt(source, index).HyperVoxelImage;
}

float vnBinEmitterParticleSize(SceneSource *source, int32_t index) {
  return emitterAt(source, index).HyperVoxelParticleSize;
}

vnVec3 vnBinEmitterGeneratorSize(SceneSource *source, int32_t index) {
  return vnVec3Of(emitterAt(source, index).GeneratorSize);
}

vnVec3 vnBinEmitterTransform(SceneSource *source, int32_t index, int32_t selector, float time) {
  return vnBinTransformAt(source->model, emitterAt(source, index).transformChannels, selector, true,
                          time);
}

vnVec3 vnBinEmitterVelocity(SceneSource *source, int32_t index) {
  const EmitterRec &emitter = emitterAt(source, index);
  // The velocity is the stored vector scaled by VelocityP.
  vnVec3 velocity = vnVec3Of(emitter.Velocity);
  vnVec3Scale(&velocity, emitter.VelocityP);
  return velocity;
}

vnVec3 vnBinEmitterGravity(SceneSource *source, int32_t index) {
  return vnVec3Of(emitterAt(source, index).Gravity);
}

// A fixed emitter gives no particles before its start frame.
float vnBinEmitterBirthRate(SceneSource *source, int32_t index, float time) {
  const EmitterRec &emitter = emitterAt(source, index);
  const SceneInfo &scene = *source->model->sceneInfo;
  // Turns the time in milliseconds into an absolute frame: at 25 fps, 2000 ms is 50 frames past
  // frameStart. The sum is taken in 64 bits, so two saturated 32-bit values cannot overflow.
  // Unlike vnFrameInterp, this frame is not clamped to the scene's range.
  const int64_t frame =
      scene.frameStart +
      int64_t{vnTruncToInt(static_cast<double>(scene.framesPerSecond) * time / 1000.0)};
  // Example: a Fixed emitter with StartFrame 60 gives 0 at frame 50 and its BirthRate from frame
  // 60 on. An emitter whose Fixed is 0 always gives BirthRate.
  if (emitter.Fixed != 0 && frame < emitter.StartFrame) return 0.0f;
  return emitter.BirthRate;
}

// The life time in frames as milliseconds at the scene's whole frame rate.
float vnBinEmitterLifeTimeMs(SceneSource *source, int32_t index) {
  // The rate is truncated, so 29.97 fps counts as 29; the zero test keeps the division defined.
  const int32_t rate = vnBinSceneFps(source);
  if (rate == 0) return 0.0f;
  // Only LifeTime[0] is used: 48 frames at 24 fps gives 2000 ms.
  return static_cast<float>(static_cast<double>(emitterAt(source, index).LifeTime[0]) * 1000.0 /
                            rate);
}

float vnBinEmitterExplosion(SceneSource *source, int32_t index) {
  return emitterAt(source, index).Explosion;
}
int32_t vnBinEmitterParticleLimit(SceneSource *source, int32_t index) {
  return emitterAt(source, index).ParticleLimit;
}

// Positional initialisation: the order must match the members of EmitterFuncs.
const EmitterFuncs vnBinEmitterFuncs = {
    vnBinEmitterCount,        vnBinEmitterName,          vnBinEmitterImage,
    vnBinEmitterParticleSize, vnBinEmitterGeneratorSize, vnBinEmitterTransform,
    vnBinEmitterVelocity,     vnBinEmitterGravity,       vnBinEmitterBirthRate,
    vnBinEmitterLifeTimeMs,   vnBinEmitterExplosion,     vnBinEmitterParticleLimit,
};
