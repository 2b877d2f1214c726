// Shader records registered with the engine's OpenGL driver and drawn: the
// matrices, lights, time and register constants the callback sends, read
// back as pixels and compared with the engine's own drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app_state.h"
#include "lights.h"
#include "recording_services.h"
#include "runtime_limits.h"
#include "shader_callback.h"
#include "shader_device.h"
#include "shader_files.h"
#include "shader_material.h"

namespace {

using namespace irr;
using vorn_test::annotation;
using vorn_test::byteOf;
using vorn_test::FramePixels;
using vorn_test::readFramePixels;

// Runs on the OpenGL device prepared by ShaderDeviceTest. SetUp fills the shared app state from
// that device. TearDown frees the test's lights and the list, then resets the state before the
// device goes away.
class ShaderDisplayTest : public vorn_test::ShaderDeviceTest {
 protected:
  void SetUp() override {
    ShaderDeviceTest::SetUp();
    vnAppState* app = vnApp();
    app->device = device;
    app->driver = driver;
    app->smgr = device->getSceneManager();
    app->screenWidth = kWidth;
    app->screenHeight = kHeight;
    app->lightList = vnListCreate(kItemTableCapacity);
  }
  void TearDown() override {
    for (s32 id : lights) vnLightFree(id);
    vnAppState* app = vnApp();
    vnListDestroy(app->lightList);
    *app = vnAppState{};
    ShaderDeviceTest::TearDown();
  }

  // A record from the text, registered; null after a failure.
  shaderCtx_s* registered(shaderCtx_s* shader) {
    // Registration returns 0 on success. The refused-shader test shows -1 on failure.
    if (!shader || vnIrrShaderSetupGpuMaterial(shader) != 0) return nullptr;
    return shader;
  }

  // Perspective camera, a turned and moved world: no matrix is symmetric.
  void setTransforms() {
    core::matrix4 projection, view, world;
    // Uses a field of view of 0.9 radians, the screen's aspect, and near and far planes of 0.5 and
    // 50.
    projection.buildProjectionMatrixPerspectiveFovLH(0.9f, f32(kWidth) / kHeight, 0.5f, 50.f);
    view.buildCameraLookAtMatrixLH(core::vector3df(0.5f, 1.f, -4.f), core::vector3df(0, 0, 0),
                                   core::vector3df(0, 1, 0));
    // Rotating about all three axes and then translating makes World, its inverse and their
    // transposes all distinct.
    world.setRotationDegrees(core::vector3df(20, 35, 10));
    world.setTranslation(core::vector3df(0.3f, -0.2f, 0.5f));
    driver->setTransform(video::ETS_PROJECTION, projection);
    driver->setTransform(video::ETS_VIEW, view);
    driver->setTransform(video::ETS_WORLD, world);
  }

  // Draws one white triangle with the material under setTransforms and
  // reads the frame back.
  FramePixels drawTriangle(video::SMaterial m) {
    const video::SColor white(255, 255, 255, 255);
    const video::S3DVertex v[3] = {video::S3DVertex(-1, -1, 0, 0, 0, -1, white, 0, 0),
                                   video::S3DVertex(1.5f, -0.5f, 0.3f, 0, 0, -1, white, 0, 0),
                                   video::S3DVertex(-0.2f, 1.2f, -0.2f, 0, 0, -1, white, 0, 0)};
    const u16 indices[3] = {0, 1, 2};
    // Clears colour and depth to zero, so an uncovered pixel has red 0.
    EXPECT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
    setTransforms();
    driver->setMaterial(m);
    driver->drawIndexedTriangleList(v, 3, indices, 1);
    // The frame is read before endScene.
    const FramePixels frame = readFramePixels(driver);
    driver->endScene();
    return frame;
  }

  // The engine's own drawing of the triangle.
  FramePixels engineTriangle() { return drawTriangle(material(video::EMT_SOLID)); }

  vorn_test::ShaderFiles files;
  std::vector<s32> lights;
};

// A pixel counts as covered when its red is above the cleared 0. Every triangle shader here draws
// white or a tint with nonzero red.
bool covered(const FramePixels& frame, u32 x, u32 y) { return frame.at(x, y).getRed() > 0; }

// The shader's drawing covers the engine's pixels: Direct3D 9 samples pixels
// half a pixel from OpenGL, so only pixels next to an edge of the engine's
// triangle may differ.
void expectSameCoverage(const FramePixels& engine, const FramePixels& shader) {
  // For each pixel whose coverage differs, the 3x3 neighbourhood in the engine's frame must
  // contain a pixel of the other coverage. area above 200 keeps an empty drawing from passing.
  u32 area = 0, differing = 0;
  for (u32 y = 0; y < engine.height; ++y) {
    for (u32 x = 0; x < engine.width; ++x) {
      const bool inside = covered(engine, x, y);
      area += inside;
      if (inside == covered(shader, x, y)) continue;
      ++differing;
      bool nearEdge = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = int(x) + dx, ny = int(y) + dy;
          if (nx < 0 || ny < 0 || nx >= int(engine.width) || ny >= int(engine.height)) continue;
          nearEdge |= covered(engine, nx, ny) != inside;
        }
      EXPECT_TRUE(nearEdge) << "pixel " << x << "," << y << " away from the edges differs";
    }
  }
  EXPECT_GT(area, 200u);
  // Edge pixels: less than the triangle's perimeter.
  EXPECT_LT(differing, 2 * (engine.width + engine.height));
}

// MUL is a placeholder that triangleShader replaces with the matrix product.
const char kWhiteTriangle[] = R"(
float4x4 WVP;
float4 VS(float4 p : POSITION) : POSITION { return MUL; }
float4 PS() : COLOR0 { return float4(1, 1, 1, 1); }
)";

// Replaces the first MUL. The annotation names the two entry points and gives WVP the semantic,
// with no stage word, so it goes to the vertex stage.
std::string triangleShader(const char* semantic, const char* product) {
  std::string body = kWhiteTriangle;
  body.replace(body.find("MUL"), 3, product);
  return annotation({"function vertexMain : VS", "function pixelMain : PS",
                     std::string("float4x4 WVP : ") + semantic + ";"}) +
         body;
}

TEST_F(ShaderDisplayTest, WorldViewProjectionCoversTheEnginesPixels) {
  const FramePixels engine = engineTriangle();
  const struct {
    const char* semantic;
    const char* product;
  } cases[] = {
      {"WorldViewProjection", "mul(WVP, p)"},
      {"WorldViewProjectionTranspose", "mul(p, WVP)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.semantic);
    shaderCtx_s* shader = registered(files.highLevel(triangleShader(c.semantic, c.product)));
    ASSERT_NE(shader, nullptr) << log.all();
    // After a successful registration both texts are null. A refused shader keeps them.
    EXPECT_EQ(shader->vertexText, nullptr);
    EXPECT_EQ(shader->pixelText, nullptr);
    expectSameCoverage(engine, drawTriangle(material(vnIrrShaderGetMaterialType(shader))));
  }
  // The wrong pairing misses the engine's pixels.
  shaderCtx_s* wrong =
      registered(files.highLevel(triangleShader("WorldViewProjection", "mul(p, WVP)")));
  ASSERT_NE(wrong, nullptr);
  const FramePixels swapped = drawTriangle(material(vnIrrShaderGetMaterialType(wrong)));
  u32 area = 0, same = 0;
  for (u32 y = 0; y < kHeight; ++y)
    for (u32 x = 0; x < kWidth; ++x) {
      area += covered(engine, x, y);
      same += covered(engine, x, y) && covered(swapped, x, y);
    }
  // The mismatched pairing must cover less than half of the engine's pixels.
  EXPECT_LT(same, area / 2);
}

TEST_F(ShaderDisplayTest, MatrixSemanticsSendTheTableMatrices) {
  setTransforms();
  const core::matrix4 P = driver->getTransform(video::ETS_PROJECTION);
  const core::matrix4 V = driver->getTransform(video::ETS_VIEW);
  const core::matrix4 W = driver->getTransform(video::ETS_WORLD);
  // matrix4 *= multiplies on the right, so pv is P*V, pvw is P*V*W and vw is V*W.
  core::matrix4 pv = P, pvw = P, vw = V, vwInverse, wInverse;
  pv *= V;
  pvw *= V;
  pvw *= W;
  vw *= W;
  ASSERT_TRUE(vw.getInverse(vwInverse));
  ASSERT_TRUE(W.getInverse(wInverse));
  const struct {
    const char* semantic;
    core::matrix4 expected;
  } cases[] = {
      {"ViewProjection", pv.getTransposed()},
      {"ViewProjectionTranspose", pv},
      {"View", V.getTransposed()},
      {"ViewTranspose", V},
      {"WorldViewProjection", pvw.getTransposed()},
      {"WorldViewProjectionTranspose", pvw},
      {"WorldView", vw.getTransposed()},
      {"WorldViewTranspose", vw},
      {"WorldViewInverse", vwInverse.getTransposed()},
      {"WorldViewInverseTranspose", vwInverse},
      {"WorldInverse", wInverse.getTransposed()},
      {"WorldInverseTranspose", wInverse},
      {"World", W.getTransposed()},
      {"WorldTranspose", W},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.semantic);
    shaderCtx_s* shader =
        files.highLevel(annotation({std::string("float4x4 m : ") + c.semantic + "; pixel"}));
    ASSERT_NE(shader, nullptr);
    vorn_test::RecordingServices services(driver);
    MyShaderCallBack callback(shader);
    // The services wrap the OpenGL driver, so the callback sees the transforms set above.
    callback.OnSetConstants(&services, 0);
    ASSERT_EQ(services.sent.size(), 1u);
    EXPECT_TRUE(services.sent[0].pixel);
    ASSERT_EQ(services.sent[0].floats.size(), 16u);
    // Compares the 16 floats against the matrix's own element order.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(services.sent[0].floats[i], c.expected[i]) << i;
  }
}

TEST_F(ShaderDisplayTest, FarCornersLieOnTheFarPlaneInViewSpace) {
  scene::ICameraSceneNode* camera = vnApp()->smgr->addCameraSceneNode(
      nullptr, core::vector3df(3, 2, -5), core::vector3df(0, 0, 1));
  camera->setFarValue(40.f);
  // Animating first brings the camera up to date before render hands its matrices to the driver.
  camera->OnAnimate(0);
  camera->render();  // the camera's view and projection become the driver's
  shaderCtx_s* shader = files.highLevel(annotation({"float3 corners : FrustrumFarCorners"}));
  ASSERT_NE(shader, nullptr);
  vorn_test::RecordingServices services(driver);
  MyShaderCallBack(shader).OnSetConstants(&services, 0);
  ASSERT_EQ(services.sent.size(), 1u);
  const std::vector<f32>& c = services.sent[0].floats;
  ASSERT_EQ(c.size(), 12u);
  // Left-up, right-up, left-down, right-down, each at the far distance.
  const int sx[4] = {-1, 1, -1, 1}, sy[4] = {1, 1, -1, -1};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(c[3 * i + 2], 40.f, 0.01f);
    EXPECT_GT(c[3 * i] * sx[i], 1.f);
    EXPECT_GT(c[3 * i + 1] * sy[i], 1.f);
  }
}

TEST_F(ShaderDisplayTest, LightValuesAndTimeReachThePixel) {
  vnLightCreate(3);
  lights.push_back(3);
  // Traced: red is diffuse.r plus ambient.g, 64/255 + 96/255. Green is pos.x/10 + pos.w/4 = 0.5 +
  // 0.25. Blue is pos.y/10 + t = 0.25 + t.
  vnLightSetColor(3, vnColorMake(64, 128, 192));
  vnLightSetAmbient(vnColorMake(32, 96, 160));
  vnLightSetPosition(3, 5.f, 2.5f, 0.f);
  shaderCtx_s* shader = registered(files.highLevel(
      annotation({"float4 pos : LightPos0; pixel", "float4 diffuse : LightDiffuse0; pixel",
                  "float4 ambient : LightAmbient0; pixel", "float t : Time0_X; pixel"}) +
      R"(
float4 pos; float4 diffuse; float4 ambient; float t;
float4 vertexMain(float4 p : POSITION) : POSITION { return p; }
float4 pixelMain() : COLOR0
{
    return float4(diffuse.r + ambient.g, pos.x / 10 + pos.w / 4, pos.y / 10 + t, 1);
}
)"));
  ASSERT_NE(shader, nullptr) << log.all();
  // Two times are drawn, so a time sent once and never updated would fail the second blue check.
  for (const f32 time : {0.25f, 0.5f}) {
    SCOPED_TRACE(time);
    vnIrrShaderSetTime(shader, time);
    ASSERT_TRUE(driver->beginScene(true, true, video::SColor(0, 0, 0, 0)));
    vnApp()->smgr->drawAll();  // the light node takes its position
    drawQuad(material(vnIrrShaderGetMaterialType(shader)));
    const FramePixels frame = readFramePixels(driver);
    driver->endScene();
    const video::SColor c = frame.at(kWidth / 2, kHeight / 2);
    // Each channel may be off by one byte from rounding.
    EXPECT_NEAR(c.getRed(), byteOf(64 / 255.0 + 96 / 255.0), 1);
    EXPECT_NEAR(c.getGreen(), byteOf(0.5 + 0.25), 1);
    EXPECT_NEAR(c.getBlue(), byteOf(0.25 + time), 1);
  }
}

TEST_F(ShaderDisplayTest, AnAssemblerPairTakesLiteralsAndSemanticsByRegister) {
  const FramePixels engine = engineTriangle();
  // The vertex shader multiplies by registers c0 to c3, filled from WorldViewProjection. The pixel
  // shader outputs c2, the tint literal.
  shaderCtx_s* shader = registered(
      files.assembler(annotation({"float4x4 wvp : WorldViewProjection; 0"}) +
                          "vs_2_0\ndcl_position v0\nm4x4 oPos, v0, c0\n",
                      annotation({"float4 tint : 0.25,0.5,0.75,1; 2"}) + "ps_2_0\nmov oC0, c2\n"));
  ASSERT_NE(shader, nullptr) << log.all();
  const FramePixels frame = drawTriangle(material(vnIrrShaderGetMaterialType(shader)));
  expectSameCoverage(engine, frame);
  // A pixel well inside the triangle has the tint.
  for (u32 y = 1; y + 1 < kHeight; ++y)
    for (u32 x = 1; x + 1 < kWidth; ++x) {
      if (!covered(engine, x - 1, y) || !covered(engine, x + 1, y) || !covered(engine, x, y - 1) ||
          !covered(engine, x, y + 1))
        continue;
      const video::SColor c = frame.at(x, y);
      ASSERT_NEAR(c.getRed(), byteOf(0.25), 1) << x << "," << y;
      ASSERT_NEAR(c.getGreen(), byteOf(0.5), 1) << x << "," << y;
      ASSERT_NEAR(c.getBlue(), byteOf(0.75), 1) << x << "," << y;
    }
}

TEST_F(ShaderDisplayTest, ARefusedShaderKeepsItsTexts) {
  testing::internal::CaptureStdout();
  // The text uses an undefined name, so compilation must fail.
  shaderCtx_s* shader = files.highLevel("float4 vertexMain() : POSITION { return undefined; }\n");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(vnIrrShaderSetupGpuMaterial(shader), -1);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(vnIrrShaderGetMaterialType(shader), -1);
  EXPECT_NE(shader->vertexText, nullptr);
  // The error names the high-level file's path.
  EXPECT_NE(out.find("!! ERROR: addHighLevelShaderMaterialFromFiles('" +
                     files.dir.path("test.hlsl") + "') failed\n"),
            std::string::npos)
      << out;

  testing::internal::CaptureStdout();
  // An unknown instruction makes the assembler pair fail. Its message names both files, joined by
  // '+'.
  shader = files.assembler("vs_2_0\nbogus\n", "ps_2_0\n");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(vnIrrShaderSetupGpuMaterial(shader), -1);
  const std::string asmOut = testing::internal::GetCapturedStdout();
  EXPECT_NE(asmOut.find("!! ERROR: addShaderMaterialFromFiles('" + files.dir.path("test.vsh") +
                        "'+'" + files.dir.path("test.psh") + "') failed\n"),
            std::string::npos)
      << asmOut;
}

}  // namespace
