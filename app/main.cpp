// The player program build/bin/vorn.
#include "modes.h"
#include "process.h"

int main(int argc, char** argv) {
  vnOpenClosedStandardStreams();
  return vnMain(argc, argv);
}
