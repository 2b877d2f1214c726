// A stage of a Direct3D 9 style shader after translation to GLSL, and the
// step that makes it draw in OpenGL as it would under Direct3D 9.

#ifndef __C_D3D9_GLSL_STAGE_H_INCLUDED__
#define __C_D3D9_GLSL_STAGE_H_INCLUDED__

#include "irrTypes.h"

#include <string>
#include <vector>

namespace irr
{
namespace video
{

//! Number of texture units the stages can name (s0..s15).
const u32 D3D9_SAMPLER_UNITS = 16;

//! A sampler of a translated stage: its GLSL name and the unit it reads.
struct SD3D9Sampler
{
	std::string Name;
	u32 Unit;
	bool Cube;
};

//! One translated stage, before the Direct3D 9 conventions are added.
struct SD3D9GlslStage
{
	SD3D9GlslStage() : Vertex(true) {}

	bool Vertex;
	//! Version line the stage is compiled with.
	std::string Version;
	//! The translator's GLSL text, with its own version line and "void main()".
	std::string Source;
	//! Declarations the prologue and epilogue need.
	std::string Declarations;
	//! Statements run before and after the translated entry point.
	std::string Prologue;
	std::string Epilogue;
	std::vector<SD3D9Sampler> Samplers;
	//! Pixel stages: the variable that ends as the colour of draw buffer 0,
	//! which the fixed-function fog blends after the shader; "" for none.
	std::string Colour0;
};

//! Builds the final GLSL text of a stage: the version line, the declarations
//! of the Direct3D 9 conventions, the translated source with its entry point
//! renamed, and a main() that runs prologue, entry point and epilogue.
/** Vertex stages map Direct3D 9 clip space (depth 0..w, pixel centres on
integer coordinates) to OpenGL's; 2D texture reads go through a per-unit
transform so that a render target's uv (0,0) is its top-left pixel; pixel
stages blend the material's fog into colour 0 after the shader, as
Direct3D 9 does after shader model 2 pixel shaders.
Returns false with a message when the text cannot be rewritten. */
bool finishD3D9GlslStage(const SD3D9GlslStage& stage, std::string& glsl, std::string& error);

//! Replaces the line that declares the GLSL variable name (an input or output
//! of the translated text) by the given declaration. False when not found.
bool replaceGlslDeclaration(std::string& source, const std::string& name,
		const std::string& declaration);

//! The engine's vertex data for a vertex input usage ("POSITION", "NORMAL",
//! "COLOR", "TEXCOORD", "TANGENT", "BINORMAL") and index, as a vec4 GLSL
//! expression with Direct3D 9's defaults for missing components; "" when the
//! engine's vertex layouts carry no such data.
std::string d3d9VertexInput(const std::string& usage, u32 index);

//! True when name occurs in text as a whole identifier.
bool containsGlslIdentifier(const std::string& text, const std::string& name);

} // end namespace video
} // end namespace irr

#endif
