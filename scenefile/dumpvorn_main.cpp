// The dump tool: prints the chunk tree of one binary scene file.
#include <cstdio>
#include <cstdlib>

#include "chunk_walker.h"
#include "dump_printer.h"
#include "vnstream.h"

int dumpvorn_main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Usage: %s [> dump.dat] scene.vorn\n", argc > 0 ? argv[0] : "dumpvorn");
    std::exit(1);
  }
  vnStream *stream = vnStreamOpenInMemory(argv[1], "rb");
  if (!stream) {
    std::fprintf(stderr, "Cannot open file %s", argv[1]);
    return -1;
  }
  dump_mode = DUMP_PRETTY;
  const int result = read_form(stream);
  vnStreamClose(stream);
  // A string or property of the wrong size ends the tool with status 1.
  if (read_form_size_error) std::exit(1);
  return result;
}

int main(int argc, char **argv) { return dumpvorn_main(argc, argv); }
