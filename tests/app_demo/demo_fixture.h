// Small demos for the player tests: a folder with the setup file, scenes of
// one backdrop colour (optionally with one card object in front of the
// camera), meshes, music and the demo script; and the real player run on it
// as its own process.
#pragma once

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "child_process.h"
#include "run_program.h"
#include "temp_dir.h"
#include "vorn_writer.h"
#include "x_writer.h"

namespace vorn_test {

// The player's window: small, so that software drawing is quick.
constexpr int kDemoWindow = 96;
// Frames per second of the fixture scenes, and their length in frames.
constexpr float kSceneFps = 25;
constexpr uint32_t kSceneFrames = 10000;

using Rgb3 = std::array<float, 3>;

// A scene: the backdrop's zenith colour, one camera at the origin looking
// along +Z, and a number of cards (4 x 4 quads of one mesh file) 10 ahead of
// it, all in one place. The cards' source object is "<object>.lwo", so their
// mesh file is "<object>.layer1.x" in the scene's folder.
inline std::string backdropScene(Rgb3 zenith, int cards = 0, const std::string& object = "card") {
  VornWriter w;
  auto held = [&](const std::string& name, float value) {
    w.chan(name, 2, {Run::hold(kSceneFrames, value)});
  };
  w.open("SCEN").name("demo.lws").open("PRPS").propInt("frameStart", 0);
  w.propInt("frameEnd", static_cast<int32_t>(kSceneFrames - 1))
      .propFloat("framesPerSecond", kSceneFps);
  w.propInt("renderOpts", 0).close().close();
  w.open("BKDR").open("PRPS").propVec3("zenith", zenith[0], zenith[1], zenith[2]).close().close();
  for (int i = 0; i < cards; ++i) {
    w.open("OBJE").name(object + ":Layer1").fnam(object + ".lwo").open("PRPS");
    w.propInt("numPoints", 4).propInt("numPolygons", 2).propInt("shadowOpts", 0).close().close();
  }
  w.open("CAME").name("cam").open("PRPS").propFloat2("fovAngles", 1.0f, 1.0f).close().close();
  if (cards > 0) {
    w.open("CGRP").name("Vorn.World:" + object + ":Layer1");
    held("Position.Z", 10);
    held("Scale.X", 1);
    held("Scale.Y", 1);
    held("Scale.Z", 1);
    w.close();
  }
  return w.bytes();
}

// The card's mesh: white, 4 x 4, facing the camera; its material names the
// texture when one is given.
inline std::string cardMesh(const std::string& texture = "") {
  XMesh quad = xQuad(4.0f);
  quad.materials = {{{1, 1, 1, 1}, texture}};
  XWriter x;
  x.mesh(quad);
  return x.text();
}

// The longest folder the player takes (the longest current folder), in
// characters, as the README states it.
constexpr size_t kLongestFolder = 2047;

// Where a demo's scene lies in the longest-folder tests: the whole folder it
// loads from is the longest that plays, or one more, and is the script's own
// folder or one below it.
struct SceneFolderCase {
  size_t sceneFolder;  // characters of the scene's whole folder
  std::string below;   // the part's folder below the script's, or none
  // Characters of the script's folder.
  size_t scriptFolder() const { return sceneFolder - (below.empty() ? 0 : below.size() + 1); }
  // The part's keys that name the scene's folder, when it has one.
  std::string directoryKey() const { return below.empty() ? "" : "directory=" + below + "\n"; }
};
inline const SceneFolderCase kSceneFolderCases[] = {
    {kLongestFolder, ""},
    {kLongestFolder, "scenes"},
    {kLongestFolder + 1, "scenes"},
    {kLongestFolder + 1, ""},
};

// A demo folder: the setup file and whatever the test adds.
class DemoFolder {
 public:
  DemoFolder() {
    dir_.write("vorn-setup.ini", "[Setup]\ndisplay=" + std::to_string(kDemoWindow) + " " +
                                     std::to_string(kDemoWindow) + " 32\nwindowed=1\n");
  }
  std::string write(const std::string& name, const std::string& bytes) const {
    return dir_.write(name, bytes);
  }
  std::string path(const std::string& name) const { return dir_.path(name); }
  void folder(const std::string& name) const { std::filesystem::create_directories(path(name)); }
  const std::string& dir() const { return dir_.dir(); }
  // What the disk audio driver wrote while the player ran.
  std::string played() const {
    std::ifstream in(path("played.raw"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  TempDir dir_;
};

// The names without the files that the tests' harness keeps in a demo
// folder (the setup file, what the audio driver and the player wrote): what
// remains belongs to the demo.
inline std::set<std::string> withoutHarnessFiles(std::set<std::string> names) {
  for (const char* harness : {"vorn-setup.ini", "played.raw", "player.err"}) names.erase(harness);
  return names;
}

// The player on a demo script, as its own process in the demo's folder, with
// SDL's disk audio driver writing what it plays into the folder. Entries of
// the environment ("NAME=value") are set after those.
class Player : public ChildProcess {
 public:
  Player(const DemoFolder& demo, const std::string& script,
         const std::vector<std::string>& environment = {}) {
    std::vector<std::string> entries = {"SDL_AUDIODRIVER=disk",
                                        "SDL_DISKAUDIOFILE=" + demo.path("played.raw")};
    entries.insert(entries.end(), environment.begin(), environment.end());
    launch({demo.dir(), {binPath("vorn"), script}, entries, demo.path("player.err")});
  }
};

}  // namespace vorn_test
