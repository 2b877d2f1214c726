// Material renderer for Direct3D 9 style shaders on the OpenGL driver.

// GL 2.0+ entry points are called directly; the engine links libGL.
#define GL_GLEXT_PROTOTYPES 1

#include "CD3D9MaterialRenderer.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_

#include "COpenGLDriver.h"
#include "IShaderConstantSetCallBack.h"
#include "os.h"

namespace irr
{
namespace video
{

namespace
{
// Vertical shift of the geometry in pixels is half a pixel less a 128th,
// so twice that in normalized device units per viewport height (see
// vornClip).
const f32 PixelShiftY = 1.f - 1.f / 64.f;
}


CD3D9MaterialRenderer::CD3D9MaterialRenderer(COpenGLDriver* driver,
		IShaderConstantSetCallBack* callback, IMaterialRenderer* baseMaterial, s32 userData)
	: COpenGLSLMaterialRenderer(driver, callback, baseMaterial, userData),
	PixelShiftLocation(-1), TexTransformLocation(-1), FogLocation(-1), FogColourLocation(-1)
{
	for (u32 i = 0; i < D3D9_SAMPLER_UNITS; ++i)
	{
		TexTransform[2 * i] = 1.f;
		TexTransform[2 * i + 1] = 0.f;
	}
}


void CD3D9MaterialRenderer::logFailure(const c8* what, const std::string& messages)
{
	os::Printer::log(what, messages.c_str(), ELL_ERROR);
}


bool CD3D9MaterialRenderer::compileStage(const SD3D9GlslStage& stage, GLenum type)
{
	std::string glsl, error;
	if (!finishD3D9GlslStage(stage, glsl, error))
	{
		logFailure("Could not prepare the translated shader", error);
		return false;
	}
	if (createShader(type, glsl.c_str()))
		return true;
	os::Printer::log("Translated shader", glsl.c_str(), ELL_DEBUG);
	return false;
}


void CD3D9MaterialRenderer::setSamplerUnits(const std::vector<SD3D9Sampler>& samplers)
{
	for (u32 i = 0; i < samplers.size(); ++i)
	{
		const GLint location = glGetUniformLocation(Program2, samplers[i].Name.c_str());
		if (location >= 0)
			glUniform1i(location, static_cast<GLint>(samplers[i].Unit));
	}
}


s32 CD3D9MaterialRenderer::build(const SD3D9GlslStage* vertex, const SD3D9GlslStage* pixel)
{
	if (!Driver->queryFeature(EVDF_ARB_GLSL) || Driver->Version < 200)
	{
		os::Printer::log("Direct3D 9 style shaders need OpenGL 2.0 shaders", ELL_ERROR);
		return -1;
	}
	createProgram();
	if ((vertex && !compileStage(*vertex, GL_VERTEX_SHADER)) ||
		(pixel && !compileStage(*pixel, GL_FRAGMENT_SHADER)) || !linkProgram())
		return -1;

	GLint previous = 0;
	glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
	glUseProgram(Program2);
	if (vertex)
		setSamplerUnits(vertex->Samplers);
	if (pixel)
		setSamplerUnits(pixel->Samplers);
	PixelShiftLocation = glGetUniformLocation(Program2, "vornPixelShift");
	TexTransformLocation = glGetUniformLocation(Program2, "vornTc");
	FogLocation = glGetUniformLocation(Program2, "vornFog");
	FogColourLocation = glGetUniformLocation(Program2, "vornFogColour");
	if (TexTransformLocation >= 0)
		glUniform2fv(TexTransformLocation, D3D9_SAMPLER_UNITS, TexTransform);
	const bool linked = onLinked();
	glUseProgram(previous);
	return linked ? Driver->addMaterialRenderer(this) : -1;
}


// The driver's fog for a material that enables it. Pixel and vertex fog both
// fog by view depth here; range fog is not done.
void CD3D9MaterialRenderer::setFog(const SMaterial& material)
{
	if (FogLocation < 0)
		return;
	SColor colour;
	E_FOG_TYPE type = EFT_FOG_LINEAR;
	f32 start = 0.f, end = 0.f, density = 0.f;
	bool pixelFog = false, rangeFog = false;
	Driver->getFog(colour, type, start, end, density, pixelFog, rangeFog);
	const f32 mode = !material.FogEnable ? 0.f :
		(type == EFT_FOG_LINEAR ? 1.f : (type == EFT_FOG_EXP ? 2.f : 3.f));
	glUniform4f(FogLocation, mode, start, end, density);
	glUniform3f(FogColourLocation, colour.getRed() / 255.f, colour.getGreen() / 255.f,
		colour.getBlue() / 255.f);
}


void CD3D9MaterialRenderer::OnSetMaterial(const SMaterial& material, const SMaterial& lastMaterial,
		bool resetAllRenderstates, IMaterialRendererServices* services)
{
	COpenGLSLMaterialRenderer::OnSetMaterial(material, lastMaterial, resetAllRenderstates, services);

	// Depth -w..w (see vornClip) lands where the engine's fixed-function
	// drawing puts Direct3D-style depth 0..w: 0.5..1.
	glDepthRange(0.5, 1.0);

	// Render targets hold their first row at the bottom: flip v for them.
	bool changed = false;
	for (u32 i = 0; i < D3D9_SAMPLER_UNITS; ++i)
	{
		const ITexture* texture = (i < MATERIAL_MAX_TEXTURES) ? material.getTexture(i) : 0;
		const f32 scale = (texture && texture->isRenderTarget()) ? -1.f : 1.f;
		if (TexTransform[2 * i] != scale)
		{
			TexTransform[2 * i] = scale;
			TexTransform[2 * i + 1] = (scale < 0.f) ? 1.f : 0.f;
			changed = true;
		}
	}
	if (changed && TexTransformLocation >= 0)
		glUniform2fv(TexTransformLocation, D3D9_SAMPLER_UNITS, TexTransform);

	setFog(material);
}


bool CD3D9MaterialRenderer::OnRender(IMaterialRendererServices*, E_VERTEX_TYPE)
{
	if (PixelShiftLocation >= 0)
	{
		GLint viewport[4] = { 0, 0, 0, 0 };
		glGetIntegerv(GL_VIEWPORT, viewport);
		if (viewport[2] > 0 && viewport[3] > 0)
			glUniform2f(PixelShiftLocation, 1.f / viewport[2], -PixelShiftY / viewport[3]);
	}
	if (CallBack)
		CallBack->OnSetConstants(this, UserData);
	flushConstants();
	return true;
}


void CD3D9MaterialRenderer::OnUnsetMaterial()
{
	COpenGLSLMaterialRenderer::OnUnsetMaterial();
	glDepthRange(0.0, 1.0);
}

} // end namespace video
} // end namespace irr

#endif
