// Material renderer for Direct3D 9 HLSL shaders on the OpenGL driver.

// GL 2.0+ entry points are called directly; the engine links libGL.
#define GL_GLEXT_PROTOTYPES 1

#include "CD3D9HLSLMaterialRenderer.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "CD3D9HLSLTranslator.h"
#include "COpenGLDriver.h"
#include "os.h"

#include <string.h>

namespace irr
{
namespace video
{

namespace
{

// How values reach one GLSL uniform type.
struct SUniformKind
{
	u32 Components; // values per element; 0: not settable (samplers)
	bool Float;
};

// Maps a GL uniform type to how many scalars one element takes and whether they are floats. A
// matrix counts all its cells, so a mat4 takes 16 and a mat2 takes 4. Any type in neither list,
// samplers included, ends with Components 0 and Float false.
SUniformKind uniformKind(GLenum type)
{
	SUniformKind kind = { 0, true };
	switch (type)
	{
		case GL_FLOAT: kind.Components = 1; break;
		case GL_FLOAT_VEC2: kind.Components = 2; break;
		case GL_FLOAT_VEC3: kind.Components = 3; break;
		// A mat2 has four cells, the same count as a vec4.
		case GL_FLOAT_VEC4: case GL_FLOAT_MAT2: kind.Components = 4; break;
		case GL_FLOAT_MAT2x3: case GL_FLOAT_MAT3x2: kind.Components = 6; break;
		case GL_FLOAT_MAT2x4: case GL_FLOAT_MAT4x2: kind.Components = 8; break;
		case GL_FLOAT_MAT3: kind.Components = 9; break;
		case GL_FLOAT_MAT3x4: case GL_FLOAT_MAT4x3: kind.Components = 12; break;
		case GL_FLOAT_MAT4: kind.Components = 16; break;
		// Signed, unsigned and bool types all take ints; the inner switch sets their component
		// counts.
		default:
			kind.Float = false;
			switch (type)
			{
				case GL_INT: case GL_UNSIGNED_INT: case GL_BOOL: kind.Components = 1; break;
				case GL_INT_VEC2: case GL_UNSIGNED_INT_VEC2: case GL_BOOL_VEC2: kind.Components = 2; break;
				case GL_INT_VEC3: case GL_UNSIGNED_INT_VEC3: case GL_BOOL_VEC3: kind.Components = 3; break;
				case GL_INT_VEC4: case GL_UNSIGNED_INT_VEC4: case GL_BOOL_VEC4: kind.Components = 4; break;
				default: break;
			}
	}
	return kind;
}

// HLSL matrices arrive row by row (the D3DX order); the translated program
// holds HLSL row r as GLSL column r, so the values go in untransposed.
void uploadFloats(GLint location, GLenum type, GLsizei elements, const f32* v)
{
	// elements counts whole values of the type, not scalars: two mat4 elements read 32 floats from
	// v.
	switch (type)
	{
		case GL_FLOAT: glUniform1fv(location, elements, v); break;
		case GL_FLOAT_VEC2: glUniform2fv(location, elements, v); break;
		case GL_FLOAT_VEC3: glUniform3fv(location, elements, v); break;
		case GL_FLOAT_VEC4: glUniform4fv(location, elements, v); break;
		case GL_FLOAT_MAT2: glUniformMatrix2fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT2x3: glUniformMatrix2x3fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT2x4: glUniformMatrix2x4fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT3x2: glUniformMatrix3x2fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT3: glUniformMatrix3fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT3x4: glUniformMatrix3x4fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT4x2: glUniformMatrix4x2fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT4x3: glUniformMatrix4x3fv(location, elements, GL_FALSE, v); break;
		case GL_FLOAT_MAT4: glUniformMatrix4fv(location, elements, GL_FALSE, v); break;
		default: break;
	}
}

void uploadInts(GLint location, GLenum type, GLsizei elements, const s32* v)
{
	// Unsigned types reuse the caller's signed buffer bit for bit through u. Bool types go through
	// the signed int calls, where any nonzero value counts as true.
	const GLuint* u = reinterpret_cast<const GLuint*>(v);
	switch (type)
	{
		case GL_INT: case GL_BOOL: glUniform1iv(location, elements, v); break;
		case GL_INT_VEC2: case GL_BOOL_VEC2: glUniform2iv(location, elements, v); break;
		case GL_INT_VEC3: case GL_BOOL_VEC3: glUniform3iv(location, elements, v); break;
		case GL_INT_VEC4: case GL_BOOL_VEC4: glUniform4iv(location, elements, v); break;
		case GL_UNSIGNED_INT: glUniform1uiv(location, elements, u); break;
		case GL_UNSIGNED_INT_VEC2: glUniform2uiv(location, elements, u); break;
		case GL_UNSIGNED_INT_VEC3: glUniform3uiv(location, elements, u); break;
		case GL_UNSIGNED_INT_VEC4: glUniform4uiv(location, elements, u); break;
		default: break;
	}
}

// Values converted between float and integer constants, and short first
// elements, go through a buffer on the stack; longer arrays are cut there.
const u32 BufferedValues = 64;

} // end anonymous namespace


// RegistersRefused starts false so that the first register-based call logs its warning.
CD3D9HLSLMaterialRenderer::CD3D9HLSLMaterialRenderer(COpenGLDriver* driver,
		IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData)
	: CD3D9MaterialRenderer(driver, callback, baseMaterial, userData), RegistersRefused(false)
{
}


// Both stages are translated before a renderer is made, so a translation error returns -1 at once.
// A null or empty entry point name means "main".
s32 createD3D9HLSLMaterial(COpenGLDriver* driver,
		const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
		const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
		IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData)
{
	if (!vertexShaderProgram && !pixelShaderProgram)
	{
		os::Printer::log("HLSL shader material without a program", ELL_ERROR);
		return -1;
	}
	SD3D9GlslStage vertex, pixel;
	std::string log;
	// The same log string collects the messages of whichever stage fails; the vertex stage is
	// tried first.
	if (vertexShaderProgram && !translateD3D9HLSL(vertexShaderProgram,
			(vertexShaderEntryPointName && *vertexShaderEntryPointName) ? vertexShaderEntryPointName : "main",
			true, vertex, log))
	{
		CD3D9MaterialRenderer::logFailure("HLSL vertex shader failed to compile", log);
		return -1;
	}
	if (pixelShaderProgram && !translateD3D9HLSL(pixelShaderProgram,
			(pixelShaderEntryPointName && *pixelShaderEntryPointName) ? pixelShaderEntryPointName : "main",
			false, pixel, log))
	{
		CD3D9MaterialRenderer::logFailure("HLSL pixel shader failed to compile", log);
		return -1;
	}
	// A stage without a program goes to build as null. The reference from new is dropped after
	// build, and build's result is returned as the material type.
	CD3D9HLSLMaterialRenderer* renderer = new CD3D9HLSLMaterialRenderer(driver, callback, baseMaterial, userData);
	const s32 type = renderer->build(vertexShaderProgram ? &vertex : 0, pixelShaderProgram ? &pixel : 0);
	renderer->drop();
	return type;
}


// Records each active uniform whose name starts with a stage's constants prefix, so that later set
// calls can find constants by their HLSL name. Uniforms with other names are skipped, and it
// always returns true.
bool CD3D9HLSLMaterialRenderer::onLinked()
{
	GLint count = 0, maxLength = 0;
	glGetProgramiv(Program2, GL_ACTIVE_UNIFORMS, &count);
	glGetProgramiv(Program2, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
	// The extra byte keeps the vector non-empty, so &name[0] is valid even when maxLength is 0.
	std::vector<GLchar> name(static_cast<size_t>(maxLength) + 1);
	const size_t prefixLength = strlen(D3D9_VERTEX_CONSTANTS_PREFIX);
	for (GLint i = 0; i < count; ++i)
	{
		GLsizei length = 0;
		GLint size = 0;
		GLenum type = 0;
		glGetActiveUniform(Program2, static_cast<GLuint>(i), static_cast<GLsizei>(name.size()), &length, &size, &type, &name[0]);
		const std::string full(&name[0], static_cast<size_t>(length));
		// "vornVS0.Name" or "vornPS0.Name[0]": a constant "Name" of one stage
		E_STAGE stage;
		if (full.compare(0, prefixLength, D3D9_VERTEX_CONSTANTS_PREFIX) == 0)
			stage = ES_VERTEX;
		else if (full.compare(0, prefixLength, D3D9_PIXEL_CONSTANTS_PREFIX) == 0)
			stage = ES_PIXEL;
		else
			continue;
		// The member name follows the first dot: "vornVS0.Name" gives "Name".
		const size_t dot = full.find('.');
		if (dot == std::string::npos)
			continue;
		SConstant constant;
		constant.Name = full.substr(dot + 1);
		// An array uniform is reported as "Name[0]". The suffix is cut so that the stored name
		// matches the HLSL name.
		if (constant.Name.size() > 3 && constant.Name.compare(constant.Name.size() - 3, 3, "[0]") == 0)
			constant.Name.erase(constant.Name.size() - 3);
		// The location is looked up by the full reported name, so for an array it addresses the
		// first element.
		constant.Location = glGetUniformLocation(Program2, full.c_str());
		constant.Type = type;
		// size is the array length, which is 1 for a non-array.
		constant.Elements = static_cast<u32>(size);
		Constants[stage].push_back(constant);
	}
	return true;
}


// Searches the stage's constants in order by exact, case-sensitive name. A null name returns null
// without logging.
const CD3D9HLSLMaterialRenderer::SConstant* CD3D9HLSLMaterialRenderer::find(E_STAGE stage, const c8* name)
{
	if (!name)
		return 0;
	for (u32 i = 0; i < Constants[stage].size(); ++i)
		if (Constants[stage][i].Name == name)
			return &Constants[stage][i];
	// Direct3D 9 leaves out constants a stage does not use; such a name is
	// ignored, and reported once.
	for (u32 i = 0; i < Unknown[stage].size(); ++i)
		if (Unknown[stage][i] == name)
			return 0;
	// The first miss of a name is remembered and logged at information level. Later misses of the
	// same name return null without a message.
	Unknown[stage].push_back(name);
	os::Printer::log(stage == ES_VERTEX ? "HLSL constant not used by the vertex shader" :
		"HLSL constant not used by the pixel shader", name, ELL_INFORMATION);
	return 0;
}


// The direct path needs the caller's data in the constant's own kind. A count of 32 floats for a
// float4x4[2] gives 32 / 16 = 2 elements, capped at the declared Elements. Any other case converts
// through a stack buffer.
bool CD3D9HLSLMaterialRenderer::setValues(E_STAGE stage, const c8* name,
		const f32* floats, const s32* ints, int count)
{
	const SConstant* c = find(stage, name);
	const SUniformKind kind = c ? uniformKind(c->Type) : SUniformKind();
	if (!c || !kind.Components || count <= 0)
		return false;
	// Division rounds down, so a count shorter than one element gives 0 elements. For example, 3
	// floats for a float4 gives 0, which leads to the buffered path.
	u32 elements = core::min_(c->Elements, static_cast<u32>(count) / kind.Components);
	if (elements > 0 && kind.Float && floats)
	{
		uploadFloats(c->Location, c->Type, static_cast<GLsizei>(elements), floats);
		return true;
	}
	if (elements > 0 && !kind.Float && ints)
	{
		uploadInts(c->Location, c->Type, static_cast<GLsizei>(elements), ints);
		return true;
	}
	// The buffered path uploads at least one element and at most 64 scalars' worth, which is 16
	// elements for a float4. For example, 3 floats for a float4 gives elements 1 and values 3, and
	// the fourth component goes up as 0.
	elements = core::min_(core::max_(elements, 1u), BufferedValues / kind.Components);
	const u32 values = core::min_(elements * kind.Components, static_cast<u32>(count));
	if (kind.Float)
	{
		// The buffer starts zeroed, so components past count upload as 0.
		f32 buffer[BufferedValues] = { 0 };
		for (u32 i = 0; i < values; ++i)
			buffer[i] = floats ? floats[i] : static_cast<f32>(ints[i]);
		uploadFloats(c->Location, c->Type, static_cast<GLsizei>(elements), buffer);
	}
	else
	{
		s32 buffer[BufferedValues] = { 0 };
		for (u32 i = 0; i < values; ++i)
			buffer[i] = ints ? ints[i] : static_cast<s32>(floats[i]);
		uploadInts(c->Location, c->Type, static_cast<GLsizei>(elements), buffer);
	}
	return true;
}


// Bools become the ints 0 or 1, and at most 64 are passed on. An int or bool constant takes them
// directly; a float constant takes them through the buffer as 0.0 or 1.0.
bool CD3D9HLSLMaterialRenderer::setBools(E_STAGE stage, const c8* name, const bool* bools, int count)
{
	s32 ints[BufferedValues];
	const int n = core::min_(count, static_cast<int>(BufferedValues));
	for (int i = 0; i < n; ++i)
		ints[i] = bools[i] ? 1 : 0;
	return setValues(stage, name, 0, ints, n);
}


bool CD3D9HLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const f32* floats, int count)
{
	return setValues(ES_VERTEX, name, floats, 0, count);
}


bool CD3D9HLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const f32* floats, int count)
{
	return setValues(ES_PIXEL, name, floats, 0, count);
}


bool CD3D9HLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const s32* ints, int count)
{
	return setValues(ES_VERTEX, name, 0, ints, count);
}


bool CD3D9HLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const s32* ints, int count)
{
	return setValues(ES_PIXEL, name, 0, ints, count);
}


bool CD3D9HLSLMaterialRenderer::setVertexShaderConstant(const c8* name, const bool* bools, int count)
{
	return setBools(ES_VERTEX, name, bools, count);
}


bool CD3D9HLSLMaterialRenderer::setPixelShaderConstant(const c8* name, const bool* bools, int count)
{
	return setBools(ES_PIXEL, name, bools, count);
}


// HLSL constants have no fixed registers here; such a call changes nothing
// and is reported once.
void CD3D9HLSLMaterialRenderer::refuseRegisters()
{
	// Only the first register-based call on this renderer logs.
	if (RegistersRefused)
		return;
	RegistersRefused = true;
	os::Printer::log("HLSL shader constants are set by name, not by register", ELL_WARNING);
}


// The data and register arguments are ignored.
void CD3D9HLSLMaterialRenderer::setVertexShaderConstant(const f32*, s32, s32)
{
	refuseRegisters();
}


void CD3D9HLSLMaterialRenderer::setPixelShaderConstant(const f32*, s32, s32)
{
	refuseRegisters();
}

} // end namespace video
} // end namespace irr

#endif
