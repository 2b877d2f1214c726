/*
 * Checks the object accessor table on scenes built with VornWriter and opened through OpenedScene.
 * One test pins how meshFileName derives a mesh file from an object's name and file, and another
 * reads plain fields and world-group transforms. Two more fill caller-owned SurfaceState arrays
 * from a scene object's surfaces, its surface channel groups and its shader nodes, including files
 * that hold more surfaces or shader parameters than those records take. Times follow header():
 * frames 0 and 1 at 25 frames per second, so time 20 reads halfway between two samples.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bin_accessors.h"
#include "loaded_scene.h"

namespace {

using vorn_test::OpenedScene;
using vorn_test::Run;
using vorn_test::VornWriter;

void header(VornWriter &w) {
  w.open("SCEN").open("PRPS").propInt("frameStart", 0).propInt("frameEnd", 1);
  w.propFloat("framesPerSecond", 25).close().close();
}

TEST(ObjectAccess, MeshFileNames) {
  // 240 'f's plus ".layer1.x" make 249 characters; tooLong would make 256 and is expected to yield
  // an empty name.
  const std::string longFile = std::string(240, 'f') + ".lwo";  // 240 + ".layer1.x" fits
  const std::string tooLong = std::string(247, 'g') + ".lwo";
  struct Case {
    std::string name, file, mesh;
  };
  // The rows show the rules: a ":LayerN" suffix picks layer N and ".lwo" in the file, even
  // mid-name, becomes ".layerN.x" with the rest dropped; a missing or unreadable number gives
  // layer 1, a blank before it is skipped, a sign is kept and an overlong number saturates at
  // 2147483647; the suffix counts only when the text before the colon matches the file up to
  // ".lwo", so "b:Layer7" with a.lwo gets layer 1; a file without ".lwo" passes unchanged; percent
  // signs pass through literally; and no file gives an empty name.
  const std::vector<Case> table = {
      {"rock", "rock.lwo", "rock.layer1.x"},
      {"tower:Layer2", "tower.lwo", "tower.layer2.x"},
      {"a:Layer3", "a.lwo", "a.layer3.x"},
      {"b:Layer7", "a.lwo", "a.layer1.x"},
      {"rock", "rock.x", "rock.x"},
      {"a:Layer 12", "a.lwo", "a.layer12.x"},
      {"a:Layer-4", "a.lwo", "a.layer-4.x"},
      {"a:Layerx", "a.lwo", "a.layer1.x"},
      {"a:Layer99999999999", "a.lwo", "a.layer2147483647.x"},
      {"dir/x.lwo.bak:Layer5", "dir/x.lwo.bak", "dir/x.layer1.x"},
      {"%d%s%n:Layer5", "%d%s%n.lwo", "%d%s%n.layer5.x"},
      {"100%:Layer2", "100%.lwo", "100%.layer2.x"},
      {"m:Layer2", "", ""},
      {"f:Layer1", longFile, std::string(240, 'f') + ".layer1.x"},
      {"g:Layer1", tooLong, ""},
  };
  VornWriter w;
  header(w);
  for (const Case &c : table) {
    w.open("OBJE").name(c.name);
    // Rows with an empty file get no FNAM block at all.
    if (!c.file.empty()) w.fnam(c.file);
    w.close();
  }
  OpenedScene scene(w.bytes());
  ASSERT_NE(scene.get(), nullptr);
  const ObjectFuncs &o = *scene.get()->ObjectFuncs;
  for (size_t i = 0; i < table.size(); ++i) {
    // Indices follow the order in which the OBJE blocks were written.
    EXPECT_EQ(std::string(o.meshFileName(scene.get(), static_cast<int32_t>(i))), table[i].mesh)
        << table[i].name << " / " << table[i].file;
  }
  // One shared buffer: the next call overwrites the result.
  const char *first = o.meshFileName(scene.get(), 0);
  o.meshFileName(scene.get(), 1);
  EXPECT_STREQ(first, "tower.layer2.x");
}

TEST(ObjectAccess, PlainFieldsAndTransforms) {
  VornWriter w;
  header(w);
  // Pairs of point and polygon counts; the expectations below treat an object as empty unless both
  // are non-zero.
  const std::pair<int, int> sizes[] = {{4, 0}, {4, 1}, {0, 3}};
  for (const auto &[points, polygons] : sizes) {
    w.open("OBJE").name("o" + std::to_string(points) + std::to_string(polygons)).fnam("o.lwo");
    w.open("PRPS")
        .propInt("numPoints", points)
        .propInt("numPolygons", polygons)
        .propInt("shadowOpts", 2);
    w.propInt("flags", 9).close().close();
  }
  // Only o41 has a world group; Position.Z runs 1 to 2 and Rotation.P holds 0.5 radians, about
  // 28.6479 degrees.
  w.open("CGRP").name("Vorn.World:o41").chan("Position.Z", 2, {Run::list({1, 2})});
  w.chan("Scale.X", 2, {Run::hold(2, 100)}).chan("Rotation.P", 2, {Run::hold(2, 0.5f)}).close();
  OpenedScene scene(w.bytes());
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();
  const ObjectFuncs &o = *s->ObjectFuncs;
  ASSERT_EQ(o.count(s), 3);
  EXPECT_EQ(o.isEmpty(s, 0), 1);
  EXPECT_EQ(o.isEmpty(s, 1), 0);
  EXPECT_EQ(o.isEmpty(s, 2), 1);
  EXPECT_STREQ(o.name(s, 1), "o41");
  EXPECT_STREQ(o.fileName(s, 1), "o.lwo");
  EXPECT_EQ(o.shadowOptions(s, 1), 2);
  EXPECT_EQ(o.flags(s, 1), 9);
  // Takes no object index and reads 1.
  EXPECT_EQ(o.constantOne(s), 1);
  // No SOBJ carries o.lwo, so the object has no surfaces and its transparency reads 0.
  EXPECT_EQ(o.surfaceCount(s, 1), 0);
  EXPECT_EQ(o.transparency(s, 1), 0.0f);

  EXPECT_EQ(o.transform(s, 1, PARAM_POSITION, 20).z, 1.5f);
  EXPECT_EQ(o.transform(s, 1, PARAM_SCALE, 20).x, 100.0f);
  // The pitch channel lands in y for heading-pitch-bank order and in x for the YXZ selector.
  EXPECT_NEAR(o.transform(s, 1, PARAM_ROTATION_HPB, 0).y, 28.6479f, 1e-3f);
  EXPECT_NEAR(o.transform(s, 1, PARAM_ROTATION_YXZ, 0).x, 28.6479f, 1e-3f);
  EXPECT_EQ(o.transform(s, 1, 7, 0).z, 0.0f);
  // o40 has no world group; its scale reads 0, not 1.
  EXPECT_EQ(o.transform(s, 0, PARAM_SCALE, 0).x, 0.0f) << "unbound scale reads 0";
}

// A scene object of two surfaces; the first carries every kind of slot and
// shader parameters, the second nothing.
std::string surfaceScene(int params) {
  // Only ball has a SOBJ with the same file; other.lwo has none, which the last checks of
  // SurfaceStates rely on.
  VornWriter w;
  header(w);
  w.open("OBJE").name("ball").fnam("ball.lwo").close();
  w.open("OBJE").name("other").fnam("other.lwo").close();
  w.open("SOBJ").name("ball.lwo").fnam("ball.lwo");
  w.open("SURF").name("Skin").open("PRPS").propVec3("BaseColor", 0.5f, 0.25f, 1);
  // The _tex_image and _tex_proj suffixes attach a texture image and a projection to the BaseColor
  // slot.
  w.propString("BaseColor_tex_image", "skin.png").propInt("BaseColor_tex_proj", 3);
  w.propFloat("Transparency", 0.25f).propFloat("Translucency", 0.125f).propInt("Sidedness", 1);
  w.close().close();
  w.open("SURF").name("Bare").close();
  w.close();
  // Surface channel groups nest as Surfaces, then the scene object's name, then the surface's
  // name.
  w.open("CGRP").name("Surfaces").open("CGRP").name("ball.lwo").open("CGRP").name("Skin");
  // Luminosity runs 0.2 to 0.4, so time 20 reads 0.3; the transparency channel's first sample,
  // 0.75, wins over the stored 0.25.
  w.chan("Luminosity", 2, {Run::list({0.2f, 0.4f})})
      .chan("Transparency", 2, {Run::list({0.75f, 1})});
  // The shader node's name keeps only the text before the blank, "glass.hlsl".
  w.open("CGRP").name("Nodes").open("CGRP").name("Shader:glass.hlsl (1)").close();
  w.open("CGRP").name("ShaderPixelFunction:ps_glass (2)").close();
  for (int i = 0; i < params; ++i) {
    w.open("CGRP").name("ShaderParam:P" + std::to_string(i) + " (3)");
    // Parameter i runs from i to i + 1, so at time 20 P1 reads 1.5.
    w.chan("Scalar", 2, {Run::list({static_cast<float>(i), static_cast<float>(i) + 1})}).close();
  }
  // Closes Nodes, Skin, ball.lwo and Surfaces.
  w.close().close().close().close();
  return w.bytes();
}

TEST(ObjectAccess, SurfaceStates) {
  OpenedScene scene(surfaceScene(2));
  ASSERT_NE(scene.get(), nullptr);
  SceneSource *s = scene.get();
  const ObjectFuncs &o = *s->ObjectFuncs;
  ASSERT_EQ(o.surfaceCount(s, 0), 2);
  // transparency takes no time and reads the channel's first sample.
  EXPECT_EQ(o.transparency(s, 0), 0.75f) << "the channel's first sample";
  EXPECT_EQ(o.translucency(s, 0), 0.125f) << "the stored value";

  std::vector<SurfaceState> states(2);
  // Zeroing the records makes any field surfacesAt skips read as null or zero; the "kept" shader
  // name on the second record shows such a skip.
  std::memset(static_cast<void *>(states.data()), 0, states.size() * sizeof(SurfaceState));
  states[1].shaderName = "kept";
  // Time 20 applies to the animated slots.
  o.surfacesAt(s, 0, states.data(), 20);
  const SurfaceState &skin = states[0];
  EXPECT_STREQ(skin.name, "Skin");
  // vnSurfaceChannelNames maps each slot index to the property name read from the file.
  EXPECT_STREQ(vnSurfaceChannelNames[SURFACE_BASE_COLOR], "BaseColor");
  EXPECT_STREQ(vnSurfaceChannelNames[SURFACE_GLOW_VALUE], "GlowValue");
  EXPECT_STREQ(vnSurfaceChannelNames[SURFACE_SIDEDNESS], "Sidedness");
  EXPECT_STREQ(vnSurfaceChannelNames[SURFACE_VERTEX_NORMAL], "VertexNormal");
  const SurfaceChannelState &color = skin.channels[SURFACE_BASE_COLOR];
  EXPECT_EQ(color.kind, CHANNEL_KIND_VEC3);
  EXPECT_EQ(color.value.f[1], 0.25f);
  EXPECT_STREQ(color.textureImage, "skin.png");
  EXPECT_EQ(color.textureProjection, 3);
  EXPECT_EQ(skin.channels[SURFACE_LUMINOSITY].kind, CHANNEL_KIND_FLOAT);
  EXPECT_FLOAT_EQ(skin.channels[SURFACE_LUMINOSITY].value.f[0], 0.3f);
  EXPECT_EQ(skin.channels[SURFACE_SIDEDNESS].kind, CHANNEL_KIND_INT);
  EXPECT_EQ(skin.channels[SURFACE_SIDEDNESS].value.i[0], 1);
  // A slot with no data keeps kind VEC3 and no texture image.
  EXPECT_EQ(skin.channels[SURFACE_VERTEX_NORMAL].kind, CHANNEL_KIND_VEC3);
  EXPECT_EQ(skin.channels[SURFACE_VERTEX_NORMAL].textureImage, nullptr);
  EXPECT_EQ(skin.hasShader, 1);
  EXPECT_STREQ(skin.shaderName, "glass.hlsl");
  // No vertex-function node gives an empty string, not null.
  EXPECT_STREQ(skin.vertexFunction, "");
  EXPECT_STREQ(skin.pixelFunction, "ps_glass");
  ASSERT_EQ(skin.paramCount, 2);
  EXPECT_STREQ(skin.params[1].name, "P1");
  EXPECT_EQ(skin.params[1].value, 1.5f);

  const SurfaceState &bare = states[1];
  EXPECT_STREQ(bare.name, "Bare");
  EXPECT_EQ(bare.hasShader, 0);
  EXPECT_STREQ(bare.shaderName, "kept") << "shader fields are left alone";
  // Bare has no properties or group; its luminosity reads kind VEC3 with value 0, unlike Skin's
  // FLOAT.
  EXPECT_EQ(bare.channels[SURFACE_LUMINOSITY].kind, CHANNEL_KIND_VEC3);
  EXPECT_EQ(bare.channels[SURFACE_LUMINOSITY].value.f[0], 0.0f);

  // An object without a scene object leaves the records untouched.
  states[0].name = "untouched";
  // Object 1 has no scene object, so surfacesAt returns without writing.
  o.surfacesAt(s, 1, states.data(), 0);
  EXPECT_STREQ(states[0].name, "untouched");
  EXPECT_EQ(o.translucency(s, 1), 0.0f);
}

TEST(ObjectAccess, ShaderParametersAndSurfacesStayInTheirRoom) {
  // Stderr is captured around opening only, which is where binding runs.
  testing::internal::CaptureStderr();
  OpenedScene scene(surfaceScene(12));
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(scene.get(), nullptr);
  // Binding prints nothing, also for more parameters than a state serves.
  EXPECT_EQ(err, "");
  SceneSource *s = scene.get();
  // The array has exactly the room of two surfaces; the sanitizer build
  // catches any write past it.
  std::vector<SurfaceState> states(2);
  s->ObjectFuncs->surfacesAt(s, 0, states.data(), 0);
  // Twelve parameters are written but the count is capped at SURFACE_PARAM_MAX, and the tenth
  // still holds P9.
  EXPECT_EQ(states[0].paramCount, SURFACE_PARAM_MAX);
  EXPECT_STREQ(states[0].params[9].name, "P9");

  VornWriter w;
  header(w);
  w.open("OBJE").name("many").fnam("many.lwo").close();
  w.open("SOBJ").name("many.lwo").fnam("many.lwo");
  // 70 surfaces, more than an array of SURFACE_STATE_MAX records takes.
  for (int i = 0; i < 70; ++i) w.open("SURF").name("s" + std::to_string(i)).close();
  w.close();
  OpenedScene many(w.bytes());
  ASSERT_NE(many.get(), nullptr);
  EXPECT_EQ(many.get()->ObjectFuncs->surfaceCount(many.get(), 0), 70);
  std::vector<SurfaceState> room(SURFACE_STATE_MAX);
  many.get()->ObjectFuncs->surfacesAt(many.get(), 0, room.data(), 0);
  // surfaceCount reports all 70, yet surfacesAt fills only SURFACE_STATE_MAX records, the last of
  // which holds s64.
  EXPECT_STREQ(room[SURFACE_STATE_MAX - 1].name, "s64");
}

}  // namespace
