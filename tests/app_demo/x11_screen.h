// What the demo tests ask of the X server: the player's window and the
// colours it shows. Kept apart because Xlib's macros clash with GoogleTest.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorn_test {

class ChildProcess;

struct Rgb {
  int r = -1, g = -1, b = -1;
};

struct Point {
  int x = 0, y = 0;
};

// The top-level window with this caption, or 0 when there is none.
unsigned long findWindow(const std::string& caption);
// The program's window with this caption once it is there; 0 when the
// program ended or the bound passed first (against hanging, not a speed test).
unsigned long waitForWindow(ChildProcess& program, const std::string& caption, int patienceMs);
// The window's size; 0 x 0 when it is gone.
void windowSize(unsigned long window, int* width, int* height);
// The colour of one pixel of the window as the X server holds it; r = -1
// when the window is gone.
Rgb windowPixel(unsigned long window, int x, int y);
// The colours of several pixels read in one image, so that all show the same
// frame; r = -1 for each when the window is gone.
std::vector<Rgb> windowPixels(unsigned long window, const std::vector<Point>& points);
// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
void requestClose(unsigned long window);

}  // namespace vorn_test
