// Fuzz target: a tar archive indexed by the tar reader, and every member
// read through the stream layer: byte by byte, by lines, by seeks and
// blocks, and loaded whole into memory.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "tarlib.h"
#include "vnstream.h"

namespace {

volatile int32_t sink;

void readMember(tarlib_arch* archive, const std::string& name) {
  vnStream* stream = vnTarStreamOpen(archive, name.c_str(), "rb");
  if (!stream) return;
  char line[64];
  for (int i = 0; i < 4; ++i) sink = vnStreamGetc(stream);
  while (vnStreamGets(line, sizeof line, stream)) sink = line[0];
  for (int32_t whence = 0; whence < 3; ++whence) {
    sink = vnStreamSeek(stream, -3, whence);
    sink = vnStreamSeek(stream, 5, whence);
    sink = vnStreamTell(stream);
  }
  vnStreamSeek(stream, 0, 0);
  char block[700];
  while (vnStreamRead(block, 3, sizeof block / 3, stream) > 0) sink = block[0];
  if (vnStream* whole = vnStreamLoadToMemory(stream)) {
    sink = vnStreamDataSize(whole);
    vnStreamClose(whole);
  }
  vnStreamClose(stream);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = vorn_fuzz::writeInput(data, size, "pack.tar");
  tarlib_arch archive;
  if (tarlib_arch_open_file(&archive, path.c_str()) != 0) return 0;
  for (int32_t i = 0; i < archive.entryCount; ++i) {
    const tarlib_entry& entry = archive.entries[i];
    readMember(&archive, std::string(entry.header, strnlen(entry.header, TARLIB_NAME_LENGTH)));
  }
  readMember(&archive, "missing");
  tarlib_arch_close(&archive);
  return 0;
}
