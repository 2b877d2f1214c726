// Runs the setup without a setup file and with the dialog allowed, and
// prints what it settled on: the result, then width, height, bits,
// windowed, vsync, fps, antialias, shaders, hide_mouse and the post-effects
// flag.
#include <cstdio>

#include "setup.h"

int main() {
  vnSettings s;
  const int32_t result = vnSetupSettings(&s, "no-such-setup-file.ini", 1, -1);
  std::printf("%d", result);
  if (result == 0) {
    std::printf(" %d %d %d %d %d %d %d %d %d %d", s.width, s.height, s.bits, s.windowed, s.vsync,
                s.fps, s.antialias, s.shaders, s.hide_mouse, vnSetupShadersEnabled());
  }
  std::printf("\n");
  return 0;
}
