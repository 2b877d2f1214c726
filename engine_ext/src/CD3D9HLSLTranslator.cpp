// Direct3D 9 HLSL to GLSL through glslang and SPIRV-Cross.

// glslang declares its HLSL options only for builds with the HLSL front end,
// which Debian's glslang has.
#define ENABLE_HLSL 1

#include "CD3D9HLSLTranslator.h"

#include "CD3D9EffectSyntax.h"

#include <glslang/Public/ResourceLimits.h>
#include <glslang/Public/ShaderLang.h>
#include <glslang/SPIRV/GlslangToSpv.h>
#include <spirv_cross/spirv_cross_c.h>

#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>

namespace irr
{
namespace video
{

namespace
{

// Corrections put before every source: Direct3D's ddy runs down the render
// target where OpenGL's dFdy runs up it; glslang's lit() multiplies n.h by
// m where HLSL raises it to the power m; glslang makes texCUBEproj a
// projective cube read, which SPIR-V and GLSL do not have.
const char* const Preamble =
	"#define ddy(x) (-ddy(x))\n"
	"#define texCUBEproj(s, t) texCUBE(s, (t).xyz / (t).w)\n"
	"float4 vornLit(float nDotL, float nDotH, float m)\n"
	"{\n"
	"    return float4(1, max(nDotL, 0), (nDotL < 0 || nDotH < 0) ? 0 : pow(nDotH, m), 1);\n"
	"}\n"
	"#define lit(nDotL, nDotH, m) vornLit(nDotL, nDotH, m)\n";

// HLSL's fmod and float % keep the sign of the dividend (x - y * trunc(x / y));
// glslang emits the floored OpFMod for them, which becomes GLSL's mod.
void useTruncatingRemainder(std::vector<unsigned int>& spirv)
{
	// Walks the instructions after the five-word SPIR-V header. Each instruction's first word
	// holds its word count in the high 16 bits and its opcode in the low 16. Only the opcode is
	// swapped, since OpFMod and OpFRem take the same operands. A count of 0 advances one word so
	// the loop cannot stall.
	for (size_t i = 5; i < spirv.size();)
	{
		const unsigned int words = spirv[i] >> 16;
		// With OpFRem the result takes the dividend's sign: fmod(-5.5, 2) gives -1.5, where the
		// floored form gives 0.5.
		if ((spirv[i] & 0xffffu) == SpvOpFMod)
			spirv[i] = (spirv[i] & 0xffff0000u) | SpvOpFRem;
		i += words ? words : 1;
	}
}

bool compileToSpirv(const char* source, const char* entryPoint, bool vertex,
		std::vector<unsigned int>& spirv, std::string& log)
{
	// glslang is initialised once per process through a function-local static. A failed
	// initialisation is reported again on every later call.
	static const bool initialized = glslang::InitializeProcess();
	if (!initialized)
	{
		log = "glslang could not be initialised";
		return false;
	}
	const EShLanguage language = vertex ? EShLangVertex : EShLangFragment;
	// The flags make glslang read HLSL in its Direct3D 9 compatibility mode and run the
	// legalization that turns HLSL into valid SPIR-V.
	const EShMessages messages = EShMessages(EShMsgReadHlsl | EShMsgHlslDX9Compatible |
		EShMsgSpvRules | EShMsgHlslLegalization);

	glslang::TShader shader(language);
	shader.setPreamble(Preamble);
	shader.setStrings(&source, 1);
	// The HLSL function named entryPoint becomes the SPIR-V entry point.
	shader.setEntryPoint(entryPoint);
	shader.setSourceEntryPoint(entryPoint);
	shader.setEnvInput(glslang::EShSourceHlsl, language, glslang::EShClientOpenGL, 100);
	shader.setEnvClient(glslang::EShClientOpenGL, glslang::EShTargetOpenGL_450);
	shader.setEnvTarget(glslang::EShTargetSpv, glslang::EShTargetSpv_1_0);
	// semantics stay readable in the SPIR-V
	shader.setEnvTargetHlslFunctionality1();
	// samplers take their register(sN), the others the free units in
	// declaration order; constant blocks keep off the sampler units
	shader.setHlslIoMapping(true);
	// The automatic bindings and locations are assigned by mapIO after linking.
	shader.setAutoMapBindings(true);
	shader.setAutoMapLocations(true);
	// Constant buffers get bindings from 16 up, so they never share a number with the sampler
	// units s0..s15.
	shader.setShiftBinding(glslang::EResUbo, D3D9_SAMPLER_UNITS);
	// 100 is the default version, and false means not forward-compatible.
	if (!shader.parse(GetDefaultResources(), 100, false, messages))
	{
		log = shader.getInfoLog();
		return false;
	}

	glslang::TProgram program;
	program.addShader(&shader);
	// mapIO must follow link; it applies the register mapping and the automatic bindings requested
	// above.
	if (!program.link(messages) || !program.mapIO())
	{
		log = program.getInfoLog();
		return false;
	}

	// The optimizer legalizes HLSL and inlines every function, so each
	// texture read names its global sampler.
	glslang::SpvOptions options;
	// The optimizer must run, since collectSamplers and the later GLSL rely on the legalized,
	// inlined form.
	options.disableOptimizer = false;
	spv::SpvBuildLogger logger;
	glslang::GlslangToSpv(*program.getIntermediate(language), spirv, &logger, &options);
	const std::string messagesText = logger.getAllMessages();
	// An empty result is the only failure signal checked. Logger messages are returned only in
	// that case.
	if (spirv.empty())
	{
		log = messagesText.empty() ? std::string("no SPIR-V generated") : messagesText;
		return false;
	}
	// The remainder fix runs on the finished SPIR-V, before SPIRV-Cross reads it.
	useTruncatingRemainder(spirv);
	return true;
}


struct SSemantic
{
	std::string Base;
	u32 Index;
};

// "TEXCOORD3" gives TEXCOORD and 3; names are case-insensitive and the
// Direct3D 10 names of the same registers are accepted.
SSemantic parseSemantic(const char* text)
{
	// A null text gives an empty base and index 0. "texcoord12" gives "TEXCOORD" and 12;
	// "SV_Target1" gives "COLOR" and 1. A name without trailing digits gets index 0, because atoi
	// of "" is 0.
	SSemantic semantic;
	semantic.Base = text ? text : "";
	for (size_t i = 0; i < semantic.Base.size(); ++i)
		semantic.Base[i] = static_cast<char>(toupper(static_cast<unsigned char>(semantic.Base[i])));
	size_t digits = semantic.Base.size();
	while (digits > 0 && isdigit(static_cast<unsigned char>(semantic.Base[digits - 1])))
		--digits;
	semantic.Index = static_cast<u32>(atoi(semantic.Base.c_str() + digits));
	semantic.Base.erase(digits);
	if (semantic.Base == "SV_POSITION")
		semantic.Base = "POSITION";
	else if (semantic.Base == "SV_TARGET")
		semantic.Base = "COLOR";
	else if (semantic.Base == "SV_DEPTH")
		semantic.Base = "DEPTH";
	return semantic;
}

std::string indexed(const char* base, u32 index)
{
	// Appends the decimal index: indexed("vornIn", 3) is "vornIn3", and an empty base gives just
	// the number.
	char text[48];
	snprintf(text, sizeof(text), "%s%u", base, index);
	return text;
}

// Where an input element comes from (a vec4 expression), or "" when there
// is no such data.
std::string inputSource(bool vertex, const SSemantic& s)
{
	// Vertex inputs come from the engine's vertex data. Pixel inputs come from interpolated
	// built-ins: texture coordinates 0..7 and colours 0 and 1.
	if (vertex)
		return d3d9VertexInput(s.Base, s.Index);
	if (s.Base == "TEXCOORD" && s.Index < 8)
		return "gl_TexCoord[" + indexed("", s.Index) + "]";
	if (s.Base == "COLOR" && s.Index == 0)
		return "gl_Color";
	if (s.Base == "COLOR" && s.Index == 1)
		return "gl_SecondaryColor";
	return "";
}

// Where an output element goes, or "" when it has no place. Scalar targets
// are marked by scalar = true.
std::string outputTarget(bool vertex, const SSemantic& s, bool& scalar)
{
	// Vector targets are listed first; scalar is set to true only for the cases after it.
	scalar = false;
	if (vertex)
	{
		if (s.Base == "POSITION" && s.Index == 0)
			return "gl_Position";
		if (s.Base == "TEXCOORD" && s.Index < 8)
			return "gl_TexCoord[" + indexed("", s.Index) + "]";
		if (s.Base == "COLOR" && s.Index == 0)
			return "gl_FrontColor";
		if (s.Base == "COLOR" && s.Index == 1)
			return "gl_FrontSecondaryColor";
		scalar = true;
		if (s.Base == "PSIZE" && s.Index == 0)
			return "gl_PointSize";
		if (s.Base == "FOG" && s.Index == 0)
			return "gl_FogFragCoord";
		return "";
	}
	// Pixel colours 0..3 go to vornColor0..3, which connectOutput declares with a location equal
	// to the index.
	if (s.Base == "COLOR" && s.Index < 4)
		return indexed("vornColor", s.Index);
	scalar = true;
	if (s.Base == "DEPTH" && s.Index == 0)
		return "gl_FragDepth";
	return "";
}

// Pads a float value to vec4 with 0 for a missing y or z and 1 for a missing w. vornWiden(vec2(a,
// b)) is vec4(a, b, 0, 1). The overload is chosen by the argument's type.
const char* const WidenDeclarations =
	"vec4 vornWiden(float v) { return vec4(v, 0.0, 0.0, 1.0); }\n"
	"vec4 vornWiden(vec2 v) { return vec4(v, 0.0, 1.0); }\n"
	"vec4 vornWiden(vec3 v) { return vec4(v, 1.0); }\n"
	"vec4 vornWiden(vec4 v) { return v; }\n";

// Indexed by a variable's component count, so a two-component input reads source.xy. Four
// components take the whole vec4.
const char* const Swizzles[] = { "", ".x", ".xy", ".xyz", "" };

// A stage input or output as the translated text declares it.
struct SInterfaceVariable
{
	// vornIn<i> or vornOut<i>, set as the variable's name in the translated text.
	std::string Name;
	SSemantic Semantic;
	std::string Type;      // GLSL type of one element
	std::string FloatType; // float type of the same size
	// Always 1..4, checked in collectInterface.
	u32 Components;
	u32 Elements;          // 0 when not an array
};

// Wraps one SPIRV-Cross context, with library errors appended to Log through reportError. parse
// must succeed before translate, which uses the Compiler that parse creates.
class CCrossCompiler
{
public:
	explicit CCrossCompiler(std::string& log) : Context(0), Compiler(0), Log(log)
	{
		if (spvc_context_create(&Context) == SPVC_SUCCESS)
			spvc_context_set_error_callback(Context, reportError, &Log);
		else
			Context = 0;
	}

	// Destroying the context also releases the compiler and every object made from it.
	~CCrossCompiler()
	{
		if (Context)
			spvc_context_destroy(Context);
	}

	// A failed context creation leaves Context 0, and parse then fails. spirv is non-empty here,
	// since compileToSpirv fails on empty output.
	bool parse(const std::vector<unsigned int>& spirv)
	{
		spvc_parsed_ir ir = 0;
		return Context &&
			spvc_context_parse_spirv(Context, &spirv[0], spirv.size(), &ir) == SPVC_SUCCESS &&
			spvc_context_create_compiler(Context, SPVC_BACKEND_GLSL, ir,
				SPVC_CAPTURE_MODE_TAKE_OWNERSHIP, &Compiler) == SPVC_SUCCESS;
	}

	bool translate(bool vertex, SD3D9GlslStage& stage)
	{
		// Only variables the entry point uses are enabled and reflected. Unused inputs, outputs,
		// samplers and constants therefore get no renaming and no copies.
		spvc_set active = 0;
		spvc_resources resources = 0;
		if (spvc_compiler_get_active_interface_variables(Compiler, &active) != SPVC_SUCCESS ||
			spvc_compiler_set_enabled_interface_variables(Compiler, active) != SPVC_SUCCESS ||
			spvc_compiler_create_shader_resources_for_active_variables(Compiler, &resources, active) != SPVC_SUCCESS)
			return false;

		std::vector<SInterfaceVariable> inputs, outputs;
		// The collectors rename variables before spvc_compiler_compile, because compile writes out
		// the names set so far.
		if (!collectInterface(resources, SPVC_RESOURCE_TYPE_STAGE_INPUT, "vornIn", inputs) ||
			!collectInterface(resources, SPVC_RESOURCE_TYPE_STAGE_OUTPUT, "vornOut", outputs) ||
			!collectSamplers(resources, stage.Samplers) ||
			!nameConstantBlocks(resources, vertex))
			return false;

		const char* glsl = 0;
		if (!setOptions() || spvc_compiler_compile(Compiler, &glsl) != SPVC_SUCCESS)
			return false;
		stage.Vertex = vertex;
		// The compatibility profile keeps gl_TexCoord, gl_Color, gl_FrontColor and the other
		// built-ins that the prologue and epilogue use.
		stage.Version = "#version 330 compatibility";
		stage.Source = glsl;
		// Only output copies call vornWiden, so it is declared only when there are outputs.
		if (!outputs.empty())
			stage.Declarations += WidenDeclarations;
		// connect rewrites declarations in Source, so it must run after compile. It fills Prologue
		// from inputs and Epilogue from outputs.
		return connect(vertex, true, inputs, stage) && connect(vertex, false, outputs, stage);
	}

private:
	static void reportError(void* userData, const char* error)
	{
		std::string& log = *static_cast<std::string*>(userData);
		log += error;
		log += "\n";
	}

	bool fail(const std::string& message)
	{
		Log += message + "\n";
		return false;
	}

	// Plain uniforms turn each constant block into a struct uniform. Its members then appear to GL
	// as "vornVS0.Name", the form that the material renderer's onLinked parses.
	bool setOptions()
	{
		spvc_compiler_options options = 0;
		return spvc_compiler_create_compiler_options(Compiler, &options) == SPVC_SUCCESS &&
			spvc_compiler_options_set_uint(options, SPVC_COMPILER_OPTION_GLSL_VERSION, 330) == SPVC_SUCCESS &&
			spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ES, SPVC_FALSE) == SPVC_SUCCESS &&
			spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_ENABLE_420PACK_EXTENSION, SPVC_FALSE) == SPVC_SUCCESS &&
			spvc_compiler_options_set_bool(options, SPVC_COMPILER_OPTION_GLSL_EMIT_UNIFORM_BUFFER_AS_PLAIN_UNIFORMS, SPVC_TRUE) == SPVC_SUCCESS &&
			spvc_compiler_install_compiler_options(Compiler, options) == SPVC_SUCCESS;
	}

	bool collectInterface(spvc_resources resources, spvc_resource_type kind, const char* prefix,
			std::vector<SInterfaceVariable>& variables)
	{
		const spvc_reflected_resource* list = 0;
		size_t count = 0;
		if (spvc_resources_get_resource_list_for_type(resources, kind, &list, &count) != SPVC_SUCCESS)
			return false;
		for (size_t i = 0; i < count; ++i)
		{
			SInterfaceVariable v;
			const spvc_type type = spvc_compiler_get_type_handle(Compiler, list[i].type_id);
			const char* semantic = spvc_compiler_get_decoration_string(Compiler, list[i].id,
				SpvDecorationHlslSemanticGOOGLE);
			// Every active input and output needs a semantic, because the semantic alone decides
			// where its data comes from or goes.
			if (!semantic || !*semantic)
				return fail(std::string("shader input or output without semantic: ") + list[i].name);
			v.Semantic = parseSemantic(semantic);
			// an array member of an input or output structure arrives as one
			// variable per element, all with the array's first semantic
			const std::string original = list[i].name;
			// An element variable named like "uv[2]" with semantic TEXCOORD1 gets TEXCOORD3.
			const size_t bracket = original.rfind('[');
			if (!original.empty() && original[original.size() - 1] == ']' && bracket != std::string::npos)
				v.Semantic.Index += static_cast<u32>(atoi(original.c_str() + bracket + 1));

			v.Components = spvc_type_get_vector_size(type);
			// Only scalars and vectors of 1..4 components pass, with at most one array dimension.
			if (spvc_type_get_columns(type) != 1 || v.Components < 1 || v.Components > 4 ||
				spvc_type_get_num_array_dimensions(type) > 1)
				return fail("unsupported type of shader input or output " + original);
			v.Elements = spvc_type_get_num_array_dimensions(type) ? spvc_type_get_array_dimension(type, 0) : 0;
			const char* scalars[] = { "float", "int", "uint", "bool" };
			const char* vectors[] = { "vec", "ivec", "uvec", "bvec" };
			u32 base = 0;
			switch (spvc_type_get_basetype(type))
			{
				case SPVC_BASETYPE_FP32: base = 0; break;
				case SPVC_BASETYPE_INT32: base = 1; break;
				case SPVC_BASETYPE_UINT32: base = 2; break;
				case SPVC_BASETYPE_BOOLEAN: base = 3; break;
				default: return fail("unsupported type of shader input or output " + original);
			}
			// For example, a three-component int gives Type "ivec3" and FloatType "vec3".
			v.Type = v.Components == 1 ? std::string(scalars[base]) : indexed(vectors[base], v.Components);
			v.FloatType = v.Components == 1 ? std::string("float") : indexed("vec", v.Components);
			// Names follow the reflection order, so they are unique within each of the input and
			// output lists.
			v.Name = indexed(prefix, static_cast<u32>(i));
			spvc_compiler_set_name(Compiler, list[i].id, v.Name.c_str());
			variables.push_back(v);
		}
		return true;
	}

	bool collectSamplers(spvc_resources resources, std::vector<SD3D9Sampler>& samplers)
	{
		const spvc_reflected_resource* list = 0;
		size_t count = 0;
		// Separate texture objects are turned down: only combined sampler2D and samplerCUBE have a
		// unit that the stage can report.
		spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_SEPARATE_IMAGE, &list, &count);
		if (count)
			return fail("texture objects without sampler2D/samplerCUBE are not supported");
		if (spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_SAMPLED_IMAGE, &list, &count) != SPVC_SUCCESS)
			return false;
		for (size_t i = 0; i < count; ++i)
		{
			const spvc_type type = spvc_compiler_get_type_handle(Compiler, list[i].type_id);
			const SpvDim dim = spvc_type_get_image_dimension(type);
			SD3D9Sampler sampler;
			// The binding is the unit that glslang assigned from register(sN) or from the free
			// units.
			sampler.Unit = spvc_compiler_get_decoration(Compiler, list[i].id, SpvDecorationBinding);
			sampler.Cube = (dim == SpvDimCube);
			// Only non-array 2D and cube samplers pass.
			if ((dim != SpvDim2D && dim != SpvDimCube) || spvc_type_get_num_array_dimensions(type) != 0)
				return fail(std::string("unsupported sampler type of ") + list[i].name +
					" (sampler2D and samplerCUBE are supported)");
			if (!spvc_compiler_has_decoration(Compiler, list[i].id, SpvDecorationBinding) ||
				sampler.Unit >= D3D9_SAMPLER_UNITS)
				return fail(std::string("no sampler register s0..s15 for ") + list[i].name);
			// For example, the first sampler on s3 becomes "vornTex3_0". The "_i" suffix keeps two
			// samplers bound to the same unit under different names.
			sampler.Name = indexed(sampler.Cube ? "vornCube" : "vornTex", sampler.Unit) +
				indexed("_", static_cast<u32>(i));
			spvc_compiler_set_name(Compiler, list[i].id, sampler.Name.c_str());
			samplers.push_back(sampler);
		}
		return true;
	}

	// The constants of a stage become plain uniforms named after the stage,
	// so that vertex and pixel constants stay apart as on Direct3D 9.
	bool nameConstantBlocks(spvc_resources resources, bool vertex)
	{
		const spvc_reflected_resource* list = 0;
		size_t count = 0;
		if (spvc_resources_get_resource_list_for_type(resources, SPVC_RESOURCE_TYPE_UNIFORM_BUFFER, &list, &count) != SPVC_SUCCESS)
			return false;
		const char* prefix = vertex ? D3D9_VERTEX_CONSTANTS_PREFIX : D3D9_PIXEL_CONSTANTS_PREFIX;
		for (size_t i = 0; i < count; ++i)
		{
			// Block i is named prefix+i, and its type is prefix+i+"Constants". With plain
			// uniforms, its members reach GL as prefix+i followed by ".Member".
			spvc_compiler_set_name(Compiler, list[i].id, indexed(prefix, static_cast<u32>(i)).c_str());
			spvc_compiler_set_name(Compiler, list[i].base_type_id,
				(indexed(prefix, static_cast<u32>(i)) + "Constants").c_str());
		}
		return true;
	}

	// Replaces the in or out declaration of v with a plain global of the same type and length,
	// such as "vec2 vornIn0[2];". The prologue then fills it and the epilogue reads it.
	bool privatize(SD3D9GlslStage& stage, const SInterfaceVariable& v)
	{
		std::string declaration = v.Type + " " + v.Name;
		if (v.Elements)
			declaration += "[" + indexed("", v.Elements) + "]";
		declaration += ";";
		return replaceGlslDeclaration(stage.Source, v.Name, declaration) ||
			fail("translated shader does not declare " + v.Name);
	}

	static std::string element(const SInterfaceVariable& v, u32 e)
	{
		return v.Elements ? v.Name + "[" + indexed("", e) + "]" : v.Name;
	}

	// Copies each element of the inputs from where its semantic comes from,
	// or each element of the outputs to where its semantic goes.
	bool connect(bool vertex, bool inputs, const std::vector<SInterfaceVariable>& variables,
			SD3D9GlslStage& stage)
	{
		for (u32 i = 0; i < variables.size(); ++i)
		{
			const SInterfaceVariable& v = variables[i];
			if (!privatize(stage, v))
				return false;
			// A non-array variable runs once. Each array element takes the next semantic index, so
			// TEXCOORD2 with 3 elements maps to 2, 3 and 4.
			for (u32 e = 0; e < (v.Elements ? v.Elements : 1); ++e)
			{
				SSemantic s = v.Semantic;
				s.Index += e;
				const bool connected = inputs ? connectInput(vertex, v, element(v, e), s, stage) :
					connectOutput(vertex, v, element(v, e), s, stage);
				if (!connected)
					return fail("unsupported " + std::string(vertex ? "vertex" : "pixel") + " shader " +
						(inputs ? "input" : "output") + " semantic " + indexed(s.Base.c_str(), s.Index));
			}
		}
		return true;
	}

	static bool connectInput(bool vertex, const SInterfaceVariable& v, const std::string& element,
			const SSemantic& s, SD3D9GlslStage& stage)
	{
		const std::string source = inputSource(vertex, s);
		if (source.empty())
			return false;
		// The swizzle narrows the vec4 source to the variable's width before conversion, giving
		// for example "vornIn0 = vec2(gl_TexCoord[1].xy);".
		stage.Prologue += "    " + element + " = " + v.Type + "(" + source + Swizzles[v.Components] + ");\n";
		return true;
	}

	static bool connectOutput(bool vertex, const SInterfaceVariable& v, const std::string& element,
			const SSemantic& s, SD3D9GlslStage& stage)
	{
		bool scalar = false;
		const std::string target = outputTarget(vertex, s, scalar);
		if (target.empty())
			return false;
		if (scalar)
		{
			// A scalar target takes the x component of a vector output.
			stage.Epilogue += "    " + target + " = float(" + element + (v.Components > 1 ? ".x" : "") + ");\n";
			return true;
		}
		if (!vertex)
		{
			// Colour 0's name is kept in Colour0 so that finishD3D9GlslStage can blend fog into
			// it.
			stage.Declarations += "layout(location = " + indexed("", s.Index) + ") out vec4 " + target + ";\n";
			if (s.Index == 0)
				stage.Colour0 = target;
		}
		// For example, a float2 COLOR0 gives "vornColor0 = vornWiden(vec2(vornOut0));", which
		// writes (x, y, 0, 1).
		stage.Epilogue += "    " + target + " = vornWiden(" + v.FloatType + "(" + element + "));\n";
		return true;
	}

	spvc_context Context;
	spvc_compiler Compiler;
	std::string& Log;
};

} // end anonymous namespace


// Strips effect-file syntax, compiles to SPIR-V with glslang, and then turns that into GLSL with
// SPIRV-Cross. Messages from each step go to log, and stage is complete only when the result is
// true.
bool translateD3D9HLSL(const char* source, const char* entryPoint, bool vertex,
		SD3D9GlslStage& stage, std::string& log)
{
	std::vector<unsigned int> spirv;
	const std::string text = withoutEffectSyntax(source);
	if (!compileToSpirv(text.c_str(), entryPoint, vertex, spirv, log))
		return false;
	CCrossCompiler cross(log);
	return cross.parse(spirv) && cross.translate(vertex, stage);
}

} // end namespace video
} // end namespace irr
