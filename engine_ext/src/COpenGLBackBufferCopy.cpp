// Copy of the back buffer into a render target texture of the OpenGL driver.
#include "IrrCompileConfig.h"

#if defined(_IRR_COMPILE_WITH_OPENGL_) && defined(_IRR_COMPILE_WITH_X11_DEVICE_)

#include "COpenGLDriver.h"
#include "COpenGLTexture.h"

namespace irr
{
namespace video
{

namespace
{
	// glBlitFramebuffer of GL 3.0 and ARB_framebuffer_object, or its
	// EXT_framebuffer_blit twin; 0 when the driver has neither.
	PFNGLBLITFRAMEBUFFERPROC blitFunction(const COpenGLDriver* driver)
	{
		const c8* name = 0;
		if (driver->Version >= 300 || driver->queryOpenGLFeature(COpenGLExtensionHandler::IRR_ARB_framebuffer_object))
			name = "glBlitFramebuffer";
		else if (driver->queryOpenGLFeature(COpenGLExtensionHandler::IRR_EXT_framebuffer_blit))
			name = "glBlitFramebufferEXT";
		if (!name)
			return 0;
		return reinterpret_cast<PFNGLBLITFRAMEBUFFERPROC>(
			glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
	}
}


//! Stretches the whole back buffer over the whole target with linear
//! filtering. Rows keep the order in which OpenGL draws into render targets
//! (bottom row first); the engine's 2D drawing and the Direct3D style shaders
//! turn render targets over when they read them, so uv (0,0) of the copy is
//! the top-left of the screen, as on Direct3D 9.
bool COpenGLDriver::copyBackBufferToTexture(ITexture* target)
{
	if (!target || target->getDriverType() != EDT_OPENGL || target->getTextureType() != ETT_2D)
		return false;

	COpenGLTexture* texture = static_cast<COpenGLTexture*>(target);
	if (!texture->isRenderTarget() || !texture->isFrameBufferObject())
		return false;
	const GLuint frameBuffer = static_cast<COpenGLFBOTexture*>(texture)->getOpenGLFrameBufferName();
	if (!frameBuffer)
		return false;

	const PFNGLBLITFRAMEBUFFERPROC blit = blitFunction(this);
	if (!blit)
		return false;

	GLint drawBinding = 0;
	GLint readBinding = 0;
	glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawBinding);
	glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readBinding);
	const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);

	while (glGetError() != GL_NO_ERROR)
	{
		// drop errors of earlier calls: the check below is about the copy
	}

	extGlBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
	GLint readBuffer = GL_BACK;
	glGetIntegerv(GL_READ_BUFFER, &readBuffer);
	glReadBuffer(GL_BACK);
	extGlBindFramebuffer(GL_DRAW_FRAMEBUFFER, frameBuffer);
	if (scissor)
		glDisable(GL_SCISSOR_TEST);

	const core::dimension2d<u32>& size = texture->getSize();
	blit(0, 0, ScreenSize.Width, ScreenSize.Height,
		0, 0, size.Width, size.Height,
		GL_COLOR_BUFFER_BIT, GL_LINEAR);
	const bool copied = glGetError() == GL_NO_ERROR;

	if (scissor)
		glEnable(GL_SCISSOR_TEST);
	glReadBuffer(readBuffer);
	extGlBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawBinding);
	extGlBindFramebuffer(GL_READ_FRAMEBUFFER, readBinding);
	return copied;
}

} // end namespace video
} // end namespace irr

#endif
