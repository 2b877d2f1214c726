// Scissor rectangle of the OpenGL driver: limits the following draws to a
// rectangle of the current render target.
#ifndef __DRIVER_SCISSOR_H_INCLUDED__
#define __DRIVER_SCISSOR_H_INCLUDED__

#include "IVideoDriver.h"
#include "rect.h"

namespace irr
{
namespace video
{

//! Limits the following draws to the rectangle, in pixels of the current
//! render target from its top-left corner; a null rectangle lifts the limit.
/** The limit also holds for clears, so the caller lifts it before the next
render target change. Returns false, and changes nothing, for a driver other
than OpenGL. */
bool setDriverScissor(IVideoDriver* driver, const core::rect<s32>* rect);

} // end namespace video
} // end namespace irr

#endif
