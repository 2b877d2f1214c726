// Fuzz target: the chunk walker over a block of memory with a chunk callback
// installed and the dump printer on, in its pretty and its raw form.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "chunk_walker.h"
#include "dump_printer.h"
#include "vnstream.h"

namespace {

volatile uint32_t sink;

void countChunk(vnStream*, int32_t depth, uint32_t parentId, uint32_t chunkId, int32_t dataOffset,
                uint32_t size) {
  sink =
      static_cast<uint32_t>(depth) ^ parentId ^ chunkId ^ static_cast<uint32_t>(dataOffset) ^ size;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The printer writes the tree on standard output: nobody reads it here.
  if (!std::freopen("/dev/null", "w", stdout)) return 1;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > INT32_MAX) return 0;
  // A copy of exactly the input's size, so that any read past it is seen.
  std::vector<uint8_t> bytes(data, data + size);
  dumpvorn_ext_set_callback(countChunk);
  for (int32_t mode : {DUMP_PRETTY, DUMP_RAW}) {
    vnStream* stream = vnMemStreamOpen(bytes.data(), static_cast<int32_t>(bytes.size()));
    if (!stream) return 0;
    dump_mode = mode;
    read_form(stream);
    vnStreamClose(stream);
  }
  dump_mode = DUMP_SILENT;
  dumpvorn_ext_set_callback(nullptr);
  return 0;
}
