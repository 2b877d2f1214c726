// Reads a demo script into the vnDemo record.
#include "demo_script.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "helpers.h"
#include "ini_values.h"
#include "text_buffer.h"
#include "vnini.h"

namespace {

// "section:key" for the part's keys; std::string so that a section name of
// any length composes every key in full.
std::string partKey(const std::string& section, const char* key) { return section + ":" + key; }

// Builds the key of one indexed group entry: section "part1", group "extra", index 2 and key
// "time" give "part1:extra.2.time".
std::string indexedKey(const std::string& section, const char* group, int index, const char* key) {
  return section + ":" + group + "." + std::to_string(index) + "." + key;
}

// Copies a present text value into its field. A value that does not fit is
// reported and left out (field empty); returns false then.
template <size_t N>
bool copyText(char (&field)[N], const char* value, const std::string& key) {
  // An absent key is no failure: the field keeps what it held, which the callers zeroed
  // beforehand.
  if (!value) return true;
  if (vnCopyToBuffer(field, value)) return true;
  std::fprintf(stderr, "vnDemoParseIni: value of %s longer than %zu characters, left out\n",
               key.c_str(), N - 1);
  return false;
}

template <size_t N>
bool readText(char (&field)[N], const dictionary* dict, const std::string& key) {
  return copyText(field, vnIniText(dict, key.c_str()), key);
}

int32_t readInt(const dictionary* dict, const std::string& key, int32_t fallback) {
  return vnIniInt(dict, key.c_str(), fallback);
}

void readCameraRange(vnDemoPart& part, const dictionary* dict, const std::string& section) {
  // The range used when the part has no camerarange key.
  part.cameraNear = 0.01f;
  part.cameraFar = 3000.0f;
  const char* range = vnIniText(dict, partKey(section, "camerarange").c_str());
  if (!range) return;
  // A present range starts from 0: what the text does not supply stays 0.
  part.cameraNear = 0.0f;
  part.cameraFar = 0.0f;
  // A text of "0.5" alone sets near to 0.5 and leaves far at 0; a text with no number leaves both
  // at 0.
  std::sscanf(range, "%f %f", &part.cameraNear, &part.cameraFar);
}

// The first of palette.r, .g, .b that is given picks the channel.
void readPaletteChannel(vnDemoPart& part, const dictionary* dict, const std::string& section) {
  static const char* const kChannelKeys[] = {"palette.r", "palette.g", "palette.b"};
  part.paletteChannel = -1;
  part.paletteValue = -1;
  // Channels 0, 1 and 2 stand for r, g and b. With palette.g=128 and palette.b=64 the part gets
  // channel 1 and value 128. A value of -1 reads as not given, since it equals the fallback.
  for (int32_t channel = 0; channel < 3; ++channel) {
    const int32_t value = readInt(dict, partKey(section, kChannelKeys[channel]), -1);
    if (value != -1) {
      part.paletteChannel = channel;
      part.paletteValue = value;
      return;
    }
  }
}

void readExtras(vnDemoPart& part, const dictionary* dict, const std::string& section) {
  // Indices may have gaps: every index below kDemoKeyIndices is tried until the part holds
  // kDemoMaxExtras extras.
  for (int n = 0; n < kDemoKeyIndices && part.extraCount < kDemoMaxExtras; ++n) {
    const std::string dirKey = indexedKey(section, "extra", n, "directory");
    const std::string fileKey = indexedKey(section, "extra", n, "filename");
    const char* directory = vnIniText(dict, dirKey.c_str());
    const char* filename = vnIniText(dict, fileKey.c_str());
    // An extra needs both its directory and its filename; one without either is skipped without a
    // message.
    if (!directory || !filename) continue;
    vnDemoExtra& extra = part.extras[part.extraCount];
    // The slot is counted only after both texts fit, so a refused entry's slot is zeroed again and
    // reused by the next index.
    std::memset(&extra, 0, sizeof extra);
    if (!copyText(extra.directory, directory, dirKey) ||
        !copyText(extra.filename, filename, fileKey))
      continue;
    extra.time = readInt(dict, indexedKey(section, "extra", n, "time"), 0);
    extra.length = readInt(dict, indexedKey(section, "extra", n, "length"), 0);
    ++part.extraCount;
  }
}

void readShaders(vnDemoPart& part, const dictionary* dict, const std::string& section) {
  // Same walk as the extras: gaps allowed, stopping when kDemoMaxShaders entries are held; a
  // refused name leaves its slot to the next index.
  for (int n = 0; n < kDemoKeyIndices && part.shaderCount < kDemoMaxShaders; ++n) {
    const std::string nameKey = indexedKey(section, "shader", n, "name");
    const char* name = vnIniText(dict, nameKey.c_str());
    if (!name) continue;
    vnDemoShaderEntry& entry = part.shaders[part.shaderCount];
    std::memset(&entry, 0, sizeof entry);
    if (!copyText(entry.name, name, nameKey)) continue;
    entry.time = readInt(dict, indexedKey(section, "shader", n, "time"), 0);
    entry.length = readInt(dict, indexedKey(section, "shader", n, "length"), 0);
    ++part.shaderCount;
  }
}

void readFaders(vnDemoPart& part, const dictionary* dict, const std::string& section) {
  for (int n = 0; n < kDemoKeyIndices && part.faderCount < kDemoMaxFaders; ++n) {
    // The time key decides whether a fader exists at this index, so an absent time and a time of
    // -1 both mean no fader.
    const int32_t time = readInt(dict, indexedKey(section, "fader", n, "time"), -1);
    if (time == -1) continue;
    vnDemoFader& fader = part.faders[part.faderCount];
    std::memset(&fader, 0, sizeof fader);
    fader.time = time;
    fader.length = readInt(dict, indexedKey(section, "fader", n, "length"), 1000);
    fader.fadeLength = readInt(dict, indexedKey(section, "fader", n, "fadelength"), 1000);
    fader.color = readInt(dict, indexedKey(section, "fader", n, "color"), 0);
    // Any fadein value other than -1 makes a fade-in; without the key the fader fades out. For
    // example, fadein=0 gives fadeOut 0.
    fader.fadeOut = readInt(dict, indexedKey(section, "fader", n, "fadein"), -1) == -1 ? 1 : 0;
    ++part.faderCount;
  }
}

void readPart(vnDemoPart& part, const dictionary* dict, const std::string& section) {
  std::memset(&part, 0, sizeof part);
  // An absent time reads as -1.
  part.time = readInt(dict, partKey(section, "time"), -1);
  part.timeReset = readInt(dict, partKey(section, "timereset"), 0);
  readText(part.music, dict, partKey(section, "music"));
  readText(part.palette, dict, partKey(section, "palette"));
  readPaletteChannel(part, dict, section);
  readText(part.directory, dict, partKey(section, "directory"));
  readText(part.filename, dict, partKey(section, "filename"));
  readCameraRange(part, dict, section);
  part.reuseObjects = readInt(dict, partKey(section, "reuseobjects"), 0);
  part.flushObjects = readInt(dict, partKey(section, "flushobjects"), 0);
  // The value the part's clock reading is measured from when its scene animates: with timereset
  // the run restarts the clock at 0 on the switch, otherwise a part at time 5000 animates from t
  // minus 5000.
  part.start = part.timeReset != 0 ? 0 : part.time;
  readExtras(part, dict, section);
  readShaders(part, dict, section);
  readFaders(part, dict, section);
}

}  // namespace

int32_t vnDemoParseIni(vnDemo* demo, const char* path) {
  // Zeroed first, so on every failure below partCount is 0 and no folder text is left over.
  std::memset(demo, 0, sizeof *demo);
  if (!path) {
    vnErrorBox("Fail to load %s", "(null)");
    return -1;
  }
  dictionary* dict = vnIniLoad(path);
  if (!dict) {
    vnErrorBox("Fail to parse ini");
    return -1;
  }
  readText(demo->musicDirectory, dict, "setup:musicdirectory");
  readText(demo->paletteDirectory, dict, "setup:palettedirectory");
  readText(demo->shadersDirectory, dict, "setup:shadersdirectory");

  // Sections are taken in the dictionary's order; any whose name contains "part" anywhere becomes
  // a part, compared case-sensitively.
  const int sections = iniparser_getnsec(dict);
  for (int i = 0; i < sections; ++i) {
    const char* name = iniparser_getsecname(dict, i);
    if (!name || !std::strstr(name, "part")) continue;
    // The first section beyond kDemoMaxParts is named and reading stops there.
    if (demo->partCount == kDemoMaxParts) {
      std::fprintf(stderr, "vnDemoParseIni: more than %d parts, [%s] and later left out\n",
                   kDemoMaxParts, name);
      break;
    }
    readPart(demo->parts[demo->partCount], dict, name);
    ++demo->partCount;
  }
  // Every text was copied into the record's fields, so nothing read refers to the dictionary once
  // it is freed.
  iniparser_freedict(dict);

  // A script without any part section is refused after the dictionary is released.
  if (demo->partCount == 0) {
    vnErrorBox("No parts!");
    return -1;
  }
  return 0;
}
