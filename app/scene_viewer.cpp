// The scene viewer and the converter entry.
#include "scene_viewer.h"

#include <cstring>
#include <string>

#include "frame.h"
#include "helpers.h"
#include "input.h"
#include "modes.h"
#include "runtime_limits.h"
#include "scene_animation.h"
#include "scene_source.h"
#include "scene_table.h"
#include "scene_view_clock.h"
#include "text_overlay.h"
#include "window.h"

namespace {

// The viewer's scene: slot 1, objects from id 1, lights and emitters from 0.
constexpr irr::s32 kViewSlot = 1;
constexpr irr::s32 kFirstObjectId = 1;
constexpr irr::s32 kFirstLightId = 0;
constexpr irr::s32 kFirstEmitterId = 0;
// While paused with the window in the background, a pass sleeps this long.
constexpr irr::u32 kInactiveSleepMs = 200;

constexpr char kConvertFilter[] =
    "Vorn Scene (lws.ini)\0*.lws.ini\0"
    "All\0*.*\0";

// Offers the loaded scene to the binary save as "<name>.bin". A scene that
// is binary already, or a binary copy ("ini.bin"), is not offered: its copy
// would be the file itself.
void saveBinaryCopy(const std::string& fileName, bool convert) {
  if (fileName.find("ini.bin") != std::string::npos) return;
  if (vnSceneFileType(fileName.c_str()) == 1) {
    if (convert)
      std::fprintf(stderr, "vnViewScene: %s is a binary scene already\n", fileName.c_str());
    return;
  }
  const std::string binaryName = fileName + ".bin";
  if (vnSceneSaveBinary(kViewSlot, binaryName.c_str()) != 0)
    vnErrorBox("Failed to save scene to binary %s", binaryName.c_str());
}

vnSceneViewKeys heldKeys() {
  return {vnKeyEnter() != 0, vnKeySpace() != 0, vnKeyShift() != 0, vnKeyArrowRight() != 0,
          vnKeyArrowLeft() != 0};
}

void play(const vnViewOptions& options) {
  const irr::s32 duration = vnSceneDurationMs(kViewSlot);
  const irr::s32 fps = vnSceneFps(kViewSlot);
  const irr::s32 firstFrame = vnSceneFirstFrame(kViewSlot);
  vnSceneShow(kViewSlot);
  vnSceneViewClock clock = vnSceneViewClockStart(vnTimeMs(), options, duration, firstFrame, fps);

  char status[kStatusLineSize];
  while (!vnShouldQuit()) {
    bool animate = false;
    const int32_t t = vnSceneViewTime(&clock, vnTimeMs(), &animate);
    if (animate) vnSceneAnimate(kViewSlot, t);
    vnSceneViewControl(&clock, vnTimeMs(), t, heldKeys());
    vnSceneViewStatus(status, t, firstFrame, fps);
    vnTextPrintAt(0, 0, status);
    vnDrawFrame();
    if (clock.paused && !vnWindowIsActive()) vnSleep(kInactiveSleepMs);
  }
}

}  // namespace

int32_t vnViewScene(const char* path, vnViewOptions* options) {
  const bool convert = (options->viewFlags & VIEW_CONVERT) != 0;
  if ((options->viewFlags & VIEW_SAVE_BINARY) && convert && !path) {
    path = vnOpenFileDialog("Open Vorn scene for binary convert", kConvertFilter);
    if (!path) return -1;
  }
  if (!path) {
    vnErrorBox("Failed to load scene");
    return -1;
  }
  // Meshes load from the scene's folder as the current folder: it must fit it.
  const char* folderPart = vnPathDirectory(path);
  const std::string folder = folderPart ? folderPart : "";
  if (!folder.empty()) vnChangeDir(folder.c_str());
  if (!folderPart || !vnCurrentDir()[0]) {
    vnErrorBox("vnViewScene: folder longer than %zu characters: %s\n", kMaxFolderPath - 1, path);
    return -1;
  }
  const std::string fileName = vnPathFileName(path);
  vnSceneSetVerbose(1);
  if (vnSceneLoad(fileName.c_str(), kViewSlot, kFirstObjectId, kFirstLightId, kFirstEmitterId, 0,
                  folder.c_str(), 0) != 0) {
    vnErrorBox("Failed to load scene");
    return -1;
  }
  if (options->viewFlags & VIEW_SAVE_BINARY) saveBinaryCopy(fileName, convert);
  if (convert) {
    vnSceneUnload(kViewSlot);
    return 0;
  }
  play(*options);
  vnSceneUnload(kViewSlot);
  vnDrawFrame();
  vnDrawFrame();
  return 0;
}
