/*
 * Checks vnBinSceneBind through LoadedModel with binding turned on: each test writes items and
 * channel groups, records the VALS offset of each channel as it is written, and compares those
 * offsets with the channel fields of the bound records. The cases cover how objects, lights,
 * cameras and emitters find their "Vorn.World:" group and their own group, how "Global" and "MC"
 * channels reach scene-wide records, and how surfaces find their channel groups and shader nodes.
 * The files carry no SCEN block, and a channel field of 0 marks a channel that was not bound.
 */
#include <gtest/gtest.h>

#include <string>

#include "loaded_scene.h"

namespace {

using vorn_test::LoadedModel;
using vorn_test::Run;
using vorn_test::str;
using vorn_test::VornWriter;

// A channel of one held value; its VALS offset lands in *vals.
VornWriter &chan(VornWriter &w, const std::string &name, int32_t *vals = nullptr) {
  // Every channel holds the same run, so only its offset tells channels apart.
  return w.chan(name, 2, {Run::hold(3, 1)}, vals);
}

// A world group with all nine transform channels.
void worldGroup(VornWriter &w, const std::string &item, int32_t vals[9]) {
  // The order fixes transformChannels: index i of each record must hold the offset of names[i].
  static const char *const names[9] = {"Position.X", "Position.Y", "Position.Z",
                                       "Rotation.H", "Rotation.P", "Rotation.B",
                                       "Scale.X",    "Scale.Y",    "Scale.Z"};
  w.open("CGRP").name("Vorn.World:" + item);
  for (int i = 0; i < 9; ++i) chan(w, names[i], &vals[i]);
  w.close();
}

void expectTransform(const uint32_t channels[9], const int32_t vals[9], const std::string &what) {
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(channels[i], static_cast<uint32_t>(vals[i])) << what << " " << i;
}

TEST(SceneBind, ObjectsFindTheirWorldGroupAndSourceMesh) {
  int32_t ball[9], ballAlone[9], duplicate[9];
  VornWriter w;
  // Objects with a matching world group, another file, no file and no name, then two scene objects
  // for the same file.
  w.open("OBJE").name("ball:Layer1").fnam("ball.lwo").close();
  w.open("OBJE").name("ball").fnam("other.lwo").close();
  w.open("OBJE").name("nofile").close();
  w.open("OBJE").fnam("ball.lwo").close();
  w.open("SOBJ").name("first").fnam("ball.lwo").close();
  w.open("SOBJ").name("second").fnam("ball.lwo").close();
  // groups follows file order: groups[0] is "ball", groups[1] the first "ball:Layer1" and
  // groups[2] its duplicate.
  worldGroup(w, "ball", ballAlone);
  worldGroup(w, "ball:Layer1", ball);
  worldGroup(w, "ball:Layer1", duplicate);
  LoadedModel m(w.bytes(), true);
  ASSERT_NE(m.get(), nullptr);

  // Of two groups with the same name the first wins, so the duplicate's offsets stay unbound.
  EXPECT_EQ(m->objects[0].worldGroup, &m->groups[1]);
  expectTransform(m->objects[0].transformChannels, ball, "ball:Layer1");
  EXPECT_EQ(m->objects[0].sceneObject, &m->sceneObjects[0]) << "the first mesh of that file";
  // The name alone picks the world group: "ball" binds its group although its file other.lwo has
  // no scene object.
  EXPECT_EQ(m->objects[1].worldGroup, &m->groups[0]);
  expectTransform(m->objects[1].transformChannels, ballAlone, "ball");
  EXPECT_EQ(m->objects[1].sceneObject, nullptr);
  EXPECT_EQ(m->objects[2].worldGroup, nullptr);
  EXPECT_EQ(m->objects[2].sceneObject, nullptr);
  // A nameless object is not bound at all.
  EXPECT_EQ(m->objects[3].sceneObject, nullptr);
}

TEST(SceneBind, GlobalAndCameraSelectorGroups) {
  int32_t selector, saturation, intensity, radius, ambient[3];
  VornWriter w;
  // The third light has no name.
  w.open("LIGH").name("a").close().open("LIGH").name("b").close().open("LIGH").close();
  w.open("CGRP").name("MC");
  chan(w, "CameraSelector", &selector).close();
  w.open("CGRP").name("Global");
  chan(w, "ColorSaturation", &saturation);
  chan(w, "GlowIntensity", &intensity);
  chan(w, "GlowRadius", &radius);
  chan(w, "AmbientColor.R", &ambient[0]);
  chan(w, "AmbientColor.G", &ambient[1]);
  chan(w, "AmbientColor.B", &ambient[2]);
  // Without vals the duplicate's offset is not kept; GlowRadiusChannel must still hold the first
  // one's.
  chan(w, "GlowRadius");  // a duplicate is never bound
  w.close();
  LoadedModel m(w.bytes(), true);
  ASSERT_NE(m.get(), nullptr);
  EXPECT_EQ(m->sceneInfo->CameraSelectorChannel, static_cast<uint32_t>(selector));
  EXPECT_EQ(m->processing->ColorSaturationChannel, static_cast<uint32_t>(saturation));
  EXPECT_EQ(m->processing->GlowIntensityChannel, static_cast<uint32_t>(intensity));
  EXPECT_EQ(m->processing->GlowRadiusChannel, static_cast<uint32_t>(radius));
  // Each light, the nameless one included, holds the same three ambient channels from "Global".
  for (int light = 0; light < 3; ++light) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(m->lights[light].AmbientColorChannels[i], static_cast<uint32_t>(ambient[i]))
          << light;
    }
  }

  VornWriter none;
  // A lower-case "mc" group.
  none.open("CGRP").name("mc");
  chan(none, "CameraSelector").close();
  LoadedModel without(none.bytes(), true);
  EXPECT_EQ(without->sceneInfo->CameraSelectorChannel, 0u) << "group names are case-sensitive";
}

TEST(SceneBind, LightsAndCamerasNeedTheirWorldGroupForTheirOwnGroup) {
  int32_t world[9], unused[9], range, color[3], intensityVals, cone, edge, camWorld[9], zoom, focal,
      fstop;
  VornWriter w;
  // One light with both groups, one with only a world group and one with only its own group.
  for (const char *name : {"Full", "WorldOnly", "OwnOnly"}) w.open("LIGH").name(name).close();
  w.open("CAME").name("Cam").close().open("CAME").name("Lonely").close();
  worldGroup(w, "Full", world);
  w.open("CGRP").name("Full");
  chan(w, "Range", &range);
  chan(w, "Color.R", &color[0]);
  chan(w, "Color.G", &color[1]);
  chan(w, "Color.B", &color[2]);
  chan(w, "Intensity", &intensityVals);
  chan(w, "ConeAngle", &cone);
  chan(w, "EdgeAngle", &edge);
  w.close();
  // unused holds the offsets of WorldOnly's world group, which still bind its transform.
  worldGroup(w, "WorldOnly", unused);
  w.open("CGRP").name("OwnOnly");
  // OwnOnly has a Range channel, yet with no world group it stays unbound.
  chan(w, "Range").close();
  worldGroup(w, "Cam", camWorld);
  w.open("CGRP").name("Cam");
  chan(w, "ZoomFactor", &zoom);
  chan(w, "FocalDistance", &focal);
  chan(w, "FStop", &fstop);
  w.close();
  LoadedModel m(w.bytes(), true);
  ASSERT_NE(m.get(), nullptr);

  const LightRec &full = m->lights[0];
  expectTransform(full.transformChannels, world, "Full");
  EXPECT_STREQ(full.group->name, "Full");
  EXPECT_EQ(full.RangeChannel, static_cast<uint32_t>(range));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(full.ColorChannels[i], static_cast<uint32_t>(color[i]));
  EXPECT_EQ(full.IntensityChannel, static_cast<uint32_t>(intensityVals));
  EXPECT_EQ(full.ConeAngleChannel, static_cast<uint32_t>(cone));
  EXPECT_EQ(full.EdgeAngleChannel, static_cast<uint32_t>(edge));

  const LightRec &worldOnly = m->lights[1];
  expectTransform(worldOnly.transformChannels, unused, "WorldOnly");
  // No group named WorldOnly exists, so group stays null.
  EXPECT_EQ(worldOnly.group, nullptr);
  EXPECT_EQ(worldOnly.RangeChannel, 0u);

  const LightRec &ownOnly = m->lights[2];
  // Its own group exists but is not bound without a world group.
  EXPECT_EQ(ownOnly.group, nullptr);
  EXPECT_EQ(ownOnly.RangeChannel, 0u);

  const CameraRec &cam = m->cameras[0];
  expectTransform(cam.transformChannels, camWorld, "Cam");
  EXPECT_STREQ(cam.group->name, "Cam");
  EXPECT_EQ(cam.ZoomFactorChannel, static_cast<uint32_t>(zoom));
  EXPECT_EQ(cam.FocalDistanceChannel, static_cast<uint32_t>(focal));
  EXPECT_EQ(cam.FStopChannel, static_cast<uint32_t>(fstop));
  // Lonely has neither group.
  EXPECT_EQ(m->cameras[1].group, nullptr);
}

TEST(SceneBind, EmittersAndOverlongItemNames) {
  int32_t sparks[9], longest[9], tooLong[9];
  const std::string fits(244, 'x');  // "Vorn.World:" and 244 characters fill 255
  // 245 characters push the world group name to 256, one past the 255 that fit.
  const std::string overlong(245, 'y');
  VornWriter w;
  w.open("FXEM").name("Sparks").close().open("FXEM").name(fits).close();
  w.open("FXEM").name(overlong).close();
  worldGroup(w, "Sparks", sparks);
  worldGroup(w, fits, longest);
  worldGroup(w, overlong, tooLong);
  LoadedModel m(w.bytes(), true);
  ASSERT_NE(m.get(), nullptr);
  expectTransform(m->emitters[0].transformChannels, sparks, "Sparks");
  expectTransform(m->emitters[1].transformChannels, longest, "244 characters");
  // The overlong emitter binds neither its world group nor any transform channel.
  EXPECT_EQ(m->emitters[2].worldGroup, nullptr);
  EXPECT_EQ(m->emitters[2].transformChannels[0], 0u);
  // vnWorldGroupName returns null when the full name would not fit.
  EXPECT_EQ(vnWorldGroupName(overlong.c_str()), nullptr);
}

TEST(SceneBind, SurfaceChannelsAndShaderNodes) {
  int32_t color[3], scalars[11], params[3];
  const char *const scalarNames[11] = {"Luminosity",       "Diffuse",           "Specular",
                                       "Reflective",       "Transparency",      "Translucency",
                                       "Refractive Index", "Bump_chanvals_ref", "Glossiness",
                                       "GlowIntensity",    "PolygonOutlineSize"};
  // Slot index for each scalar name; slot 0 holds the colour.
  const int scalarSlots[11] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 25, 27};
  // 63 characters fit a function or parameter name; 64 do not.
  const std::string longest(63, 's'), tooLong(64, 't');
  VornWriter w;
  // Three surfaces: Skin, Plain and a nameless one.
  w.open("SOBJ").name("ball.lwo").fnam("ball.lwo");
  w.open("SURF")
      .name("Skin")
      .close()
      .open("SURF")
      .name("Plain")
      .close()
      .open("SURF")
      .close()
      .close();
  // Surface groups nest under Surfaces and the scene object's name.
  w.open("CGRP").name("Surfaces").open("CGRP").name("ball.lwo");
  w.open("CGRP").name("Skin");
  chan(w, "Color.R", &color[0]);
  chan(w, "Color.G", &color[1]);
  chan(w, "Color.B", &color[2]);
  for (int i = 0; i < 11; ++i) chan(w, scalarNames[i], &scalars[i]);
  w.open("CGRP").name("Nodes");
  // Two shader nodes; the later one replaces the name, cut at its first blank.
  w.open("CGRP").name("Shader:first.hlsl (1)").close();
  w.open("CGRP").name("Shader:my shader.hlsl (2)").close();
  w.open("CGRP").name("ShaderVertexFunction:vs_main (3)").close();
  w.open("CGRP").name("ShaderPixelFunction:" + longest).close();
  // This pixel function does not fit, so the earlier 63-character one stays.
  w.open("CGRP").name("ShaderPixelFunction:" + tooLong).close();
  w.open("CGRP").name("ShaderParam:BlurWidth (4)");
  chan(w, "Scalar", &params[0]).close();
  w.open("CGRP").name("ShaderParam:Strength (5)");
  // A non-Scalar channel before Scalar is passed over.
  chan(w, "Other");
  chan(w, "Scalar", &params[1]).close();
  // Parameters with an overlong name or with no name at all are skipped and take no index.
  w.open("CGRP").name("ShaderParam:" + tooLong).close();
  w.open("CGRP").close();
  // A parameter without a Scalar channel still counts, with channel 0.
  w.open("CGRP").name("ShaderParam:NoChannel (6)").close();
  w.close();  // Nodes
  w.close();  // Skin
  w.open("CGRP").name("Plain").close();
  w.close().close();  // ball.lwo, Surfaces
  LoadedModel m(w.bytes(), true);
  ASSERT_NE(m.get(), nullptr);
  const SurfaceRec &skin = m->sceneObjects[0].surfaces[0];

  EXPECT_STREQ(skin.group->name, "Skin");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(skin.slots[0].channels[i], static_cast<uint32_t>(color[i]));
  for (int i = 0; i < 11; ++i) {
    // Scalar slots keep the channel offset in value.u[1].
    EXPECT_EQ(skin.slots[scalarSlots[i]].value.u[1], static_cast<uint32_t>(scalars[i]))
        << scalarNames[i];
  }
  EXPECT_STREQ(skin.nodesGroup->name, "Nodes");
  EXPECT_EQ(skin.hasShader, 1);
  EXPECT_STREQ(skin.shader, "my") << "a later node replaces the name, cut at the first blank";
  EXPECT_STREQ(skin.vertexFunction, "vs_main");
  EXPECT_EQ(skin.pixelFunction, longest) << "a text that does not fit binds nothing";
  ASSERT_EQ(skin.paramCount, 3);
  EXPECT_STREQ(skin.params[0].name, "BlurWidth");
  EXPECT_EQ(skin.params[0].ScalarChannel, static_cast<uint32_t>(params[0]));
  EXPECT_STREQ(skin.params[1].name, "Strength");
  EXPECT_EQ(skin.params[1].ScalarChannel, static_cast<uint32_t>(params[1]));
  EXPECT_STREQ(skin.params[2].name, "NoChannel");
  EXPECT_EQ(skin.params[2].ScalarChannel, 0u);

  const SurfaceRec &plain = m->sceneObjects[0].surfaces[1];
  EXPECT_STREQ(plain.group->name, "Plain");
  // Plain has no Nodes group and so no shader.
  EXPECT_EQ(plain.nodesGroup, nullptr);
  EXPECT_EQ(plain.hasShader, 0);
  // The nameless surface finds no group.
  EXPECT_EQ(m->sceneObjects[0].surfaces[2].group, nullptr);
}

}  // namespace
