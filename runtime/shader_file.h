// Shader files: the shader record, its creation from a file name and a define
// list, the file loader, the line preprocessor ("//VORN_PP:D:NAME:" and
// "//VORN_PP:U:NAME:") and the annotation block between "[VORN_BEGIN]" and
// "[VORN_END]" that names the entry functions, the base material, the
// textures and the parameters of a shader.
//
// A shader is one high-level file (".hlsl" or ".fx" in its name) holding both
// functions, or an assembler pair ".vsh" and ".psh". Names from content that
// do not fit their field, and a 21st parameter or a texture slot outside 0-7,
// are reported on the debug output and left out; nothing is cut or written
// past the record.
#pragma once

#include <irrlicht.h>

#include <cstddef>

// Texture slots a shader can annotate: the samplers of a ps_2_0 pass that
// the renderer binds from engine material layers.
constexpr int kShaderTextureSlots = 8;
// Parameters of one record: more than any shader of the renderer declares.
constexpr int kShaderMaxParams = 20;
// Literal numbers one parameter keeps: a float4, or a floatN list of five.
constexpr int kShaderValueWords = 5;
// Parameter and entry-function names: 79 characters and the NUL.
constexpr size_t kShaderNameSize = 80;
// Texture file or surface channel names: 127 characters and the NUL.
constexpr size_t kShaderTextureNameSize = 128;
// Shader file names with the added extension: 255 characters and the NUL.
constexpr size_t kShaderFileNameSize = 256;
// One annotation line read from a file: 255 characters and the NUL.
constexpr size_t kShaderLineSize = 256;
// Words an annotation line or a value list is split into.
constexpr int kShaderMaxTokens = 32;
// Surface semantics are this base plus the surface channel index.
constexpr irr::s32 kSurfaceSemanticBase = 0x10000;

// Parameter type codes, in the order of their annotation words.
enum shaderParamType {
  SHADER_PARAM_FLOAT = 0,     // "float"
  SHADER_PARAM_FLOAT2 = 1,    // "float2"
  SHADER_PARAM_FLOAT3 = 2,    // "float3"
  SHADER_PARAM_FLOAT4 = 3,    // "float4"
  SHADER_PARAM_FLOAT4X4 = 4,  // "float4x4"
  SHADER_PARAM_FLOATN = 5,    // "floatN"
};

// Engine quantities a parameter can name; the annotation names are matched
// without regard to case.
enum shaderSemantic {
  SEMANTIC_TIME0_X = 0,  // "Time0_X" and "Time_0_X"
  SEMANTIC_VIEW_PROJECTION = 1,
  SEMANTIC_VIEW_PROJECTION_TRANSPOSE = 2,
  SEMANTIC_VIEW = 3,
  SEMANTIC_VIEW_TRANSPOSE = 4,
  SEMANTIC_VIEW_POSITION = 5,
  SEMANTIC_WORLD_VIEW_PROJECTION = 6,
  SEMANTIC_WORLD_VIEW_PROJECTION_TRANSPOSE = 7,
  SEMANTIC_WORLD_VIEW = 8,
  SEMANTIC_WORLD_VIEW_TRANSPOSE = 9,
  SEMANTIC_WORLD_VIEW_INVERSE = 10,
  SEMANTIC_WORLD_VIEW_INVERSE_TRANSPOSE = 11,
  SEMANTIC_WORLD_INVERSE = 12,
  SEMANTIC_WORLD_INVERSE_TRANSPOSE = 13,
  SEMANTIC_WORLD = 14,
  SEMANTIC_WORLD_TRANSPOSE = 15,
  SEMANTIC_FRUSTRUM_FAR_CORNERS = 16,
  SEMANTIC_Z_FAR_VALUE = 17,
  SEMANTIC_PIXEL_SIZE = 18,
  SEMANTIC_HALF_PIXEL_SIZE = 19,
  SEMANTIC_LIGHT_POS0 = 20,
  SEMANTIC_LIGHT_DIR0 = 21,
  SEMANTIC_LIGHT_DIFFUSE0 = 22,
  SEMANTIC_LIGHT_AMBIENT0 = 23,
  SEMANTIC_LIGHT_POS1 = 24,
  SEMANTIC_LIGHT_DIR1 = 25,
  SEMANTIC_LIGHT_DIFFUSE1 = 26,
  SEMANTIC_LIGHT_AMBIENT1 = 27,
};

struct shaderTexture_s {
  irr::s32 texUsed;                      // 1 when a "texture" line named this slot
  irr::s32 texIsCube;                    // 1 when that line ended with "cube"
  char texName[kShaderTextureNameSize];  // file or surface channel name as written
};

struct shaderParam_s {
  char paramName[kShaderNameSize];  // the constant's name in a high-level shader
  irr::s32 paramType;               // shaderParamType
  irr::s32 isSemantic;              // 1: semantic holds the id; 0: values are literal
  union {
    irr::s32 semantic;                   // shaderSemantic or kSurfaceSemanticBase + channel
    irr::f32 values[kShaderValueWords];  // literal numbers, unwritten ones 0
  };
  // Numbers of a floatN literal list read into values.
  irr::s32 valueCount;
  // A floatN array set by a caller (vnIrrShaderSetParamFloatArray): sent in
  // place of values while not null. The caller keeps it alive.
  const irr::f32* floatArray;
  irr::s32 floatCount;
  irr::s32 toVertex;       // send to the vertex stage
  irr::s32 toPixel;        // send to the pixel stage
  irr::s32 paramRegister;  // first constant register of an assembler shader
};

struct shaderCtx_s {
  irr::s32 isHLSL;  // 1: one high-level file; 0: an assembler pair
  char vertexFile[kShaderFileNameSize];
  char pixelFile[kShaderFileNameSize];
  char vertexEntry[kShaderNameSize];  // "vertexMain" unless annotated
  char pixelEntry[kShaderNameSize];   // "pixelMain" unless annotated
  char* vertexText;                   // preprocessed source; released by the registration
  char* pixelText;
  irr::s32 needsTangents;  // meshes drawn with it need tangents
  irr::s32 baseMaterial;   // engine E_MATERIAL_TYPE of the registration
  irr::s32 materialType;   // engine material type id, -1 until registered
  irr::f32 shaderTime;     // seconds sent for "Time0_X"
  shaderTexture_s textures[kShaderTextureSlots];
  irr::s32 paramCount;
  shaderParam_s params[kShaderMaxParams];
};

// A new record with both texts loaded and preprocessed with the define list
// (an array of names ended by null; null for no list at all) and the
// annotation read; nothing is registered with the engine. Null after a
// "!! ERROR: " line on the debug output when a file cannot be loaded, a
// marker is malformed or a file name does not fit its field.
shaderCtx_s* vnIrrShaderCreate(const char* fileName, const char* const* defineList);

// Releases the texts still held and the record. A registered record is
// drawn through its engine material and must outlive it.
void vnIrrShaderFree(shaderCtx_s* shader);

// The file found with vnLocateFile, read whole in binary: a new buffer (free
// with delete[]) of its length plus a NUL, or null when the file cannot be
// found, measured or read whole.
char* loadShaderFileContent(const char* fileName);

// Applies the "//VORN_PP:" markers to the text in place: a "D:NAME:" marker
// when NAME is in the list, a "U:NAME:" marker when it is not, is blanked so
// the rest of its line becomes active. A null list changes nothing. Returns
// 0, or -1 after a "!! ERROR: " line on a malformed marker.
irr::s32 shaderPreprocess(char* text, const char* const* defineList);

// Reads the annotation block of the text into the record; isPixelFile is 1
// for the pixel file of an assembler pair. fileName names the text in the
// trace printed for each line. Returns 0: the annotation never fails.
irr::s32 parseShaderFile(shaderCtx_s* shader, const char* fileName, char* text,
                         irr::s32 isPixelFile);

// Result of vnShaderReadLine.
enum shaderLineResult {
  SHADER_LINE_NONE = 0,      // the text has ended
  SHADER_LINE_READ = 1,      // the line is in the buffer
  SHADER_LINE_TOO_LONG = 2,  // the line did not fit; the buffer is empty
};
// Copies the next line (up to a LF, CR or the end) into the buffer and moves
// the cursor past it and the line ends after it, so blank lines are skipped.
// A line that does not fit is skipped whole; its start and length are given
// through lineStart and lineLength when they are not null.
shaderLineResult vnShaderReadLine(char* buffer, size_t size, const char** cursor,
                                  const char** lineStart = nullptr, size_t* lineLength = nullptr);

// Splits the text in place at the separators into at most maximum entries:
// with more words, the last entry holds the rest of the text after the
// word before it and its one separator, leading blanks and tabs skipped.
// Returns the number of entries filled (0 when the text has no word).
irr::s32 vnStrSplit(char* text, irr::s32 maximum, char** tokens, const char* separators);
// vnStrSplit with the annotation line separators " \t:/;\r\n" and 32 entries.
irr::s32 vnShaderSplitTokens(char* text, char** tokens);
// vnStrSplit with the value list separators " ,\r\n" and 32 entries.
irr::s32 vnShaderSplitValues(char* text, char** tokens);

// Handlers of one annotation line each, with its words. They return 0 when
// the line was taken, -1 when it was ignored or is incomplete.
irr::s32 vnShaderParseFunction(shaderCtx_s* shader, irr::s32 count, char** tokens);
irr::s32 vnShaderParseConfig(shaderCtx_s* shader, irr::s32 count, char** tokens);
irr::s32 vnShaderParseTexture(shaderCtx_s* shader, irr::s32 count, char** tokens);
irr::s32 vnShaderParseParam(shaderCtx_s* shader, irr::s32 count, char** tokens,
                            irr::s32 isPixelFile);

// The id of an engine semantic name (case ignored), or -1.
irr::s32 vnShaderSemanticId(const char* name);
// The id of "Surface_" and a surface channel name (exact case), or -1.
irr::s32 vnShaderSurfaceSemantic(const char* name);
