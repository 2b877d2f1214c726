// Small scene files shared by the chunk walker's tests.
#pragma once

#include <string>

#include "vorn_writer.h"

namespace vorn_test {

// A file with every kind of chunk, an unknown chunk at the top level and
// one inside an object.
inline std::string everyChunkKind() {
  VornWriter w;
  w.open("SCEN").name("scene.lws").fnam("scenes\\scene.lws");
  w.open("PRPS")
      .propInt("frameStart", 1)
      .propInt("frameEnd", 5)
      .propFloat("framesPerSecond", 25)
      .close();
  w.chan("renderCamera", 2, {Run::hold(5, 0)}).close();
  w.open("BKDR")
      .open("PRPS")
      .propVec3("zenith", 0, 0.25f, 0.5f)
      .propFloat2("squeeze", 2, 2.5f)
      .close()
      .close();
  w.open("PROC").open("PRPS").propInt("GlowEffect", 1).close().close();
  w.open("OBJE").name("ball:Layer1").fnam("ball.lwo").chunk("XTRA", "abc");
  w.open("PRPS").propInt("numPoints", 8).close().close();
  w.open("FXEM")
      .name("Emitter")
      .open("PRPS")
      .propString("HyperVoxelImage", "spark.png")
      .close()
      .close();
  w.open("LIGH").name("Light").open("PRPS").propVec3("rawColor", 1, 0.5f, 0).close().close();
  w.open("CAME").name("Camera").open("PRPS").propInt2("resolution", 640, 480).close().close();
  w.open("SOBJ").name("ball.lwo").fnam("ball.lwo").open("SURF").name("Surfaces");
  w.open("PRPS").propVec3("BaseColor", 0.75f, 0.5f, 0.25f).close().close().close();
  w.open("CGRP").name("Vorn.World:ball:Layer1");
  w.chan("Position.X", 2, {Run::hold(2, 1.5f), Run::list({2, 3, 4})});
  w.open("CGRP").name("Sub").close().close();
  w.chunk("PROP", "exporter error");
  return w.bytes();
}

}  // namespace vorn_test
