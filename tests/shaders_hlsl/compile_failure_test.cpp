// A shader that does not compile, assemble or link is refused as a whole:
// material type -1, the compiler's message on the engine's log, no material
// renderer left behind.
#include "shader_device.h"

using namespace irr;

namespace {

class CompileFailureTest : public vorn_test::ShaderDeviceTest {};

// A pass-through vertex entry point, prepended so the errors in each case come from the text after
// it.
const char* const kGoodVS = R"(
float4 VS(float4 position : POSITION) : POSITION { return position; }
)";

// vertexEntry and pixelEntry name the functions compiled for each stage; an unknown name fails
// like any other error.
struct FailureCase {
  const char* name;
  std::string source;
  const char* vertexEntry;
  const char* pixelEntry;
  const char* message;  // part of the log
};

TEST_F(CompileFailureTest, HLSLThatDoesNotCompileIsRefusedWithTheCompilersMessage) {
  const FailureCase cases[] = {
      // the whole text is compiled for each stage, the vertex stage first
      {"syntax error",
       std::string(kGoodVS) + "float4 PS() : COLOR0 { return float4(1, 1, 1, 1) }\n", "VS", "PS",
       "HLSL vertex shader failed to compile: ERROR: 0:3: ';' : Expected"},
      {"unknown variable", std::string(kGoodVS) + "float4 PS() : COLOR0 { return Missing; }\n",
       "VS", "PS", "ERROR: 0:3: 'Missing' : unknown variable"},
      {"vertex entry point missing", std::string(kGoodVS) + "float4 PS() : COLOR0 { return 1; }\n",
       "Absent", "PS", "HLSL vertex shader failed to compile"},
      {"vertex input the engine has no data for",
       "float4 VS(float4 p : POSITION, float4 w : BLENDWEIGHT) : POSITION { return p * w; }\n"
       "float4 PS() : COLOR0 { return 1; }\n",
       "VS", "PS", "unsupported vertex shader input semantic BLENDWEIGHT0"},
      // the vertex stage translates; the material is refused all the same
      {"pixel output beyond COLOR3", std::string(kGoodVS) + "float4 PS() : COLOR4 { return 1; }\n",
       "VS", "PS", "unsupported pixel shader output semantic COLOR4"},
      {"volume texture",
       std::string(kGoodVS) + "sampler3D v; float4 PS() : COLOR0 { return tex3D(v, 0.5); }\n", "VS",
       "PS", "unsupported sampler type"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the log means the count below only sees messages from this case.
    log.lines.clear();
    const u32 renderers = driver->getMaterialRendererCount();
    EXPECT_EQ(addHLSL(c.source, nullptr, video::EMT_SOLID, c.vertexEntry, c.pixelEntry), -1);
    // An unchanged count shows that a refused material leaves no renderer behind.
    EXPECT_EQ(driver->getMaterialRendererCount(), renderers);
    EXPECT_GE(log.count(c.message), 1u) << log.all();
  }
}

TEST_F(CompileFailureTest, AssemblyThatDoesNotAssembleIsRefusedWithTheAssemblersMessage) {
  // These shaders assemble on their own, so in each case the failure comes from the part replaced.
  const char* const goodVS = "vs_2_0\ndcl_position v0\nmov oPos, v0\n";
  const char* const goodPS = "ps_2_0\nmov oC0, c0\n";
  struct Case {
    const char* name;
    const char* vertex;
    const char* pixel;
    const char* message;
  };
  const Case cases[] = {
      {"unknown instruction", goodVS, "ps_2_0\nfrobnicate r0, c0\nmov oC0, r0\n",
       "Pixel shader failed to assemble"},
      {"pixel shader given as vertex shader", goodPS, goodPS, "not a vertex shader"},
      {"vertex input the engine has no data for", "vs_2_0\ndcl_blendweight v0\nmov oPos, v0\n",
       goodPS, "unsupported vertex input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.lines.clear();
    const u32 renderers = driver->getMaterialRendererCount();
    // The two-argument call uses the default callback and base material, so only the assembly
    // decides the result.
    EXPECT_EQ(gpu->addShaderMaterial(c.vertex, c.pixel), -1);
    EXPECT_EQ(driver->getMaterialRendererCount(), renderers);
    EXPECT_GE(log.count(c.message), 1u) << log.all();
  }
}

}  // namespace
