// Start-up cost of the light pre-pass renderer's shaders: compiles the 66
// HLSL pairs it makes when the display opens and prints the time taken.
// Run by hand under an X server, e.g.
//   scripts/with-xvfb.sh build/tests/shader_compile_bench
#include <irrlicht.h>

#include <chrono>
#include <cstdio>

#include "lpp_shader_set.h"

using namespace irr;

int main() {
  const std::vector<vorn_test::LppShader> set = vorn_test::lppShaderSet(VORN_LPP_SHADERS_DIR);
  SIrrlichtCreationParameters params;
  params.DriverType = video::EDT_OPENGL;
  params.WindowSize = core::dimension2du(640, 480);
  params.Bits = 32;
  IrrlichtDevice* device = createDeviceEx(params);
  if (!device) {
    std::fprintf(stderr, "shader_compile_bench: no OpenGL device\n");
    return 1;
  }
  device->getLogger()->setLogLevel(ELL_ERROR);
  video::IGPUProgrammingServices* gpu = device->getVideoDriver()->getGPUProgrammingServices();

  int failed = 0;
  const auto start = std::chrono::steady_clock::now();
  for (const vorn_test::LppShader& shader : set) {
    const s32 type = gpu->addHighLevelShaderMaterial(
        shader.source.c_str(), shader.vertexEntry.c_str(), video::EVST_VS_2_0,
        shader.source.c_str(), shader.pixelEntry.c_str(), video::EPST_PS_2_0, nullptr,
        shader.baseMaterial);
    if (type < 0) {
      std::fprintf(stderr, "shader_compile_bench: %s failed\n", shader.name.c_str());
      ++failed;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu HLSL shader pairs compiled in %.3f s (%.1f ms each), %d failed\n", set.size(),
              seconds, 1000.0 * seconds / set.size(), failed);
  device->drop();
  return failed ? 1 : 0;
}
