// Creating a shader record from a shader file name: the kind of shader, the
// file names, loading, preprocessing and reading the annotation.
#include "shader_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "files.h"
#include "helpers.h"
#include "text_buffer.h"

namespace {

// Start of the file-name part of a path; '\' separates too.
const char* fileNamePart(const char* path) {
  const char* start = path;
  for (const char* c = path; *c; ++c) {
    if (*c == '/' || *c == '\\') start = c + 1;
  }
  return start;
}

// The name with its extension (from the last '.' of the file-name part)
// replaced by the given one, or appended when it has none.
std::string withExtension(const char* name, const char* extension) {
  const char* dot = std::strrchr(fileNamePart(name), '.');
  const size_t keep = dot ? static_cast<size_t>(dot - name) : std::strlen(name);
  return std::string(name, keep) + extension;
}

bool fileNamesFit(shaderCtx_s* shader, const char* fileName) {
  const bool highLevel = std::strstr(fileName, ".hlsl") || std::strstr(fileName, ".fx");
  shader->isHLSL = highLevel ? 1 : 0;
  const std::string vertex = highLevel ? fileName : withExtension(fileName, ".vsh");
  const std::string pixel = highLevel ? fileName : withExtension(fileName, ".psh");
  if (vnCopyToBuffer(shader->vertexFile, vertex) && vnCopyToBuffer(shader->pixelFile, pixel)) {
    return true;
  }
  vnDebugPrint("!! ERROR: vnIrrShaderCreate() file name '%s' longer than %zu characters\n",
               fileName, kShaderFileNameSize - 1);
  return false;
}

}  // namespace

char* loadShaderFileContent(const char* fileName) {
  FILE* file = vnOpenRegularFile(vnLocateFile(fileName));
  if (!file) return nullptr;
  char* buffer = nullptr;
  if (std::fseek(file, 0, SEEK_END) == 0) {
    const long length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
      const size_t size = static_cast<size_t>(length);
      buffer = new (std::nothrow) char[size + 1];
      if (buffer) {
        buffer[size] = '\0';
        if (std::fread(buffer, 1, size, file) != size) {
          delete[] buffer;
          buffer = nullptr;
        } else {
          // Windows editors may start the file with a byte-order mark.
          const size_t mark = vnByteOrderMarkSize(buffer);
          std::memmove(buffer, buffer + mark, size - mark + 1);
        }
      }
    }
  }
  std::fclose(file);
  return buffer;
}

shaderCtx_s* vnIrrShaderCreate(const char* fileName, const char* const* defineList) {
  shaderCtx_s* shader = new (std::nothrow) shaderCtx_s();
  if (!shader) return nullptr;
  std::strcpy(shader->vertexEntry, "vertexMain");
  std::strcpy(shader->pixelEntry, "pixelMain");
  shader->materialType = -1;
  if (!fileNamesFit(shader, fileName)) {
    vnIrrShaderFree(shader);
    return nullptr;
  }
  // Reports the failed step, releases what was read and the record.
  auto fail = [shader](const char* step, const char* file) -> shaderCtx_s* {
    vnDebugPrint("!! ERROR: vnIrrShaderCreate() %s('%s') failed\n", step, file);
    vnIrrShaderFree(shader);
    return nullptr;
  };
  shader->vertexText = loadShaderFileContent(shader->vertexFile);
  if (!shader->vertexText) return fail("loadShaderFileContent", shader->vertexFile);
  shader->pixelText = loadShaderFileContent(shader->pixelFile);
  if (!shader->pixelText) return fail("loadShaderFileContent", shader->pixelFile);
  if (shaderPreprocess(shader->vertexText, defineList) != 0) {
    return fail("shaderPreprocess", shader->vertexFile);
  }
  if (shaderPreprocess(shader->pixelText, defineList) != 0) {
    return fail("shaderPreprocess", shader->pixelFile);
  }
  parseShaderFile(shader, shader->vertexFile, shader->vertexText, 0);
  if (std::strcmp(shader->vertexFile, shader->pixelFile) != 0) {
    parseShaderFile(shader, shader->pixelFile, shader->pixelText, 1);
  }
  return shader;
}

void vnIrrShaderFree(shaderCtx_s* shader) {
  if (!shader) return;
  delete[] shader->vertexText;
  delete[] shader->pixelText;
  delete shader;
}
