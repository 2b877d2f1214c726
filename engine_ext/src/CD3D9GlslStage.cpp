// Rewrites a translated stage so that it draws as under Direct3D 9.

#include "CD3D9GlslStage.h"

#include <ctype.h>
#include <stdio.h>

#include <algorithm>
#include <utility>

namespace irr
{
namespace video
{

namespace
{

// Direct3D 9 clip space to OpenGL's, run on the position the stage wrote.
// Direct3D 9 puts pixel centres on integer window coordinates, OpenGL half a
// pixel further on: the position moves half a pixel right and down, as
// vornPixelShift holds it for the current viewport (the vertical half pixel
// is a 128th short so that an edge on a pixel centre keeps Direct3D's
// top-left fill rule). Depth 0..w becomes -w..w; the material renderer maps
// the depth range so that the depth written equals the engine's own
// fixed-function depth for the same position.
const char* const ClipDeclarations =
	"uniform vec2 vornPixelShift;\n"
	"vec4 vornClip(vec4 p)\n"
	"{\n"
	"    return vec4(p.xy + vornPixelShift * p.w, 2.0 * p.z - p.w, p.w);\n"
	"}\n";

// The engine keeps render targets with their first row at the bottom, as
// OpenGL draws them, and flips them when it samples them itself. 2D reads
// go through vornTc[unit]: (1, 0) leaves v as it is, (-1, 1) flips it.
const char* const SamplingDeclarations =
	"uniform vec2 vornTc[16];\n"
	"vec2 vornRtt(vec2 c, vec2 m) { return vec2(c.x, c.y * m.x + m.y); }\n"
	"vec3 vornRttProj(vec3 c, vec2 m) { return vec3(c.x, c.y * m.x + c.z * m.y, c.z); }\n"
	"vec4 vornRttProj(vec4 c, vec2 m) { return vec4(c.x, c.y * m.x + c.w * m.y, c.z, c.w); }\n"
	"vec2 vornRttGrad(vec2 d, vec2 m) { return vec2(d.x, d.y * m.x); }\n";

// Direct3D 9 blends the fog after a shader model 2 pixel shader, from the
// pixel's view depth w. vornFog: fog type (0 off, 1 linear, 2 exp, 3 exp2),
// start, end, density; set by the material renderer.
const char* const FogDeclarations =
	"uniform vec4 vornFog;\n"
	"uniform vec3 vornFogColour;\n"
	"float vornFogFactor(float depth)\n"
	"{\n"
	"    if (vornFog.x == 1.0)\n"
	"        return clamp((vornFog.z - depth) / (vornFog.z - vornFog.y), 0.0, 1.0);\n"
	"    float d = vornFog.w * depth;\n"
	"    return vornFog.x == 2.0 ? exp(-d) : exp(-d * d);\n"
	"}\n";

bool isIdentifierChar(char c)
{
	return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

size_t findIdentifier(const std::string& text, const std::string& name, size_t from)
{
	for (size_t p = text.find(name, from); p != std::string::npos; p = text.find(name, p + 1))
	{
		const size_t end = p + name.size();
		if ((p == 0 || !isIdentifierChar(text[p - 1])) &&
			(end >= text.size() || !isIdentifierChar(text[end])))
			return p;
	}
	return std::string::npos;
}

size_t skipSpaceBackward(const std::string& text, size_t pos)
{
	while (pos > 0 && isspace(static_cast<unsigned char>(text[pos - 1])))
		--pos;
	return pos;
}

// The identifier that ends at pos.
std::string identifierBefore(const std::string& text, size_t pos)
{
	size_t begin = pos;
	while (begin > 0 && isIdentifierChar(text[begin - 1]))
		--begin;
	return text.substr(begin, pos - begin);
}

enum E_SAMPLE_CALL
{
	ESC_COORD,      // coordinate only
	ESC_PROJECTIVE, // projective coordinate
	ESC_GRADIENT,   // coordinate and two gradients
	ESC_UNKNOWN
};

E_SAMPLE_CALL sampleCallKind(const std::string& function)
{
	static const char* const coord[] = { "texture", "texture2D", "textureLod", "texture2DLod" };
	static const char* const projective[] = { "textureProj", "texture2DProj", "textureProjLod", "texture2DProjLod" };
	for (u32 i = 0; i < sizeof(coord) / sizeof(coord[0]); ++i)
		if (function == coord[i])
			return ESC_COORD;
	for (u32 i = 0; i < sizeof(projective) / sizeof(projective[0]); ++i)
		if (function == projective[i])
			return ESC_PROJECTIVE;
	if (function == "textureGrad")
		return ESC_GRADIENT;
	return ESC_UNKNOWN;
}

typedef std::pair<size_t, size_t> SRange;

// Reads the arguments that follow the sampler of a call, from pos (just after
// the sampler's name) to the closing parenthesis.
bool callArguments(const std::string& text, size_t pos, std::vector<SRange>& args)
{
	while (pos < text.size() && isspace(static_cast<unsigned char>(text[pos])))
		++pos;
	if (pos >= text.size() || text[pos] != ',')
		return false;
	size_t begin = ++pos;
	int depth = 0;
	for (; pos < text.size(); ++pos)
	{
		const char c = text[pos];
		if (c == '(' || c == '[')
			++depth;
		else if ((c == ')' || c == ']') && depth > 0)
			--depth;
		else if (depth == 0 && (c == ',' || c == ')'))
		{
			args.push_back(SRange(begin, pos));
			if (c == ')')
				return true;
			begin = pos + 1;
		}
	}
	return false;
}

struct SInsertion
{
	size_t Pos;
	std::string Text;
	bool operator<(const SInsertion& other) const { return Pos < other.Pos; }
};

void wrapArgument(std::vector<SInsertion>& edits, const SRange& arg, const char* function,
		const std::string& transform)
{
	SInsertion open = { arg.first, std::string(function) + "(" };
	SInsertion close = { arg.second, ", " + transform + ")" };
	edits.push_back(open);
	edits.push_back(close);
}

// Sends every 2D read of the sampler through the unit's coordinate transform.
bool rewriteSampling(std::string& source, const SD3D9Sampler& sampler, std::string& error)
{
	char transform[32];
	snprintf(transform, sizeof(transform), "vornTc[%u]", sampler.Unit);
	std::vector<SInsertion> edits;
	for (size_t p = findIdentifier(source, sampler.Name, 0); p != std::string::npos;
		p = findIdentifier(source, sampler.Name, p + sampler.Name.size()))
	{
		const size_t before = skipSpaceBackward(source, p);
		if (before == 0 || source[before - 1] != '(')
		{
			if (identifierBefore(source, before) == "sampler2D")
				continue; // its declaration
			error = "unsupported use of sampler " + sampler.Name;
			return false;
		}
		const std::string function = identifierBefore(source, skipSpaceBackward(source, before - 1));
		const E_SAMPLE_CALL kind = sampleCallKind(function);
		std::vector<SRange> args;
		if (kind == ESC_UNKNOWN || !callArguments(source, p + sampler.Name.size(), args) ||
			(kind == ESC_GRADIENT && args.size() < 3))
		{
			error = "unsupported texture function " + function + " on sampler " + sampler.Name;
			return false;
		}
		wrapArgument(edits, args[0], kind == ESC_PROJECTIVE ? "vornRttProj" : "vornRtt", transform);
		if (kind == ESC_GRADIENT)
		{
			wrapArgument(edits, args[1], "vornRttGrad", transform);
			wrapArgument(edits, args[2], "vornRttGrad", transform);
		}
	}
	std::stable_sort(edits.begin(), edits.end());
	for (size_t i = edits.size(); i-- > 0;)
		source.insert(edits[i].Pos, edits[i].Text);
	return true;
}

// Position after the leading preprocessor lines (#version, #extension, ...).
size_t afterPreprocessorLines(const std::string& source)
{
	size_t pos = 0;
	while (pos < source.size())
	{
		size_t end = source.find('\n', pos);
		end = (end == std::string::npos) ? source.size() : end + 1;
		size_t first = pos;
		while (first < end && isspace(static_cast<unsigned char>(source[first])))
			++first;
		if (first < end && source[first] != '#')
			break;
		pos = end;
	}
	return pos;
}

} // end anonymous namespace


std::string d3d9VertexInput(const std::string& usage, u32 index)
{
	if (usage == "POSITION" && index == 0)
		return "gl_Vertex";
	if (usage == "NORMAL" && index == 0)
		return "vec4(gl_Normal, 1.0)";
	if (usage == "COLOR" && index == 0)
		return "gl_Color";
	if (usage == "COLOR" && index == 1)
		return "gl_SecondaryColor";
	// the engine's tangent vertices carry tangent and binormal in the second
	// and third texture coordinates
	if (usage == "TANGENT" && index == 0)
		return "gl_MultiTexCoord1";
	if (usage == "BINORMAL" && index == 0)
		return "gl_MultiTexCoord2";
	if (usage == "TEXCOORD" && index < 8)
	{
		char name[24];
		snprintf(name, sizeof(name), "gl_MultiTexCoord%u", index);
		return name;
	}
	return "";
}


bool containsGlslIdentifier(const std::string& text, const std::string& name)
{
	return findIdentifier(text, name, 0) != std::string::npos;
}


bool replaceGlslDeclaration(std::string& source, const std::string& name,
		const std::string& declaration)
{
	const size_t p = findIdentifier(source, name, 0);
	if (p == std::string::npos)
		return false;
	const size_t lineStart = source.rfind('\n', p);
	const size_t begin = (lineStart == std::string::npos) ? 0 : lineStart + 1;
	const size_t end = source.find(';', p);
	if (end == std::string::npos || source.find('\n', p) < end)
		return false;
	source.replace(begin, end + 1 - begin, declaration);
	return true;
}


bool finishD3D9GlslStage(const SD3D9GlslStage& stage, std::string& glsl, std::string& error)
{
	std::string body = stage.Source;
	if (body.compare(0, 8, "#version") == 0)
		body.erase(0, body.find('\n') + 1);

	const size_t entry = body.find("void main()");
	if (entry == std::string::npos)
	{
		error = "translated shader has no main()";
		return false;
	}
	body.replace(entry, 11, "void vornMain()");

	bool samples2D = false;
	for (u32 i = 0; i < stage.Samplers.size(); ++i)
	{
		if (stage.Samplers[i].Cube)
			continue;
		samples2D = true;
		if (!rewriteSampling(body, stage.Samplers[i], error))
			return false;
	}

	std::string declarations;
	if (stage.Vertex)
		declarations += ClipDeclarations;
	if (samples2D)
		declarations += SamplingDeclarations;
	if (!stage.Colour0.empty())
		declarations += FogDeclarations;
	declarations += stage.Declarations;
	body.insert(afterPreprocessorLines(body), declarations);

	glsl = stage.Version + "\n" + body;
	glsl += "\nvoid main()\n{\n" + stage.Prologue + "    vornMain();\n" + stage.Epilogue;
	if (stage.Vertex)
		glsl += "    gl_Position = vornClip(gl_Position);\n";
	else if (containsGlslIdentifier(glsl, "gl_FragDepth"))
		glsl += "    gl_FragDepth = 0.5 + 0.5 * gl_FragDepth;\n";
	if (!stage.Colour0.empty())
		glsl += "    if (vornFog.x != 0.0)\n        " + stage.Colour0 + ".rgb = mix(vornFogColour, " +
			stage.Colour0 + ".rgb, vornFogFactor(1.0 / gl_FragCoord.w));\n";
	glsl += "}\n";
	return true;
}

} // end namespace video
} // end namespace irr
