// Binary scenes for the scene table's tests: objects, lights, cameras and
// emitters described as plain records and written with the test-side
// writer. A channel lists one value per frame, or holds one value over the
// whole scene.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "vorn_writer.h"

namespace scene_test {

using Vec3 = std::array<float, 3>;

struct Channel {
  std::string name;
  std::vector<float> values;  // per frame from the first, the last held to the end
};

// Position, rotation (radians) and scale channels held over the scene.
inline std::vector<Channel> place(Vec3 position, Vec3 hpb = {0, 0, 0}, Vec3 scale = {1, 1, 1}) {
  return {
      {"Position.X", {position[0]}}, {"Position.Y", {position[1]}}, {"Position.Z", {position[2]}},
      {"Rotation.H", {hpb[0]}},      {"Rotation.P", {hpb[1]}},      {"Rotation.B", {hpb[2]}},
      {"Scale.X", {scale[0]}},       {"Scale.Y", {scale[1]}},       {"Scale.Z", {scale[2]}}};
}

struct Object {
  Object(std::string name, std::string file, bool empty = false)
      : name(std::move(name)), file(std::move(file)), empty(empty) {}
  std::string name;  // "ball:Layer1" with file "ball.lwo" loads "ball.layer1.x"
  std::string file;
  bool empty = false;
  int shadowOpts = 0;
  int surfaces = 0;                               // scene surfaces of the object's mesh file
  std::vector<Channel> world = place({0, 0, 0});  // Position.X ... Scale.Z
};

struct Light {
  Light(std::string name, int type = 1, std::pair<float, float> cone = {0, 0})
      : name(std::move(name)), type(type), cone(cone) {}
  std::string name;
  int type = 1;                        // 0 directional, 1 point, 2 spot
  std::pair<float, float> cone{0, 0};  // cone and edge angle, radians
  Vec3 color{1, 1, 1};
  float intensity = 1;
  int falloff = 0;
  float range = 0;
  std::vector<Channel> own;  // Color.R, Intensity, ConeAngle, Range ...
  std::vector<Channel> world = place({0, 0, 0});
};

struct Camera {
  Camera(std::string name, std::pair<float, float> fov) : name(std::move(name)), fov(fov) {}
  std::string name;
  std::pair<float, float> fov{1.0f, 1.0f};  // horizontal and vertical, radians
  std::vector<Channel> world = place({0, 0, 0});
};

struct Emitter {
  Emitter(std::string name, std::string image, Vec3 generatorSize = {1, 1, 1})
      : name(std::move(name)), image(std::move(image)), generatorSize(generatorSize) {}
  std::string name;
  std::string image;  // none when empty
  Vec3 generatorSize{1, 1, 1};
  int particleLimit = -1;
  float birthRate = 10;
  float lifeFrames = 25;
  float particleSize = 1;
  float explosion = 0;  // spread: 45 degrees per unit
  std::vector<Channel> world = place({0, 0, 0});
};

struct Scene {
  int frameStart = 0;
  int frameEnd = 100;
  float fps = 25;
  int renderOpts = 0;
  Vec3 zenith{0, 0, 0};
  int glowEffect = 0;
  std::vector<Channel> global;  // AmbientColor.R, GlowIntensity ...
  std::vector<float> cameraAt;  // CameraSelector values; none when empty
  std::vector<Object> objects;
  std::vector<Light> lights;
  std::vector<Camera> cameras;
  std::vector<Emitter> emitters;

  std::string bytes() const;
};

inline std::string Scene::bytes() const {
  using vorn_test::Run;
  vorn_test::VornWriter w;
  const uint32_t frames = static_cast<uint32_t>(frameEnd - frameStart + 1);
  auto channels = [&](const std::string &group, const std::vector<Channel> &list) {
    if (list.empty()) return;
    w.open("CGRP").name(group);
    for (const Channel &c : list) {
      std::vector<Run> runs;
      if (c.values.size() == 1) {
        runs.push_back(Run::hold(frames, c.values[0]));
      } else {
        // Listed values, the last one held to the end of the scene.
        runs.push_back(Run::list(c.values));
        if (c.values.size() < frames) {
          runs.push_back(
              Run::hold(frames - static_cast<uint32_t>(c.values.size()), c.values.back()));
        }
      }
      w.chan(c.name, 2, runs);
    }
    w.close();
  };

  w.open("SCEN").name("test.lws").open("PRPS").propInt("frameStart", frameStart);
  w.propInt("frameEnd", frameEnd).propFloat("framesPerSecond", fps);
  w.propInt("renderOpts", renderOpts).close().close();
  w.open("BKDR").open("PRPS").propVec3("zenith", zenith[0], zenith[1], zenith[2]).close().close();
  w.open("PROC").open("PRPS").propInt("GlowEffect", glowEffect).close().close();
  for (const Object &o : objects) {
    w.open("OBJE").name(o.name).fnam(o.file).open("PRPS");
    w.propInt("numPoints", o.empty ? 0 : 4).propInt("numPolygons", o.empty ? 0 : 2);
    w.propInt("shadowOpts", o.shadowOpts).close().close();
  }
  for (const Emitter &e : emitters) {
    w.open("FXEM").name(e.name).open("PRPS");
    w.propVec3("GeneratorSize", e.generatorSize[0], e.generatorSize[1], e.generatorSize[2]);
    w.propInt("ParticleLimit", e.particleLimit).propFloat("BirthRate", e.birthRate);
    w.propFloat2("LifeTime", e.lifeFrames, 0).propFloat("HyperVoxelParticleSize", e.particleSize);
    w.propFloat("Explosion", e.explosion);
    if (!e.image.empty()) w.propString("HyperVoxelImage", e.image);
    w.close().close();
  }
  for (const Light &l : lights) {
    w.open("LIGH").name(l.name).open("PRPS").propInt("type", l.type);
    w.propFloat2("coneAngles", l.cone.first, l.cone.second);
    w.propVec3("rawColor", l.color[0], l.color[1], l.color[2]).propFloat("intensity", l.intensity);
    w.propInt("falloff", l.falloff).propFloat("range", l.range).close().close();
  }
  for (const Camera &c : cameras) {
    w.open("CAME").name(c.name).open("PRPS").propFloat2("fovAngles", c.fov.first, c.fov.second);
    w.close().close();
  }
  for (const Object &o : objects) {
    if (o.surfaces == 0) continue;
    w.open("SOBJ").name(o.file).fnam(o.file);
    for (int i = 0; i < o.surfaces; ++i) {
      w.open("SURF").name("Surf" + std::to_string(i)).open("PRPS");
      w.propVec3("BaseColor", 1, 1, 1).close().close();
    }
    w.close();
  }

  if (!cameraAt.empty()) channels("MC", {{"CameraSelector", cameraAt}});
  channels("Global", global);
  for (const Object &o : objects) channels("Vorn.World:" + o.name, o.world);
  for (const Light &l : lights) {
    channels("Vorn.World:" + l.name, l.world);
    channels(l.name, l.own);
  }
  for (const Camera &c : cameras) channels("Vorn.World:" + c.name, c.world);
  for (const Emitter &e : emitters) channels("Vorn.World:" + e.name, e.world);
  return w.bytes();
}

}  // namespace scene_test
