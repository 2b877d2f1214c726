// Stencil marks of the OpenGL driver: the following draws mark the pixels
// they cover in the stencil buffer of the current render target, or reach
// only the marked pixels.
#ifndef __DRIVER_STENCIL_H_INCLUDED__
#define __DRIVER_STENCIL_H_INCLUDED__

#include "IVideoDriver.h"

namespace irr
{
namespace video
{

//! How the following draws use the stencil buffer.
enum E_DRIVER_STENCIL
{
	//! no stencil test: draws neither read nor change the marks
	EDS_OFF = 0,
	//! every pixel a draw writes (that passes the depth test) is marked
	EDS_MARK,
	//! draws reach only the marked pixels and leave the marks as they are
	EDS_MARKED_ONLY
};

//! Sets how the following draws use the stencil buffer.
/** The setting holds across render target changes until it is changed;
the caller sets EDS_OFF before other draws and clears (EDS_MARKED_ONLY keeps
clears off the stencil buffer). A target without a stencil buffer
is drawn as with EDS_OFF. Returns false, and changes nothing, for a driver
other than OpenGL. */
bool setDriverStencil(IVideoDriver* driver, E_DRIVER_STENCIL use);

//! Clears the stencil buffer of the current render target: no pixel is marked.
/** Like every clear, it is limited by a scissor rectangle (DriverScissor.h).
Returns false, and changes nothing, for a driver other than OpenGL. */
bool clearDriverStencil(IVideoDriver* driver);

} // end namespace video
} // end namespace irr

#endif
