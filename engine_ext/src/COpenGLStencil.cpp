// Stencil marks of the OpenGL driver. The engine sets the stencil state only
// inside its stencil shadow drawing, which saves and restores it, and keeps
// no copy of it; a setting made here stays until it is changed.
#include "IrrCompileConfig.h"
#include "DriverStencil.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_
#include "COpenGLDriver.h"
#endif

namespace irr
{
namespace video
{

#ifdef _IRR_COMPILE_WITH_OPENGL_
namespace
{
	// the value of a marked pixel; a cleared buffer holds 0
	const GLint MarkValue = 1;
	const GLuint AllBits = ~0u;

	bool isOpenGL(IVideoDriver* driver)
	{
		return driver && driver->getDriverType() == EDT_OPENGL;
	}
}
#endif

bool setDriverStencil(IVideoDriver* driver, E_DRIVER_STENCIL use)
{
#ifdef _IRR_COMPILE_WITH_OPENGL_
	if (!isOpenGL(driver))
		return false;
	switch (use)
	{
	case EDS_MARK:
		glEnable(GL_STENCIL_TEST);
		glStencilMask(AllBits);
		glStencilFunc(GL_ALWAYS, MarkValue, AllBits);
		glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
		break;
	case EDS_MARKED_ONLY:
		// with no bit writable, a renderer may test before running the
		// pixel shader even when the shader discards pixels
		glEnable(GL_STENCIL_TEST);
		glStencilMask(0);
		glStencilFunc(GL_EQUAL, MarkValue, AllBits);
		glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
		break;
	default:
		// every bit writable again, as the engine's stencil shadows and
		// clears expect
		glDisable(GL_STENCIL_TEST);
		glStencilMask(AllBits);
		break;
	}
	return true;
#else
	return false;
#endif
}

bool clearDriverStencil(IVideoDriver* driver)
{
#ifdef _IRR_COMPILE_WITH_OPENGL_
	if (!isOpenGL(driver))
		return false;
	glStencilMask(AllBits);
	glClearStencil(0);
	glClear(GL_STENCIL_BUFFER_BIT);
	return true;
#else
	return false;
#endif
}

} // end namespace video
} // end namespace irr
