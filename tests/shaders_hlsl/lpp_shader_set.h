// The 66 shader pairs the light pre-pass renderer compiles when the display
// opens: every file of its set, once for each variant it uses, the variant's
// defines put in front of the file.
#pragma once

#include <irrlicht.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorn_test {

struct LppShader {
  std::string name;    // file and defines, for messages
  std::string source;  // the file with the variant's defines in front
  std::string vertexEntry;
  std::string pixelEntry;
  irr::video::E_MATERIAL_TYPE baseMaterial;
};

inline std::string readText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The define lists of variants 0..count-1, bit n of a variant defining
// macros[n], each list starting with the given fixed macros.
inline std::vector<std::vector<std::string>> bitVariants(
    const std::vector<std::string>& macros, unsigned count,
    const std::vector<std::string>& fixed = {}) {
  std::vector<std::vector<std::string>> variants;
  for (unsigned bits = 0; bits < count; ++bits) {
    std::vector<std::string> defines = fixed;
    for (size_t n = 0; n < macros.size(); ++n)
      if (bits & (1u << n)) defines.push_back(macros[n]);
    variants.push_back(defines);
  }
  return variants;
}

inline std::vector<LppShader> lppShaderSet(const std::string& folder) {
  using irr::video::EMT_SOLID;
  using irr::video::EMT_TRANSPARENT_ADD_COLOR;
  struct File {
    const char* name;
    const char* vertexEntry;
    const char* pixelEntry;
    irr::video::E_MATERIAL_TYPE base;
    std::vector<std::vector<std::string>> variants;
  };
  const std::vector<std::string> depthBits = {"USE_TEX_NORMAL", "USE_TEX_SPECULAR",
                                              "USE_TEX_GLOSSINESS", "USE_DOF"};
  const std::vector<std::string> finalBits = {"USE_TEX_COLOR", "USE_TEX_LUMINOSITY",
                                              "USE_TEX_DIFFUSE", "USE_TEX_REFLECTIVITY",
                                              "USE_TEX_NORMAL"};
  const File files[] = {
      {"LppDepthClear.hlsl", "VS", "PS", EMT_SOLID, {{}}},
      {"LppDepthPass.hlsl", "VertexShaderFunction", "PixelShaderFunction", EMT_SOLID,
       bitVariants(depthBits, 16)},
      {"LppLightClear.hlsl", "VS", "PS", EMT_SOLID, {{}}},
      {"LppLightPass.hlsl",
       "LightVS",
       "LightPS",
       EMT_TRANSPARENT_ADD_COLOR,
       {{"USE_DISTANT"}, {"USE_POINT"}, {"USE_SPOTLIGHT"}}},
      {"LppFinalPass.hlsl", "VertexShaderFunction", "PixelShaderFunction", EMT_SOLID,
       bitVariants(finalBits, 8)},
      {"LppFinalPass.hlsl", "VertexShaderFunction", "PixelShaderFunction", EMT_SOLID,
       bitVariants(finalBits, 32, {"USE_TEX_REFLECIMG"})},
      {"GlowAlphaMul.hlsl", "VSfunc", "PSfunc", EMT_SOLID, {{}}},
      {"GlowHVBlur.hlsl", "VSfunc", "PSfunc", EMT_SOLID, {{}}},
      {"GlowHBlur.hlsl", "VSfunc", "PSfunc", EMT_SOLID, {{}}},
      {"GlowVBlur.hlsl", "VSfunc", "PSfunc", EMT_SOLID, {{}}},
      {"GlowCompose.hlsl", "VSfunc", "PSfunc", EMT_TRANSPARENT_ADD_COLOR, {{}}},
  };
  std::vector<LppShader> set;
  for (const File& file : files) {
    const std::string text = readText(folder + "/" + file.name);
    for (const std::vector<std::string>& defines : file.variants) {
      LppShader shader{file.name, "", file.vertexEntry, file.pixelEntry, file.base};
      for (const std::string& define : defines) {
        shader.name += " " + define;
        shader.source += "#define " + define + "\n";
      }
      shader.source += text;
      set.push_back(shader);
    }
  }
  return set;
}

}  // namespace vorn_test
