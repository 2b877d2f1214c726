// Cabinet archives through libgcab: checked extraction into a folder and cabinets made from
// patterns.
#include "cabinet.h"

#include <dirent.h>
#include <fnmatch.h>
#include <libgcab.h>

#include <algorithm>
#include <cctype>
#include <memory>

#include "files.h"
#include "path_resolver.h"

namespace {

// Deleter for std::unique_ptr over GObject types. It drops the one reference the holder owns and
// skips a null pointer, so a failed constructor call leaves nothing to release.
template <typename T>
struct GObjectUnref {
  void operator()(T* object) const {
    if (object) g_object_unref(object);
  }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};

// Takes ownership of the GError and frees it once its message has been copied into the result. A
// null error gives "unknown error". Every caller returns right after, so the shared failure
// variable is filled at most once per call.
std::string takeMessage(GError* error) {
  std::unique_ptr<GError, GErrorFree> owned(error);
  return owned ? owned->message : "unknown error";
}

// The name's folder components joined by '/', with "." and empty components
// dropped; false with the reason when the name may not be placed in a folder.
bool normalizeName(const std::string& name, std::string* normal, std::string* why) {
  if (name.empty()) {
    *why = "empty name";
    return false;
  }
  // A letter followed by ':', as in "C:x.txt", counts as absolute even without a separator after
  // it.
  const bool driveLetter =
      name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
  if (vnIsPathSeparator(name[0]) || driveLetter) {
    *why = "absolute name \"" + name + "\"";
    return false;
  }
  // A trailing separator, as in "data/", names a folder rather than a file.
  if (vnIsPathSeparator(name.back())) {
    *why = "name of a folder \"" + name + "\"";
    return false;
  }
  normal->clear();
  size_t start = 0;
  // Splits at every '\' or '/'. The loop runs while start <= size, so the part after the last
  // separator is handled too. Example: "a\.\b//c" gives the parts "a", ".", "b", "" and "c", and
  // normal becomes "a/b/c".
  while (start <= name.size()) {
    size_t end = start;
    while (end < name.size() && !vnIsPathSeparator(name[end])) ++end;
    const std::string part = name.substr(start, end - start);
    // Any ".." is refused, even one that a later part would cancel, so no name can reach above the
    // folder.
    if (part == "..") {
      *why = "name leaving its folder \"" + name + "\"";
      return false;
    }
    if (!part.empty() && part != ".") {
      if (!normal->empty()) *normal += '/';
      *normal += part;
    }
    start = end + 1;
  }
  if (normal->empty()) {
    *why = "name without a file \"" + name + "\"";
    return false;
  }
  return true;
}

// Gathers the reasons for the names that acceptFile refuses. Extraction can then finish the other
// files and still fail afterwards.
struct ExtractCheck {
  std::vector<std::string> refused;
};

// Places each file under its checked name; an unsafe name is skipped and noted.
gboolean acceptFile(GCabFile* file, gpointer data) {
  ExtractCheck* check = static_cast<ExtractCheck*>(data);
  std::string normal;
  std::string why;
  // libgcab runs this callback once per file in the cabinet. FALSE makes it skip the file; TRUE
  // writes the file under the normalized name set here.
  if (!normalizeName(gcab_file_get_name(file), &normal, &why)) {
    check->refused.push_back(why);
    return FALSE;
  }
  gcab_file_set_extract_name(file, normal.c_str());
  return TRUE;
}

bool hasWildcard(const std::string& text) { return text.find_first_of("*?") != std::string::npos; }

// The names in the folder that match the glob, in byte order.
std::vector<std::string> matchingFiles(const std::string& folder, const std::string& glob) {
  std::vector<std::string> found;
  // An empty folder means the current one. A folder that cannot be opened gives no matches rather
  // than an error.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // FNM_CASEFOLD makes the match ignore letter case. Entries that are not regular files, such as
    // sub-folders, are left out even when their names match.
    if (fnmatch(glob.c_str(), name.c_str(), FNM_CASEFOLD) == 0 &&
        vnIsRegularFile((folder.empty() ? "" : folder + "/") + name)) {
      found.push_back(name);
    }
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

bool vnCabinetNameIsSafe(const std::string& name, std::string* error) {
  std::string normal;
  return normalizeName(name, &normal, error);
}

bool vnCabinetExtract(const std::string& cabinetPath, const std::string& folder,
                      std::string* error) {
  GObjectPtr<GFile> source(g_file_new_for_path(cabinetPath.c_str()));
  GError* failure = nullptr;
  GObjectPtr<GFileInputStream> stream(g_file_read(source.get(), nullptr, &failure));
  if (!stream) {
    *error = "cannot open cabinet " + cabinetPath + ": " + takeMessage(failure);
    return false;
  }
  GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  if (!gcab_cabinet_load(cabinet.get(), G_INPUT_STREAM(stream.get()), nullptr, &failure)) {
    *error = "damaged cabinet " + cabinetPath + ": " + takeMessage(failure);
    return false;
  }
  GObjectPtr<GFile> target(g_file_new_for_path(folder.c_str()));
  ExtractCheck check;
  if (!gcab_cabinet_extract_simple(cabinet.get(), target.get(), acceptFile, &check, nullptr,
                                   &failure)) {
    *error = "cannot unpack cabinet " + cabinetPath + ": " + takeMessage(failure);
    return false;
  }
  // Only the first refused name is reported, though every refused file was skipped.
  if (!check.refused.empty()) {
    *error = "cabinet " + cabinetPath + " holds a refused " + check.refused.front();
    return false;
  }
  return true;
}

bool vnCabinetCollectFiles(const std::string& folder, const std::vector<std::string>& patterns,
                           std::vector<std::string>* names, std::string* error) {
  names->clear();
  for (const std::string& pattern : patterns) {
    const std::string given = vnNativePath(pattern.c_str());
    std::string normal;
    if (!normalizeName(given, &normal, error)) return false;
    const size_t givenSlash = given.rfind('/');
    // With no '/', givenSlash is npos, and npos + 1 wraps to 0, so the whole text is checked. Only
    // the last part is searched for wildcards.
    const bool wildcard = hasWildcard(given.substr(givenSlash + 1));
    // Scripts name files and folders in any letter case: the named file, or
    // the folder of a wildcard, is taken as it stands on disk, so the cabinet
    // holds the names that its player finds.
    const std::string named =
        wildcard ? (givenSlash == std::string::npos ? "" : given.substr(0, givenSlash)) : given;
    // A name found only outside the folder (in another spelling of a folder
    // above it) stays as given, and is reported missing below.
    const std::string inside = folder + "/";
    const std::string resolved = named.empty() ? "" : vnResolvePath((inside + named).c_str());
    const std::string native = resolved.compare(0, inside.size(), inside) == 0
                                   ? resolved.substr(inside.size()) + given.substr(named.size())
                                   : given;
    const size_t slash = native.rfind('/');
    const std::string part = slash == std::string::npos ? "" : native.substr(0, slash);
    const std::string file = slash == std::string::npos ? native : native.substr(slash + 1);
    std::vector<std::string> files;
    if (wildcard) {
      files =
          matchingFiles(folder + (part.empty() ? "" : "/" + part), vnGlobFromWindowsPattern(file));
    } else if (vnIsRegularFile(folder + "/" + native)) {
      files.push_back(file);
    } else {
      *error = "no file " + native + " in " + folder;
      return false;
    }
    for (const std::string& found : files) {
      // Each found name is normalized again so the list holds '/'-joined names. A name already
      // listed by an earlier pattern is not added twice, and the list keeps first-found order.
      if (!normalizeName(part.empty() ? found : part + "/" + found, &normal, error)) return false;
      if (std::find(names->begin(), names->end(), normal) == names->end()) {
        names->push_back(normal);
      }
    }
  }
  return true;
}

bool vnCabinetWrite(const std::string& folder, const std::vector<std::string>& names,
                    std::vector<uint8_t>* cabinetBytes, std::string* error) {
  GObjectPtr<GCabCabinet> cabinet(gcab_cabinet_new());
  GObjectPtr<GCabFolder> cabFolder(gcab_folder_new(GCAB_COMPRESSION_MSZIP));
  GError* failure = nullptr;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    if (!vnIsRegularFile(path)) {
      *error = "cannot read " + path;
      return false;
    }
    GObjectPtr<GFile> source(g_file_new_for_path(path.c_str()));
    GObjectPtr<GCabFile> file(gcab_file_new_with_file(name.c_str(), source.get()));
    // Every file goes into the one MSZIP folder. FALSE asks libgcab not to recurse, so each name
    // adds exactly one file.
    if (!gcab_folder_add_file(cabFolder.get(), file.get(), FALSE, nullptr, &failure)) {
      *error = "cannot add " + path + " to a cabinet: " + takeMessage(failure);
      return false;
    }
  }
  if (!gcab_cabinet_add_folder(cabinet.get(), cabFolder.get(), &failure)) {
    *error = "cannot make a cabinet: " + takeMessage(failure);
    return false;
  }
  // The cabinet is written into a growing memory stream, which is closed before its buffer is
  // copied into cabinetBytes.
  GObjectPtr<GOutputStream> out(g_memory_output_stream_new_resizable());
  if (!gcab_cabinet_write_simple(cabinet.get(), out.get(), nullptr, nullptr, nullptr, &failure) ||
      !g_output_stream_close(out.get(), nullptr, &failure)) {
    *error = "cannot write a cabinet from " + folder + ": " + takeMessage(failure);
    return false;
  }
  GMemoryOutputStream* memory = G_MEMORY_OUTPUT_STREAM(out.get());
  const uint8_t* data = static_cast<const uint8_t*>(g_memory_output_stream_get_data(memory));
  cabinetBytes->assign(data, data + g_memory_output_stream_get_data_size(memory));
  return true;
}
