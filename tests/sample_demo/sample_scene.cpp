// Writes the sample demo's scene records as binary scene files.
#include "sample_scene.h"

#include "vorn_writer.h"

namespace sample_demo {

namespace {

using vorn_test::Run;
using vorn_test::VornWriter;

// A track's runs: listed values with the last one held to the end, or one
// held value.
std::vector<Run> runsOf(const Track& track, int frames) {
  // Every channel must span exactly this many frames, so the runs are sized against this count.
  const uint32_t count = static_cast<uint32_t>(frames);
  // A single value becomes one hold over the whole scene: the value 2 with 100 frames gives
  // hold(100, 2).
  if (track.values.size() == 1) return {Run::hold(count, track.values[0])};
  std::vector<float> listed = track.values;
  // Listed values past the last frame are dropped, so no channel covers more frames than the
  // scene.
  if (listed.size() > count) listed.resize(count);
  std::vector<Run> runs{Run::list(listed)};
  // A shorter list is padded by holding its last value. With 60 values and 100 frames, the runs
  // are list(60 values) then hold(40, last).
  if (listed.size() < count) {
    runs.push_back(Run::hold(count - static_cast<uint32_t>(listed.size()), listed.back()));
  }
  return runs;
}

// Writes a CGRP named group with one type-2 channel per track. An owner with no tracks writes no
// group at all.
void channelGroup(VornWriter& w, const Scene& scene, const std::string& name,
                  const std::vector<Track>& tracks) {
  if (tracks.empty()) return;
  w.open("CGRP").name(name);
  for (const Track& t : tracks) w.chan(t.name, 2, runsOf(t, scene.frames));
  w.close();
}

// Writes a SURF chunk named after the surface, holding a PRPS block with each property in its
// stored kind.
void surfaceProps(VornWriter& w, const Surface& s) {
  w.open("SURF").name(s.name).open("PRPS");
  for (const SurfaceProp& p : s.props) {
    switch (p.kind) {
      case SurfaceProp::kVec3:
        w.propVec3(p.name, p.vec[0], p.vec[1], p.vec[2]);
        break;
      case SurfaceProp::kFloat:
        w.propFloat(p.name, p.vec[0]);
        break;
      case SurfaceProp::kInt:
        // Integer properties are carried as floats in vec[0] and turned back into int32 here.
        w.propInt(p.name, static_cast<int32_t>(p.vec[0]));
        break;
      case SurfaceProp::kText:
        w.propString(p.name, p.text);
        break;
    }
  }
  // Closes PRPS, then SURF, matching the two opens on the first line.
  w.close().close();
}

// The "Surfaces" group: per source mesh and surface, the shader nodes.
void shaderNodes(VornWriter& w, const Scene& scene) {
  // The scan comes first so that no "Surfaces" group is written when no surface has a shader.
  bool any = false;
  for (const SourceMesh& m : scene.meshes)
    for (const Surface& s : m.surfaces) any = any || !s.shader.empty();
  if (!any) return;
  w.open("CGRP").name("Surfaces");
  for (const SourceMesh& m : scene.meshes) {
    // Once any surface has a shader, every mesh gets a group named by its file, even a mesh with
    // no shaded surfaces.
    w.open("CGRP").name(m.file);
    for (const Surface& s : m.surfaces) {
      if (s.shader.empty()) continue;
      w.open("CGRP").name(s.name).open("CGRP").name("Nodes");
      w.open("CGRP").name("Shader:" + s.shader + " (1)").close();
      for (const Track& p : s.shaderParams) {
        w.open("CGRP").name("ShaderParam:" + p.name + " (1)");
        // Each parameter's group holds one channel named "Scalar", sampled over the whole scene
        // like the world tracks.
        w.chan("Scalar", 2, runsOf(p, scene.frames));
        w.close();
      }
      // Closes the Nodes group, then the surface group, both opened two lines above.
      w.close().close();
    }
    w.close();
  }
  w.close();
}

}  // namespace

// Writes chunks in this order: scene settings, backdrop, glow, objects, emitters, lights, cameras,
// source meshes, the shader nodes, and last the world channel groups of objects, lights, cameras
// and emitters.
std::string Scene::bytes() const {
  VornWriter w;
  w.open("SCEN").name(name).open("PRPS").propInt("frameStart", 0);
  // Frames are numbered from 0, so 100 frames give frameEnd 99.
  w.propInt("frameEnd", frames - 1).propFloat("framesPerSecond", fps);
  w.propInt("renderOpts", 0).close().close();
  w.open("BKDR").open("PRPS").propVec3("zenith", zenith[0], zenith[1], zenith[2]).close().close();
  w.open("PROC").open("PRPS").propInt("GlowEffect", glowEffect);
  w.propFloat("GlowIntensity", glowIntensity).propFloat("GlowRadius", glowRadius).close().close();
  for (const Object& o : objects) {
    w.open("OBJE").name(o.name).fnam(o.file).open("PRPS");
    // Every object is written with the same point, polygon and shadow values, whatever its mesh.
    w.propInt("numPoints", 8).propInt("numPolygons", 12).propInt("shadowOpts", 0).close().close();
  }
  for (const Emitter& e : emitters) {
    w.open("FXEM").name(e.name).open("PRPS");
    w.propVec3("GeneratorSize", e.generatorSize[0], e.generatorSize[1], e.generatorSize[2]);
    w.propInt("ParticleLimit", e.particleLimit);
    w.propVec3("Velocity", e.velocity[0], e.velocity[1], e.velocity[2]);
    w.propFloat("VelocityP", e.velocityScale);
    w.propVec3("Gravity", e.gravity[0], e.gravity[1], e.gravity[2]);
    // LifeTime is a pair whose second value is always 0.
    w.propFloat("BirthRate", e.birthRate).propFloat2("LifeTime", e.lifeFrames, 0);
    w.propFloat("Explosion", e.explosion).propFloat("HyperVoxelParticleSize", e.particleSize);
    w.propString("HyperVoxelImage", e.image).close().close();
  }
  for (const Light& l : lights) {
    w.open("LIGH").name(l.name).open("PRPS").propInt("type", l.type);
    w.propVec3("ambient", l.ambient[0], l.ambient[1], l.ambient[2]);
    w.propFloat2("coneAngles", l.cone, l.edge);
    w.propVec3("rawColor", l.color[0], l.color[1], l.color[2]).propFloat("intensity", l.intensity);
    w.propInt("falloff", 0).propFloat("range", 0).close().close();
  }
  for (const Camera& c : cameras) {
    w.open("CAME").name(c.name).open("PRPS").propFloat2("fovAngles", c.fovH, c.fovV);
    w.propInt("flags", 0).close().close();
  }
  for (const SourceMesh& m : meshes) {
    w.open("SOBJ").name(m.file).fnam(m.file);
    for (const Surface& s : m.surfaces) surfaceProps(w, s);
    w.close();
  }
  shaderNodes(w, *this);
  // Each group is named "Vorn.World:" plus the owner's name. Owners with no world tracks are
  // skipped by channelGroup.
  for (const Object& o : objects) channelGroup(w, *this, "Vorn.World:" + o.name, o.world);
  for (const Light& l : lights) channelGroup(w, *this, "Vorn.World:" + l.name, l.world);
  for (const Camera& c : cameras) channelGroup(w, *this, "Vorn.World:" + c.name, c.world);
  for (const Emitter& e : emitters) channelGroup(w, *this, "Vorn.World:" + e.name, e.world);
  return w.bytes();
}

std::vector<float> sampled(const Scene& scene, const std::function<float(float)>& f) {
  std::vector<float> values(static_cast<size_t>(scene.frames));
  // Frame i is sampled at i / fps seconds: at 25 fps, frame 50 samples f(2.0).
  for (size_t i = 0; i < values.size(); ++i) values[i] = f(static_cast<float>(i) / scene.fps);
  return values;
}

// Each of the nine tracks holds one value, so it is written as a hold over the whole scene. The
// order is position 0–2, rotation 3–5, scale 6–8, and moving relies on these indexes.
std::vector<Track> placed(Vec3 position, Vec3 hpb, Vec3 scale) {
  return {
      {"Position.X", {position[0]}}, {"Position.Y", {position[1]}}, {"Position.Z", {position[2]}},
      {"Rotation.H", {hpb[0]}},      {"Rotation.P", {hpb[1]}},      {"Rotation.B", {hpb[2]}},
      {"Scale.X", {scale[0]}},       {"Scale.Y", {scale[1]}},       {"Scale.Z", {scale[2]}}};
}

std::vector<Track> moving(const Scene& scene, const std::function<Vec3(float)>& position,
                          const std::function<Vec3(float)>& hpb, Vec3 scale) {
  // Starting from placed keeps the scale tracks held while the position and rotation indexes are
  // overwritten.
  std::vector<Track> tracks = placed({0, 0, 0}, {0, 0, 0}, scale);
  for (int axis = 0; axis < 3; ++axis) {
    // The lambdas run only inside sampled, during this iteration, so capturing axis by reference
    // reads the current axis. The position and rotation functions are called once per axis per
    // frame.
    tracks[axis].values = sampled(scene, [&](float t) { return position(t)[axis]; });
    tracks[3 + axis].values = sampled(scene, [&](float t) { return hpb(t)[axis]; });
  }
  return tracks;
}

}  // namespace sample_demo
