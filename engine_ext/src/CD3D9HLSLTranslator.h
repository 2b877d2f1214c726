// Direct3D 9 HLSL to GLSL: glslang's HLSL front end (Direct3D 9 compatible
// mode) makes SPIR-V, SPIRV-Cross makes GLSL of it.

#ifndef __C_D3D9_HLSL_TRANSLATOR_H_INCLUDED__
#define __C_D3D9_HLSL_TRANSLATOR_H_INCLUDED__

#include "CD3D9GlslStage.h"

namespace irr
{
namespace video
{

//! Prefix of the GLSL uniforms that hold a stage's HLSL constants: a constant
//! "Name" of the vertex stage is "vornVS<n>.Name" in the program.
const char* const D3D9_VERTEX_CONSTANTS_PREFIX = "vornVS";
const char* const D3D9_PIXEL_CONSTANTS_PREFIX = "vornPS";

//! Translates the entry point of the HLSL source for one stage.
/** Vertex inputs are read by semantic from the engine's vertex arrays,
outputs and pixel inputs meet by semantic, pixel outputs COLOR0..COLOR3 go
to draw buffers 0..3, samplers read the unit of their register (else the
next free one in declaration order). On failure log holds the compiler's
message. */
bool translateD3D9HLSL(const char* source, const char* entryPoint, bool vertex,
		SD3D9GlslStage& stage, std::string& log);

} // end namespace video
} // end namespace irr

#endif
