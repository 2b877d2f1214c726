// Small demos for the player tests: a folder with the setup file, scenes of
// one backdrop colour (optionally with one card object in front of the
// camera), meshes, music and the demo script; and the real player run on it
// as its own process.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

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
// it, all in one place.
inline std::string backdropScene(Rgb3 zenith, int cards = 0) {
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
    w.open("OBJE").name("card:Layer1").fnam("card.lwo").open("PRPS");
    w.propInt("numPoints", 4).propInt("numPolygons", 2).propInt("shadowOpts", 0).close().close();
  }
  w.open("CAME").name("cam").open("PRPS").propFloat2("fovAngles", 1.0f, 1.0f).close().close();
  if (cards > 0) {
    w.open("CGRP").name("Vorn.World:card:Layer1");
    held("Position.Z", 10);
    held("Scale.X", 1);
    held("Scale.Y", 1);
    held("Scale.Z", 1);
    w.close();
  }
  return w.bytes();
}

// The card's mesh: white, 4 x 4, facing the camera.
inline std::string cardMesh() {
  XMesh quad = xQuad(4.0f);
  quad.materials = {{{1, 1, 1, 1}, ""}};
  XWriter x;
  x.mesh(quad);
  return x.text();
}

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

// The player on a demo script, as its own process in the demo's folder, with
// SDL's disk audio driver writing what it plays into the folder.
class Player {
 public:
  Player(const DemoFolder& demo, const std::string& script,
         const std::vector<std::string>& environment = {}) {
    err_ = demo.path("player.err");
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(demo.dir().c_str()) != 0) _exit(126);
      setenv("SDL_AUDIODRIVER", "disk", 1);
      setenv("SDL_DISKAUDIOFILE", demo.path("played.raw").c_str(), 1);
      for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
      const int err = ::open(err_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      const std::string program = binPath("vorn");
      execl(program.c_str(), program.c_str(), script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Player() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Player(const Player&) = delete;
  Player& operator=(const Player&) = delete;

  // Waits for the player to end (at most the bound, so that a hanging player
  // fails the test instead of blocking it). True when it ended.
  bool waitForExit(int boundSeconds = 60) {
    for (int tries = 0; tries < boundSeconds * 20 && !exited_; ++tries) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return exited_;
  }
  bool running() {
    if (exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return !exited_;
  }
  int status() const { return status_; }
  pid_t pid() const { return pid_; }
  std::string err() const {
    std::ifstream in(err_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::string err_;
};

}  // namespace vorn_test
