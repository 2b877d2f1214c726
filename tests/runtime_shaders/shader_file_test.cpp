// Shader records from file names: the kind and file names, loading, the
// preprocessor and the failures of creation.
#include "shader_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "shader_files.h"

namespace {

using vorn_test::ShaderFiles;

struct KindCase {
  const char* name;
  int isHLSL;
  const char* vertexFile;  // relative to the folder
  const char* pixelFile;
};

// The cases show the rules. A name with .fx, .hlsl or .fxb in lower case is used as both files,
// even with a later extension as in a.hlsl.bak. Any other name loses the extension of its
// file-name part, if it has one, and gains .vsh and .psh, so GLOW.FX gives a pair.
TEST(ShaderCreate, TheNameDecidesTheKindAndTheFiles) {
  const KindCase cases[] = {
      {"glow.fx", 1, "glow.fx", "glow.fx"},
      {"a.hlsl", 1, "a.hlsl", "a.hlsl"},
      {"a.hlsl.bak", 1, "a.hlsl.bak", "a.hlsl.bak"},
      {"a.fxb", 1, "a.fxb", "a.fxb"},
      {"GLOW.FX", 0, "GLOW.vsh", "GLOW.psh"},
      {"water", 0, "water.vsh", "water.psh"},
      {"water.asm", 0, "water.vsh", "water.psh"},
      // Only the file-name part has an extension.
      {"v1.2/water", 0, "v1.2/water.vsh", "v1.2/water.psh"},
      // A name written on Windows: '\' separates.
      {"sub\\water.asm", 0, "sub\\water.vsh", "sub\\water.psh"},
  };
  // Each round has its own ShaderFiles, so its folder and records are freed at the end of the
  // round.
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    ShaderFiles files;
    std::filesystem::create_directories(files.dir.path("v1.2"));
    std::filesystem::create_directories(files.dir.path("sub"));
    for (const char* file : {c.vertexFile, c.pixelFile}) {
      std::string native = file;
      // The file is written with '/' so that it exists on this system. The name passed to create
      // keeps its '\', and the expected record names keep it too.
      for (char& ch : native) ch = ch == '\\' ? '/' : ch;
      files.dir.write(native, "// shader\n");
    }
    shaderCtx_s* shader = files.create(files.dir.path(c.name), nullptr);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->isHLSL, c.isHLSL);
    // The record keeps the full path it was given; only a pair has its extension changed.
    EXPECT_EQ(std::string(shader->vertexFile), files.dir.path(c.vertexFile));
    EXPECT_EQ(std::string(shader->pixelFile), files.dir.path(c.pixelFile));
    EXPECT_STREQ(shader->vertexEntry, "vertexMain");
    EXPECT_STREQ(shader->pixelEntry, "pixelMain");
    // A new record has no GPU material yet (-1), and a text with no annotation block gives no
    // parameters.
    EXPECT_EQ(shader->materialType, -1);
    EXPECT_EQ(shader->baseMaterial, 0);
    EXPECT_EQ(shader->paramCount, 0);
    EXPECT_STREQ(shader->vertexText, "// shader\n");
    EXPECT_STREQ(shader->pixelText, "// shader\n");
    // Each stage gets its own text buffer, even when both stages come from one file.
    EXPECT_NE(shader->vertexText, shader->pixelText);
  }
}

// A bound on the failing opens, not a measure of speed.
constexpr unsigned kOpenBoundSeconds = 30;

// Every failure returns null and prints an error naming the exact file that failed, which for a
// pair can be the second file.
TEST(ShaderCreate, FailuresNameTheFileAndGiveNull) {
  ShaderFiles files;
  // only.psh is never written, so the pair called only fails on its pixel file.
  files.dir.write("only.vsh", "vs_2_0\n");
  // The bad kind letter sits at offset 13: the 3 bytes of "ok\n" plus the 10 of "//VORN_PP:".
  files.dir.write("bad.hlsl", "ok\n//VORN_PP:X:NAME:\n");
  files.dir.write("badpair.vsh", "vs_2_0\n");
  // The vertex file passes. The pixel marker's name NAME is never closed by ':', and the newline
  // that ends it is at offset 16: the 12 bytes of "//VORN_PP:D:" plus the 4 of NAME.
  files.dir.write("badpair.psh", "//VORN_PP:D:NAME\n");
  // A folder that has a shader's name must fail to load, as a missing file does.
  std::filesystem::create_directories(files.dir.path("folder.hlsl"));
  // A FIFO that no writer opens fails as a missing file does, at once.
  ASSERT_EQ(mkfifo(files.dir.path("fifo.hlsl").c_str(), 0600), 0);
  // An empty define list, so preprocessing runs and can fail on the bad markers.
  const char* const noDefines[] = {nullptr};
  // The folder path plus 300 characters and ".hlsl" is longer than 255, so the expected error is
  // the length one.
  const std::string longName = files.dir.path(std::string(300, 'n') + ".hlsl");
  struct FailureCase {
    std::string name;
    std::string message;
  } cases[] = {
      {files.dir.path("missing.hlsl"), "!! ERROR: vnIrrShaderCreate() loadShaderFileContent('" +
                                           files.dir.path("missing.hlsl") + "') failed\n"},
      {files.dir.path("folder.hlsl"), "!! ERROR: vnIrrShaderCreate() loadShaderFileContent('" +
                                          files.dir.path("folder.hlsl") + "') failed\n"},
      {files.dir.path("fifo.hlsl"), "!! ERROR: vnIrrShaderCreate() loadShaderFileContent('" +
                                        files.dir.path("fifo.hlsl") + "') failed\n"},
      {files.dir.path("only"), "!! ERROR: vnIrrShaderCreate() loadShaderFileContent('" +
                                   files.dir.path("only.psh") + "') failed\n"},
      {files.dir.path("bad.hlsl"),
       "!! ERROR: bad preprocessor is not D nor U at offset 13\n"
       "!! ERROR: vnIrrShaderCreate() shaderPreprocess('" +
           files.dir.path("bad.hlsl") + "') failed\n"},
      {files.dir.path("badpair"),
       "!! ERROR: bad preprocessor missing end of def at offset 16\n"
       "!! ERROR: vnIrrShaderCreate() shaderPreprocess('" +
           files.dir.path("badpair.psh") + "') failed\n"},
      {longName,
       "!! ERROR: vnIrrShaderCreate() file name '" + longName + "' longer than 255 characters\n"},
  };
  // Ends the test program if an open waits on the FIFO, rather than hang.
  alarm(kOpenBoundSeconds);
  // Errors are printed to standard output, so each case captures it. Using find() lets other
  // output come before or after the expected lines.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    EXPECT_EQ(files.create(c.name, noDefines), nullptr);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
  }
  // Cancelling the alarm keeps it from ending later tests in the same program.
  alarm(0);
}

// The returned buffer is allocated with new[] and the caller frees it with delete[]. It holds the
// file's bytes unchanged, followed by a terminating '\0'.
TEST(ShaderLoad, ReadsTheWholeFileAsItIs) {
  vorn_test::TempDir dir;
  // The CR LF and the bytes 0xff and 0x01 must come back with no line-end or text conversion.
  const std::string bytes = std::string("line\r\n\xff\x01tail", 11);
  dir.write("raw.hlsl", bytes);
  char* text = loadShaderFileContent(dir.path("raw.hlsl").c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(std::memcmp(text, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(text[bytes.size()], '\0');
  delete[] text;

  // An empty file is not a failure: it gives a non-null buffer holding only '\0'.
  dir.write("empty.hlsl", "");
  text = loadShaderFileContent(dir.path("empty.hlsl").c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text[0], '\0');
  delete[] text;

  EXPECT_EQ(loadShaderFileContent(dir.path("missing.hlsl").c_str()), nullptr);
  EXPECT_EQ(loadShaderFileContent(dir.dir().c_str()), nullptr);  // a folder
}

// The file on disk is Glow.HLSL, but the lookup asks for glow.hlsl. The three UTF-8 byte order
// mark bytes at the start are dropped from the text.
TEST(ShaderLoad, FoundInAnyCaseWithoutItsByteOrderMark) {
  vorn_test::TempDir dir;
  dir.write("Glow.HLSL", "\xEF\xBB\xBF// glow\n");
  char* text = loadShaderFileContent(dir.path("glow.hlsl").c_str());
  ASSERT_NE(text, nullptr);
  EXPECT_STREQ(text, "// glow\n");
  delete[] text;
}

// Four marked lines: a D line and a U line for the same name, a D line ending in CR LF, and a U
// line with an empty name.
const char kMarkedText[] =
    "//VORN_PP:D:TEX_NORM://float a : 1;\n"
    "//VORN_PP:U:TEX_NORM://float b : 2;\n"
    "//VORN_PP:D:DOF:float d;\r\n"
    "//VORN_PP:U::empty name\n";

// One call of shaderPreprocess on a copy of kMarkedText. The case gives the list passed, which
// lines should be blanked and the exact standard output.
struct PreprocessCase {
  const char* label;
  std::vector<const char*> defines;  // ended by null inside the case; empty: no list
  // When true, nullptr is passed instead of defines.data().
  bool nullList;
  std::vector<int> applied;  // lines of kMarkedText whose marker is blanked
  const char* printed;
};

// The cases show the rules. A D line applies when its name is in the list and a U line when it is
// not. Names match exactly and by case, with no prefix match. A null list applies nothing and
// prints nothing, while any list applies the empty-named U line.
TEST(ShaderPreprocess, MarkersApplyByTheDefineList) {
  const PreprocessCase cases[] = {
      {"null list", {}, true, {}, ""},
      {"empty list", {nullptr}, false, {1, 3}, "\n[ShaderPP]:\n"},
      {"TEX_NORM", {"TEX_NORM", nullptr}, false, {0, 3}, "\n[ShaderPP]:TEX_NORM \n"},
      {"case counts", {"tex_norm", nullptr}, false, {1, 3}, "\n[ShaderPP]:tex_norm \n"},
      {"prefix is no match",
       {"TEX_NORMAL", "DO", nullptr},
       false,
       {1, 3},
       "\n[ShaderPP]:TEX_NORMAL DO \n"},
      {"two names", {"DOF", "TEX_NORM", nullptr}, false, {0, 2, 3}, "\n[ShaderPP]:DOF TEX_NORM \n"},
  };
  for (const PreprocessCase& c : cases) {
    SCOPED_TRACE(c.label);
    std::string text = kMarkedText;
    testing::internal::CaptureStdout();
    // 0 means success; the text is changed in place.
    EXPECT_EQ(shaderPreprocess(text.data(), c.nullList ? nullptr : c.defines.data()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    // Same length and line structure; applied markers are blanks through
    // the colon after the name.
    ASSERT_EQ(text.size(), sizeof kMarkedText - 1);
    size_t start = 0;
    for (int line = 0; line < 4; ++line) {
      const size_t end = std::string(kMarkedText).find('\n', start);
      const std::string original(kMarkedText + start, end - start);
      const std::string now = text.substr(start, end - start);
      const bool applied = std::find(c.applied.begin(), c.applied.end(), line) != c.applied.end();
      const size_t markerEnd = original.find(':', 12) + 1;
      if (applied) {
        // An applied line is markerEnd spaces followed by the unchanged rest, e.g. 21 spaces then
        // "//float a : 1;".
        EXPECT_EQ(now, std::string(markerEnd, ' ') + original.substr(markerEnd)) << line;
      } else {
        EXPECT_EQ(now, original) << line;
      }
      start = end + 1;
    }
  }
}

// Each malformed marker returns -1 and prints the offset of the byte that broke the rule, counted
// from the start of the text.
TEST(ShaderPreprocess, MalformedMarkersFailWithTheirOffset) {
  const char* const defines[] = {"A", nullptr};
  const struct {
    const char* text;
    const char* message;
    const char* after;  // the text afterwards: earlier markers stay blanked
  } cases[] = {
      {"x//VORN_PP:X:A:", "!! ERROR: bad preprocessor is not D nor U at offset 11\n", nullptr},
      {"//VORN_PP:D", "!! ERROR: bad preprocessor is not D nor U at offset 10\n", nullptr},
      {"//VORN_PP:DA:", "!! ERROR: bad preprocessor is not D nor U at offset 10\n", nullptr},
      {"//VORN_PP:d:A:", "!! ERROR: bad preprocessor is not D nor U at offset 10\n", nullptr},
      {"//VORN_PP:U:A\n:", "!! ERROR: bad preprocessor missing end of def at offset 13\n", nullptr},
      {"//VORN_PP:U:A\r:", "!! ERROR: bad preprocessor missing end of def at offset 13\n", nullptr},
      {"//VORN_PP:D:A:x //VORN_PP:U:NAME",
       "!! ERROR: bad preprocessor missing end of def at offset 32\n",
       "              x //VORN_PP:U:NAME"},
  };
  // The offsets in the cases: 11 is the kind letter after a leading "x"; 10 is a kind letter that
  // is not D or U followed by ':'; 13 is the newline or CR that ends a name; 32 is the terminating
  // null of the last text.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text is copied because markers are blanked in place.
    std::string text = c.text;
    testing::internal::CaptureStdout();
    EXPECT_EQ(shaderPreprocess(text.data(), defines), -1);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    // In the last case the first marker's 14 bytes are blanked before the second marker fails, so
    // a failed call can leave earlier changes.
    if (c.after) {
      EXPECT_EQ(text, c.after);
    }
  }
}

// The define list picks which commented line is uncovered as an annotation line. With DOF the D
// line becomes "//float d_far :    1000; pixel", which is read as 1000 despite the spaces and goes
// to the pixel stage. An empty list uncovers d_near, and no list leaves both markers and gives no
// parameter.
TEST(ShaderPreprocess, AppliedLinesBecomeAnnotation) {
  ShaderFiles files;
  const std::string text =
      "// [VORN_BEGIN]\n"
      "//VORN_PP:D:DOF://float d_far :    1000; pixel\n"
      "//VORN_PP:U:DOF://float d_near : 1; pixel\n"
      "// [VORN_END]\n";
  const char* const dof[] = {"DOF", nullptr};
  const char* const none[] = {nullptr};
  // Each highLevel call rewrites test.hlsl; all three records last until files goes away.
  shaderCtx_s* withDof = files.highLevel(text, dof);
  ASSERT_NE(withDof, nullptr);
  ASSERT_EQ(withDof->paramCount, 1);
  EXPECT_STREQ(withDof->params[0].paramName, "d_far");
  EXPECT_EQ(withDof->params[0].values[0], 1000.f);
  EXPECT_EQ(withDof->params[0].toPixel, 1);
  shaderCtx_s* without = files.highLevel(text, none);
  ASSERT_NE(without, nullptr);
  ASSERT_EQ(without->paramCount, 1);
  EXPECT_STREQ(without->params[0].paramName, "d_near");
  shaderCtx_s* noList = files.highLevel(text, nullptr);
  ASSERT_NE(noList, nullptr);
  EXPECT_EQ(noList->paramCount, 0);
}

}  // namespace
