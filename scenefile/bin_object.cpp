// Objects of binary scenes.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bin_accessors.h"
#include "chan_eval.h"

namespace {

// Direct indexing: index must lie within [0, objectCount).
const ObjectRec &objectAt(SceneSource *source, int32_t index) {
  return source->model->objects[index];
}

// The layer number that name gives after base and ":Layer", read as a
// decimal integer would be by "%d"; 1 when name does not have that form. The
// base is matched as plain text.
int32_t layerNumber(const char *name, const char *base, size_t baseLength) {
  static const char marker[] = ":Layer";
  // Example with base "ship": "ship:Layer3" gives 3, while a null name, "boat:Layer3", "ship" or
  // "ship:Part3" each give 1.
  if (!name || std::strncmp(name, base, baseLength) != 0) return 1;
  const char *rest = name + baseLength;
  if (std::strncmp(rest, marker, sizeof marker - 1) != 0) return 1;
  const char *digits = rest + sizeof marker - 1;
  char *end = nullptr;
  // errno is reset so that an ERANGE seen afterwards can only come from this strtol.
  errno = 0;
  // strtol skips leading spaces, accepts a sign and stops at the first non-digit. So
  // "ship:Layer-2" gives -2 and "ship:Layer2b" gives 2.
  const long layer = std::strtol(digits, &end, 10);
  // With no digits, as in "ship:Layer", end stays at digits and the result is 1.
  if (end == digits) return 1;
  // Both tests are needed. Where long is 64 bits, a large value exceeds INT_MAX without ERANGE;
  // where it is 32 bits, strtol saturates and sets ERANGE instead.
  if (layer > INT_MAX || (errno == ERANGE && layer > 0)) return INT_MAX;
  if (layer < INT_MIN || (errno == ERANGE && layer < 0)) return INT_MIN;
  return static_cast<int32_t>(layer);
}

// The scene object's first surface slot at time 0, or 0.0 without one.
float firstSurfaceValue(SceneSource *source, int32_t index, SurfaceChannel channel) {
  const SceneObjectRec *sceneObject = objectAt(source, index).sceneObject;
  if (!sceneObject || sceneObject->surfaceCount < 1) return 0.0f;
  // Always read at time 0, since these accessors take no time.
  return vnValueFloat(source->model, &sceneObject->surfaces[0].slots[channel], 0.0f);
}

}  // namespace

int32_t vnBinObjectCount(SceneSource *source) { return source->model->objectCount; }
const char *vnBinObjectName(SceneSource *source, int32_t index) {
  return objectAt(source, index).name;
}
const char *vnBinObjectFileName(SceneSource *source, int32_t index) {
  return objectAt(source, index).filename;
}

// A source file "x.lwo" and the object name "x:Layer<n>" give
// "x.layer<n>.x"; a file without ".lwo" is loaded as it is.
const char *vnBinObjectMeshFileName(SceneSource *source, int32_t index) {
  static char result[MESH_FILE_NAME_SIZE];
  const ObjectRec &object = objectAt(source, index);
  const char *file = object.filename ? object.filename : "";
  // The first ".lwo" anywhere in the path ends the base, so "a.lwo.bak" has base "a". The base
  // keeps any directory part, and the object name must begin with that same text.
  const char *lwo = std::strstr(file, ".lwo");
  int written;
  if (!lwo) {
    written = std::snprintf(result, sizeof result, "%s", file);
  } else {
    const size_t baseLength = static_cast<size_t>(lwo - file);
    const int32_t layer = layerNumber(object.name, file, baseLength);
    // Example: file "ship.lwo" with name "ship:Layer2" gives "ship.layer2.x"; with name "ship" it
    // gives "ship.layer1.x".
    written = std::snprintf(result, sizeof result, "%.*s.layer%d.x", static_cast<int>(baseLength),
                            file, layer);
  }
  // snprintf reports the length it needed, so a result of 256 characters or more becomes empty
  // rather than cut short. A negative result is an output error.
  if (written < 0 || written >= MESH_FILE_NAME_SIZE) result[0] = '\0';
  return result;
}

int32_t vnBinObjectIsEmpty(SceneSource *source, int32_t index) {
  const ObjectRec &object = objectAt(source, index);
  // Either no points or no polygons marks the object as empty.
  return object.numPoints == 0 || object.numPolygons == 0 ? 1 : 0;
}

int32_t vnBinObjectShadowOpts(SceneSource *source, int32_t index) {
  return objectAt(source, index).shadowOpts;
}
int32_t vnBinObjectFlags(SceneSource *source, int32_t index) {
  return objectAt(source, index).flags;
}

vnVec3 vnBinObjectTransform(SceneSource *source, int32_t index, int32_t selector, float time) {
  return vnBinTransformAt(source->model, objectAt(source, index).transformChannels, selector, true,
                          time);
}

int32_t vnBinObjectConstantOne(SceneSource *) { return 1; }

float vnBinObjectTransparency(SceneSource *source, int32_t index) {
  return firstSurfaceValue(source, index, SURFACE_TRANSPARENCY);
}

float vnBinObjectTranslucency(SceneSource *source, int32_t index) {
  return firstSurfaceValue(source, index, SURFACE_TRANSLUCENCY);
}

int32_t vnBinObjectSurfaceCount(SceneSource *source, int32_t index) {
  const SceneObjectRec *sceneObject = objectAt(source, index).sceneObject;
  // An object without a scene object reports no surfaces.
  return sceneObject ? sceneObject->surfaceCount : 0;
}

// Positional initialisation, in the member order of ObjectFuncs.
const ObjectFuncs vnBinObjectFuncs = {
    vnBinObjectCount,        vnBinObjectName,         vnBinObjectFileName,
    vnBinObjectMeshFileName, vnBinObjectIsEmpty,      vnBinObjectShadowOpts,
    vnBinObjectFlags,        vnBinObjectTransform,    vnBinObjectConstantOne,
    vnBinObjectTransparency, vnBinObjectTranslucency, vnBinObjectSurfaceCount,
    vnBinObjectSurfacesAt,
};
