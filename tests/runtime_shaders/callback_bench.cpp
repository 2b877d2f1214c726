// Benchmark, run by hand: the shader constant callback's cost per draw for a
// shader of 20 parameters, 8 of them matrices, over the engine's null
// driver and services that take the constants and do nothing. Also counts
// the allocations made while drawing.
#include <irrlicht.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "app_state.h"
#include "lights.h"
#include "runtime_limits.h"
#include "shader_callback.h"
#include "shader_file.h"
#include "temp_dir.h"

namespace {

// Counts every call of the replaced global operator new below. The value is read once before the
// timed loop and once after it, and the difference is the allocation count that gets reported.
std::atomic<long> allocations{0};

// Accepts every constant and otherwise does nothing. Float arrays are folded into sum through
// take. The bool and integer forms return true without reading their data.
class IdleServices : public irr::video::IMaterialRendererServices {
 public:
  explicit IdleServices(irr::video::IVideoDriver* driver) : driver_(driver) {}
  void setBasicRenderStates(const irr::video::SMaterial&, const irr::video::SMaterial&,
                            bool) override {}
  bool setVertexShaderConstant(const irr::c8*, const irr::f32* f, int n) override {
    return take(f, n);
  }
  bool setVertexShaderConstant(const irr::c8*, const bool*, int) override { return true; }
  bool setVertexShaderConstant(const irr::c8*, const irr::s32*, int) override { return true; }
  // In the register form n is a count of four-float registers, but take still reads only f[0] and
  // f[n - 1].
  void setVertexShaderConstant(const irr::f32* f, irr::s32, irr::s32 n) override { take(f, n); }
  bool setPixelShaderConstant(const irr::c8*, const irr::f32* f, int n) override {
    return take(f, n);
  }
  bool setPixelShaderConstant(const irr::c8*, const bool*, int) override { return true; }
  bool setPixelShaderConstant(const irr::c8*, const irr::s32*, int) override { return true; }
  void setPixelShaderConstant(const irr::f32* f, irr::s32, irr::s32 n) override { take(f, n); }
  // Hands back the driver given at construction, so the callback gets the null driver through
  // these services.
  irr::video::IVideoDriver* getVideoDriver() override { return driver_; }

  irr::f32 sum = 0;  // keeps the sent values alive for the optimiser

 private:
  // Adds only the first and the n-th sent float, so the cost stays small next to the callback
  // being timed. Returning true reports the constant as accepted.
  bool take(const irr::f32* f, int n) {
    sum += f[0] + f[n - 1];
    return true;
  }
  irr::video::IVideoDriver* driver_;
};

// The annotation block is the lines between the VORN_BEGIN and VORN_END markers: 8 matrices and 12
// other parameters, 20 in all, which the check after creation counts. A trailing pixel or both
// picks the stage; with no stage word the value goes to the vertex stage, as the callback tests
// show.
const char kShader[] =
    "// [VORN_BEGIN]\n"
    "//float4x4 a : WorldViewProjection;\n"
    "//float4x4 b : WorldViewProjectionTranspose;\n"
    "//float4x4 c : WorldView;\n"
    "//float4x4 d : WorldViewInverse;\n"
    "//float4x4 e : WorldInverseTranspose;\n"
    "//float4x4 f : World;\n"
    "//float4x4 g : ViewProjection; pixel\n"
    "//float4x4 h : View; pixel\n"
    "//float t : Time0_X; both\n"
    "//float2 p : PixelSize; pixel\n"
    "//float2 q : HalfPixelSize; pixel\n"
    "//float4 eye : ViewPosition; pixel\n"
    "//float far : ZFarValue; pixel\n"
    "//float3 corners : FrustrumFarCorners; pixel\n"
    "//float4 lightPos : LightPos0; pixel\n"
    "//float4 lightColour : LightDiffuse0; pixel\n"
    "//float4 ambient : LightAmbient0; pixel\n"
    "//float3 tint : 1,0.5,0.25; pixel\n"
    "//float k : 2; pixel\n"
    "//floatN weights : 1,2,3,4,5; pixel\n"
    "// [VORN_END]\n";

}  // namespace

// Replaces the global allocator so that every allocation in the process, including any inside the
// callback, raises the counter. A size of 0 is asked for as 1 byte, so a null result from malloc
// means a real failure, and that throws bad_alloc.
void* operator new(size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Both delete forms free with std::free, pairing them with the malloc in operator new above.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

int main() {
  // Started by hand, a benchmark never waits on a message box: messages go
  // to standard error only.
  setenv("VORN_NO_DIALOGS", "1", 1);
  // The null driver needs no window or GPU, so the timing covers the callback and the services
  // only.
  irr::IrrlichtDevice* device = irr::createDevice(irr::video::EDT_NULL);
  vnAppState* app = vnApp();
  app->device = device;
  app->driver = device->getVideoDriver();
  app->smgr = device->getSceneManager();
  app->screenWidth = 1280;
  app->screenHeight = 720;
  app->lightList = vnListCreate(kItemTableCapacity);
  // Gives the camera semantics (ViewPosition, ZFarValue, FrustrumFarCorners) an active camera to
  // read.
  app->smgr->addCameraSceneNode(nullptr, irr::core::vector3df(1, 2, -5));
  // Adds light 0 so the LightPos0, LightDiffuse0 and LightAmbient0 parameters have a visible light
  // and are sent on each draw.
  vnLightCreate(0);

  vorn_test::TempDir dir;
  const std::string file = dir.write("bench.hlsl", kShader);
  shaderCtx_s* shader = vnIrrShaderCreate(file.c_str(), nullptr);
  // A parameter line that the parser skipped would lower paramCount below 20, and the benchmark
  // would then time a smaller shader than the one it reports.
  if (!shader || shader->paramCount != 20) {
    std::fprintf(stderr, "shader not created\n");
    return 1;
  }
  IdleServices services(app->driver);
  MyShaderCallBack callback(shader);
  irr::video::SMaterial material;
  // The default material carries no surface mark, so no surface channels take part in the draw.
  callback.OnSetMaterial(material);

  constexpr int kWarmUp = 10000;
  constexpr int kDraws = 1000000;
  // The warm-up draws absorb any first-use allocations or cache filling, so these fall before
  // allocationsBefore is taken.
  for (int i = 0; i < kWarmUp; ++i) callback.OnSetConstants(&services, 0);
  const long allocationsBefore = allocations;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kDraws; ++i) {
    // Writes the time field directly so that Time0_X carries a new value on every draw.
    shader->shaderTime = static_cast<irr::f32>(i);
    callback.OnSetConstants(&services, 0);
  }
  const auto end = std::chrono::steady_clock::now();
  const long allocationsDuring = allocations - allocationsBefore;
  const double microseconds = std::chrono::duration<double, std::micro>(end - start).count();
  std::printf("shader constant callback, 20 parameters (8 matrices), null driver:\n");
  // Printing sum uses every value the services took, so the optimiser cannot drop the sends.
  std::printf("  %.3f microseconds per draw over %d draws, %ld allocations (checksum %g)\n",
              microseconds / kDraws, kDraws, allocationsDuring, services.sum);

  // Tears down in reverse order: the shader and the light first, then the list, and the device
  // last.
  vnIrrShaderFree(shader);
  vnLightFree(0);
  vnListDestroy(app->lightList);
  device->drop();
  return 0;
}
