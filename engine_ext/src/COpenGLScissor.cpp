// Scissor rectangle of the OpenGL driver. The engine itself only scissors
// inside its clipped 2D draws and switches the test off after each, so a
// rectangle set here stays until it is lifted.
#include "IrrCompileConfig.h"
#include "DriverScissor.h"

#ifdef _IRR_COMPILE_WITH_OPENGL_
#include "COpenGLDriver.h"
#endif

namespace irr
{
namespace video
{

bool setDriverScissor(IVideoDriver* driver, const core::rect<s32>* rect)
{
#ifdef _IRR_COMPILE_WITH_OPENGL_
	if (!driver || driver->getDriverType() != EDT_OPENGL)
		return false;
	if (!rect)
	{
		glDisable(GL_SCISSOR_TEST);
		return true;
	}
	// OpenGL counts rows from the bottom of the target.
	const core::dimension2d<u32>& size = driver->getCurrentRenderTargetSize();
	glEnable(GL_SCISSOR_TEST);
	glScissor(rect->UpperLeftCorner.X, static_cast<s32>(size.Height) - rect->LowerRightCorner.Y,
		rect->getWidth(), rect->getHeight());
	return true;
#else
	return false;
#endif
}

} // end namespace video
} // end namespace irr
