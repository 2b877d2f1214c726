// The player's window through Xlib: finding it, reading its pixels, closing it.
#include "x11_screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "child_process.h"

namespace vorn_test {

namespace {

// Xlib errors (a window that went away meanwhile) must not end the test.
int ignoreError(Display*, XErrorEvent*) { return 0; }

// Installs the error handler before connecting, so Xlib errors on this and every later connection
// in the process are ignored; returns null when no X server can be reached.
Display* openDisplay() {
  XSetErrorHandler(ignoreError);
  return XOpenDisplay(nullptr);
}

}  // namespace

// Opens and closes its own connection on each call. Only the root window's direct children are
// searched, and the first whose name exactly equals the caption wins.
unsigned long findWindow(const std::string& caption) {
  Display* display = openDisplay();
  if (!display) return 0;
  Window root = 0, parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  unsigned long found = 0;
  if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
    for (unsigned int i = 0; i < count && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(display, children[i], &name) && name) {
        if (caption == name) found = children[i];
        XFree(name);
      }
    }
    // XQueryTree can leave the list null when there are no children, so it is freed only if set.
    if (children) XFree(children);
  }
  XCloseDisplay(display);
  return found;
}

unsigned long waitForWindow(ChildProcess& program, const std::string& caption, int patienceMs) {
  constexpr int kPollMs = 20;
  // Only sleep time counts towards patienceMs, not the time spent searching, so the real wait can
  // run longer.
  for (int waited = 0; waited < patienceMs && program.running(); waited += kPollMs) {
    if (const unsigned long window = findWindow(caption)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return 0;
}

void windowSize(unsigned long window, int* width, int* height) {
  *width = *height = 0;
  Display* display = openDisplay();
  if (!display) return;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes)) {
    *width = attributes.width;
    *height = attributes.height;
  }
  XCloseDisplay(display);
}

Rgb windowPixel(unsigned long window, int x, int y) { return windowPixels(window, {{x, y}})[0]; }

std::vector<Rgb> windowPixels(unsigned long window, const std::vector<Point>& points) {
  std::vector<Rgb> colours(points.size());
  if (points.empty()) return colours;
  // Takes the bounding box of all points so a single XGetImage covers them. Example: points (2,5)
  // and (10,3) give left 2, top 3, right 10, bottom 5, a 9 x 3 image.
  int left = points[0].x, top = points[0].y, right = left, bottom = top;
  for (const Point& p : points) {
    left = std::min(left, p.x);
    right = std::max(right, p.x);
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  Display* display = openDisplay();
  if (!display) return colours;
  XImage* image = XGetImage(display, window, left, top, static_cast<unsigned>(right - left + 1),
                            static_cast<unsigned>(bottom - top + 1), AllPlanes, ZPixmap);
  // A null image, such as for a window that has gone, leaves every colour at -1.
  if (image) {
    for (size_t i = 0; i < points.size(); ++i) {
      const unsigned long p = XGetPixel(image, points[i].x - left, points[i].y - top);
      // The shifts expect 8-bit channels at bits 16, 8 and 0.
      colours[i].r = static_cast<int>((p & image->red_mask) >> 16);
      colours[i].g = static_cast<int>((p & image->green_mask) >> 8);
      colours[i].b = static_cast<int>(p & image->blue_mask);
    }
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return colours;
}

void requestClose(unsigned long window) {
  Display* display = openDisplay();
  if (!display) return;
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With no event mask, the event goes to the window's owner. XCloseDisplay flushes it before
  // returning.
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

}  // namespace vorn_test
