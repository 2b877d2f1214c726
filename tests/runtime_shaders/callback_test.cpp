// The constant callback over the engine's null driver: literals, time,
// screen texel sizes, camera values, lights and surface channels, to
// high-level and assembler shaders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app_state.h"
#include "lights.h"
#include "recording_services.h"
#include "runtime_limits.h"
#include "shader_callback.h"
#include "shader_files.h"
#include "shader_material.h"
#include "surface_state.h"

namespace {

using irr::f32;
using vorn_test::annotation;
using vorn_test::SentConstant;
using V = std::vector<f32>;

// Each test gets a fresh null device written into the shared state that vnApp returns. TearDown
// frees the lights the test created, then clears the pointers, because that state outlives the
// fixture.
class ShaderCallbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = irr::createDevice(irr::video::EDT_NULL);
    ASSERT_NE(device, nullptr);
    vnAppState* app = vnApp();
    app->device = device;
    app->driver = device->getVideoDriver();
    app->smgr = device->getSceneManager();
    // With this screen, PixelSize is sent as 1/2048 and 1/1536 and HalfPixelSize as 1/1024 and
    // 1/768, as TimeAndScreenTexelSizes expects.
    app->screenWidth = 1024;
    app->screenHeight = 768;
    app->lightList = vnListCreate(kItemTableCapacity);
  }
  void TearDown() override {
    // Lights are freed by id before their list is destroyed.
    for (irr::s32 id : lights) vnLightFree(id);
    vnAppState* app = vnApp();
    vnListDestroy(app->lightList);
    app->lightList = nullptr;
    app->device = nullptr;
    app->driver = nullptr;
    app->smgr = nullptr;
    device->drop();
  }

  // What one draw of a material with the type parameters sends.
  std::vector<SentConstant> draw(shaderCtx_s* shader, f32 param = 0, f32 param2 = 0) {
    // Services and callback are new for each call, so the returned list holds exactly one draw's
    // sends. The two type parameters are where a surface mark travels.
    vorn_test::RecordingServices services(device->getVideoDriver());
    MyShaderCallBack callback(shader);
    irr::video::SMaterial material;
    material.MaterialTypeParam = param;
    material.MaterialTypeParam2 = param2;
    callback.OnSetMaterial(material);
    callback.OnSetConstants(&services, 0);
    return services.sent;
  }
  // Passes on only the two type parameters, which is all of a marked material that draw uses.
  std::vector<SentConstant> draw(shaderCtx_s* shader, const irr::video::SMaterial& material) {
    return draw(shader, material.MaterialTypeParam, material.MaterialTypeParam2);
  }

  shaderCtx_s* highLevel(const std::vector<std::string>& lines) {
    return files.highLevel(annotation(lines));
  }
  shaderCtx_s* pixelAssembler(const std::vector<std::string>& lines) {
    // The annotation goes into the second text, the pixel file, so every register it names is a
    // pixel register.
    return files.assembler("vs_2_0\n", annotation(lines));
  }

  irr::IrrlichtDevice* device = nullptr;
  vorn_test::ShaderFiles files;
  std::vector<irr::s32> lights;
};

// A constant sent by name.
SentConstant named(bool pixel, const char* name, V floats) { return {pixel, name, -1, floats}; }
// Registers sent.
SentConstant registers(bool pixel, irr::s32 first, V floats) { return {pixel, "", first, floats}; }

// Sizes are asserted before any indexing, so a short list stops the comparison rather than reading
// out of range. Floats are compared with EXPECT_FLOAT_EQ, and the failing index is streamed.
void expectSent(const std::vector<SentConstant>& sent, const std::vector<SentConstant>& expected) {
  ASSERT_EQ(sent.size(), expected.size());
  for (size_t i = 0; i < sent.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i].pixel, expected[i].pixel);
    EXPECT_EQ(sent[i].name, expected[i].name);
    EXPECT_EQ(sent[i].registerIndex, expected[i].registerIndex);
    ASSERT_EQ(sent[i].floats.size(), expected[i].floats.size());
    for (size_t f = 0; f < sent[i].floats.size(); ++f) {
      EXPECT_FLOAT_EQ(sent[i].floats[f], expected[i].floats[f]) << f;
    }
  }
}

// A line with no stage word goes to the vertex stage, pixel goes to the pixel stage, and both
// sends vertex first, then pixel. floatN sends as many floats as listed. An empty list sends
// nothing. A literal on a matrix only prints an error.
TEST_F(ShaderCallbackTest, LiteralsToAHighLevelShader) {
  shaderCtx_s* shader =
      highLevel({"float a : 0.5", "float2 b : 1,2; pixel", "float3 c : 1,2,3; both",
                 "float4 d : 1,2,3,4", "floatN n : 4,5,6", "floatN unset : ,", "float4x4 m : 1"});
  ASSERT_NE(shader, nullptr);
  testing::internal::CaptureStdout();
  const std::vector<SentConstant> sent = draw(shader);
  const std::string out = testing::internal::GetCapturedStdout();
  expectSent(sent, {named(false, "a", {0.5f}), named(true, "b", {1, 2}),
                    named(false, "c", {1, 2, 3}), named(true, "c", {1, 2, 3}),
                    named(false, "d", {1, 2, 3, 4}), named(false, "n", {4, 5, 6})});
  EXPECT_NE(out.find("ERROR: Shader callback: real value not supported for 'm'\n"),
            std::string::npos);

  // A caller's array replaces the list, and its changes show at the next draw.
  f32 weights[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // The caller's array is read at each draw rather than copied, which is why the change made after
  // this call shows in the next draw.
  vnIrrShaderSetFloatArray(shader, "n", weights, 8);
  weights[7] = 80;
  testing::internal::CaptureStdout();
  const std::vector<SentConstant> again = draw(shader);
  testing::internal::GetCapturedStdout();
  // The same six sends come in the same order, so n is still last.
  ASSERT_EQ(again.size(), 6u);
  expectSent({again[5]}, {named(false, "n", {1, 2, 3, 4, 5, 6, 7, 80})});
}

// Each literal is padded to four floats. The five values of n span registers 6 and 7. A line with
// no register number sends nothing.
TEST_F(ShaderCallbackTest, LiteralsToAnAssemblerShaderByRegister) {
  shaderCtx_s* shader = pixelAssembler(
      {"float a : 0.5; 3", "float3 c : 1,2,3; 4", "floatN n : 1,2,3,4,5; 6", "float missing : 1"});
  ASSERT_NE(shader, nullptr);
  expectSent(draw(shader), {registers(true, 3, {0.5f, 0, 0, 0}), registers(true, 4, {1, 2, 3, 0}),
                            registers(true, 6, {1, 2, 3, 4}), registers(true, 7, {5, 0, 0, 0})});

  // An array of 8 fills two registers; of 6, one and a half filled up with 0.
  const f32 weights[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  vnIrrShaderSetFloatArray(shader, "n", weights, 8);
  std::vector<SentConstant> sent = draw(shader);
  // An array of 8 goes as one two-register send. An array of 6 splits into a full register and a
  // second one padded with zeros.
  ASSERT_EQ(sent.size(), 3u);
  expectSent({sent[2]}, {registers(true, 6, {1, 2, 3, 4, 5, 6, 7, 8})});
  vnIrrShaderSetFloatArray(shader, "n", weights, 6);
  sent = draw(shader);
  ASSERT_EQ(sent.size(), 4u);
  expectSent({sent[2], sent[3]},
             {registers(true, 6, {1, 2, 3, 4}), registers(true, 7, {5, 6, 0, 0})});
}

TEST_F(ShaderCallbackTest, TimeAndScreenTexelSizes) {
  shaderCtx_s* hlsl = highLevel(
      {"float t : Time0_X", "float2 p : PixelSize; pixel", "float2 h : HalfPixelSize; pixel"});
  ASSERT_NE(hlsl, nullptr);
  vnIrrShaderSetTime(hlsl, 2.5f);
  expectSent(draw(hlsl), {named(false, "t", {2.5f}), named(true, "p", {1.f / 2048, 1.f / 1536}),
                          named(true, "h", {1.f / 1024, 1.f / 768})});

  // The assembler time value fills all four components of its register.
  shaderCtx_s* assembler = pixelAssembler({"float t : Time_0_X; 0", "float2 p : PixelSize; 1"});
  ASSERT_NE(assembler, nullptr);
  vnIrrShaderSetTime(assembler, 2.5f);
  const std::vector<SentConstant> sent = draw(assembler);
  ASSERT_EQ(sent.size(), 2u);
  expectSent({sent[0]}, {registers(true, 0, {2.5f, 2.5f, 2.5f, 2.5f})});
  // Only the first two floats of the PixelSize register are checked.
  EXPECT_EQ(sent[1].registerIndex, 1);
  EXPECT_FLOAT_EQ(sent[1].floats[0], 1.f / 2048);
  EXPECT_FLOAT_EQ(sent[1].floats[1], 1.f / 1536);
}

TEST_F(ShaderCallbackTest, CameraValues) {
  irr::scene::ICameraSceneNode* camera =
      vnApp()->smgr->addCameraSceneNode(nullptr, irr::core::vector3df(1, 2, 3));
  camera->setFarValue(1000.f);
  // updateAbsolutePosition makes the absolute position (1, 2, 3), which ViewPosition then sends
  // with a w of 1.
  camera->updateAbsolutePosition();
  shaderCtx_s* hlsl = highLevel({"float4 eye : ViewPosition", "float f : ZFarValue; pixel",
                                 "float3 corners : FrustrumFarCorners"});
  ASSERT_NE(hlsl, nullptr);
  const std::vector<SentConstant> sent = draw(hlsl);
  ASSERT_EQ(sent.size(), 3u);
  expectSent({sent[0], sent[1]}, {named(false, "eye", {1, 2, 3, 1}), named(true, "f", {1000})});
  EXPECT_EQ(sent[2].name, "corners");
  // 12 floats are four corners of three coordinates each, in the order left-up, right-up,
  // left-down, right-down.
  ASSERT_EQ(sent[2].floats.size(), 12u);
  // The null driver's view is the identity: the corners as the frustum has them.
  const irr::scene::SViewFrustum* frustum = camera->getViewFrustum();
  const irr::core::vector3df corners[4] = {frustum->getFarLeftUp(), frustum->getFarRightUp(),
                                           frustum->getFarLeftDown(), frustum->getFarRightDown()};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(sent[2].floats[3 * i], corners[i].X);
    EXPECT_FLOAT_EQ(sent[2].floats[3 * i + 1], corners[i].Y);
    EXPECT_FLOAT_EQ(sent[2].floats[3 * i + 2], corners[i].Z);
  }

  // Assembler shaders take only the far value of these.
  shaderCtx_s* assembler =
      pixelAssembler({"float4 eye : ViewPosition; 0", "float f : ZFarValue; 1",
                      "float3 c : FrustrumFarCorners; 2", "float4x4 v : View; 3"});
  ASSERT_NE(assembler, nullptr);
  const std::vector<SentConstant> asmSent = draw(assembler);
  // Of the four semantics, only ZFarValue reaches a pixel assembler shader. The View matrix is not
  // sent either.
  ASSERT_EQ(asmSent.size(), 1u);
  EXPECT_EQ(asmSent[0].registerIndex, 1);
  EXPECT_FLOAT_EQ(asmSent[0].floats[0], 1000.f);
}

TEST_F(ShaderCallbackTest, TheFirstTwoVisibleLights) {
  shaderCtx_s* hlsl =
      highLevel({"float4 p0 : LightPos0; pixel", "float4 d0 : LightDir0; pixel",
                 "float4 c0 : LightDiffuse0; pixel", "float4 a0 : LightAmbient0; pixel",
                 "float4 p1 : LightPos1; pixel", "float4 c1 : LightDiffuse1; pixel"});
  ASSERT_NE(hlsl, nullptr);
  // With no light created, every light semantic is skipped.
  EXPECT_TRUE(draw(hlsl).empty());

  vnLightCreate(7);
  lights.push_back(7);
  // Edits the light data directly through the first visible light.
  irr::video::SLight& light = vnLightNthVisible(0)->getLightData();
  light.Position = irr::core::vector3df(1, 2, 3);
  light.Direction = irr::core::vector3df(0, -1, 0);
  light.DiffuseColor = irr::video::SColorf(0.5f, 0.25f, 0.125f, 1.f);
  light.AmbientColor = irr::video::SColorf(0.1f, 0.2f, 0.3f, 0.4f);
  // A position is sent with w 1 and a direction with w 0. With one light, p1 and c1 send nothing.
  expectSent(draw(hlsl), {named(true, "p0", {1, 2, 3, 1}), named(true, "d0", {0, -1, 0, 0}),
                          named(true, "c0", {0.5f, 0.25f, 0.125f, 1}),
                          named(true, "a0", {0.1f, 0.2f, 0.3f, 0.4f})});

  vnLightCreate(8);
  lights.push_back(8);
  vnLightNthVisible(1)->getLightData().Position = irr::core::vector3df(4, 5, 6);
  const std::vector<SentConstant> two = draw(hlsl);
  // The second light adds p1 and c1. p1 is the fifth send, following the order of the annotation.
  ASSERT_EQ(two.size(), 6u);
  expectSent({two[4]}, {named(true, "p1", {4, 5, 6, 1})});

  // Assembler shaders take positions and directions only.
  shaderCtx_s* assembler = pixelAssembler(
      {"float4 p : LightPos1; 2", "float4 d : LightDir0; 3", "float4 c : LightDiffuse0; 4"});
  ASSERT_NE(assembler, nullptr);
  // Light diffuse colour is not sent to an assembler shader.
  expectSent(draw(assembler),
             {registers(true, 2, {4, 5, 6, 1}), registers(true, 3, {0, -1, 0, 0})});
}

// Traced through the channel kinds: kind 0 sends three floats, kind 1 sends its first float padded
// with zeros, and kind 2 sends its integer as a float (3 becomes 3, 0, 0). Kind 7 sends zeros
// here.
TEST_F(ShaderCallbackTest, SurfaceChannelsOnlyForMarkedMaterials) {
  SurfaceChannelState channels[SURFACE_CHANNEL_COUNT] = {};
  channels[SURFACE_BASE_COLOR].kind = 0;
  channels[SURFACE_BASE_COLOR].value.f[0] = 0.25f;
  channels[SURFACE_BASE_COLOR].value.f[1] = 0.5f;
  channels[SURFACE_BASE_COLOR].value.f[2] = 0.75f;
  channels[SURFACE_SPECULARITY].kind = 1;
  channels[SURFACE_SPECULARITY].value.f[0] = 0.4f;
  channels[SURFACE_REFLECTION_OPTIONS].kind = 2;
  channels[SURFACE_REFLECTION_OPTIONS].value.i[0] = 3;
  channels[SURFACE_GLOW].kind = 7;
  channels[SURFACE_GLOW].value.f[0] = 9.f;
  shaderCtx_s* hlsl =
      highLevel({"float3 c : Surface_BaseColor; pixel", "float s : Surface_Specularity; pixel",
                 "float o : Surface_ReflectionOptions; pixel", "float g : Surface_Glow; pixel"});
  ASSERT_NE(hlsl, nullptr);

  irr::video::SMaterial marked;
  // Marking writes the SURFACE_MARKER bits into MaterialTypeParam and a nonzero handle into
  // MaterialTypeParam2. vnShaderMarkedSurface maps that handle back to this very channels array.
  vnShaderMarkSurface(marked, channels);
  irr::u32 bits;
  // The float parameters are copied bytewise into an integer to read their bit patterns.
  std::memcpy(&bits, &marked.MaterialTypeParam, sizeof bits);
  EXPECT_EQ(bits, SURFACE_MARKER);
  std::memcpy(&bits, &marked.MaterialTypeParam2, sizeof bits);
  EXPECT_NE(bits, 0u);
  EXPECT_EQ(vnShaderMarkedSurface(bits), channels);
  expectSent(draw(hlsl, marked),
             {named(true, "c", {0.25f, 0.5f, 0.75f}), named(true, "s", {0.4f, 0, 0}),
              named(true, "o", {3, 0, 0}), named(true, "g", {0, 0, 0})});

  // A second mark of the same surface gives the same handle; another
  // surface another one.
  irr::video::SMaterial again, other;
  vnShaderMarkSurface(again, channels);
  SurfaceChannelState otherChannels[SURFACE_CHANNEL_COUNT] = {};
  vnShaderMarkSurface(other, otherChannels);
  // Only the four bytes of the handle are compared.
  EXPECT_EQ(std::memcmp(&again.MaterialTypeParam2, &marked.MaterialTypeParam2, 4), 0);
  EXPECT_NE(std::memcmp(&other.MaterialTypeParam2, &marked.MaterialTypeParam2, 4), 0);

  // The marker with a second parameter of 0, or no marker: nothing.
  EXPECT_TRUE(draw(hlsl, marked.MaterialTypeParam, 0.f).empty());
  EXPECT_TRUE(draw(hlsl, 0.f, marked.MaterialTypeParam2).empty());
  EXPECT_EQ(vnShaderMarkedSurface(0), nullptr);
  EXPECT_EQ(vnShaderMarkedSurface(0xFFFFFFFFu), nullptr);

  shaderCtx_s* assembler = pixelAssembler({"float3 c : Surface_BaseColor; 5"});
  ASSERT_NE(assembler, nullptr);
  // The assembler form pads the base colour to four floats in register 5.
  expectSent(draw(assembler, marked), {registers(true, 5, {0.25f, 0.5f, 0.75f, 0})});
}

TEST_F(ShaderCallbackTest, MatricesOnlyWhereTheShaderKindTakesThem) {
  // With the null driver every transform is the identity; what matters here
  // is which stage and form each matrix semantic reaches.
  shaderCtx_s* assembler = files.assembler(
      annotation({"float4x4 a : WorldViewProjection; 0", "float4x4 b : ViewProjection; 4",
                  "float4x4 c : World; 8", "float4x4 d : WorldViewInverseTranspose; 12"}),
      "ps_2_0\n");
  ASSERT_NE(assembler, nullptr);
  const V identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  // In a vertex assembler shader, WorldViewProjection and WorldViewInverseTranspose are sent, each
  // as four registers of 16 floats. ViewProjection and World send nothing.
  expectSent(draw(assembler), {registers(false, 0, identity), registers(false, 12, identity)});

  shaderCtx_s* hlsl = highLevel({"float4x4 a : ViewProjection; both", "float4x4 b : World"});
  ASSERT_NE(hlsl, nullptr);
  // A high-level matrix marked both goes to the vertex stage first and then the pixel stage.
  expectSent(draw(hlsl), {named(false, "a", identity), named(true, "a", identity),
                          named(false, "b", identity)});
}

}  // namespace
