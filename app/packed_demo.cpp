// Playing the packed demo from the program's own cabinets.
#include "packed_demo.h"

#include <cstdlib>
#include <string>

#include "demo_load.h"
#include "demo_run.h"
#include "demo_script.h"
#include "helpers.h"
#include "loading_screen.h"
#include "post_effect.h"
#include "scene_table.h"
#include "setup.h"
#include "window.h"

namespace {

// Slot 1 holds the default data, the loading image and the demo data in
// turn; slot 2 holds the music while the demo plays.
constexpr irr::s32 kDataSlot = 1;
constexpr irr::s32 kMusicSlot = 2;
constexpr char kSetupFileName[] = "vorn-setup.ini";
// Pause between hiding the loading image and starting the demo clock.
constexpr irr::u32 kStartPauseMs = 500;

// What a failure has to undo besides the slots.
struct PlayState {
  vnDemo* demo = nullptr;
  bool displayOpen = false;
  bool loaded = false;
};

// Every failure: the message (when there is one), then the demo unloaded,
// every slot folder removed, the display closed and the record freed.
irr::s32 fail(PlayState* state, const char* message = nullptr, irr::s32 code = 0) {
  if (message) vnErrorBox(message, code);
  if (state->loaded) vnDemoUnload(state->demo);
  vnExtractSlotsCloseAll();
  if (state->displayOpen) vnSetupClose();
  std::free(state->demo);
  return -1;
}

// Unpacks a resource into the data slot and enters it; false after the
// message (open: with the code).
bool openSlot(PlayState* state, irr::s32 slot, irr::s32 resource, const char* openMessage,
              const char* useMessage) {
  const irr::s32 code = vnExtractSlotOpen(slot, resource);
  if (code != 0) {
    fail(state, openMessage, code);
    return false;
  }
  if (vnExtractSlotEnter(slot) != 0) {
    fail(state, useMessage);
    return false;
  }
  return true;
}

// The script: the first kPackedScriptPattern in the data slot, parsed and prepared.
bool readScript(PlayState* state) {
  const char* script = vnFindFirstFile(kPackedScriptPattern);
  if (!script) {
    fail(state, "Failed to find .demo.ini");
    return false;
  }
  const std::string scriptName = script;
  if (vnDemoParseIni(state->demo, scriptName.c_str()) != 0) {
    fail(state);
    return false;
  }
  if (vnDemoPrepare(state->demo) != 0) {
    fail(state, "Failed to prepare");
    return false;
  }
  return true;
}

// Scenes and post-effect shaders from the data slot, which is removed after.
bool loadData(PlayState* state) {
  vnDemo* demo = state->demo;
  const std::string baseFolder = vnCurrentDir();
  if (!vnDemoSceneFoldersFit(*demo, baseFolder.c_str(), "vnDemoPlayEmbedded")) {
    fail(state);
    return false;
  }
  demo->shadersEnabled = vnSetupShadersEnabled();
  if (demo->shadersEnabled && vnCamShaderInit(demo->shadersDirectory) != 0) {
    fail(state, "Failed to init shaders !\n");
    return false;
  }
  vnSceneSetVerbose(1);
  state->loaded = true;
  if (vnDemoLoadScenes(demo, baseFolder.c_str()) != 0) {
    vnChangeDir(baseFolder.c_str());
    fail(state, "Failed to load scenes");
    return false;
  }
  vnChangeDir(baseFolder.c_str());
  if (demo->shadersEnabled) {
    vnDemoLoadShaders(demo);
    vnChangeDir(baseFolder.c_str());
  }
  vnExtractSlotClose(kDataSlot);
  return true;
}

}  // namespace

irr::s32 vnDemoPlayEmbedded() {
  PlayState state;
  state.demo = static_cast<vnDemo*>(std::calloc(1, sizeof(vnDemo)));
  if (!state.demo) return -1;
  if (vnResourcesPresent() != 0) return fail(&state, "Resources don't exist");

  // The display opens from the default data: the setup file is looked up in
  // the slot first, and the renderer finds its shader files under "shaders/".
  if (!openSlot(&state, kDataSlot, kResourceDefaultData, "Failed to open default data err=%d",
                "Failed to use default data")) {
    return -1;
  }
  if (vnSetupOpen(kSetupFileName, 1, -1) != 0) return fail(&state);
  state.displayOpen = true;
  vnExtractSlotClose(kDataSlot);

  if (!openSlot(&state, kDataSlot, kResourceDemoLoading, "Failed to open loading err=%d",
                "Failed to use loading")) {
    return -1;
  }
  vnLoadingShow();
  vnExtractSlotClose(kDataSlot);

  if (!openSlot(&state, kDataSlot, kResourceDemoData, "Failed to open data err=%d",
                "Failed to use data") ||
      !readScript(&state) || !loadData(&state)) {
    return -1;
  }

  // The players read their music files while playing: the music slot stays
  // until the demo is unloaded.
  if (!openSlot(&state, kMusicSlot, kResourceDemoMusic, "Failed to open music err=%d",
                "Failed to use music")) {
    return -1;
  }
  if (vnDemoLoadMusics(state.demo) != 0) return fail(&state, "Failed to load music");
  vnLoadingHide();
  vnSleep(kStartPauseMs);
  if (vnDemoRun(state.demo) != 0) return fail(&state, "Failed to play demo");

  vnDemoUnload(state.demo);
  vnExtractSlotClose(kMusicSlot);
  vnSetupClose();
  std::free(state.demo);
  return 0;
}
