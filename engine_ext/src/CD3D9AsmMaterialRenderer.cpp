// Material renderer for Direct3D 9 assembly shaders on the OpenGL driver.

// GL 2.0+ entry points are called directly; the engine links libGL.
#define GL_GLEXT_PROTOTYPES 1

#include "CD3D9AsmMaterialRenderer.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "COpenGLDriver.h"
#include "os.h"

#include <string.h>

namespace irr
{
namespace video
{

// The constructor only forwards to the base class; it stays private, so renderers are made only
// through createD3D9AsmMaterial.
CD3D9AsmMaterialRenderer::CD3D9AsmMaterialRenderer(COpenGLDriver* driver,
		IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData)
	: CD3D9MaterialRenderer(driver, callback, baseMaterial, userData)
{
}


// Each non-null program is assembled into its own stage; a null program leaves that stage empty,
// and build receives a null pointer for it.
s32 createD3D9AsmMaterial(COpenGLDriver* driver, const c8* vertexShaderProgram,
		const c8* pixelShaderProgram, IShaderConstantSetCallBack* callback,
		IMaterialRenderer* baseMaterial, s32 userData)
{
	// With neither program there is nothing to build, so the function refuses before allocating a
	// renderer.
	if (!vertexShaderProgram && !pixelShaderProgram)
	{
		os::Printer::log("Assembly shader material without a program", ELL_ERROR);
		return -1;
	}
	CD3D9AsmMaterialRenderer* renderer = new CD3D9AsmMaterialRenderer(driver, callback, baseMaterial, userData);
	SD3D9GlslStage vertex, pixel;
	std::string log;
	s32 type = -1;
	// The vertex program is translated first; if it fails, the pixel program is never tried and
	// type stays -1. The translator fills Files[0].Layout and Files[1].Layout here, and onLinked
	// later reads them.
	if (vertexShaderProgram && !translateD3D9Assembly(vertexShaderProgram, true, vertex, renderer->Files[0].Layout, log))
		CD3D9MaterialRenderer::logFailure("Vertex shader failed to assemble", log);
	else if (pixelShaderProgram && !translateD3D9Assembly(pixelShaderProgram, false, pixel, renderer->Files[1].Layout, log))
		CD3D9MaterialRenderer::logFailure("Pixel shader failed to assemble", log);
	else
		type = renderer->build(vertexShaderProgram ? &vertex : 0, pixelShaderProgram ? &pixel : 0);
	// drop releases the reference taken by new on every path, the failure paths included.
	renderer->drop();
	return type;
}


// Runs once the program is linked. Each stage's 256 registers start at zero. Registers fixed by
// "def" are preloaded and flagged so that later set calls skip them. The uniform location is
// looked up in Program2, or is -1 when the stage has no uniform name.
bool CD3D9AsmMaterialRenderer::onLinked()
{
	for (u32 f = 0; f < 2; ++f)
	{
		SRegisterFile& file = Files[f];
		file.Registers.assign(D3D9_CONSTANT_REGISTERS * 4, 0.f);
		file.Defined.assign(D3D9_CONSTANT_REGISTERS, false);
		for (u32 i = 0; i < file.Layout.Defined.size(); ++i)
		{
			const u32 r = file.Layout.Defined[i].first;
			memcpy(&file.Registers[r * 4], &file.Layout.Defined[i].second[0], sizeof(f32) * 4);
			file.Defined[r] = true;
		}
		// Slots holds the ranges packed end to end; for example, ranges (0,4) and (10,2) give 6
		// slots, or 24 floats.
		u32 slots = 0;
		for (u32 i = 0; i < file.Layout.Ranges.size(); ++i)
			slots += file.Layout.Ranges[i].second;
		file.Slots.assign(slots * 4, 0.f);
		file.Location = file.Layout.UniformName.empty() ? -1 :
			glGetUniformLocation(Program2, file.Layout.UniformName.c_str());
	}
	return true;
}


void CD3D9AsmMaterialRenderer::SRegisterFile::set(const f32* data, s32 first, s32 count)
{
	// A null pointer or negative start is ignored. A zero or negative count copies nothing, but
	// the file is still marked dirty.
	if (!data || first < 0)
		return;
	// Registers past c255 are dropped; first = 254 with count = 4 writes only c254 and c255.
	for (s32 i = 0; i < count && first + i < static_cast<s32>(D3D9_CONSTANT_REGISTERS); ++i)
	{
		if (!Defined[first + i])
			memcpy(&Registers[(first + i) * 4], data + i * 4, sizeof(f32) * 4);
	}
	Dirty = true;
}


// Called before drawing. Only dirty stages with a uniform are uploaded, and a stage with Location
// -1 stays dirty.
void CD3D9AsmMaterialRenderer::flushConstants()
{
	for (u32 f = 0; f < 2; ++f)
	{
		SRegisterFile& file = Files[f];
		if (!file.Dirty || file.Location < 0 || file.Slots.empty())
			continue;
		f32* slot = &file.Slots[0];
		for (u32 i = 0; i < file.Layout.Ranges.size(); ++i)
		{
			const u32 first = file.Layout.Ranges[i].first;
			// The copy is clamped to the register file, while slot still advances by the full
			// range. A range starting at c250 with count 10 copies 6 registers and advances 10
			// slots.
			const u32 count = core::min_(file.Layout.Ranges[i].second, D3D9_CONSTANT_REGISTERS - core::min_(first, D3D9_CONSTANT_REGISTERS));
			memcpy(slot, &file.Registers[first * 4], sizeof(f32) * 4 * count);
			slot += file.Layout.Ranges[i].second * 4;
		}
		// All slots go up in one call; ranges (0,4) and (10,2) upload c0..c3 then c10..c11 as 6
		// vec4 values.
		glUniform4fv(file.Location, static_cast<GLsizei>(file.Slots.size() / 4), &file.Slots[0]);
		file.Dirty = false;
	}
}


// Register-indexed constants go to the vertex file, index 0; the pixel setter below uses index 1.
void CD3D9AsmMaterialRenderer::setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
	Files[0].set(data, startRegister, constantAmount);
}


void CD3D9AsmMaterialRenderer::setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount)
{
	Files[1].set(data, startRegister, constantAmount);
}


// Assembly shaders have no names for their constants.
bool CD3D9AsmMaterialRenderer::setVertexShaderConstant(const c8*, const f32*, int) { return false; }
bool CD3D9AsmMaterialRenderer::setVertexShaderConstant(const c8*, const bool*, int) { return false; }
bool CD3D9AsmMaterialRenderer::setVertexShaderConstant(const c8*, const s32*, int) { return false; }
bool CD3D9AsmMaterialRenderer::setPixelShaderConstant(const c8*, const f32*, int) { return false; }
bool CD3D9AsmMaterialRenderer::setPixelShaderConstant(const c8*, const bool*, int) { return false; }
bool CD3D9AsmMaterialRenderer::setPixelShaderConstant(const c8*, const s32*, int) { return false; }

} // end namespace video
} // end namespace irr

#endif
