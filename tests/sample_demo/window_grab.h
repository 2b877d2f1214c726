// The picture of a top-level window as the X server holds it.
#pragma once

#include <string>

#include "image_writer.h"

namespace sample_demo {

// The window's pixels, opaque, top row first; an empty image when the
// window is gone or the display cannot be opened.
vorn_test::Image grabWindow(unsigned long window);

}  // namespace sample_demo
