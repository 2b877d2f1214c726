// Shader record accessors, setters by index and by name, registration
// without a driver, and the light data of the visible lights.
#include "shader_material.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app_state.h"
#include "lights.h"
#include "runtime_limits.h"
#include "shader_files.h"

namespace {

using vorn_test::annotation;
using vorn_test::ShaderFiles;

// The annotation lines feed the accessors. "config tangents" sets the tangents flag, the
// baseMaterial line gives 13, and "texture 1 sky cube" fills slot 1 with the name sky and the cube
// flag. Slot 0 is never named, so it is unused and its name is null.
TEST(ShaderMaterial, AccessorsReadTheRecord) {
  ShaderFiles files;
  shaderCtx_s* shader = files.highLevel(
      annotation({"config tangents", "config baseMaterial : transparent", "texture 1 sky cube"}));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(vnIrrShaderNeedsTangents(shader), 1);
  EXPECT_EQ(vnIrrShaderGetBaseMaterial(shader), 13);
  // -1 means no GPU material has been set up.
  EXPECT_EQ(vnIrrShaderGetMaterialType(shader), -1);
  // The name is the full path of the file the record came from.
  EXPECT_EQ(std::string(vnIrrShaderGetName(shader)), files.dir.path("test.hlsl"));
  EXPECT_EQ(vnIrrShaderTextureUsed(shader, 1), 1);
  EXPECT_EQ(vnIrrShaderTextureIsCube(shader, 1), 1);
  EXPECT_STREQ(vnIrrShaderTextureName(shader, 1), "sky");
  EXPECT_EQ(vnIrrShaderTextureUsed(shader, 0), 0);
  EXPECT_EQ(vnIrrShaderTextureName(shader, 0), nullptr);
  // An unused slot is no cube whatever its flag says.
  shader->textures[0].texIsCube = 1;
  EXPECT_EQ(vnIrrShaderTextureIsCube(shader, 0), 0);
  vnIrrShaderSetTime(shader, 2.5f);
  EXPECT_EQ(shader->shaderTime, 2.5f);
}

// Two of the six parameters differ only in case. Name lookup ignores case and takes the first
// match, so every setter by name reaches index 0 for lightColor.
TEST(ShaderMaterial, SettersWriteLiteralValuesByIndexAndByName) {
  ShaderFiles files;
  shaderCtx_s* shader = files.highLevel(annotation({
      "float3 LightColor : 0,0,0; pixel",
      "float lightcolor : 7",
      "float2 SpotlightAngles : 0,0",
      "float4 tint : 0,0,0,0",
      "floatN weights : 1,2",
      "float t : Time0_X",
  }));
  ASSERT_NE(shader, nullptr);
  ASSERT_EQ(vnIrrShaderParamCount(shader), 6);
  EXPECT_EQ(vnIrrShaderParam(shader, 3), &shader->params[3]);
  EXPECT_STREQ(vnIrrShaderParam(shader, 3)->paramName, "tint");

  EXPECT_EQ(vnIrrShaderFindParam(shader, "LIGHTCOLOR"), 0);
  EXPECT_EQ(vnIrrShaderFindParam(shader, "missing"), -1);

  const irr::f32 colour[3] = {0.25f, 0.5f, 0.75f};
  EXPECT_EQ(vnIrrShaderSetFloat3(shader, "lightColor", colour), 0);
  EXPECT_EQ(shader->params[0].values[2], 0.75f);
  EXPECT_EQ(shader->params[1].values[0], 7.f);  // the second of that name is untouched

  const irr::f32 angles[2] = {0.8f, 0.7f};
  EXPECT_EQ(vnIrrShaderSetFloat2(shader, "SpotlightAngles", angles), 0);
  EXPECT_EQ(shader->params[2].values[1], 0.7f);
  const irr::f32 four[4] = {1, 2, 3, 4};
  EXPECT_EQ(vnIrrShaderSetFloat4(shader, "tint", four), 0);
  EXPECT_EQ(shader->params[3].values[3], 4.f);
  // SetFloat writes only values[0]; values[1] keeps the 2 written by SetFloat4.
  vnIrrShaderSetFloat(shader, "tint", 9.f);
  EXPECT_EQ(shader->params[3].values[0], 9.f);
  EXPECT_EQ(shader->params[3].values[1], 2.f);
  vnIrrShaderSetParamFloat(shader, 1, 3.f);
  EXPECT_EQ(shader->params[1].values[0], 3.f);

  // A name no parameter has changes nothing.
  const shaderCtx_s before = *shader;
  vnIrrShaderSetFloat(shader, "missing", 1.f);
  EXPECT_EQ(vnIrrShaderSetFloat2(shader, "missing", angles), -1);
  EXPECT_EQ(vnIrrShaderSetFloat3(shader, "missing", colour), -1);
  EXPECT_EQ(vnIrrShaderSetFloat4(shader, "missing", four), -1);
  vnIrrShaderSetFloatArray(shader, "missing", four, 4);
  EXPECT_EQ(std::memcmp(&before, shader, sizeof before), 0);

  // A float array is kept as the caller's pointer and count; the literal
  // list stays as read.
  const irr::f32 weights[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // Only the pointer is stored, so the array must outlive its use. A later call, by name or by
  // index, replaces both the pointer and the count.
  vnIrrShaderSetFloatArray(shader, "weights", weights, 8);
  EXPECT_EQ(shader->params[4].floatArray, weights);
  EXPECT_EQ(shader->params[4].floatCount, 8);
  EXPECT_EQ(shader->params[4].values[1], 2.f);
  vnIrrShaderSetParamFloatArray(shader, 4, four, 3);
  EXPECT_EQ(shader->params[4].floatArray, four);
  EXPECT_EQ(shader->params[4].floatCount, 3);

  // A parameter with a semantic keeps it.
  vnIrrShaderSetFloat(shader, "t", 5.f);
  vnIrrShaderSetFloat4(shader, "t", four);
  vnIrrShaderSetFloatArray(shader, "t", weights, 8);
  EXPECT_EQ(shader->params[5].isSemantic, 1);
  EXPECT_EQ(shader->params[5].semantic, SEMANTIC_TIME0_X);
  EXPECT_EQ(shader->params[5].floatArray, nullptr);
}

// With no driver in the shared app state, setup fails with -1 and leaves the record as it was
// created, texts included.
TEST(ShaderMaterial, RegistrationWithoutADriverChangesNothing) {
  ShaderFiles files;
  shaderCtx_s* shader = files.highLevel("float4 VS() : POSITION { return 0; }\n");
  ASSERT_NE(shader, nullptr);
  vnApp()->driver = nullptr;
  EXPECT_EQ(vnIrrShaderSetupGpuMaterial(shader), -1);
  EXPECT_EQ(shader->materialType, -1);
  EXPECT_NE(shader->vertexText, nullptr);
  EXPECT_NE(shader->pixelText, nullptr);
}

// A null-driver device gives a scene manager for real light nodes. vnLightGetData counts only
// visible lights: hiding light 0 moves light 1 to index 0 and leaves index 1 empty. A negative
// index gives null.
TEST(ShaderMaterial, LightDataOfTheVisibleLights) {
  irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
  ASSERT_NE(device, nullptr);
  vnAppState* app = vnApp();
  app->device = device;
  app->smgr = device->getSceneManager();
  app->lightList = vnListCreate(kItemTableCapacity);

  EXPECT_EQ(vnLightGetData(0), nullptr);
  vnLightCreate(0);
  ASSERT_NE(vnLightGetData(0), nullptr);
  EXPECT_EQ(vnLightGetData(1), nullptr);
  vnLightCreate(1);
  EXPECT_EQ(vnLightGetData(1), &vnLightNthVisible(1)->getLightData());
  vnLightHide(0);
  EXPECT_EQ(vnLightGetData(0), &vnLightNthVisible(0)->getLightData());
  EXPECT_EQ(vnLightGetData(1), nullptr);
  EXPECT_EQ(vnLightGetData(-1), nullptr);

  // Lights are freed before their list is destroyed, and the app pointers are cleared before the
  // device is dropped, so the shared state points at nothing freed.
  vnLightFree(0);
  vnLightFree(1);
  vnListDestroy(app->lightList);
  app->lightList = nullptr;
  app->smgr = nullptr;
  app->device = nullptr;
  device->drop();
}

}  // namespace
