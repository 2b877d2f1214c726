// Shows the setup dialog and prints its answer: the result, then width,
// height, bits, windowed, vsync, fps, antialias and shaders.
#include <cstdio>

#include "setup.h"

int main() {
  int32_t values[8] = {-7, -7, -7, -7, -7, -7, -7, -7};
  const int32_t result = vnSetupDialog(&values[0], &values[1], &values[2], &values[3], &values[4],
                                       &values[5], &values[6], &values[7]);
  std::printf("%d", result);
  for (int32_t value : values) std::printf(" %d", value);
  std::printf("\n");
  return 0;
}
