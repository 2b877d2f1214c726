// Fuzz target: a shader file loaded by name, preprocessed against a define
// list and its annotation block read, as the runtime does for a surface's
// shader; then the same text handed to the preprocessor and the annotation
// parser directly, as a vertex and as a pixel file.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "fuzz_input.h"
#include "shader_file.h"

namespace {

// The first byte picks the define list: none at all, an empty one, or two
// names.
const char* const kEmpty[] = {nullptr};
const char* const kTwo[] = {"LIGHTS", "BUMP", nullptr};
const char* const* defineListFor(uint8_t choice) {
  switch (choice % 3) {
    case 0:
      return nullptr;
    case 1:
      return kEmpty;
    default:
      return kTwo;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The annotation parser traces every line on standard output.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char* const* defines = defineListFor(data[0]);
  const std::string path = vorn_fuzz::writeInput(data + 1, size - 1, "effect.hlsl");
  if (shaderCtx_s* shader = vnIrrShaderCreate(path.c_str(), defines)) vnIrrShaderFree(shader);

  for (int32_t isPixelFile = 0; isPixelFile < 2; ++isPixelFile) {
    std::vector<char> text(data + 1, data + size);
    text.push_back('\0');
    if (shaderPreprocess(text.data(), defines) != 0) continue;
    auto* shader = new (std::nothrow) shaderCtx_s();
    if (!shader) return 0;
    parseShaderFile(shader, "effect.hlsl", text.data(), isPixelFile);
    delete shader;
  }
  return 0;
}
