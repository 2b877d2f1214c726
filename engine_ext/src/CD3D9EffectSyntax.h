// The Direct3D 9 HLSL compiler parses effect-file syntax that glslang's HLSL
// front end does not know; compiling one entry point, it ignores it.

#ifndef __C_D3D9_EFFECT_SYNTAX_H_INCLUDED__
#define __C_D3D9_EFFECT_SYNTAX_H_INCLUDED__

#include <string>

namespace irr
{
namespace video
{

//! Blanks out the effect-only parts of an HLSL source: technique blocks,
//! texture declarations and the sampler_state initializers of samplers. The
//! text keeps its length and lines, so messages keep their line numbers.
std::string withoutEffectSyntax(const std::string& source);

} // end namespace video
} // end namespace irr

#endif
