// The player program build/bin/vorn.
#include "modes.h"

int main(int argc, char** argv) { return vnMain(argc, argv); }
