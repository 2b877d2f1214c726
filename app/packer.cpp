// The packer: a copy of the running program that carries a demo in four cabinets.
#include "packer.h"

#include <fnmatch.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>

#include "cabinet.h"
#include "demo_files.h"
#include "demo_load.h"
#include "demo_script.h"
#include "exe_resources.h"
#include "files.h"
#include "helpers.h"
#include "packed_demo.h"
#include "path_resolver.h"
#include "runtime_limits.h"
#include "temp_guard.h"
#include "window.h"

namespace {

// The running program's own file, packed demo resources included.
constexpr char kOwnProgram[] = "/proc/self/exe";
constexpr char kCabinetType[] = "CAB";
// Pause after each stored cabinet.
constexpr irr::u32 kCabinetPauseMs = 200;

// What each scene folder contributes: meshes, scenes, images in every format
// the engine reads, shaders, terrain. Files the demo names are carried
// beside these whatever their names (vnDemoFilesList).
constexpr const char* kDataPatterns[] = {
    "*.x",   "*.lws.ini.bin", "*.vorn", "*.jpg", "*.png",  "*.jpeg", "*.bmp", "*.gif", "*.tga",
    "*.pcx", "*.ppm",         "*.pgm",  "*.pbm", "*.psd",  "*.wal",  "*.lmp", "*.rgb", "*.rgba",
    "*.sgi", "*.int",         "*.inta", "*.bw",  "*.hlsl", "*.vsh",  "*.psh", "*.raw"};
// The post-effect shader files of the shaders folder.
constexpr const char* kPostEffectPatterns[] = {"*.dbs", "*.fx", "*.hlsl"};
// Every format the music layer plays.
constexpr const char* kMusicPatterns[] = {"*.mp3",  "*.mpg", "*.mpeg", "*.ogg", "*.wav",
                                          "*.flac", "*.mod", "*.xm",   "*.it"};
// The renderer's own shader files beside the program.
constexpr const char* kDefaultDataPatterns[] = {"shaders/*.fx", "shaders/*.hlsl", "shaders/*.vsh",
                                                "shaders/*.psh"};
constexpr char kLoadingImage[] = "loading.png";

// The folder followed by the pattern; an empty folder adds nothing before it.
std::string inFolder(const std::string& folder, const char* pattern) {
  std::string joined = folder;
  if (!joined.empty() && !vnIsPathSeparator(joined.back())) joined += '/';
  return joined + pattern;
}

// The patterns as one text, each followed by a blank, for messages.
std::string patternText(const std::vector<std::string>& patterns) {
  std::string text;
  for (const std::string& pattern : patterns) text += pattern + " ";
  return text;
}

// The name by which the packed demo looks up a folder the script names
// (vnDemoFolderName), or false when the folder lies outside the script's
// folder: nothing there is packed, and vnDemoFilesList has named it.
bool packedFolderName(const std::string& scriptFolder, const char* folder, std::string* name) {
  *name = vnDemoFolderName(scriptFolder, folder);
  return !vnDemoFolderOutside(*name);
}

// The scene folders of all parts and extras in order, by their names, each
// kept once where it first comes: names the packed demo finds as one folder
// are merged, while a link to a folder keeps its own name, by which the
// packed demo looks it up. A scene without a folder lies in the script's
// folder (""). A folder named without a scene counts too; one outside the
// script's folder is left out. False after a message when there are too many.
bool collectFolders(const vnDemo& demo, const std::string& scriptFolder,
                    std::vector<std::string>* folders) {
  std::vector<const char*> all;
  auto add = [&](const char* folder, const char* filename) {
    if (folder[0] == '\0' && filename[0] == '\0') return true;
    if (all.size() + 1 >= static_cast<size_t>(kPackMaxDirectories)) {
      vnErrorBox("Reached max directories\n");
      return false;
    }
    all.push_back(folder);
    return true;
  };
  for (int p = 0; p < demo.partCount; ++p) {
    const vnDemoPart& part = demo.parts[p];
    if (!add(part.directory, part.filename)) return false;
    for (int e = 0; e < part.extraCount; ++e) {
      if (!add(part.extras[e].directory, part.extras[e].filename)) return false;
    }
  }
  for (const char* folder : all) {
    std::string name;
    if (!packedFolderName(scriptFolder, folder, &name)) continue;
    if (std::find(folders->begin(), folders->end(), name) == folders->end()) {
      folders->push_back(name);
    }
  }
  return true;
}

// True when the packed program finds the script by its name (it plays the
// first file of its data that matches kPackedScriptPattern); else false
// after a message.
bool scriptNameFound(const std::string& script) {
  const std::string name = std::filesystem::path(script).filename().string();
  if (fnmatch(vnGlobFromWindowsPattern(kPackedScriptPattern).c_str(), name.c_str(), FNM_CASEFOLD) ==
      0) {
    return true;
  }
  vnErrorBox(
      "vnDemoExeBuild: the script %s cannot be packed: a packed demo plays the script whose "
      "name ends in \".demo.ini\"; rename it\n",
      script.c_str());
  return false;
}

std::string folderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  return folder.empty() ? "/" : folder;
}

// One cabinet to store: its resource, what it holds for messages ("data",
// "music", ...), the folder its patterns are relative to, and whether it
// may be empty.
struct CabinetPlan {
  irr::u16 id;
  const char* what;
  std::string folder;
  std::vector<std::string> patterns;
  bool allowEmpty;
};

// Names on standard error each symbolic link that takes files packed from
// the folder outside it, once for all the files through it: they are packed
// all the same, but nothing from elsewhere ships unnoticed.
void reportLinksOutside(const char* folder, const std::vector<std::string>& names) {
  namespace fs = std::filesystem;
  std::error_code failed;
  const fs::path base = fs::canonical(folder, failed);
  if (failed) return;
  std::set<std::string> reported;
  for (const std::string& name : names) {
    fs::path through;
    for (const fs::path& part : fs::path(name)) {
      through /= part;
      if (!fs::is_symlink(base / through, failed)) continue;
      const fs::path real = fs::canonical(base / through, failed);
      if (failed) break;
      const fs::path inside = real.lexically_relative(base);
      if (!inside.empty() && *inside.begin() != "..") continue;
      if (reported.insert(through.string()).second) {
        std::fprintf(stderr, "vnPackCabinetToResource: %s/%s leads outside %s to %s; packed\n",
                     folder, through.c_str(), folder, real.c_str());
      }
      break;
    }
  }
}

// The four cabinets of the demo, in the order they are stored; false after
// a message when the program's folder cannot be told. Folders outside the
// script's folder are left out. Without a loading image the
// loading cabinet is empty, and the packed demo's loading screen is black,
// as the same demo's is from its folder.
bool planCabinets(const vnDemo& demo, const std::string& script,
                  const std::vector<std::string>& folders, std::vector<CabinetPlan>* plans) {
  const std::string scriptFolder = folderOf(script);
  vnDemoFileLists named;
  vnDemoFilesList(demo, scriptFolder, &named);
  std::vector<std::string> data;
  for (const std::string& folder : folders) vnPackAddDirectoryPatterns(&data, folder.c_str());
  data.insert(data.end(), named.data.begin(), named.data.end());
  std::string folder;
  if (demo.shadersDirectory[0] != '\0' &&
      packedFolderName(scriptFolder, demo.shadersDirectory, &folder)) {
    for (const char* pattern : kPostEffectPatterns) data.push_back(inFolder(folder, pattern));
  }
  data.push_back(std::filesystem::path(script).filename().string());
  std::vector<std::string> music;
  if (packedFolderName(scriptFolder, demo.musicDirectory, &folder)) {
    for (const char* pattern : kMusicPatterns) music.push_back(inFolder(folder, pattern));
  }
  music.insert(music.end(), named.music.begin(), named.music.end());
  std::vector<std::string> loading;
  if (vnIsRegularFile(vnResolvePath((scriptFolder + "/" + kLoadingImage).c_str()))) {
    loading.push_back(kLoadingImage);
  }
  const std::vector<std::string> defaults(std::begin(kDefaultDataPatterns),
                                          std::end(kDefaultDataPatterns));
  const char* programFolder = vnExeDirectory();
  if (!programFolder) {
    vnErrorBox("Failed to add default data to cab base_dir='' dirlist='%s'\n",
               patternText(defaults).c_str());
    return false;
  }
  // A demo without music gets an empty music cabinet.
  *plans = {{kResourceDemoData, "data", scriptFolder, data, false},
            {kResourceDemoMusic, "music", scriptFolder, music, true},
            {kResourceDemoLoading, "loading", scriptFolder, loading, true},
            {kResourceDefaultData, "default data", programFolder, defaults, false}};
  return true;
}

// The output may be a new path or an existing regular file that is none of
// the files packed (the program included): writing over a device, a FIFO, a
// link or the demo itself would destroy what it names. False after a message.
bool outputAllowed(const std::string& target, const std::vector<CabinetPlan>& plans) {
  struct stat output;
  if (lstat(target.c_str(), &output) != 0) return true;
  if (!S_ISREG(output.st_mode)) {
    vnErrorBox("vnDemoExeBuild: output %s is not a regular file\n", target.c_str());
    return false;
  }
  auto isOutput = [&](const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && info.st_dev == output.st_dev &&
           info.st_ino == output.st_ino;
  };
  bool packed = isOutput(kOwnProgram);
  for (const CabinetPlan& plan : plans) {
    std::vector<std::string> names;
    std::string error;
    // A list that cannot be collected fails later, when its cabinet is made.
    if (!vnCabinetCollectFiles(plan.folder, plan.patterns, &names, &error)) continue;
    for (const std::string& name : names) packed = packed || isOutput(plan.folder + "/" + name);
  }
  if (packed) {
    vnErrorBox("vnDemoExeBuild: output %s is one of the files packed\n", target.c_str());
    return false;
  }
  return true;
}

// A fresh guarded name beside the target for the executable while it is built.
bool reserveWorkFile(const std::string& target, std::string* work) {
  const int fd = vnGuardedFileBeside(target, ".vorn-pack-", work);
  if (fd < 0) return false;
  close(fd);
  return true;
}

// The copy of the program with every cabinet stored in the work file, each
// followed by the pause; -1 after a message.
irr::s32 packInto(const std::string& work, const std::string& target,
                  const std::vector<CabinetPlan>& plans) {
  std::string error;
  if (!vnResourceWriteCopy(kOwnProgram, work, {}, &error)) {
    vnErrorBox("Failed to copy %s to %s\n%s\n", vnProgramPath().c_str(), target.c_str(),
               error.c_str());
    return -1;
  }
  for (const CabinetPlan& plan : plans) {
    if (vnPackCabinetToResource(work.c_str(), plan.id, plan.folder.c_str(), plan.patterns,
                                plan.allowEmpty) != 0) {
      vnErrorBox("Failed to add %s to cab base_dir='%s' dirlist='%s'\n", plan.what,
                 plan.folder.c_str(), patternText(plan.patterns).c_str());
      return -1;
    }
    vnSleep(kCabinetPauseMs);
  }
  return 0;
}

}  // namespace

void vnPackAddDirectoryPatterns(std::vector<std::string>* patterns, const char* folder) {
  for (const char* pattern : kDataPatterns) patterns->push_back(inFolder(folder, pattern));
}

irr::s32 vnPackCabinetToResource(const char* executablePath, irr::u16 resourceId,
                                 const char* folder, const std::vector<std::string>& patterns,
                                 bool allowEmpty) {
  std::vector<std::string> names;
  std::vector<irr::u8> cabinet;
  std::string error;
  if (!vnCabinetCollectFiles(folder, patterns, &names, &error) ||
      !vnCabinetWrite(folder, names, &cabinet, &error)) {
    vnErrorBox("vnPackCabinetToResource: %s\n", error.c_str());
    return -1;
  }
  if (names.empty() && !allowEmpty) {
    vnErrorBox("vnPackCabinetToResource: no files for cab %d in %s\n", resourceId, folder);
    return -1;
  }
  reportLinksOutside(folder, names);
  return vnResourceWriteFile(executablePath, cabinet, resourceId);
}

irr::s32 vnResourceWriteFile(const char* executablePath, const std::vector<irr::u8>& cabinet,
                             irr::u16 resourceId) {
  vnResourceTable table;
  std::string error;
  if (vnResourceTableRead(executablePath, &table, &error) == vnResourceTableState::kDamaged) {
    vnErrorBox("Failed to BeginUpdate %s\n%s\n", executablePath, error.c_str());
    return -1;
  }
  if (!vnResourceWriteCopy(executablePath, executablePath, {{kCabinetType, resourceId, cabinet}},
                           &error)) {
    vnErrorBox("Failed to EndUpdate %s: %s\n", executablePath, error.c_str());
    return -1;
  }
  return 0;
}

irr::s32 vnDemoExeBuild(const char* outputPath, const char* scriptPath) {
  vnDemo* demo = static_cast<vnDemo*>(std::calloc(1, sizeof(vnDemo)));
  if (!demo) return -1;
  irr::s32 result = -1;
  std::vector<std::string> folders;
  std::vector<CabinetPlan> plans;
  std::string work;
  std::error_code ignored;
  const std::string target = std::filesystem::absolute(outputPath, ignored).string();
  const std::string script =
      std::filesystem::absolute(scriptPath ? scriptPath : "", ignored).string();
  if (!vnPathDirectory(script.c_str())) {
    // The player takes no longer folder: a demo there does not play.
    vnErrorBox("vnDemoExeBuild: folder longer than %zu characters: %s\n", kMaxFolderPath - 1,
               script.c_str());
  } else if (vnDemoParseIni(demo, scriptPath) != 0) {
    vnErrorBox("Failed to load ini file %s\n", scriptPath ? scriptPath : "(null)");
  } else if (vnDemoSceneFoldersFit(*demo, folderOf(script).c_str(), "vnDemoExeBuild") &&
             scriptNameFound(script) && collectFolders(*demo, folderOf(script), &folders) &&
             planCabinets(*demo, script, folders, &plans) && outputAllowed(target, plans)) {
    if (!reserveWorkFile(target, &work)) {
      vnErrorBox("Failed to copy %s to %s\n%s\n", vnProgramPath().c_str(), target.c_str(),
                 std::strerror(errno));
    } else if (packInto(work, target, plans) == 0) {
      // Only a complete executable takes the target's name.
      if (rename(work.c_str(), target.c_str()) == 0) {
        result = 0;
      } else {
        vnErrorBox("Failed to copy %s to %s\n%s\n", vnProgramPath().c_str(), target.c_str(),
                   std::strerror(errno));
      }
    }
  }
  if (!work.empty()) {
    if (result != 0) unlink(work.c_str());
    vnGuardedRelease(work.c_str());
  }
  std::free(demo);
  return result;
}
