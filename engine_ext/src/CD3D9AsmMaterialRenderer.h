// Material renderer for Direct3D 9 assembly shaders on the OpenGL driver,
// with constants set by register.

#ifndef __C_D3D9_ASM_MATERIAL_RENDERER_H_INCLUDED__
#define __C_D3D9_ASM_MATERIAL_RENDERER_H_INCLUDED__

#include "CD3D9MaterialRenderer.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "CD3D9AsmTranslator.h"

namespace irr
{
namespace video
{

//! Assembles and translates Direct3D 9 assembly and adds its material
//! renderer to the driver; returns the material type, or -1 after logging the
//! assembler's messages. A null program leaves its stage to the fixed pipeline.
s32 createD3D9AsmMaterial(COpenGLDriver* driver, const c8* vertexShaderProgram,
	const c8* pixelShaderProgram, IShaderConstantSetCallBack* callback,
	IMaterialRenderer* baseMaterial, s32 userData);

class CD3D9AsmMaterialRenderer : public CD3D9MaterialRenderer
{
public:
	virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount=1);
	virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount=1);
	virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count);
	virtual bool setVertexShaderConstant(const c8* name, const bool* bools, int count);
	virtual bool setVertexShaderConstant(const c8* name, const s32* ints, int count);
	virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count);
	virtual bool setPixelShaderConstant(const c8* name, const bool* bools, int count);
	virtual bool setPixelShaderConstant(const c8* name, const s32* ints, int count);

protected:
	virtual bool onLinked();
	virtual void flushConstants();

private:
	friend s32 createD3D9AsmMaterial(COpenGLDriver*, const c8*, const c8*,
		IShaderConstantSetCallBack*, IMaterialRenderer*, s32);

	CD3D9AsmMaterialRenderer(COpenGLDriver* driver, IShaderConstantSetCallBack* callback,
		IMaterialRenderer* baseMaterial, s32 userData);

	//! The float constant registers of one stage.
	struct SRegisterFile
	{
		SRegisterFile() : Location(-1), Dirty(true) {}

		void set(const f32* data, s32 first, s32 count);

		SD3D9AsmConstants Layout;
		std::vector<f32> Registers;
		//! Registers given by "def", which setting does not change.
		std::vector<bool> Defined;
		//! The registers in the order of the uniform array's slots.
		std::vector<f32> Slots;
		GLint Location;
		bool Dirty;
	};

	SRegisterFile Files[2]; // vertex, pixel
};

} // end namespace video
} // end namespace irr

#endif
#endif
