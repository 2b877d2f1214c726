// Reads a window's pixels from the X server with XGetImage.
#include "window_grab.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace sample_demo {

namespace {

// A window that goes away meanwhile must not end the caller.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// The 8-bit value of a colour channel given by its mask.
uint8_t channel(unsigned long pixel, unsigned long mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  const unsigned long max = mask >> shift;
  return static_cast<uint8_t>(((pixel & mask) >> shift) * 255 / max);
}

}  // namespace

vorn_test::Image grabWindow(unsigned long window) {
  vorn_test::Image image;
  XSetErrorHandler(ignoreError);
  Display* display = XOpenDisplay(nullptr);
  if (!display) return image;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) && attributes.width > 0 &&
      attributes.height > 0) {
    XImage* x = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (x) {
      image = vorn_test::Image(static_cast<uint32_t>(attributes.width),
                               static_cast<uint32_t>(attributes.height));
      for (int y = 0; y < attributes.height; ++y)
        for (int xx = 0; xx < attributes.width; ++xx) {
          const unsigned long p = XGetPixel(x, xx, y);
          image.set(
              static_cast<uint32_t>(xx), static_cast<uint32_t>(y),
              {channel(p, x->red_mask), channel(p, x->green_mask), channel(p, x->blue_mask), 255});
        }
      XDestroyImage(x);
    }
  }
  XCloseDisplay(display);
  return image;
}

}  // namespace sample_demo
