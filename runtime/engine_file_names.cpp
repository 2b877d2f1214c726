// The engine's file system opening names through the program's resolver.
#include "engine_file_names.h"

#include "path_resolver.h"

namespace {

irr::io::path resolveForEngine(const irr::io::path& name) {
  return vnResolvePath(name.c_str()).c_str();
}

}  // namespace

void vnEngineFindNamesInAnyCase(irr::io::IFileSystem* fileSystem) {
  fileSystem->setFileNameResolver(resolveForEngine);
}
