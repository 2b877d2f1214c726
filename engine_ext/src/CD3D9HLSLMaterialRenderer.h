// Material renderer for Direct3D 9 HLSL shaders on the OpenGL driver, with
// constants set by their HLSL names as through the D3DX constant table.

#ifndef __C_D3D9_HLSL_MATERIAL_RENDERER_H_INCLUDED__
#define __C_D3D9_HLSL_MATERIAL_RENDERER_H_INCLUDED__

#include "CD3D9MaterialRenderer.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_

namespace irr
{
namespace video
{

//! Translates HLSL and adds its material renderer to the driver; returns the
//! material type, or -1 after logging the compiler's messages. A null program
//! leaves its stage to the fixed pipeline.
s32 createD3D9HLSLMaterial(COpenGLDriver* driver,
	const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
	const c8* pixelShaderProgram, const c8* pixelShaderEntryPointName,
	IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData);

class CD3D9HLSLMaterialRenderer : public CD3D9MaterialRenderer
{
public:
	virtual bool setVertexShaderConstant(const c8* name, const f32* floats, int count);
	virtual bool setVertexShaderConstant(const c8* name, const bool* bools, int count);
	virtual bool setVertexShaderConstant(const c8* name, const s32* ints, int count);
	virtual void setVertexShaderConstant(const f32* data, s32 startRegister, s32 constantAmount=1);
	virtual bool setPixelShaderConstant(const c8* name, const f32* floats, int count);
	virtual bool setPixelShaderConstant(const c8* name, const bool* bools, int count);
	virtual bool setPixelShaderConstant(const c8* name, const s32* ints, int count);
	virtual void setPixelShaderConstant(const f32* data, s32 startRegister, s32 constantAmount=1);

protected:
	virtual bool onLinked();

private:
	friend s32 createD3D9HLSLMaterial(COpenGLDriver*, const c8*, const c8*, const c8*, const c8*,
		IShaderConstantSetCallBack*, IMaterialRenderer*, s32);

	CD3D9HLSLMaterialRenderer(COpenGLDriver* driver, IShaderConstantSetCallBack* callback,
		IMaterialRenderer* baseMaterial, s32 userData);

	//! A constant of one stage as the linked program has it.
	struct SConstant
	{
		std::string Name;
		GLint Location;
		GLenum Type;
		u32 Elements;
	};

	enum E_STAGE { ES_VERTEX = 0, ES_PIXEL = 1 };

	const SConstant* find(E_STAGE stage, const c8* name);
	//! Sets a constant from floats or from ints (the other is null),
	//! converted to the constant's type as the D3DX constant table does.
	bool setValues(E_STAGE stage, const c8* name, const f32* floats, const s32* ints, int count);
	bool setBools(E_STAGE stage, const c8* name, const bool* bools, int count);
	void refuseRegisters();

	std::vector<SConstant> Constants[2];
	//! Names set but not in the program, reported once each.
	std::vector<std::string> Unknown[2];
	//! Constants set by register were reported.
	bool RegistersRefused;
};

} // end namespace video
} // end namespace irr

#endif
#endif
