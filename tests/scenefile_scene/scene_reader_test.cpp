/*
 * Loads binary scenes built with VornWriter and checks the model the reader fills: each record
 * type and property, list growth, surface slot kinds, scene channels, nested groups and malformed
 * input. LoadedModel owns each loaded model, and vnBinSceneReadState exposes the reader's state
 * after a load, so capacities and depth can be checked from outside. Channel value offsets are
 * captured through chan's last argument when the bytes are written and then compared with what the
 * reader stored.
 */
#include <gtest/gtest.h>

#include <string>

#include "chunk_ids.h"
#include "loaded_scene.h"

namespace {

using vorn_test::LoadedModel;
using vorn_test::Run;
using vorn_test::str;
using vorn_test::TempDir;
using vorn_test::VornWriter;

// One scene with every record type and every property type.
std::string everyRecordScene(int32_t *renderCameraVals, int32_t *positionVals) {
  // chan writes its values as runs and reports, through its pointer argument, the offset the
  // reader is expected to store as valuesOffset.
  VornWriter w;
  w.open("SCEN").name("scene.lws").fnam("scenes/scene.lws");
  w.open("PRPS").propInt("frameStart", 1).propInt("frameEnd", 5).propFloat("framesPerSecond", 25);
  w.propInt("renderOpts", 3).propInt("numPoints", 99).close();
  // This channel sits directly in SCEN after its PRPS is closed, and the trailing close ends SCEN.
  w.chan("renderCamera", 2, {Run::hold(5, 0)}, renderCameraVals).close();
  w.open("BKDR").open("PRPS").propInt("type", 2).propVec3("zenith", 0.1f, 0.2f, 0.3f);
  w.propVec3("sky", 0.4f, 0.5f, 0.6f)
      .propVec3("ground", 0.7f, 0.8f, 0.9f)
      .propVec3("nadir", 1, 2, 3);
  // The first close ends PRPS and the second ends BKDR.
  w.propFloat2("squeeze", 2, 2.5f).close().close();
  w.open("PROC").open("PRPS").propInt("LimitDynamicRange", 1).propInt("DitherIntensity", 2);
  w.propInt("AnimatedDither", 3).propFloat("ColorSaturation", 0.5f).propInt("GlowEffect", 1);
  w.propFloat("GlowIntensity", 0.75f).propFloat("GlowRadius", 4).close().close();
  w.open("OBJE").name("ball:Layer1").fnam("ball.lwo").open("PRPS").propInt("numPoints", 8);
  w.propInt("numPolygons", 6).propInt("shadowOpts", 2).propInt("flags", 5).close().close();
  w.open("FXEM").name("Sparks").open("PRPS").propVec3("GeneratorSize", 1, 2, 3);
  w.propVec3("CenterPosition", 4, 5, 6).propInt("ParticleLimit", 500).propVec3("Velocity", 0, 2, 0);
  w.propVec3("Gravity", 0, -9.8f, 0).propFloat("BirthRate", 40).propFloat2("LifeTime", 60, 0);
  w.propFloat("Explosion", 1.5f).propFloat("VelocityP", 1.25f).propInt("StartFrame", 200);
  w.propInt("Fixed", 1).propFloat2("Weight", 0.5f, 0.1f).propFloat2("Resistance", 0.25f, 0.2f);
  w.propFloat2("Size", 0.3f, 0.4f).propFloat("HyperVoxelParticleSize", 0.125f);
  w.propString("HyperVoxelImage", "spark.png").close().close();
  w.open("LIGH").name("Key").open("PRPS").propVec3("ambient", 0.1f, 0.1f, 0.2f).propInt("type", 2);
  w.propInt("shadowType", 1).propFloat2("coneAngles", 0.5235988f, 0.0872665f).propInt("flags", 4);
  w.propFloat("range", 12).propInt("falloff", 1).propVec3("rawColor", 1.5f, -0.2f, 0.5f);
  w.propFloat("intensity", 0.8f).propVec3("shadowColor", 0, 0, 0.25f).close().close();
  w.open("CAME")
      .name("Camera")
      .open("PRPS")
      .propFloat("zoomFactor", 3.2f)
      .propFloat("focalLength", 35);
  w.propFloat("focalDistance", 10).propFloat("fStop", 4).propFloat("blurLength", 0.5f);
  w.propFloat2("fovAngles", 0.78958f, 0.60577f)
      .propInt("flags", 1408)
      .propInt2("resolution", 640, 480);
  w.propFloat("pixelAspect", 1).propFloat("separation", 0.06f).close().close();
  w.open("SOBJ").name("ball.lwo").fnam("ball.lwo").open("SURF").name("Skin").open("PRPS");
  w.propVec3("BaseColor", 0.75f, 0.5f, 0.25f).propString("BaseColor_tex_image", "skin.png");
  w.propInt("BaseColor_tex_proj", 2).propFloat("Luminosity", 0.3f).propInt("Sidedness", 1);
  w.propInt("ReflectionImage", 7).close().close();
  // The last close ends SOBJ, so both SURF records belong to ball.lwo.
  w.open("SURF").name("Eyes").close().close();
  w.open("CGRP").name("Vorn.World:ball:Layer1");
  // Two runs, a hold and a list, go into one channel, and the later check compares only the offset
  // returned for the whole channel.
  w.chan("Position.X", 2, {Run::hold(2, 1.5f), Run::list({2, 3, 4})}, positionVals);
  // The inner close ends Sub and the outer one ends the top-level group, so Sub becomes its only
  // subgroup.
  w.open("CGRP").name("Sub").close().close();
  // A stray top-level PROP chunk must be skipped: the load still succeeds and nothing in the model
  // reflects it.
  w.chunk("PROP", "exporter error");
  return w.bytes();
}

TEST(SceneReader, ReadsEveryRecordFieldByField) {
  int32_t renderCameraVals = 0, positionVals = 0;
  LoadedModel m(everyRecordScene(&renderCameraVals, &positionVals));
  ASSERT_NE(m.get(), nullptr);

  // Each top-level record block is reached through a model pointer, so a missing record would fail
  // here rather than in a later field check.
  const SceneInfo &scene = *m->sceneInfo;
  EXPECT_EQ(str(scene.name), "scene.lws");
  EXPECT_EQ(str(scene.filename), "scenes/scene.lws");
  EXPECT_EQ(scene.frameStart, 1);
  EXPECT_EQ(scene.frameEnd, 5);
  EXPECT_EQ(scene.framesPerSecond, 25.0f);
  EXPECT_EQ(scene.renderOpts, 3);
  EXPECT_EQ(str(scene.renderCamera.name), "renderCamera");
  EXPECT_EQ(scene.renderCamera.type, 2u);
  EXPECT_EQ(scene.renderCamera.valuesOffset, static_cast<uint32_t>(renderCameraVals));
  // The selector channel is not filled from the file and stays 0.
  EXPECT_EQ(scene.CameraSelectorChannel, 0u);

  const Backdrop &backdrop = *m->backdrop;
  EXPECT_EQ(backdrop.type, 2);
  EXPECT_EQ(backdrop.zenith[2], 0.3f);
  EXPECT_EQ(backdrop.sky[0], 0.4f);
  EXPECT_EQ(backdrop.ground[1], 0.8f);
  EXPECT_EQ(backdrop.nadir[2], 3.0f);
  EXPECT_EQ(backdrop.squeeze[1], 2.5f);

  const Processing &proc = *m->processing;
  EXPECT_EQ(proc.LimitDynamicRange, 1);
  EXPECT_EQ(proc.DitherIntensity, 2);
  EXPECT_EQ(proc.AnimatedDither, 3);
  EXPECT_EQ(proc.ColorSaturation, 0.5f);
  EXPECT_EQ(proc.GlowEffect, 1);
  EXPECT_EQ(proc.GlowIntensity, 0.75f);
  EXPECT_EQ(proc.GlowRadius, 4.0f);

  ASSERT_EQ(m->objectCount, 1);
  const ObjectRec &object = m->objects[0];
  EXPECT_EQ(str(object.name), "ball:Layer1");
  EXPECT_EQ(str(object.filename), "ball.lwo");
  EXPECT_EQ(object.numPoints, 8);
  EXPECT_EQ(object.numPolygons, 6);
  EXPECT_EQ(object.shadowOpts, 2);
  EXPECT_EQ(object.flags, 5);
  EXPECT_EQ(object.sceneObject, nullptr);  // binding links it

  ASSERT_EQ(m->emitterCount, 1);
  const EmitterRec &emitter = m->emitters[0];
  EXPECT_EQ(str(emitter.name), "Sparks");
  EXPECT_EQ(emitter.GeneratorSize[1], 2.0f);
  EXPECT_EQ(emitter.CenterPosition[2], 6.0f);
  EXPECT_EQ(emitter.ParticleLimit, 500);
  EXPECT_EQ(emitter.Velocity[1], 2.0f);
  EXPECT_EQ(emitter.Gravity[1], -9.8f);
  EXPECT_EQ(emitter.BirthRate, 40.0f);
  EXPECT_EQ(emitter.LifeTime[0], 60.0f);
  EXPECT_EQ(emitter.Explosion, 1.5f);
  EXPECT_EQ(emitter.VelocityP, 1.25f);
  EXPECT_EQ(emitter.StartFrame, 200);
  EXPECT_EQ(emitter.Fixed, 1);
  EXPECT_EQ(emitter.Weight[1], 0.1f);
  EXPECT_EQ(emitter.Resistance[0], 0.25f);
  EXPECT_EQ(emitter.Size[1], 0.4f);
  EXPECT_EQ(emitter.HyperVoxelParticleSize, 0.125f);
  EXPECT_EQ(str(emitter.HyperVoxelImage), "spark.png");

  ASSERT_EQ(m->lightCount, 1);
  const LightRec &light = m->lights[0];
  EXPECT_EQ(str(light.name), "Key");
  EXPECT_EQ(light.ambient[2], 0.2f);
  EXPECT_EQ(light.type, 2);
  EXPECT_EQ(light.shadowType, 1);
  EXPECT_EQ(light.coneAngles[0], 0.5235988f);
  EXPECT_EQ(light.coneAngles[1], 0.0872665f);
  EXPECT_EQ(light.flags, 4);
  EXPECT_EQ(light.range, 12.0f);
  EXPECT_EQ(light.falloff, 1);
  EXPECT_EQ(light.rawColor[1], -0.2f);
  EXPECT_EQ(light.intensity, 0.8f);
  EXPECT_EQ(light.shadowColor[2], 0.25f);
  // Lights are not tied to a group by reading alone.
  EXPECT_EQ(light.group, nullptr);

  ASSERT_EQ(m->cameraCount, 1);
  const CameraRec &camera = m->cameras[0];
  EXPECT_EQ(str(camera.name), "Camera");
  EXPECT_EQ(camera.zoomFactor, 3.2f);
  EXPECT_EQ(camera.focalLength, 35.0f);
  EXPECT_EQ(camera.focalDistance, 10.0f);
  EXPECT_EQ(camera.fStop, 4.0f);
  EXPECT_EQ(camera.blurLength, 0.5f);
  EXPECT_EQ(camera.fovAngles[0], 0.78958f);
  EXPECT_EQ(camera.fovAngles[1], 0.60577f);
  EXPECT_EQ(camera.flags, 1408);
  EXPECT_EQ(camera.resolution[0], 640);
  EXPECT_EQ(camera.resolution[1], 480);
  EXPECT_EQ(camera.pixelAspect, 1.0f);
  EXPECT_EQ(camera.separation, 0.06f);

  ASSERT_EQ(m->sceneObjectCount, 1);
  const SceneObjectRec &sceneObject = m->sceneObjects[0];
  EXPECT_EQ(str(sceneObject.name), "ball.lwo");
  EXPECT_EQ(str(sceneObject.filename), "ball.lwo");
  ASSERT_EQ(sceneObject.surfaceCount, 2);
  const SurfaceRec &skin = sceneObject.surfaces[0];
  EXPECT_EQ(str(skin.name), "Skin");
  // Slot numbers follow the fixed surface layout: BaseColor at 0, Luminosity at 1, Sidedness at 31
  // and ReflectionImage at 35.
  EXPECT_EQ(skin.slots[0].kind, CHANNEL_KIND_VEC3);
  EXPECT_EQ(skin.slots[0].value.f[0], 0.75f);
  EXPECT_EQ(skin.slots[0].value.f[2], 0.25f);
  // The texture image and projection land in the BaseColor slot beside its value rather than in
  // slots of their own.
  EXPECT_EQ(str(skin.slots[0].textureImage), "skin.png");
  EXPECT_EQ(skin.slots[0].textureProjection, 2);
  EXPECT_EQ(skin.slots[1].kind, CHANNEL_KIND_FLOAT);
  EXPECT_EQ(skin.slots[1].value.f[0], 0.3f);
  EXPECT_EQ(skin.slots[31].kind, CHANNEL_KIND_INT);
  EXPECT_EQ(skin.slots[31].value.i[0], 1);
  EXPECT_EQ(skin.slots[35].kind, CHANNEL_KIND_INT);
  EXPECT_EQ(skin.slots[35].value.i[0], 7);
  // Plain surface properties alone leave hasShader at 0.
  EXPECT_EQ(skin.hasShader, 0);
  EXPECT_EQ(str(sceneObject.surfaces[1].name), "Eyes");

  ASSERT_EQ(m->groupCount, 1);
  const ChannelGroup &group = m->groups[0];
  EXPECT_EQ(str(group.name), "Vorn.World:ball:Layer1");
  ASSERT_EQ(group.channelCount, 1);
  EXPECT_EQ(str(group.channels[0].name), "Position.X");
  EXPECT_EQ(group.channels[0].valuesOffset, static_cast<uint32_t>(positionVals));
  ASSERT_EQ(group.subgroupCount, 1);
  EXPECT_EQ(str(group.subgroups[0].name), "Sub");
}

TEST(SceneReader, HeaderOnlySceneHasEmptyLists) {
  VornWriter w;
  w.open("SCEN").name("a.lws").close().open("BKDR").close().open("PROC").close();
  LoadedModel m(w.bytes());
  ASSERT_NE(m.get(), nullptr);
  // Zero BKDR and PROC blocks still load, and the sum is 0 only if every list count is 0.
  EXPECT_EQ(m->objectCount + m->lightCount + m->cameraCount + m->sceneObjectCount +
                m->emitterCount + m->groupCount,
            0);
}

TEST(SceneReader, TopLevelListsGrowByTenRecords) {
  // Member pointers let one loop check any list: capacity picks the reader-state field, and
  // modelCount picks the matching count in the model.
  struct Case {
    const char *id;
    int count;
    int32_t SceneReadState::*capacity;
    int32_t SceneModel::*modelCount;
    int32_t expectedCapacity;
  };
  // The expected numbers fit each growth adding ten slots when a record no longer fits: four
  // objects leave capacity at 4, while a fifth moves it from 4 to 14.
  const Case cases[] = {
      {"OBJE", 5, &SceneReadState::objectCapacity, &SceneModel::objectCount, 14},
      {"OBJE", 4, &SceneReadState::objectCapacity, &SceneModel::objectCount, 4},
      {"LIGH", 3, &SceneReadState::lightCapacity, &SceneModel::lightCount, 12},
      {"CAME", 12, &SceneReadState::cameraCapacity, &SceneModel::cameraCount, 21},
      {"SOBJ", 15, &SceneReadState::sceneObjectCapacity, &SceneModel::sceneObjectCount, 24},
      {"FXEM", 5, &SceneReadState::emitterCapacity, &SceneModel::emitterCount, 14},
      {"CGRP", 25, &SceneReadState::groupCapacity, &SceneModel::groupCount, 34},
  };
  for (const Case &c : cases) {
    VornWriter w;
    for (int i = 0; i < c.count; ++i) w.open(c.id).name("item" + std::to_string(i)).close();
    LoadedModel m(w.bytes());
    ASSERT_NE(m.get(), nullptr) << c.id;
    EXPECT_EQ((*m.get()).*c.modelCount, c.count) << c.id;
    // The capacity is read from the reader state after the load, so it reflects only the load just
    // made.
    EXPECT_EQ(vnBinSceneReadState().*c.capacity, c.expectedCapacity) << c.id << " " << c.count;
  }
  // Every item keeps its own name after the array moved.
  VornWriter w;
  // Thirty lights force several reallocations, and each name is checked to show no record was lost
  // or mixed up in the moves.
  for (int i = 0; i < 30; ++i) w.open("LIGH").name("light" + std::to_string(i)).close();
  LoadedModel m(w.bytes());
  ASSERT_EQ(m->lightCount, 30);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(str(m->lights[i].name), "light" + std::to_string(i));
}

TEST(SceneReader, SurfaceSlotKindsFollowTheTestOrder) {
  VornWriter w;
  w.open("SOBJ").name("a.lwo");
  w.open("SURF").name("OnlyColor").open("PRPS").propVec3("BaseColor", 1, 0, 0).close().close();
  w.open("SURF").name("Unmatched").open("PRPS").propInt("AlphaOptions", 1).close().close();
  w.open("SURF").name("Image").open("PRPS").propVec3("BaseColor", 1, 2, 3);
  w.propString("BaseColor_tex_image", "normal.jpg").close().close();
  w.open("SURF").name("Glossy").open("PRPS").propFloat("Glossiness", 0.5f).close().close();
  w.close();
  LoadedModel m(w.bytes());
  ASSERT_NE(m.get(), nullptr);
  // Each surface exercises one path of the reader's name matching; slot kinds are only set for
  // names it has compared.
  const SurfaceRec *surfaces = m->sceneObjects[0].surfaces;

  // Only BaseColor tested: Luminosity and every later slot keep kind 0.
  for (int slot = 1; slot < SURFACE_CHANNEL_COUNT; ++slot)
    EXPECT_EQ(surfaces[0].slots[slot].kind, 0) << slot;

  // An unmatched name gives all seventeen slots their kinds.
  const std::pair<int, int> kinds[] = {{0, 0},  {1, 1},  {2, 1},  {3, 1},  {4, 1},  {5, 1},
                                       {6, 1},  {7, 1},  {8, 1},  {9, 1},  {25, 1}, {27, 1},
                                       {34, 2}, {31, 2}, {17, 1}, {29, 2}, {35, 2}};
  // The pairs are listed in the order the reader compares names, ending with ReflectionImage at
  // slot 35, and Diffuse at slot 2 is the third compare.
  for (const auto &[slot, kind] : kinds) EXPECT_EQ(surfaces[1].slots[slot].kind, kind) << slot;
  // Slot 10 is not among the seventeen compared names, so it stays 0 even on a full miss.
  EXPECT_EQ(surfaces[1].slots[10].kind, 0);

  // The image property sets the image and leaves the value alone.
  EXPECT_EQ(str(surfaces[2].slots[0].textureImage), "normal.jpg");
  // value.f[1] still holds the 2 written by BaseColor.
  EXPECT_EQ(surfaces[2].slots[0].value.f[1], 2.0f);

  // Glossiness sets the kinds of the slots tested before it, not after.
  EXPECT_EQ(surfaces[3].slots[9].kind, 1);
  // Glossiness matches at slot 9, the tenth compare, so slot 8 before it has its kind while slot
  // 25 after it keeps 0.
  EXPECT_EQ(surfaces[3].slots[9].value.f[0], 0.5f);
  EXPECT_EQ(surfaces[3].slots[8].kind, 1);
  EXPECT_EQ(surfaces[3].slots[25].kind, 0);
}

TEST(SceneReader, SceneChannelIsTheRenderCameraAndTheLastOneWins) {
  int32_t second = 0;
  VornWriter w;
  // The first channel's name is not renderCamera, yet it is taken as the render camera, and the
  // second one then replaces it whole.
  w.open("SCEN")
      .chan("anything", 3, {Run::hold(2, 0)})
      .chan("other", 4, {Run::hold(2, 1)}, &second);
  w.close();
  LoadedModel m(w.bytes());
  ASSERT_NE(m.get(), nullptr);
  EXPECT_EQ(str(m->sceneInfo->renderCamera.name), "other");
  EXPECT_EQ(m->sceneInfo->renderCamera.type, 4u);
  // Name, type 4 and offset all come from the second channel, so no field survives from the first.
  EXPECT_EQ(m->sceneInfo->renderCamera.valuesOffset, static_cast<uint32_t>(second));
}

// Groups nested `levels` deep, each named L<level> with one channel C<level>.
std::string nestedGroups(int levels) {
  // With levels 6, L6 nests under L5, which is below the five levels the reader models, and the
  // trailing closes unwind every level before After is written.
  VornWriter w;
  for (int level = 1; level <= levels; ++level) {
    w.open("CGRP")
        .name("L" + std::to_string(level))
        .chan("C" + std::to_string(level), 2, {Run::hold(1, 0)});
  }
  for (int level = 1; level <= levels; ++level) w.close();
  // A group after the deep one is read as usual.
  w.open("CGRP").name("After").chan("A", 2, {Run::hold(1, 0)}).close();
  return w.bytes();
}

TEST(SceneReader, GroupsAreModelledToFiveLevels) {
  // Depth 5 is the limit itself, while 6 and 12 go past it by one level and by many.
  for (int levels : {5, 6, 12}) {
    LoadedModel m(nestedGroups(levels));
    ASSERT_NE(m.get(), nullptr) << levels;
    ASSERT_EQ(m->groupCount, 2);
    const ChannelGroup *group = &m->groups[0];
    for (int level = 1; level <= 5; ++level) {
      EXPECT_EQ(str(group->name), "L" + std::to_string(level));
      ASSERT_EQ(group->channelCount, 1) << level;
      EXPECT_EQ(str(group->channels[0].name), "C" + std::to_string(level));
      if (level < 5) {
        ASSERT_EQ(group->subgroupCount, 1) << level;
        group = &group->subgroups[0];
      }
    }
    // The fifth group keeps its own channel but no subgroup, so everything deeper is dropped.
    EXPECT_EQ(group->subgroupCount, 0) << "level 6 is not stored";
    // After is still the second top-level group, so the reader finds the top level again after
    // skipping the deep chunks.
    EXPECT_EQ(str(m->groups[1].name), "After");
    ASSERT_EQ(m->groups[1].channelCount, 1);
    EXPECT_EQ(str(m->groups[1].channels[0].name), "A");
  }
}

TEST(SceneReader, DeepChunksLeaveTheReaderStateAlone) {
  LoadedModel m(nestedGroups(12));
  ASSERT_NE(m.get(), nullptr);
  // before is a copy, so the checks compare against the state before the direct calls.
  const SceneReadState before = vnBinSceneReadState();
  // Depths past the modelled levels and a negative depth are all expected to be ignored.
  for (int32_t depth : {10, 11, 1000, -1}) {
    vnBinSceneChunk(m->stream, depth, ID_CGRP, ID_CGRP, 12, 0);
  }
  const SceneReadState &after = vnBinSceneReadState();
  EXPECT_EQ(after.depth, before.depth);
  EXPECT_EQ(after.currentGroup, before.currentGroup);
  EXPECT_EQ(after.objectCapacity, before.objectCapacity);
  // Outside a load a chunk builds nothing either.
  vnBinSceneChunk(m->stream, 0, ID_VORN, ID_OBJE, 12, 0);
  EXPECT_EQ(m->objectCount, 0);
}

TEST(SceneReader, RecordsWithoutNamesAndStraySubChunks) {
  VornWriter w;
  // Records with no NAME still get their properties, and their name stays null.
  w.open("OBJE").open("PRPS").propInt("numPoints", 3).close().close();
  w.open("LIGH").close().open("CAME").close().open("FXEM").close();
  w.open("SOBJ").open("SURF").open("PRPS").propFloat("Diffuse", 0.5f).close().close().close();
  // The empty CHAN counts as a second channel with a null name and offset 0, which gives
  // channelCount 2.
  w.open("CGRP").chan("", 2, {Run::hold(1, 0)}).open("CHAN").close().close();
  LoadedModel m(w.bytes());
  ASSERT_NE(m.get(), nullptr);
  EXPECT_EQ(m->objects[0].name, nullptr);
  EXPECT_EQ(m->objects[0].numPoints, 3);
  EXPECT_EQ(m->lights[0].name, nullptr);
  EXPECT_EQ(m->cameras[0].name, nullptr);
  EXPECT_EQ(m->emitters[0].name, nullptr);
  EXPECT_EQ(m->sceneObjects[0].surfaces[0].name, nullptr);
  // Diffuse goes to slot 2 even though the surface has no name.
  EXPECT_EQ(m->sceneObjects[0].surfaces[0].slots[2].value.f[0], 0.5f);
  EXPECT_EQ(m->groups[0].name, nullptr);
  ASSERT_EQ(m->groups[0].channelCount, 2);
  EXPECT_EQ(m->groups[0].channels[1].name, nullptr);
  EXPECT_EQ(m->groups[0].channels[1].valuesOffset, 0u);
}

TEST(SceneReader, FilesThatAreNoBinarySceneGiveNull) {
  TempDir dir;
  EXPECT_EQ(vnBinSceneLoad(dir.path("missing.vorn").c_str()), nullptr);
  const std::string cases[] = {
      "",
      std::string("FORM\0\0\0\4ILBM", 12),
      std::string("LIST\0\0\0\4VORN", 12),
      // A chunk that runs past the end of the file.
      std::string("FORM\0\0\0\x14VORNSCEN\0\0\0\x40NAME\0\2a\0", 28),
  };
  for (const std::string &bytes : cases) {
    LoadedModel m(bytes);
    // The size labels which case failed, since the bytes themselves do not print well.
    EXPECT_EQ(m.get(), nullptr) << bytes.size();
  }
}

}  // namespace
