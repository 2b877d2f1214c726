// The annotation block of a shader file: lines between "[VORN_BEGIN]" and
// "[VORN_END]" split into words and read as "function", "config", "texture"
// or parameter lines into the shader record.
#include <strings.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "helpers.h"
#include "shader_file.h"

namespace {

// The opening marker; any line that contains it, anywhere in the line, opens the block, and the
// rest of that line is not parsed.
constexpr char kBlockBegin[] = "[VORN_BEGIN]";
constexpr char kBlockEnd[] = "[VORN_END]";
// Words of a block line are split on blanks, tabs, colons, slashes and semicolons, so "float4
// color : 1,0,0,1" splits into the type, the name and the value.
constexpr char kLineSeparators[] = " \t: /;\r\n";
// Separators inside a value: numbers of a vector are split on blanks and commas.
constexpr char kValueSeparators[] = " ,\r\n";
// The highest constant register of a Direct3D 9 stage (vs_3_0 has 256).
constexpr long kShaderMaxRegister = 255;

bool isSeparator(char c, const char* separators) {
  // The terminator is never a separator, even though strchr would find it in every separator list.
  return c != '\0' && std::strchr(separators, c) != nullptr;
}

// Copies the name into the field when it fits; otherwise reports it.
template <size_t N>
bool copyName(char (&field)[N], const char* name, const char* what, const char* owner) {
  // The name is copied only when it and its terminator fit; a name of exactly N characters is
  // refused.
  const size_t length = std::strlen(name);
  if (length < N) {
    std::memcpy(field, name, length + 1);
    return true;
  }
  vnDebugPrint("!! ERROR: %s: %s '%s' longer than %zu characters, left out\n", owner, what, name,
               N - 1);
  return false;
}

// A decimal number as the longest valid prefix of the text (blanks skipped,
// optional sign, digits with an optional point and exponent); 0 when there
// is none. Independent of the locale, which the dialogs may change.
irr::f32 readDecimal(const char* text) {
  while (*text == ' ' || *text == '\t') ++text;
  bool negative = false;
  // The sign is taken here because from_chars does not accept a leading '+'; the number is negated
  // afterwards.
  if (*text == '+' || *text == '-') negative = *text++ == '-';
  // Text that starts with neither a digit nor a point gives 0 without calling from_chars.
  if (!((*text >= '0' && *text <= '9') || *text == '.')) return 0.f;
  irr::f32 value = 0.f;
  const std::from_chars_result result =
      std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
  // Only invalid_argument is tested; on a result out of range from_chars leaves value at its
  // initial 0, so 0 is returned.
  if (result.ec == std::errc::invalid_argument) return 0.f;
  return negative ? -value : value;
}

// A signed decimal integer from its leading digits, 0 when there are none;
// values beyond a long are held at its limits.
long readInteger(const char* text) { return std::strtol(text, nullptr, 10); }

// The index of a word here is the parameter type read into paramType; readLiteral relies on it,
// since float2 at index 1 needs 1 + 1 = 2 numbers.
const char* const kTypeWords[] = {"float", "float2", "float3", "float4", "float4x4", "floatN"};

struct MaterialWord {
  const char* word;
  irr::s32 material;
};

// The last entry maps "transparent" to the same material as "transparent_alpha_channel"; words are
// matched case ignored.
const MaterialWord kBaseMaterials[] = {
    {"transparent_add_color", irr::video::EMT_TRANSPARENT_ADD_COLOR},
    {"transparent_vertex_alpha", irr::video::EMT_TRANSPARENT_VERTEX_ALPHA},
    {"transparent_alpha_channel", irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL},
    {"transparent_alpha_channel_ref", irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF},
    {"onetexture_blend", irr::video::EMT_ONETEXTURE_BLEND},
    {"transparent", irr::video::EMT_TRANSPARENT_ALPHA_CHANNEL},
};

// Reads a literal value for the parameter's type into its value words.
void readLiteral(shaderParam_s* param, const char* typeWord, char* value) {
  const irr::s32 type = param->paramType;
  if (type == SHADER_PARAM_FLOAT) {
    param->values[0] = readDecimal(value);
    return;
  }
  if (type == SHADER_PARAM_FLOAT4X4) {
    vnDebugPrint("ERROR: Shader Parse: Unsupported value '%s' for variable '%s' of type '%s'\n",
                 value, param->paramName, typeWord);
    return;
  }
  char* numbers[kShaderMaxTokens];
  const irr::s32 count = vnShaderSplitValues(value, numbers);
  // float2..float4 need 2..4 numbers; floatN at least one.
  const irr::s32 needed = type == SHADER_PARAM_FLOATN ? 1 : type + 1;
  if (count < needed) {
    vnErrorBox("ERROR: Shader Parse error for variable '%s' of type %s\n", param->paramName,
               kTypeWords[type]);
    return;
  }
  // floatN keeps every number given, float2 to float4 only their fixed number; extra numbers after
  // "1,2,3" for a float2 are dropped.
  irr::s32 used = type == SHADER_PARAM_FLOATN ? count : needed;
  if (used > kShaderValueWords) {
    vnDebugPrint("!! ERROR: vnShaderParseParam: '%s' lists %d numbers, only the first %d kept\n",
                 param->paramName, static_cast<int>(used), kShaderValueWords);
    used = kShaderValueWords;
  }
  for (irr::s32 i = 0; i < used; ++i) param->values[i] = readDecimal(numbers[i]);
  param->valueCount = used;
}

// The stages (and for an assembler pair the register) after the value.
irr::s32 readStage(const shaderCtx_s* shader, shaderParam_s* param, irr::s32 count, char** tokens,
                   irr::s32 isPixelFile) {
  // An assembler parameter must name its register as the fourth word, and its stage follows from
  // whether the file is a pixel or a vertex shader.
  if (!shader->isHLSL) {
    if (count < 4) {
      vnDebugPrint("Missing register for Assembler shader!\n");
      return -1;
    }
    const long reg = readInteger(tokens[3]);
    if (reg < 0 || reg > kShaderMaxRegister) {
      vnDebugPrint("!! ERROR: vnShaderParseParam: register %s of '%s' outside 0-%ld, not sent\n",
                   tokens[3], param->paramName, kShaderMaxRegister);
      return -1;
    }
    param->paramRegister = static_cast<irr::s32>(reg);
    param->toPixel = isPixelFile ? 1 : 0;
    param->toVertex = isPixelFile ? 0 : 1;
    return 0;
  }
  // A high-level parameter goes to the pixel stage only for "pixel", to both for "both", and to
  // the vertex stage for any other or no fourth word.
  const bool pixel = count >= 4 && strcasecmp(tokens[3], "pixel") == 0;
  const bool both = count >= 4 && strcasecmp(tokens[3], "both") == 0;
  param->toPixel = pixel || both ? 1 : 0;
  param->toVertex = pixel ? 0 : 1;
  return 0;
}

}  // namespace

shaderLineResult vnShaderReadLine(char* buffer, size_t size, const char** cursor,
                                  const char** lineStart, size_t* lineLength) {
  const char* start = *cursor;
  // The end of the text gives SHADER_LINE_NONE; nothing is written to the buffer or outputs.
  if (*start == '\0') return SHADER_LINE_NONE;
  const size_t length = std::strcspn(start, "\r\n");
  const char* next = start + length;
  while (*next == '\r' || *next == '\n') ++next;
  *cursor = next;
  if (lineStart) *lineStart = start;
  if (lineLength) *lineLength = length;
  // A line that does not fit still moves the cursor past itself; the buffer is emptied and the
  // caller sees the whole line only through lineStart and lineLength.
  if (length >= size) {
    if (size > 0) buffer[0] = '\0';
    return SHADER_LINE_TOO_LONG;
  }
  std::memcpy(buffer, start, length);
  buffer[length] = '\0';
  return SHADER_LINE_READ;
}

// Splits the text in place, writing terminators after words. Example with maximum 2 and "a b c":
// the first entry is "a", then the last entry is "b c", the rest of the text.
irr::s32 vnStrSplit(char* text, irr::s32 maximum, char** tokens, const char* separators) {
  irr::s32 count = 0;
  char* c = text;
  while (count < maximum) {
    if (count == maximum - 1) {
      // With a further word, the last entry keeps the rest of the text after
      // the separator that ended the word before, blanks and tabs skipped.
      const char* probe = c;
      while (isSeparator(*probe, separators)) ++probe;
      // When only separators remain, no empty last entry is made.
      if (*probe == '\0') break;
      while (*c == ' ' || *c == '\t') ++c;
      tokens[count++] = c;
      break;
    }
    while (isSeparator(*c, separators)) ++c;
    if (*c == '\0') break;
    tokens[count++] = c;
    while (*c && !isSeparator(*c, separators)) ++c;
    // The separator after a word becomes its terminator, and scanning goes on after it.
    if (*c) *c++ = '\0';
  }
  return count;
}

irr::s32 vnShaderSplitTokens(char* text, char** tokens) {
  return vnStrSplit(text, kShaderMaxTokens, tokens, kLineSeparators);
}

irr::s32 vnShaderSplitValues(char* text, char** tokens) {
  return vnStrSplit(text, kShaderMaxTokens, tokens, kValueSeparators);
}

irr::s32 vnShaderParseFunction(shaderCtx_s* shader, irr::s32 count, char** tokens) {
  // A function line needs a stage word and an entry name: "function vertexMain main" sets the
  // vertex entry.
  if (count < 3) return -1;
  const char* owner = "vnShaderParseFunction";
  if (strcasecmp(tokens[1], "vertexMain") == 0) {
    return copyName(shader->vertexEntry, tokens[2], "entry name", owner) ? 0 : -1;
  }
  if (strcasecmp(tokens[1], "pixelMain") == 0) {
    return copyName(shader->pixelEntry, tokens[2], "entry name", owner) ? 0 : -1;
  }
  return -1;
}

irr::s32 vnShaderParseConfig(shaderCtx_s* shader, irr::s32 count, char** tokens) {
  irr::s32 result = -1;
  // Both checks run on every config line; an unknown baseMaterial word returns -1 and leaves
  // baseMaterial unchanged.
  if (count >= 3 && strcasecmp(tokens[1], "baseMaterial") == 0) {
    for (const MaterialWord& entry : kBaseMaterials) {
      if (strcasecmp(tokens[2], entry.word) == 0) {
        shader->baseMaterial = entry.material;
        result = 0;
        break;
      }
    }
  }
  if (count >= 2 && strcasecmp(tokens[1], "tangents") == 0) {
    shader->needsTangents = 1;
    result = 0;
  }
  return result;
}

irr::s32 vnShaderParseTexture(shaderCtx_s* shader, irr::s32 count, char** tokens) {
  if (count < 3) return -1;
  // A slot word with no leading digits reads as 0 and so names slot 0.
  const long slot = readInteger(tokens[1]);
  if (slot < 0 || slot >= kShaderTextureSlots) {
    vnDebugPrint("!! ERROR: vnShaderParseTexture: slot %s of '%s' outside 0-%d, left out\n",
                 tokens[1], tokens[2], kShaderTextureSlots - 1);
    return -1;
  }
  shaderTexture_s& texture = shader->textures[slot];
  if (!copyName(texture.texName, tokens[2], "texture name", "vnShaderParseTexture")) return -1;
  texture.texUsed = 1;
  // A fourth word "cube" marks a cube texture; any other fourth word or none marks a plain one.
  texture.texIsCube = count >= 4 && strcasecmp(tokens[3], "cube") == 0 ? 1 : 0;
  return 0;
}

irr::s32 vnShaderParseParam(shaderCtx_s* shader, irr::s32 count, char** tokens,
                            irr::s32 isPixelFile) {
  if (count < 3) return -1;
  irr::s32 type = -1;
  for (irr::s32 i = 0; i < static_cast<irr::s32>(sizeof kTypeWords / sizeof *kTypeWords); ++i) {
    if (strcasecmp(tokens[0], kTypeWords[i]) == 0) type = i;
  }
  // A line whose first word is no type word is not an error; it is skipped with 0.
  if (type < 0) return 0;
  if (shader->paramCount >= kShaderMaxParams) {
    vnDebugPrint("!! ERROR: vnShaderParseParam: more than %d parameters, '%s' left out\n",
                 kShaderMaxParams, tokens[1]);
    return -1;
  }
  shaderParam_s* param = &shader->params[shader->paramCount];
  if (!copyName(param->paramName, tokens[1], "parameter name", "vnShaderParseParam")) return -1;
  // The parameter is counted only once its name fits, so a refused name uses no entry.
  ++shader->paramCount;
  param->paramType = type;

  // The value word is first looked up as an engine semantic, then as a surface channel semantic;
  // only when neither matches is it read as literal numbers.
  irr::s32 semantic = vnShaderSemanticId(tokens[2]);
  if (semantic < 0) semantic = vnShaderSurfaceSemantic(tokens[2]);
  if (semantic >= 0) {
    param->isSemantic = 1;
    param->semantic = semantic;
  } else {
    readLiteral(param, tokens[0], tokens[2]);
  }
  // The parameter stays counted even when its stage cannot be read.
  return readStage(shader, param, count, tokens, isPixelFile);
}

irr::s32 parseShaderFile(shaderCtx_s* shader, const char* fileName, char* text,
                         irr::s32 isPixelFile) {
  char line[kShaderLineSize];
  const char* cursor = text;
  const char* lineStart = nullptr;
  size_t lineLength = 0;
  bool inBlock = false;
  for (;;) {
    const shaderLineResult read =
        vnShaderReadLine(line, sizeof line, &cursor, &lineStart, &lineLength);
    // Text ending with no end marker still ends the loop here, keeping what was parsed.
    if (read == SHADER_LINE_NONE) break;
    // The markers are found in the whole line, however long it is.
    const std::string_view whole(lineStart, lineLength);
    if (!inBlock) {
      inBlock = whole.find(kBlockBegin) != std::string_view::npos;
      continue;
    }
    // The end marker stops parsing; nothing after it in the file is read.
    if (whole.find(kBlockEnd) != std::string_view::npos) break;
    if (read == SHADER_LINE_TOO_LONG) {
      vnDebugPrint("!! ERROR: parseShaderFile('%s'): line longer than %zu characters left out\n",
                   fileName, kShaderLineSize - 1);
      continue;
    }
    char* tokens[kShaderMaxTokens];
    const irr::s32 count = vnShaderSplitTokens(line, tokens);
    // Each split line is printed with its word indexes.
    std::printf("[Shader:%s] ", fileName);
    for (irr::s32 i = 0; i < count; ++i) std::printf("[%d:%s] ", static_cast<int>(i), tokens[i]);
    std::printf("\n");
    // A line of more words than entries keeps the rest in its last entry.
    if (count == 0) continue;
    if (strcasecmp(tokens[0], "function") == 0) {
      vnShaderParseFunction(shader, count, tokens);
    } else if (strcasecmp(tokens[0], "config") == 0) {
      vnShaderParseConfig(shader, count, tokens);
    } else if (strcasecmp(tokens[0], "texture") == 0) {
      vnShaderParseTexture(shader, count, tokens);
    } else {
      // The results of the line parsers are not looked at, and the whole parse returns 0 whatever
      // was refused.
      vnShaderParseParam(shader, count, tokens, isPixelFile);
    }
  }
  return 0;
}
