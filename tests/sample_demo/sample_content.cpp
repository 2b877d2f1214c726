// The sample demo's three scenes, its overlay scene and its demo script.
#include "sample_content.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "sample_assets.h"
#include "sample_scene.h"

namespace sample_demo {

namespace {

// Frame rate used to turn part lengths in milliseconds into scene frame counts.
constexpr float kFps = 25;

// Converts a length in milliseconds to frames at kFps, truncating, then adds ten spare frames. For
// example, 4500 ms gives 4500 * 25 / 1000 = 112.5, which truncates to 112, plus 10 makes 122
// frames.
int framesFor(int lengthMs) { return static_cast<int>(lengthMs * kFps / 1000) + 10; }

Surface plain(const std::string& name, Vec3 colour, float diffuse, float specular,
              float glossiness) {
  // Builds a surface with colour, diffuse, specularity and glossiness, no shader file and no
  // shader parameters. Callers push extra properties onto props or set shader afterwards.
  return {
      name,
      {SurfaceProp::color("BaseColor", colour), SurfaceProp::number("Diffuse", diffuse),
       SurfaceProp::number("Specularity", specular), SurfaceProp::number("Glossiness", glossiness)},
      "",
      {}};
}

// Part 1: a bump-mapped crate with a specular shader on a tiled floor, an
// animated flyer, sparks from a box emitter, a point and a spot light, and
// the camera circling the crate (always at the centre of the picture).
Scene introScene() {
  Scene s;
  s.name = "intro.lws";
  // The first part's length from kPartLengthsMs sets the frame count, so the scene lasts as long
  // as the script's part.
  s.frames = framesFor(kPartLengthsMs[0]);
  s.zenith = kPartBackdrops[0];
  Camera cam{"orbit", 1.1f, 0.85f, {}};
  // The camera circles the origin at radius 10 and height 1.2 with angle a = 0.35t - 0.4, and its
  // heading is that same angle. At t = 0, a = -0.4, which puts the camera near (3.89, 1.2, -9.21).
  cam.world = moving(
      s,
      [](float t) {
        const float a = 0.35f * t - 0.4f;
        return Vec3{-10 * std::sin(a), 1.2f, -10 * std::cos(a)};
      },
      [](float t) {
        return Vec3{0.35f * t - 0.4f, 0, 0};
      });
  s.cameras = {cam};
  // The crate stays at height 1.2 and turns by 0.6t about its first rotation axis; the floor and
  // flyer are fixed.
  s.objects = {{"crate:Layer1", "crate.lwo",
                moving(
                    s,
                    [](float) {
                      return Vec3{0, 1.2f, 0};
                    },
                    [](float t) {
                      return Vec3{0.6f * t, 0, 0};
                    })},
               {"floor:Layer1", "floor.lwo", placed({0, 0, 0})},
               {"flyer:Layer1", "flyer.lwo", placed({3.5f, 2.6f, 2.0f})}};
  // The crate takes its colour and bump from images and uses bumpspec.hlsl. Its SpecLevel
  // parameter is sampled from 0.6 + 0.4 sin(3t), so it stays between 0.2 and 1.0.
  Surface crate{
      "Crate",
      {SurfaceProp::color("BaseColor", {1, 1, 1}),
       SurfaceProp::image("BaseColor_tex_image", "crate_color.png"), SurfaceProp::number("Bump", 1),
       SurfaceProp::image("Bump_tex_image", "crate_bump.png"), SurfaceProp::number("Diffuse", 1)},
      "bumpspec.hlsl",
      {{"SpecLevel", sampled(s, [](float t) { return 0.6f + 0.4f * std::sin(3 * t); })}}};
  // The floor starts from plain, then gains a colour image and a bump image at strength 2, twice
  // the crate's.
  Surface floor = plain("Floor", {1, 1, 1}, 0.9f, 0.3f, 0.4f);
  floor.props.push_back(SurfaceProp::image("BaseColor_tex_image", "floor_color.png"));
  floor.props.push_back(SurfaceProp::number("Bump", 2));
  floor.props.push_back(SurfaceProp::image("Bump_tex_image", "floor_bump.png"));
  // Mesh entries are keyed by the same file names the objects above use; the flyer mesh carries
  // three surfaces.
  s.meshes = {{"crate.lwo", {crate}},
              {"floor.lwo", {floor}},
              {"flyer.lwo",
               {plain("Body", {0.9f, 0.8f, 0.2f}, 1, 0.5f, 0.3f),
                plain("WingR", {0.2f, 0.7f, 0.9f}, 1, 0.5f, 0.3f),
                plain("WingL", {0.2f, 0.7f, 0.9f}, 1, 0.5f, 0.3f)}}};
  // The key light rides above and beside the camera, so the faces the camera
  // sees are always lit.
  Light key{"key", 1, 0, 0, {1, 0.95f, 0.85f}, 1, {0.18f, 0.18f, 0.22f}, {}};
  // The key light runs the camera's circle with its angle 0.3 ahead, at radius 9 and height 5, so
  // it stays close beside and above the camera.
  key.world = moving(
      s,
      [](float t) {
        const float a = 0.35f * t - 0.1f;
        return Vec3{-9 * std::sin(a), 5, -9 * std::cos(a)};
      },
      [](float) {
        return Vec3{0, 0, 0};
      });
  // Aimed from (-4, 7, -2) at the origin: heading atan2(4, 2), pitch down.
  Light spot{"spot",
             2,
             0.5f,
             0.1f,
             {1, 0.55f, 0.2f},
             1,
             {0, 0, 0},
             placed({-4, 7, -2}, {std::atan2(4.0f, 2.0f), std::atan2(7.0f, std::sqrt(20.0f)), 0})};
  // The key light is listed first, then the spot.
  s.lights = {key, spot};
  // Sparks rise along +Y at twice the base velocity and are pulled back by gravity along -Y. Sixty
  // are born per unit of birth rate, each lasting 25 frames.
  Emitter sparks;
  sparks.name = "sparks";
  sparks.image = "spark.png";
  sparks.generatorSize = {1.2f, 0.1f, 1.2f};
  sparks.velocity = {0, 1, 0};
  sparks.velocityScale = 2;
  sparks.gravity = {0, -1, 0};
  sparks.birthRate = 60;
  sparks.lifeFrames = 25;
  sparks.particleSize = 0.25f;
  sparks.explosion = 0.4f;
  // The emitter sits at height 2.6, above the crate's centre at 1.2.
  sparks.world = placed({0, 2.6f, 0});
  s.emitters = {sparks};
  return s;
}

// The overlay of part 1: a luminous badge that rides with the camera, up
// and to the right of the view.
Scene overlayScene() {
  Scene s;
  s.name = "overlay.lws";
  // Sized from the overlay's 2500 ms window in the script (extra.0.length), which gives 62 + 10 =
  // 72 frames.
  s.frames = framesFor(2500);
  s.zenith = {0, 0, 0};
  // The camera stays at the origin. The badge at (2.6, 1.8, 7) therefore sits ahead, up and to the
  // right, and spins by 0.8t about its third rotation axis.
  s.cameras = {{"hud", 1.1f, 0.85f, placed({0, 0, 0})}};
  s.objects = {{"badge:Layer1", "badge.lwo",
                moving(
                    s,
                    [](float) {
                      return Vec3{2.6f, 1.8f, 7};
                    },
                    [](float t) {
                      return Vec3{0, 0, 0.8f * t};
                    })}};
  // Full luminosity with zero diffuse makes the badge show its image unaffected by the scene's
  // lights.
  Surface badge{"Badge",
                {SurfaceProp::color("BaseColor", {1, 1, 1}),
                 SurfaceProp::image("BaseColor_tex_image", "badge.png"),
                 SurfaceProp::number("Luminosity", 1), SurfaceProp::number("Diffuse", 0)},
                "",
                {}};
  s.meshes = {{"badge.lwo", {badge}}};
  return s;
}

// Part 2: a flight over a terrain under a distant sun, a chrome orb with a
// cube-map reflection flying ahead of the camera (at the centre of the
// picture), and a beacon whose mesh emits sparks.
Scene terrainScene() {
  Scene s;
  s.name = "terrain.lws";
  s.frames = framesFor(kPartLengthsMs[1]);
  s.zenith = kPartBackdrops[1];
  // The camera moves 700 units along z per unit of t, sways 300 either side in x, and holds height
  // 1150. Its heading wobbles by up to 0.12.
  auto camAt = [](float t) { return Vec3{3800 + 300 * std::sin(0.5f * t), 1150, 300 + 700 * t}; };
  auto heading = [](float t) { return 0.12f * std::sin(0.6f * t); };
  // Returns the point distance units along the camera's heading, shifted side units across it. At
  // heading 0 this is (c.x + side, c.y, c.z + distance).
  auto ahead = [&](float t, float distance, float side) {
    const Vec3 c = camAt(t);
    const float h = heading(t);
    return Vec3{c[0] + distance * std::sin(h) + side * std::cos(h), c[1],
                c[2] + distance * std::cos(h) - side * std::sin(h)};
  };
  s.cameras = {{"flight", 1.1f, 0.85f, moving(s, camAt, [&](float t) {
                  return Vec3{heading(t), 0, 0};
                })}};
  // The orb follows 400 units ahead at scale 60. The beacon follows 700 ahead and 260 to the side
  // at scale 50, and spins about two axes.
  s.objects = {{"valley:Layer1", "valley.terrain.lwo", placed({0, 0, 0})},
               {"orb:Layer1", "orb.lwo",
                moving(
                    s, [&](float t) { return ahead(t, 400, 0); },
                    [](float t) {
                      return Vec3{t, 0, 0};
                    },
                    {60, 60, 60})},
               {"beacon:Layer1", "beacon.lwo",
                moving(
                    s, [&](float t) { return ahead(t, 700, 260); },
                    [](float t) {
                      return Vec3{t, t, 0};
                    },
                    {50, 50, 50})}};
  Surface ground = plain("Ground", {1, 1, 1}, 1, 0.1f, 0.2f);
  ground.props.push_back(SurfaceProp::image("BaseColor_tex_image", "valley.terrain_texture.jpg"));
  Surface chrome = plain("Chrome", {1, 1, 1}, 1, 0, 0);
  chrome.shader = "chrome.hlsl";
  Surface beacon = plain("Beacon", {1, 0.3f, 0.2f}, 1, 0.5f, 0.4f);
  beacon.props.push_back(SurfaceProp::number("Luminosity", 0.4f));
  s.meshes = {{"valley.terrain.lwo", {ground}}, {"orb.lwo", {chrome}}, {"beacon.lwo", {beacon}}};
  // A single sun light placed at height 5000 with a fixed rotation, plus a bluish ambient term.
  s.lights = {{"sun",
               0,
               0,
               0,
               {1, 0.95f, 0.8f},
               1,
               {0.3f, 0.3f, 0.35f},
               placed({0, 5000, 0}, {0.5f, 0.8f, 0})}};
  // The emitter takes the beacon object's name, which ties it to that mesh. Only the image and
  // particle size are set; the remaining fields keep their defaults.
  Emitter trail;
  trail.name = "beacon:Layer1";
  trail.image = "spark.png";
  trail.particleSize = 15;
  s.emitters = {trail};
  return s;
}

// Part 3: a glowing orb between two stone pillars, seen from a camera that
// stands still; glow on (or off for comparison).
Scene glowScene(bool glow) {
  Scene s;
  s.name = "glow.lws";
  s.frames = framesFor(kPartLengthsMs[2]);
  s.zenith = kPartBackdrops[2];
  // Only this flag depends on the argument, so the two variants differ in the glow switch alone.
  s.glowEffect = glow ? 1 : 0;
  s.glowIntensity = 1.0f;
  s.glowRadius = 12;
  s.cameras = {{"still", 1.1f, 0.85f, placed({0, 1.5f, -9})}};
  // The orb is scaled by 1.6 at the camera's height. Both pillars share pillar.lwo and stand
  // mirrored at x = ±3.5.
  s.objects = {{"orb:Layer1", "orb.lwo", placed({0, 1.5f, 0}, {0, 0, 0}, {1.6f, 1.6f, 1.6f})},
               {"pillarA", "pillar.lwo", placed({-3.5f, 1, 1})},
               {"pillarB", "pillar.lwo", placed({3.5f, 1, 1})}};
  Surface glowing = plain("Glowing", {1, 0.6f, 0.1f}, 0.8f, 0.6f, 0.5f);
  glowing.props.push_back(SurfaceProp::number("Luminosity", 0.6f));
  glowing.props.push_back(SurfaceProp::number("GlowValue", 1));
  s.meshes = {{"orb.lwo", {glowing}},
              {"pillar.lwo", {plain("Stone", {0.6f, 0.6f, 0.7f}, 1, 0.4f, 0.3f)}}};
  s.lights = {{"lamp", 1, 0, 0, {1, 1, 1}, 1, {0.15f, 0.12f, 0.18f}, placed({0, 5, -6})}};
  return s;
}

// Each scene name, folder and media name here must match a file that writeSampleDemo writes:
// tune.wav, dusk.pal, tint.hlsl and the four .vorn scenes in the scenes folder. The parts' times
// match kPartLengthsMs.
const char* const kScript = R"(# The sample demo: three parts, an overlay, fades, music and glow.
[setup]
musicdirectory=music
palettedirectory=palettes
shadersdirectory=posteffects

[part.1]
time=0
music=tune.wav
directory=scenes
filename=intro.vorn
camerarange=0.5 200
extra.0.directory=scenes
extra.0.filename=overlay.vorn
extra.0.time=1500
extra.0.length=2500
shader.0.name=tint.hlsl
shader.0.time=1000
shader.0.length=2000
fader.0.time=0
fader.0.length=900
fader.0.fadelength=800
fader.0.color=0x000000
fader.0.fadein=1

[part.2]
time=4500
timereset=1
palette=dusk.pal
palette.r=200
directory=scenes
filename=terrain.vorn
camerarange=10 20000
fader.0.time=0
fader.0.length=600
fader.0.fadelength=600
fader.0.color=0xFFFFFF
fader.0.fadein=1

[part.3]
time=4500
timereset=1
directory=scenes
filename=glow.vorn
camerarange=0.5 200
fader.0.time=2600
fader.0.length=2000
fader.0.fadelength=900
fader.0.color=0x000000

[part.end]
time=3500
)";

}  // namespace

bool writeSampleDemo(const std::string& folder, bool glow) {
  std::error_code error;
  // The error_code overload does not throw. A folder that cannot be created shows up as a failed
  // write further down.
  for (const char* sub : {"scenes", "music", "palettes", "posteffects"})
    std::filesystem::create_directories(folder + "/" + sub, error);
  const std::string scenes = folder + "/scenes";
  // The tune covers all three parts: (4500 + 4500 + 3500) / 1000 = 12.5 seconds.
  const float tuneSeconds =
      static_cast<float>(kPartLengthsMs[0] + kPartLengthsMs[1] + kPartLengthsMs[2]) / 1000;
  // The && chain stops at the first failed write, so nothing after it is written. The scenes are
  // built only when their turn comes.
  const bool ok = writeFile(folder + "/" + kScriptName, kScript) && writeLoadingImage(folder) &&
                  writeTune(folder + "/music/tune.wav", tuneSeconds) &&
                  writePalette(folder + "/palettes/dusk.pal") &&
                  writePostEffect(folder + "/posteffects/tint.hlsl") && writeSceneAssets(scenes) &&
                  writeFile(scenes + "/intro.vorn", introScene().bytes()) &&
                  writeFile(scenes + "/overlay.vorn", overlayScene().bytes()) &&
                  writeFile(scenes + "/terrain.vorn", terrainScene().bytes()) &&
                  writeFile(scenes + "/glow.vorn", glowScene(glow).bytes());
  // Only the folder is reported, not which file failed.
  if (!ok)
    std::fprintf(stderr, "make_sample_demo: cannot write the sample demo into %s\n",
                 folder.c_str());
  return ok;
}

}  // namespace sample_demo
