// Loading a demo's musics, palettes, scenes and post-effect shaders under
// the ids handed out here, releasing them again, and the demo script mode.
#include "demo_load.h"

#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "demo_run.h"
#include "demo_script.h"
#include "helpers.h"
#include "loading_screen.h"
#include "music.h"
#include "palette.h"
#include "post_effect.h"
#include "runtime_limits.h"
#include "scene_table.h"
#include "setup.h"
#include "text_buffer.h"
#include "vnmath.h"
#include "window.h"

namespace {

// Pause before the demo clock starts, so the first frame follows the load.
constexpr irr::u32 kStartPauseMs = 500;
// Post-effect entries of a whole demo.
constexpr size_t kMaxShaderEntries = kDemoMaxParts * kDemoMaxShaders;

// The ids of a scene just loaded into the slot, and the next free ones.
struct SceneIds {
  irr::s32 slot = 0;
  irr::s32 object = 1;
  irr::s32 light = 0;
  irr::s32 emitter = 0;
};

// What to add to a scene's load failure when the scene table had no slot
// left for it, so that the user learns the real reason.
std::string tableFullNote(const SceneIds& ids) {
  if (ids.slot < kSceneSlotCount) return "";
  return " (the table of " + std::to_string(kSceneSlotCount) + " scenes is full)";
}

// Enters the folder a scene loads from: the base folder, then the folder
// below it (one that cannot be entered leaves the base folder, where the
// scene's own load then fails and reports).
void enterSceneFolder(const char* baseFolder, const char* directory) {
  vnChangeDir(baseFolder);
  if (directory[0]) vnChangeDir(directory);
}

// False after the caller's message when the folder of the holder's scene is
// longer than the current folder can be.
template <typename Holder>
bool sceneFolderFits(const Holder& holder, const char* baseFolder, const char* caller) {
  if (!holder.filename[0]) return true;
  enterSceneFolder(baseFolder, holder.directory);
  if (vnCurrentDir()[0]) return true;
  std::error_code failed;
  std::string whole = std::filesystem::current_path(failed).string();
  if (failed) whole = std::string(baseFolder) + "/" + holder.directory;
  // The short names come first: the whole folder may be cut by the message's length.
  vnErrorBox("%s: folder '%s' of scene %s longer than %zu characters: %s\n", caller,
             holder.directory, holder.filename, kMaxFolderPath - 1, whole.c_str());
  return false;
}

// Loads one scene from the folder below the base folder and records its
// slot and id bases. False when the scene table refuses it.
template <typename Holder>
bool loadScene(Holder& holder, SceneIds& ids, const char* baseFolder, irr::s32 reuse,
               irr::s32 extra) {
  enterSceneFolder(baseFolder, holder.directory);
  if (vnSceneLoad(holder.filename, ids.slot, ids.object, ids.light, ids.emitter, reuse,
                  holder.directory, extra) != 0) {
    return false;
  }
  holder.sceneSlot = ids.slot;
  holder.firstObjectId = ids.object;
  holder.firstLightId = ids.light;
  holder.firstEmitterId = ids.emitter;
  ids.object += vnSceneObjectCount(ids.slot);
  ids.light += vnSceneLightCount(ids.slot);
  ids.emitter += vnSceneEmitterCount(ids.slot);
  ids.slot += 1;
  return true;
}

}  // namespace

void vnDemoMediaPath(char (&path)[kMediaPathSize], const char* folder, const char* name) {
  if (folder[0]) {
    std::snprintf(path, sizeof path, "%s/%s", folder, name);
  } else {
    std::snprintf(path, sizeof path, "%s", name);
  }
}

irr::s32 vnDemoPlayFile(const char* path) {
  vnDemo* demo = new (std::nothrow) vnDemo{};
  if (!demo) return -1;
  irr::s32 result = -1;
  if (vnDemoLoad(demo, path) == 0) {
    vnSleep(kStartPauseMs);
    result = vnDemoRun(demo) == 0 ? 0 : -1;
  }
  // Also after a failed or partial load: whatever holds an id is released.
  vnDemoUnload(demo);
  delete demo;
  return result;
}

irr::s32 vnDemoLoad(vnDemo* demo, const char* path) {
  char baseFolder[kMaxFolderPath];
  if (vnDemoParseIni(demo, path) != 0) return -1;
  if (vnDemoPrepare(demo) != 0) {
    vnErrorBox("Failed to prepare");
    return -1;
  }
  vnSceneSetVerbose(1);

  // The script's folder, entered, is the base folder: it must fit the
  // current folder, and so must the folder of every scene below it.
  const char* folder = vnPathDirectory(path);
  if (folder) vnChangeDir(folder);
  if (!folder || !vnCopyToBuffer(baseFolder, vnCurrentDir())) {
    vnErrorBox("vnDemoLoad: folder longer than %zu characters: %s\n", kMaxFolderPath - 1, path);
    return -1;
  }
  if (!vnDemoSceneFoldersFit(*demo, baseFolder, "vnDemoLoad")) return -1;
  vnLoadingShow();

  vnChangeDir(baseFolder);
  if (vnDemoLoadMusics(demo) != 0) return -1;
  vnChangeDir(baseFolder);
  if (vnDemoLoadPalettes(demo) != 0) return -1;

  demo->shadersEnabled = vnSetupShadersEnabled();
  if (demo->shadersEnabled && vnCamShaderInit(demo->shadersDirectory) != 0) {
    vnErrorBox("Failed to init shaders !");
    return -1;
  }
  vnChangeDir(baseFolder);
  if (vnDemoLoadScenes(demo, baseFolder) != 0) return -1;
  if (demo->shadersEnabled) {
    vnChangeDir(baseFolder);
    // A failure has shown its message; the demo plays without post effects.
    vnDemoLoadShaders(demo);
  }
  vnLoadingHide();
  return 0;
}

irr::s32 vnDemoPrepare(vnDemo* demo) {
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    vnDemoPart& part = demo->parts[p];
    part.musicId = part.paletteId = part.sceneSlot = -1;
    part.firstObjectId = part.firstLightId = part.firstEmitterId = -1;
    for (irr::s32 k = 0; k < part.extraCount; ++k) {
      vnDemoExtra& extra = part.extras[k];
      extra.visible = 0;
      extra.sceneSlot = extra.firstObjectId = extra.firstLightId = extra.firstEmitterId = -1;
    }
  }
  return 0;
}

irr::s32 vnDemoLoadMusics(vnDemo* demo) {
  char path[kMediaPathSize];
  irr::s32 id = 1;
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    vnDemoPart& part = demo->parts[p];
    if (!part.music[0]) continue;
    vnDemoMediaPath(path, demo->musicDirectory, part.music);
    vnMusicLoad(path, id);
    if (!vnMusicIsLoaded(id)) {
      vnErrorBox("Fail to load music %s", part.music);
      return -1;
    }
    part.musicId = id++;
  }
  return 0;
}

irr::s32 vnDemoLoadPalettes(vnDemo* demo) {
  char path[kMediaPathSize];
  irr::s32 id = 1;
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    vnDemoPart& part = demo->parts[p];
    if (!part.palette[0]) continue;
    vnDemoMediaPath(path, demo->paletteDirectory, part.palette);
    vnPaletteLoad(path, id);
    if (!vnPaletteIsLoaded(id)) {
      vnErrorBox("Fail to load palette %s", part.palette);
      return -1;
    }
    part.paletteId = id;
    if (part.paletteChannel != -1) vnPaletteSetColor(id, part.paletteChannel, part.paletteValue);
    ++id;
  }
  return 0;
}

irr::s32 vnDemoLoadScenes(vnDemo* demo, const char* baseFolder) {
  SceneIds ids;
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    vnDemoPart& part = demo->parts[p];
    vnLoadingProgress(p * 100 / demo->partCount);
    // A demo with more scenes than the table has slots fails here: the table
    // refuses the slot beyond its last.
    if (part.filename[0] && !loadScene(part, ids, baseFolder, part.reuseObjects, 0)) {
      vnErrorBox("Fail to load scene %s%s", part.filename, tableFullNote(ids).c_str());
      vnChangeDir(baseFolder);
      return -1;
    }
    for (irr::s32 k = 0; k < part.extraCount; ++k) {
      vnDemoExtra& extra = part.extras[k];
      if (extra.filename[0] && !loadScene(extra, ids, baseFolder, extra.reuseObjects, 1)) {
        vnErrorBox("Fail to load in scene %s the extra id=%d %s%s", part.filename, k,
                   extra.filename, tableFullNote(ids).c_str());
        vnChangeDir(baseFolder);
        return -1;
      }
    }
  }
  vnChangeDir(baseFolder);
  return 0;
}

bool vnDemoSceneFoldersFit(const vnDemo& demo, const char* baseFolder, const char* caller) {
  std::error_code failed;
  const std::filesystem::path home = std::filesystem::current_path(failed);
  bool fits = true;
  for (irr::s32 p = 0; fits && p < demo.partCount; ++p) {
    const vnDemoPart& part = demo.parts[p];
    fits = sceneFolderFits(part, baseFolder, caller);
    for (irr::s32 k = 0; fits && k < part.extraCount; ++k) {
      fits = sceneFolderFits(part.extras[k], baseFolder, caller);
    }
  }
  if (!failed) std::filesystem::current_path(home, failed);
  return fits;
}

irr::s32 vnDemoLoadShaders(vnDemo* demo) {
  char path[kMediaPathSize];
  // The first entry of each distinct name (case ignored) stands for it.
  std::vector<const vnDemoShaderEntry*> distinct;
  distinct.reserve(kMaxShaderEntries);
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    for (irr::s32 k = 0; k < demo->parts[p].shaderCount; ++k) {
      vnDemoShaderEntry& entry = demo->parts[p].shaders[k];
      irr::s32 index = 0;
      while (index < static_cast<irr::s32>(distinct.size()) &&
             vnStricmp(distinct[index]->name, entry.name) != 0) {
        ++index;
      }
      if (index == static_cast<irr::s32>(distinct.size())) {
        vnDemoMediaPath(path, demo->shadersDirectory, entry.name);
        if (vnCamShaderLoad(path, index + 1) != 0) {
          vnErrorBox("Failed to load shader %s", path);
          return -1;
        }
        distinct.push_back(&entry);
      }
      entry.shaderId = index + 1;
    }
  }
  if (vnCamShaderEnable() != 0) {
    vnErrorBox("Failed to enable camera shaders");
    return -1;
  }
  return 0;
}

irr::s32 vnDemoUnload(vnDemo* demo) {
  vnDemoFreeMusics(demo);
  vnDemoFreePalettes(demo);
  vnDemoFreeScenes(demo);
  if (demo->shadersEnabled) vnDemoFreeShaders(demo);
  return 0;
}

irr::s32 vnDemoFreeMusics(vnDemo* demo) {
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    const vnDemoPart& part = demo->parts[p];
    if (part.music[0] && part.musicId != -1) vnMusicUnload(part.musicId);
  }
  return 0;
}

irr::s32 vnDemoFreePalettes(vnDemo* demo) {
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    const vnDemoPart& part = demo->parts[p];
    if (part.palette[0] && part.paletteId != -1) vnPaletteUnload(part.paletteId);
  }
  return 0;
}

irr::s32 vnDemoFreeScenes(vnDemo* demo) {
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    const vnDemoPart& part = demo->parts[p];
    if (part.filename[0] && part.sceneSlot != -1) vnSceneUnload(part.sceneSlot);
    for (irr::s32 k = 0; k < part.extraCount; ++k) {
      const vnDemoExtra& extra = part.extras[k];
      if (extra.filename[0] && extra.sceneSlot != -1) vnSceneUnload(extra.sceneSlot);
    }
  }
  return 0;
}

irr::s32 vnDemoFreeShaders(vnDemo* demo) {
  vnCamShaderDisable();
  for (irr::s32 p = 0; p < demo->partCount; ++p) {
    for (irr::s32 k = 0; k < demo->parts[p].shaderCount; ++k) {
      vnDemoShaderEntry& entry = demo->parts[p].shaders[k];
      if (entry.shaderId == -1) continue;
      vnCamShaderFree(entry.shaderId);
      entry.shaderId = -1;
    }
  }
  return 0;
}
