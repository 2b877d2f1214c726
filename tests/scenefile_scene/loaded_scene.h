// Scene files written by the test-side writer into a temporary folder and
// loaded or opened from there.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "scene_bind.h"
#include "scene_reader.h"
#include "scene_source.h"
#include "temp_dir.h"
#include "vorn_writer.h"

namespace vorn_test {

// A text of the model, "(null)" for none.
inline std::string str(const char *text) { return text ? text : "(null)"; }

// A model loaded from the bytes of a file; null when loading failed.
class LoadedModel {
 public:
  explicit LoadedModel(const std::string &bytes, bool bind = false) {
    model_ = vnBinSceneLoad(dir_.write("scene.vorn", bytes).c_str());
    if (model_ && bind) vnBinSceneBind(model_);
  }
  ~LoadedModel() { vnBinSceneFree(model_); }
  LoadedModel(const LoadedModel &) = delete;
  LoadedModel &operator=(const LoadedModel &) = delete;

  SceneModel *get() const { return model_; }
  SceneModel *operator->() const { return model_; }

 private:
  TempDir dir_;
  SceneModel *model_ = nullptr;
};

// A scene opened through the facade; null when opening failed.
class OpenedScene {
 public:
  explicit OpenedScene(const std::string &bytes, const std::string &name = "scene.vorn") {
    source_ = vnSceneFileOpen(dir_.write(name, bytes).c_str());
  }
  ~OpenedScene() { vnSceneFileClose(source_); }
  OpenedScene(const OpenedScene &) = delete;
  OpenedScene &operator=(const OpenedScene &) = delete;

  SceneSource *get() const { return source_; }
  SceneModel *model() const { return source_->model; }

 private:
  TempDir dir_;
  SceneSource *source_ = nullptr;
};

// A scene header with its frame range and rate, then one channel group to
// which add() writes channels, returning their offsets.
class ChannelScene {
 public:
  ChannelScene(int32_t frameStart, int32_t frameEnd, float fps) {
    w_.open("SCEN").open("PRPS").propInt("frameStart", frameStart).propInt("frameEnd", frameEnd);
    w_.propFloat("framesPerSecond", fps).close().close();
    w_.open("CGRP").name("G");
  }
  uint32_t add(const std::vector<Run> &runs) {
    int32_t offset = 0;
    w_.chan("c", 2, runs, &offset);
    return static_cast<uint32_t>(offset);
  }
  std::string bytes() {
    w_.close();
    return w_.bytes();
  }

 private:
  VornWriter w_;
};

}  // namespace vorn_test
