// Direct3D 9 shader assembly (vs_1_1..vs_3_0, ps_1_1..ps_3_0) to GLSL
// through libmojoshader.

#ifndef __C_D3D9_ASM_TRANSLATOR_H_INCLUDED__
#define __C_D3D9_ASM_TRANSLATOR_H_INCLUDED__

#include "CD3D9GlslStage.h"

namespace irr
{
namespace video
{

//! Number of float constant registers of a stage (c0..c255).
const u32 D3D9_CONSTANT_REGISTERS = 256;

//! How a translated assembly stage reads its float constant registers.
struct SD3D9AsmConstants
{
	//! GLSL uniform array that holds the registers the stage reads.
	std::string UniformName;
	//! Registers in the order of the array's slots: first register and count.
	std::vector<std::pair<u32, u32> > Ranges;
	//! Registers given by "def" in the shader; they keep these values.
	std::vector<std::pair<u32, std::vector<f32> > > Defined;
};

//! Assembles and translates one stage; vertex tells which stage the text
//! must be. On failure log holds the assembler's messages.
bool translateD3D9Assembly(const char* source, bool vertex, SD3D9GlslStage& stage,
		SD3D9AsmConstants& constants, std::string& log);

} // end namespace video
} // end namespace irr

#endif
