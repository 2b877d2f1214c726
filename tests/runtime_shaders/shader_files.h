// Shader files written into a temporary folder for a test, and the records
// created from them, freed when the test ends.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shader_file.h"
#include "temp_dir.h"

namespace vorn_test {

// An annotation block of "//" comment lines.
inline std::string annotation(const std::vector<std::string>& lines) {
  std::string text = "// [VORN_BEGIN]\n";
  for (const std::string& line : lines) text += "//" + line + "\n";
  return text + "// [VORN_END]\n";
}

class ShaderFiles {
 public:
  ~ShaderFiles() {
    for (shaderCtx_s* shader : created_) vnIrrShaderFree(shader);
  }

  // A record from one high-level file holding the text.
  shaderCtx_s* highLevel(const std::string& text, const char* const* defines = nullptr) {
    return create(dir.write("test.hlsl", text), defines);
  }
  // A record from an assembler pair.
  shaderCtx_s* assembler(const std::string& vertex, const std::string& pixel) {
    dir.write("test.vsh", vertex);
    dir.write("test.psh", pixel);
    return create(dir.path("test"), nullptr);
  }
  shaderCtx_s* create(const std::string& name, const char* const* defines) {
    shaderCtx_s* shader = vnIrrShaderCreate(name.c_str(), defines);
    if (shader) created_.push_back(shader);
    return shader;
  }

  TempDir dir;

 private:
  std::vector<shaderCtx_s*> created_;
};

}  // namespace vorn_test
