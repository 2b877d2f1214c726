// Scenes of the sample demo as plain records, written as binary scene files
// (.vorn) with the test-side writer: objects with their source meshes and
// surfaces (properties, texture images, shader nodes with animated
// parameters), lights, cameras, particle emitters, backdrop and glow. Every
// animated value is a track of one value per frame, or one value held over
// the whole scene.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sample_demo {

using Vec3 = std::array<float, 3>;

// One channel: a value per frame from the first, or one value held.
struct Track {
  std::string name;
  std::vector<float> values;
};

// A property of a surface: a colour or vector, a number, an integer or a
// text (an image file name).
struct SurfaceProp {
  std::string name;
  enum Kind { kVec3, kFloat, kInt, kText } kind;
  Vec3 vec{0, 0, 0};
  std::string text;

  static SurfaceProp color(const std::string& name, Vec3 rgb) { return {name, kVec3, rgb, ""}; }
  static SurfaceProp number(const std::string& name, float v) {
    return {name, kFloat, {v, 0, 0}, ""};
  }
  static SurfaceProp integer(const std::string& name, int v) {
    return {name, kInt, {static_cast<float>(v), 0, 0}, ""};
  }
  static SurfaceProp image(const std::string& name, const std::string& file) {
    return {name, kText, {0, 0, 0}, file};
  }
};

struct Surface {
  std::string name;
  std::vector<SurfaceProp> props;
  std::string shader;               // shader file, none when empty
  std::vector<Track> shaderParams;  // parameter name and its values
};

// A source mesh: the file name its objects give, with the surfaces of the
// mesh file's materials in order.
struct SourceMesh {
  std::string file;
  std::vector<Surface> surfaces;
};

struct Object {
  std::string name;  // "crate:Layer1" with file "crate.lwo" loads "crate.layer1.x"
  std::string file;
  std::vector<Track> world;  // Position.X ... Scale.Z
};

struct Light {
  std::string name;
  int type = 1;              // 0 distant, 1 point, 2 spot
  float cone = 0, edge = 0;  // radians
  Vec3 color{1, 1, 1};
  float intensity = 1;
  Vec3 ambient{0, 0, 0};  // read from the scene's first light
  std::vector<Track> world;
};

struct Camera {
  std::string name;
  float fovH = 1.0f, fovV = 0.8f;  // radians
  std::vector<Track> world;
};

struct Emitter {
  std::string name;  // a mesh emitter names its object
  std::string image;
  Vec3 generatorSize{0, 0, 0};  // all 0: a mesh emitter
  Vec3 velocity{0, 0, 0};
  float velocityScale = 1;
  Vec3 gravity{0, 0, 0};
  float birthRate = 0;
  float lifeFrames = 25;
  float particleSize = 1;
  float explosion = 0;
  int particleLimit = -1;
  std::vector<Track> world;
};

struct Scene {
  std::string name;
  float fps = 25;
  int frames = 100;  // frames 0 .. frames - 1
  Vec3 zenith{0, 0, 0};
  int glowEffect = 0;
  float glowIntensity = 0, glowRadius = 0;
  std::vector<Object> objects;
  std::vector<SourceMesh> meshes;
  std::vector<Light> lights;
  std::vector<Camera> cameras;
  std::vector<Emitter> emitters;

  // The binary scene file.
  std::string bytes() const;
};

// The values of f at the time of every frame, in seconds.
std::vector<float> sampled(const Scene& scene, const std::function<float(float)>& f);

// Transform tracks: position, rotation (radians: heading about Y, pitch
// about X, bank about Z) and scale, each held or given per frame.
std::vector<Track> placed(Vec3 position, Vec3 hpb = {0, 0, 0}, Vec3 scale = {1, 1, 1});
std::vector<Track> moving(const Scene& scene, const std::function<Vec3(float)>& position,
                          const std::function<Vec3(float)>& hpb, Vec3 scale = {1, 1, 1});

}  // namespace sample_demo
