// Saves the picture of the window with the given caption as a PNG file:
// grab_window CAPTION FILE.png. Exit status 1 when there is no such window
// or the file cannot be written.
#include <cstdio>

#include "window_grab.h"
#include "x11_screen.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: grab_window CAPTION FILE.png\n");
    return 2;
  }
  const unsigned long window = vorn_test::findWindow(argv[1]);
  if (window == 0) return 1;
  const vorn_test::Image image = sample_demo::grabWindow(window);
  if (image.width == 0 || !vorn_test::writePng(argv[2], image)) return 1;
  return 0;
}
