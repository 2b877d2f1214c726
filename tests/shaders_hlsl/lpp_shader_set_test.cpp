// Every shader pair of the light pre-pass renderer's set compiles.
#include "lpp_shader_set.h"

#include "shader_device.h"

using namespace irr;

namespace {

class LppShaderSetTest : public vorn_test::ShaderDeviceTest {};

TEST_F(LppShaderSetTest, EveryPairOfTheRenderersSetCompiles) {
  const std::vector<vorn_test::LppShader> set = vorn_test::lppShaderSet(VORN_LPP_SHADERS_DIR);
  // 66 is 1 + 16 + 1 + 3 + 8 + 32 + 5, the variant counts of the set's files in order, so a
  // changed variant list fails here.
  ASSERT_EQ(set.size(), 66u);
  for (const vorn_test::LppShader& shader : set) {
    // Cleared for each shader so that a failure prints only that shader's log lines.
    log.lines.clear();
    EXPECT_GE(addHLSL(shader.source, nullptr, shader.baseMaterial, shader.vertexEntry.c_str(),
                      shader.pixelEntry.c_str()),
              0)
        << shader.name << "\n"
        << log.all();
  }
}

}  // namespace
