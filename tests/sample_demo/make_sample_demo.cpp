// Writes the sample demo: make_sample_demo FOLDER [--glow-off]
#include <cstdio>
#include <cstring>
#include <string>

#include "sample_content.h"

int main(int argc, char** argv) {
  // glowOff is set only when the third argument is exactly --glow-off.
  const bool glowOff = argc == 3 && std::strcmp(argv[2], "--glow-off") == 0;
  // Any other third argument, or a wrong count, prints the usage and exits 2.
  if (argc < 2 || (argc == 3 && !glowOff) || argc > 3) {
    std::fprintf(stderr, "usage: make_sample_demo FOLDER [--glow-off]\n");
    return 2;
  }
  // The writer takes "glow on", hence the negation; a failure exits 1.
  return sample_demo::writeSampleDemo(argv[1], !glowOff) ? 0 : 1;
}
