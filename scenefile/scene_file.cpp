// The scene file facade: the reader is chosen by the file's name.
#include <cstring>

#include "scene_source.h"

// Matches anywhere in the name, so "a.vorn.bak" counts as binary; ".lws.ini" is tested first.
int32_t vnSceneFileType(const char *name) {
  if (std::strstr(name, ".lws.ini")) return SCENE_KIND_TEXT;
  if (std::strstr(name, ".vorn")) return SCENE_KIND_BINARY;
  return SCENE_KIND_NONE;
}

// Only binary scenes open; text scenes give null like unknown names.
SceneSource *vnSceneFileOpen(const char *name) {
  if (vnSceneFileType(name) != SCENE_KIND_BINARY) return nullptr;
  SceneSource *source = vnBinSceneOpen(name);
  if (source) source->kind = SCENE_KIND_BINARY;
  return source;
}

// Null and non-binary sources are ignored.
void vnSceneFileClose(SceneSource *source) {
  if (source && source->kind == SCENE_KIND_BINARY) vnBinSceneClose(source);
}

int32_t vnSceneFileSaveBinary(SceneSource *source, const char *path) {
  if (!source || source->kind != SCENE_KIND_BINARY) return -1;
  return vnBinSceneSaveBinary(source, path);
}
