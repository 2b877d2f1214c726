// The annotation block: line reading and splitting, every line kind, the
// semantic names and the limits of the record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shader_file.h"
#include "shader_files.h"

namespace {

using vorn_test::annotation;
using vorn_test::ShaderFiles;

// Splits a copy of the text; vnStrSplit fills at most 'maximum' pointers into that copy and
// returns how many, and they become strings here before the copy goes away.
std::vector<std::string> split(std::string text, irr::s32 maximum, const char* separators) {
  std::vector<char*> tokens(maximum);
  const irr::s32 count = vnStrSplit(text.data(), maximum, tokens.data(), separators);
  return std::vector<std::string>(tokens.begin(), tokens.begin() + count);
}

// words(2) is "w1 w2 ": each word ends in one blank, so the text always ends in a separator.
std::string words(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "w" + std::to_string(i) + " ";
  return text;
}

TEST(ShaderSplit, SplitsAtSeparatorsAndKeepsTheRestInTheLastEntry) {
  using V = std::vector<std::string>;
  // Blank, tab, colon, slash, semicolon, CR and LF: the set that strips the leading // and the
  // colon and semicolon of an annotation line.
  const char* line = " \t:/;\r\n";
  EXPECT_EQ(split("//function vertexMain : VS", 32, line), (V{"function", "vertexMain", "VS"}));
  EXPECT_EQ(split("//float3 LightColor : 1,1,1 ; pixel", 32, line),
            (V{"float3", "LightColor", "1,1,1", "pixel"}));
  // A text of separators alone gives no tokens.
  EXPECT_EQ(split(" ;// \t", 32, line), V{});
  // A run of separators counts as one, so the empty field between the two commas makes no token.
  EXPECT_EQ(split("0.8,,0.7 x", 32, " ,\r\n"), (V{"0.8", "0.7", "x"}));
  // 31 words split completely; with more, the 32nd entry holds the rest
  // after the 31st word and its one separator, blanks and tabs skipped.
  EXPECT_EQ(split(words(31), 32, line).size(), 31u);
  // The 32nd entry is the rest after w31 and its one separator, so it keeps the final blank.
  EXPECT_EQ(split(words(32), 32, line).back(), "w32 ");
  // After the one blank that follows w31, the tab and blank are skipped but the colon stays,
  // though it is a separator.
  EXPECT_EQ(split(words(31) + "\t :w32 w33", 32, line).back(), ":w32 w33");
  // A rest made only of separators adds no 32nd entry.
  EXPECT_EQ(split(words(31) + " ;", 32, line).size(), 31u);
  // With room for one entry the whole text comes back as it is.
  EXPECT_EQ(split("a b c", 1, line), V{"a b c"});
}

TEST(ShaderReadLine, LinesEndAtLineFeedOrCarriageReturnAndSkipBlankLines) {
  // CR LF, a lone LF and a lone CR each end a line, empty lines yield nothing, and the last line
  // needs no end.
  const char* text = "one\r\n\r\n\ntwo\rthree";
  const char* cursor = text;
  // Eight bytes hold seven characters and the terminating zero.
  char buffer[8];
  std::vector<std::string> lines;
  while (vnShaderReadLine(buffer, sizeof buffer, &cursor) == SHADER_LINE_READ) {
    lines.push_back(buffer);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));

  const char* longText = "12345678\nok";
  cursor = longText;
  // '12345678' needs nine bytes, so the line is reported too long and consumed; the next read
  // starts at 'ok'.
  EXPECT_EQ(vnShaderReadLine(buffer, sizeof buffer, &cursor), SHADER_LINE_TOO_LONG);
  EXPECT_EQ(vnShaderReadLine(buffer, sizeof buffer, &cursor), SHADER_LINE_READ);
  EXPECT_STREQ(buffer, "ok");
  // At the end of the text there is no line to read.
  EXPECT_EQ(vnShaderReadLine(buffer, sizeof buffer, &cursor), SHADER_LINE_NONE);
}

TEST(ShaderSemantics, NamesToIds) {
  const struct {
    const char* name;
    irr::s32 id;
  } cases[] = {
      {"Time0_X", 0},
      {"Time_0_X", 0},
      {"time0_x", 0},
      {"ViewProjection", 1},
      {"ViewProjectionTranspose", 2},
      {"View", 3},
      {"ViewTranspose", 4},
      {"ViewPosition", 5},
      {"WorldViewProjection", 6},
      {"worldviewprojection", 6},
      {"WorldViewProjectionTranspose", 7},
      {"WorldView", 8},
      {"WorldViewTranspose", 9},
      {"WorldViewInverse", 10},
      {"WorldViewInverseTranspose", 11},
      {"WorldInverse", 12},
      {"WorldInverseTranspose", 13},
      {"World", 14},
      {"WORLDTRANSPOSE", 15},
      {"FrustrumFarCorners", 16},
      {"ZFarValue", 17},
      {"PixelSize", 18},
      {"HalfPixelSize", 19},
      {"LightPos0", 20},
      {"LightDir0", 21},
      {"LightDiffuse0", 22},
      {"LightAmbient0", 23},
      {"LightPos1", 24},
      {"LightDir1", 25},
      {"LightDiffuse1", 26},
      {"LightAmbient1", 27},
      {"FrustumFarCorners", -1},
      {"LightPos2", -1},
      {"", -1},
  };
  // Names match in any case, and Time may carry an underscore before its 0. Only the spelling
  // FrustrumFarCorners and lights 0 and 1 are known, so the other spelling, LightPos2 and the
  // empty name give -1.
  for (const auto& c : cases) EXPECT_EQ(vnShaderSemanticId(c.name), c.id) << c.name;

  const struct {
    const char* name;
    irr::s32 id;
  } surfaces[] = {
      {"Surface_BaseColor", 0x10000},
      {"Surface_Specularity", 0x10003},
      {"Surface_Bump", 0x10008},
      {"Surface_VertexNormal", 0x10026},
      {"Surface_specularity", -1},
      {"surface_BaseColor", -1},
      {"Surface_", -1},
      {"Surface_BaseColorX", -1},
      {"BaseColor", -1},
  };
  // Surface names must match in case and in full: a lower-case letter after the prefix, a
  // lower-case prefix, an empty or longer suffix, or no prefix all give -1.
  for (const auto& c : surfaces) EXPECT_EQ(vnShaderSurfaceSemantic(c.name), c.id) << c.name;
}

TEST(ShaderAnnotation, OnlyTheBlockIsReadAndEachLineTraced) {
  ShaderFiles files;
  // Only the lines between the two marker lines are read: the text after a marker on the marker's
  // own line is not, and the bare // line inside takes no slot.
  const std::string text =
      "//float before : 1;\n"
      "float4 x; // [VORN_BEGIN] float marker : 1;\n"
      "//float inside : 2; pixel\n"
      "//\n"
      "// [VORN_END] float endMarker : 3;\n"
      "//float after : 4;\n";
  testing::internal::CaptureStdout();
  shaderCtx_s* shader = files.highLevel(text);
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(shader, nullptr);
  ASSERT_EQ(shader->paramCount, 1);
  EXPECT_STREQ(shader->params[0].paramName, "inside");
  const std::string name = files.dir.path("test.hlsl");
  // Each line read is traced as its tokens with their indices, so the empty line gives the prefix
  // alone.
  EXPECT_EQ(
      out, "[Shader:" + name + "] [0:float] [1:inside] [2:2] [3:pixel] \n[Shader:" + name + "] \n");

  // Without an end the block runs to the end of the text; without a
  // beginning there is no annotation.
  shader = files.highLevel("// [VORN_BEGIN]\n//float a : 1;\n//function vertexMain : VS\n");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->paramCount, 1);
  // The function line inside the open block replaced the entry name.
  EXPECT_STREQ(shader->vertexEntry, "VS");
  shader = files.highLevel("//float a : 1;\n//function vertexMain : VS\n// [VORN_END]\n");
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->paramCount, 0);
  // With no block read, the vertex entry keeps its default, vertexMain.
  EXPECT_STREQ(shader->vertexEntry, "vertexMain");
}

TEST(ShaderAnnotation, FunctionConfigAndTextureLines) {
  ShaderFiles files;
  shaderCtx_s* shader = files.highLevel(annotation({
      "function VERTEXMAIN : VS",
      "function pixelMain : PS",
      "function geometryMain : GS",
      "function pixelMain",
      "config baseMaterial : transparent_add_color",
      "config baseMaterial : solid",
      "config baseMaterial",
      "config tangents",
      "texture 3 foo.png cube",
      "texture 3 bar.png",
      "texture 4 sky.png CUBE",
      "texture 8 foo.png",
      "texture -1 foo.png",
      "texture 2",
      "texture +5 color",
      "texture x first.png",
  }));
  ASSERT_NE(shader, nullptr);
  // The entry word matches in any case; the geometry line and the pixel line without a name leave
  // both entries as set.
  EXPECT_STREQ(shader->vertexEntry, "VS");
  EXPECT_STREQ(shader->pixelEntry, "PS");
  // The later 'solid' acts like an unknown word and the bare config line sets nothing, so the
  // first word's 12 stays.
  EXPECT_EQ(shader->baseMaterial, 12);
  // The bare 'config tangents' line alone sets the tangent flag.
  EXPECT_EQ(shader->needsTangents, 1);
  const struct {
    int used, cube;
    const char* name;
  } slots[8] = {{1, 0, "first.png"}, {0, 0, ""},      {0, 0, ""}, {1, 0, "bar.png"},
                {1, 1, "sky.png"},   {1, 0, "color"}, {0, 0, ""}, {0, 0, ""}};
  for (int s = 0; s < 8; ++s) {
    EXPECT_EQ(shader->textures[s].texUsed, slots[s].used) << s;
    EXPECT_EQ(shader->textures[s].texIsCube, slots[s].cube) << s;
    EXPECT_STREQ(shader->textures[s].texName, slots[s].name) << s;
  }

  const struct {
    const char* word;
    irr::s32 material;
  } materials[] = {
      {"transparent_add_color", 12},
      {"transparent_vertex_alpha", 15},
      {"transparent_alpha_channel", 13},
      {"Transparent_Alpha_Channel_Ref", 14},
      {"onetexture_blend", 23},
      {"transparent", 13},
      {"solid", 0},
      {"unknown", 0},
  };
  // Each word goes in a file of its own: the key and the word match in any case, 'transparent'
  // alone gives the value of transparent_alpha_channel, and without a tangents line the flag stays
  // 0.
  for (const auto& m : materials) {
    shader = files.highLevel(annotation({std::string("config BaseMaterial : ") + m.word}));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->baseMaterial, m.material) << m.word;
    EXPECT_EQ(shader->needsTangents, 0);
  }
  // Of two known words the last wins.
  shader = files.highLevel(
      annotation({"config baseMaterial : transparent", "config baseMaterial : onetexture_blend"}));
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->baseMaterial, 23);
}

struct ParamCase {
  const char* line;
  irr::s32 type;
  irr::s32 isSemantic;
  irr::s32 semantic;             // when isSemantic
  std::vector<irr::f32> values;  // when literal: all five words
  // The stages the value is sent to.
  irr::s32 toVertex, toPixel;
};

TEST(ShaderAnnotation, ParameterLinesOfAHighLevelFile) {
  // Type words map float, float2, float3, float4, float4x4 and floatN to 0 through 5, in any case.
  // A fixed type given fewer numbers than it needs keeps all zeros, one given more keeps its first
  // ones, and floatN keeps up to five. Each number is read from its leading decimal part, so '.5x'
  // is 0.5 while '0x10' and 'abc' are 0. A blank after a comma ends the value, so '0.8, 0.7' is
  // too short.
  const ParamCase cases[] = {
      {"float4x4 WVP : WorldViewProjection;", 4, 1, 6, {}, 1, 0},
      {"float4x4 WVP : worldviewprojection", 4, 1, 6, {}, 1, 0},
      {"float4x4 WorldViewProjection: WorldViewProjectionTranspose;", 4, 1, 7, {}, 1, 0},
      {"float fSpecular : Surface_Specularity; pixel", 0, 1, 0x10003, {}, 0, 1},
      {"float fSpecular : Surface_specularity; pixel", 0, 0, 0, {0, 0, 0, 0, 0}, 0, 1},
      {"float t : TIME_0_X", 0, 1, 0, {}, 1, 0},
      {"float2 SpotlightAngles : 0.8,0.7; pixel", 1, 0, 0, {0.8f, 0.7f, 0, 0, 0}, 0, 1},
      {"float2 x : 0.8, 0.7", 1, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"float2 x : 1,2,3", 1, 0, 0, {1, 2, 0, 0, 0}, 1, 0},
      {"float x : 1,2", 0, 0, 0, {1, 0, 0, 0, 0}, 1, 0},
      {"float x : -1.5e2", 0, 0, 0, {-150, 0, 0, 0, 0}, 1, 0},
      {"float x : .5x", 0, 0, 0, {0.5f, 0, 0, 0, 0}, 1, 0},
      {"float x : 0x10", 0, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"float x : abc", 0, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"float3 LightColor : 1,1,1 ; pixel", 2, 0, 0, {1, 1, 1, 0, 0}, 0, 1},
      {"float3 c : 1,1", 2, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"float4 c : 1,2,3,4", 3, 0, 0, {1, 2, 3, 4, 0}, 1, 0},
      {"FLOAT4 c : 1,2,3", 3, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"floatN w : 1,2,3", 5, 0, 0, {1, 2, 3, 0, 0}, 1, 0},
      {"floatN w : 1,2,3,4,5,6,7", 5, 0, 0, {1, 2, 3, 4, 5}, 1, 0},
      {"floatN w : ,", 5, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"float4x4 m : 1,0,0,0", 4, 0, 0, {0, 0, 0, 0, 0}, 1, 0},
      {"float k : 2; PIXEL", 0, 0, 0, {2, 0, 0, 0, 0}, 0, 1},
      {"float k : 2; both", 0, 0, 0, {2, 0, 0, 0, 0}, 1, 1},
      {"float k : 2; vertex", 0, 0, 0, {2, 0, 0, 0, 0}, 1, 0},
      {"float k : 2; 5", 0, 0, 0, {2, 0, 0, 0, 0}, 1, 0},
  };
  // Each case gets fresh files; its trace is captured only to keep it off the output.
  for (const ParamCase& c : cases) {
    SCOPED_TRACE(c.line);
    ShaderFiles files;
    testing::internal::CaptureStdout();
    shaderCtx_s* shader = files.highLevel(annotation({c.line}));
    testing::internal::GetCapturedStdout();
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->paramCount, 1);
    const shaderParam_s& p = shader->params[0];
    EXPECT_EQ(p.paramType, c.type);
    EXPECT_EQ(p.isSemantic, c.isSemantic);
    if (c.isSemantic) {
      EXPECT_EQ(p.semantic, c.semantic);
    } else {
      for (int i = 0; i < kShaderValueWords; ++i) EXPECT_FLOAT_EQ(p.values[i], c.values[i]) << i;
    }
    // The word after the semicolon picks the stages: pixel in any case the pixel stage, both the
    // two, and vertex, another word or none the vertex stage.
    EXPECT_EQ(p.toVertex, c.toVertex);
    EXPECT_EQ(p.toPixel, c.toPixel);
    // A high-level file gives no register, whatever the stage word.
    EXPECT_EQ(p.paramRegister, 0);
    EXPECT_EQ(p.floatArray, nullptr);
  }
}

TEST(ShaderAnnotation, LinesThatTakeNoSlotAndTheirMessages) {
  ShaderFiles files;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  shaderCtx_s* shader = files.highLevel(annotation({
      "int n : 3",
      "float x",
      "VORN_PP:D:DOF:float d : 1",
      "float2 bad : 0.8, 0.7",
      "floatN many : 1,2,3,4,5,6",
      "float4x4 lit : 1,0",
  }));
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(shader, nullptr);
  // Only 'bad', 'many' and 'lit' take slots, as 'many' sits at index 1: the int line, the float
  // without a value and the VORN_PP line take none.
  EXPECT_EQ(shader->paramCount, 3);
  // The short float2 value is reported on stderr, while the float4x4 literal and the surplus
  // numbers are reported on stdout.
  EXPECT_NE(err.find("ERROR: Shader Parse error for variable 'bad' of type float2\n"),
            std::string::npos)
      << err;
  EXPECT_NE(out.find("ERROR: Shader Parse: Unsupported value '1,0' for variable 'lit' of type "
                     "'float4x4'\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("'many' lists 6 numbers, only the first 5 kept"), std::string::npos) << out;
  // Of its six numbers, 'many' keeps five.
  EXPECT_EQ(shader->params[1].valueCount, 5);
}

TEST(ShaderAnnotation, AssemblerPairsTakeRegistersAndTheStageOfTheirFile) {
  ShaderFiles files;
  testing::internal::CaptureStdout();
  shaderCtx_s* shader =
      files.assembler(annotation({"float4x4 wvp : WorldViewProjection; 0",
                                  "float4 missing : 1,2,3,4", "float big : 1; 300"}),
                      annotation({"float4 c : 1,2,3,4; 5", "float k : 1; vertex"}));
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(shader, nullptr);
  // The first file is the vertex file and the second the pixel file, and the stage comes from the
  // file, so 'k' goes to the pixel stage despite its word. The word after the semicolon is the
  // register; with none, or with one outside 0-255, the register is 0 and neither stage gets the
  // value.
  ASSERT_EQ(shader->paramCount, 5);
  const struct {
    const char* name;
    irr::s32 reg, toVertex, toPixel;
  } expected[] = {
      {"wvp", 0, 1, 0}, {"missing", 0, 0, 0}, {"big", 0, 0, 0}, {"c", 5, 0, 1}, {"k", 0, 0, 1},
  };
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(shader->params[i].paramName, expected[i].name);
    EXPECT_EQ(shader->params[i].paramRegister, expected[i].reg);
    EXPECT_EQ(shader->params[i].toVertex, expected[i].toVertex);
    EXPECT_EQ(shader->params[i].toPixel, expected[i].toPixel);
  }
  // The literal of 'c' is read as it would be in a high-level file.
  EXPECT_FLOAT_EQ(shader->params[3].values[3], 4.f);
  EXPECT_NE(out.find("Missing register for Assembler shader!\n"), std::string::npos) << out;
  EXPECT_NE(out.find("register 300 of 'big' outside 0-255"), std::string::npos) << out;
}

// Counts the lines of the output that contain the text.
size_t countOf(const std::string& out, const std::string& text) {
  // Searches again one character past each hit, so every occurrence is counted.
  size_t count = 0;
  for (size_t at = out.find(text); at != std::string::npos; at = out.find(text, at + 1)) ++count;
  return count;
}

TEST(ShaderAnnotation, WhatDoesNotFitTheRecordIsReportedAndLeftOut) {
  std::vector<std::string> lines;
  // Twenty-one plain parameters, placed after the nine lines inserted before them.
  for (int i = 0; i < 21; ++i) lines.push_back("float p" + std::to_string(i) + " : 1");
  const std::string name79(79, 'n'), name80(80, 'n');
  const std::string texture127(127, 't'), texture128(128, 't');
  // name80 and texture128 are each one character over the 79 and 127 the record holds.
  lines.insert(lines.begin(), {
                                  "float " + name80 + " : 1",
                                  "float " + name79 + " : 2",
                                  "function vertexMain " + name80,
                                  "function pixelMain " + name79,
                                  "texture 1 " + texture127,
                                  "texture 2 " + texture128,
                                  "float wordy : 1; pixel " + words(30),
                                  "float exact : 1; pixel " + words(28),
                                  "float long : 1; pixel " + std::string(240, 'x'),
                              });
  ShaderFiles files;
  testing::internal::CaptureStdout();
  // A 400-character line comes before the block and 300 characters follow it.
  shaderCtx_s* shader =
      files.highLevel(std::string(400, '/') + "\n" + annotation(lines) + std::string(300, 'y'));
  const std::string out = testing::internal::GetCapturedStdout();
  ASSERT_NE(shader, nullptr);
  // The 20 slots go to name79, wordy, exact and p0 to p16; name80 and the 'long' line, 22
  // characters plus 240 = 262, never take one.
  ASSERT_EQ(shader->paramCount, kShaderMaxParams);
  EXPECT_EQ(std::string(shader->params[0].paramName), name79);
  // A line of more than 32 words is read with its 32nd entry holding the rest.
  EXPECT_STREQ(shader->params[1].paramName, "wordy");
  // wordy has 34 tokens, four plus 30 words, yet its stage word is among the first 31 and is still
  // read.
  EXPECT_EQ(shader->params[1].toPixel, 1);
  EXPECT_FLOAT_EQ(shader->params[1].values[0], 1.0f);
  // exact has exactly 32 tokens, so nothing is folded into a rest.
  EXPECT_STREQ(shader->params[2].paramName, "exact");
  EXPECT_EQ(shader->params[2].toPixel, 1);
  EXPECT_STREQ(shader->params[3].paramName, "p0");
  EXPECT_STREQ(shader->params[19].paramName, "p16");
  // The 80-character vertex entry is left out, so the default stays; the 79-character pixel entry
  // is kept.
  EXPECT_STREQ(shader->vertexEntry, "vertexMain");
  EXPECT_EQ(std::string(shader->pixelEntry), name79);
  EXPECT_EQ(std::string(shader->textures[1].texName), texture127);
  // The 128-character texture name leaves slot 2 unused.
  EXPECT_EQ(shader->textures[2].texUsed, 0);

  EXPECT_EQ(countOf(out, "parameter name '" + name80 + "' longer than 79 characters, left out"), 1u)
      << out;
  EXPECT_EQ(countOf(out, "entry name '" + name80 + "' longer than 79 characters"), 1u);
  EXPECT_EQ(countOf(out, "texture name '" + texture128 + "' longer than 127 characters"), 1u);
  // No line is reported for its number of words.
  EXPECT_EQ(countOf(out, "words"), 0u);
  EXPECT_EQ(countOf(out, "line longer than 255 characters left out"), 1u);
  // Each of p17 to p20 is reported once.
  EXPECT_EQ(countOf(out, "more than 20 parameters"), 4u);
  EXPECT_EQ(countOf(out, "more than 20 parameters, 'p17' left out"), 1u);
}

}  // namespace
