// Material renderer for Direct3D 9 style shaders on the OpenGL driver: a GLSL
// material renderer whose program comes from translated stages and which
// draws with Direct3D 9's conventions (clip space, pixel centres, render
// target orientation as the shaders see it).

#ifndef __C_D3D9_MATERIAL_RENDERER_H_INCLUDED__
#define __C_D3D9_MATERIAL_RENDERER_H_INCLUDED__

#include "IrrCompileConfig.h"
#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "COpenGLSLMaterialRenderer.h"
#include "CD3D9GlslStage.h"

namespace irr
{
namespace video
{

class CD3D9MaterialRenderer : public COpenGLSLMaterialRenderer
{
public:
	virtual void OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates, IMaterialRendererServices* services);

	virtual bool OnRender(IMaterialRendererServices* service, E_VERTEX_TYPE vtxtype);

	virtual void OnUnsetMaterial();

	//! Logs a failed translation with the translator's messages.
	static void logFailure(const c8* what, const std::string& messages);

protected:
	CD3D9MaterialRenderer(COpenGLDriver* driver, IShaderConstantSetCallBack* callback,
		IMaterialRenderer* baseMaterial, s32 userData);

	//! Compiles and links the stages (a null stage is left to the fixed
	//! pipeline) and registers the material; returns its type or -1.
	s32 build(const SD3D9GlslStage* vertex, const SD3D9GlslStage* pixel);

	//! Called with the linked program in use, before registration.
	virtual bool onLinked() = 0;

	//! Called after the callback has set the constants of a draw.
	virtual void flushConstants() {}

private:
	bool compileStage(const SD3D9GlslStage& stage, GLenum type);
	void setSamplerUnits(const std::vector<SD3D9Sampler>& samplers);

	void setFog(const SMaterial& material);

	GLint PixelShiftLocation;
	GLint TexTransformLocation;
	GLint FogLocation;
	GLint FogColourLocation;
	f32 TexTransform[D3D9_SAMPLER_UNITS * 2];
};

} // end namespace video
} // end namespace irr

#endif
#endif
