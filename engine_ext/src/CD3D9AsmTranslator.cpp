// Direct3D 9 shader assembly to GLSL through libmojoshader.

#include "CD3D9AsmTranslator.h"

#include <mojoshader/mojoshader.h>

#include <stdio.h>
#include <string.h>

namespace irr
{
namespace video
{

namespace
{

// Releases a mojoshader result when it goes out of scope.
class CParseResult
{
public:
	// Takes ownership of a mojoshader result; it may be null, as returned.
	explicit CParseResult(const MOJOSHADER_parseData* data) : Data(data) {}
	~CParseResult() { MOJOSHADER_freeParseData(Data); }
	const MOJOSHADER_parseData* operator->() const { return Data; }

private:
	// Copying is declared but never defined, so two owners can never free the same result.
	CParseResult(const CParseResult&);
	CParseResult& operator=(const CParseResult&);
	const MOJOSHADER_parseData* Data;
};

// Appends one line per error, prefixed with "line N: " only when the position is known. Returns
// true only when there were no errors, so callers stop on any message.
bool collectErrors(const MOJOSHADER_parseData* data, std::string& log)
{
	for (int i = 0; i < data->error_count; ++i)
	{
		char line[32] = "";
		if (data->errors[i].error_position >= 0)
			snprintf(line, sizeof(line), "line %d: ", data->errors[i].error_position);
		log += line;
		log += data->errors[i].error ? data->errors[i].error : "unknown error";
		log += "\n";
	}
	return data->error_count == 0;
}

// These names are the ones d3d9VertexInput accepts; any other usage gets a text it rejects, so
// translation fails and that text appears in the message.
const char* usageName(MOJOSHADER_usage usage)
{
	switch (usage)
	{
		case MOJOSHADER_USAGE_POSITION: return "POSITION";
		case MOJOSHADER_USAGE_NORMAL: return "NORMAL";
		case MOJOSHADER_USAGE_COLOR: return "COLOR";
		case MOJOSHADER_USAGE_TEXCOORD: return "TEXCOORD";
		case MOJOSHADER_USAGE_TANGENT: return "TANGENT";
		case MOJOSHADER_USAGE_BINORMAL: return "BINORMAL";
		default: return "unsupported usage";
	}
}

} // end anonymous namespace


bool translateD3D9Assembly(const char* source, bool vertex, SD3D9GlslStage& stage,
		SD3D9AsmConstants& constants, std::string& log)
{
	// One symbol spanning the constant file lets relative addressing
	// (c[a0.x]) reach every register, as on Direct3D 9.
	const u32 registers = vertex ? D3D9_CONSTANT_REGISTERS : 224;
	// One float4 symbol covering every register: 256 for the vertex stage, 224 for the pixel
	// stage.
	MOJOSHADER_symbol file;
	memset(&file, 0, sizeof(file));
	file.name = "vornConstants";
	file.register_set = MOJOSHADER_SYMREGSET_FLOAT4;
	file.register_count = registers;
	file.info.parameter_class = MOJOSHADER_SYMCLASS_VECTOR;
	file.info.parameter_type = MOJOSHADER_SYMTYPE_FLOAT;
	file.info.rows = 1;
	file.info.columns = 4;
	file.info.elements = registers;

	// Text becomes bytecode first; the bytecode is then parsed into GLSL 1.20 with entry point
	// "main".
	CParseResult bytecode(MOJOSHADER_assemble(0, source, static_cast<unsigned int>(strlen(source)),
		0, 0, &file, 1, 0, 0, 0, 0, 0, 0, 0));
	if (!collectErrors(bytecode.operator->(), log))
		return false;
	CParseResult glsl(MOJOSHADER_parse(MOJOSHADER_PROFILE_GLSL120, "main",
		reinterpret_cast<const unsigned char*>(bytecode->output), bytecode->output_len,
		0, 0, 0, 0, 0, 0, 0));
	if (!collectErrors(glsl.operator->(), log))
		return false;
	// Vertex text passed as a pixel stage, or the reverse, is rejected here rather than linked.
	if (glsl->shader_type != (vertex ? MOJOSHADER_TYPE_VERTEX : MOJOSHADER_TYPE_PIXEL))
	{
		log += vertex ? "not a vertex shader (vs_x_x)\n" : "not a pixel shader (ps_x_x)\n";
		return false;
	}

	stage.Vertex = vertex;
	stage.Version = "#version 120";
	stage.Source = glsl->output;

	// Each vertex input's declaration becomes a plain vec4 global, which the prologue fills from a
	// built-in. For example, input X with TEXCOORD1 becomes "vec4 X;", and the prologue gains "X =
	// gl_MultiTexCoord1;".
	for (int i = 0; i < glsl->attribute_count; ++i)
	{
		const MOJOSHADER_attribute& a = glsl->attributes[i];
		if (!vertex)
			continue; // pixel inputs are the built-in varyings already
		const std::string input = d3d9VertexInput(usageName(a.usage), static_cast<u32>(a.index));
		if (input.empty() || !a.name || !replaceGlslDeclaration(stage.Source, a.name, std::string("vec4 ") + a.name + ";"))
		{
			char message[96];
			snprintf(message, sizeof(message), "unsupported vertex input %s%d\n", usageName(a.usage), a.index);
			log += message;
			return false;
		}
		stage.Prologue += std::string("    ") + a.name + " = " + input + ";\n";
	}

	// Only a pixel stage's colour-0 output is kept; finishD3D9GlslStage blends fog into it and
	// adds fog declarations only when it is set.
	for (int i = 0; i < glsl->output_count; ++i)
	{
		const MOJOSHADER_attribute& o = glsl->outputs[i];
		if (!vertex && o.usage == MOJOSHADER_USAGE_COLOR && o.index == 0 && o.name)
			stage.Colour0 = o.name;
	}

	for (int i = 0; i < glsl->sampler_count; ++i)
	{
		const MOJOSHADER_sampler& s = glsl->samplers[i];
		// Volume samplers, unnamed samplers and units outside D3D9_SAMPLER_UNITS fail the whole
		// stage.
		if (s.type == MOJOSHADER_SAMPLER_VOLUME || !s.name || s.index < 0 ||
			s.index >= static_cast<int>(D3D9_SAMPLER_UNITS))
		{
			log += "unsupported sampler (2D and cube samplers s0..s15 are supported)\n";
			return false;
		}
		SD3D9Sampler sampler;
		sampler.Name = s.name;
		sampler.Unit = static_cast<u32>(s.index);
		sampler.Cube = (s.type == MOJOSHADER_SAMPLER_CUBE);
		stage.Samplers.push_back(sampler);
	}

	constants.UniformName = vertex ? "vs_uniforms_vec4" : "ps_uniforms_vec4";
	// Ranges follow the order of mojoshader's uniform list, which is the slot order of the array;
	// a non-array uniform counts as 1 register.
	for (int i = 0; i < glsl->uniform_count; ++i)
	{
		const MOJOSHADER_uniform& u = glsl->uniforms[i];
		if (u.type == MOJOSHADER_UNIFORM_FLOAT)
			constants.Ranges.push_back(std::make_pair(static_cast<u32>(u.index),
				static_cast<u32>(u.array_count > 0 ? u.array_count : 1)));
	}
	for (int i = 0; i < glsl->constant_count; ++i)
	{
		const MOJOSHADER_constant& c = glsl->constants[i];
		// Only "def" values inside this stage's register count are kept, each with its four
		// floats.
		if (c.type == MOJOSHADER_UNIFORM_FLOAT && c.index >= 0 && c.index < static_cast<int>(registers))
			constants.Defined.push_back(std::make_pair(static_cast<u32>(c.index),
				std::vector<f32>(c.value.f, c.value.f + 4)));
	}
	return true;
}

} // end namespace video
} // end namespace irr
