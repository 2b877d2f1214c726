/*
 * Each call opens its own connection to the X server and closes it before returning; it either
 * reads the engine window's caption or sends that window a close request. engineWindow takes the
 * X11 window id from the driver's exposed OpenGL data, so both calls need a driver that fills that
 * data.
 */
#include "x11_window.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

Window engineWindow(irr::video::IVideoDriver* driver) {
  return driver->getExposedVideoData().OpenGLLinux.X11Window;
}

}  // namespace

std::string windowCaption(irr::video::IVideoDriver* driver) {
  Display* display = XOpenDisplay(nullptr);
  XTextProperty name;
  std::string caption = "<none>";
  if (XGetWMName(display, engineWindow(driver), &name)) {
    caption.assign(reinterpret_cast<const char*>(name.value), name.nitems);
    XFree(name.value);
  }
  XCloseDisplay(display);
  return caption;
}

void requestWindowClose(irr::video::IVideoDriver* driver) {
  Display* display = XOpenDisplay(nullptr);
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = engineWindow(driver);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // The event goes straight to the engine window with no event mask, so it reaches the client that
  // owns the window.
  XSendEvent(display, engineWindow(driver), False, NoEventMask, &event);
  XCloseDisplay(display);
}
