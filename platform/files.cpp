/*
 * Linux versions of helpers that the content and the program use in their Windows form:
 * separators, file patterns, the program's path and command line, byte-order marks, regular-file
 * checks and copying. vnFindFirstMatch turns its last component into a glob through
 * vnGlobFromWindowsPattern and matches it with fnmatch.
 */
#include "files.h"

#include <dirent.h>
#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RegularFile.h"

std::string vnNativePath(const char* path) {
  std::string native = path ? path : "";
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

bool vnIsPathSeparator(char c) { return c == '/' || c == '\\'; }

std::string vnGlobFromWindowsPattern(const std::string& pattern) {
  // fnmatch takes "*.*" to need a dot in the name, while Windows reads it as every name, so it
  // becomes "*".
  return pattern == "*.*" ? "*" : pattern;
}

std::string vnProgramPath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}

std::vector<std::string> vnCommandLineWords() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  // The file holds each word followed by a NUL, such as "prog\0-v\0". After the last word, start
  // equals the size, so no empty word is added and the result is {"prog", "-v"}.
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> words;
  for (size_t start = 0; start < all.size();) {
    const size_t end = all.find('\0', start);
    const size_t stop = end == std::string::npos ? all.size() : end;
    words.push_back(all.substr(start, stop - start));
    start = stop + 1;
  }
  return words;
}

size_t vnByteOrderMarkSize(const char* text) {
  // strncmp stops at a NUL in text, so a text shorter than three bytes gives 0.
  return std::strncmp(text, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
}

bool vnIsRegularFile(const std::string& path) { return irr::io::isRegularFile(path.c_str()); }

FILE* vnOpenRegularFile(const std::string& path, const char* mode) {
  return irr::io::openRegularFile(path.c_str(), mode);
}

bool vnIsReadableFile(const std::string& path) {
  FILE* file = vnOpenRegularFile(path);
  if (!file) {
    return false;
  }
  std::fclose(file);
  return true;
}

int vnCopyFileOver(const std::string& from, const std::string& to) {
  std::error_code error;
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, error);
  return error.value();
}

bool vnFindFirstMatch(const std::string& pattern, std::string* name) {
  const size_t slash = pattern.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash + 1);
  const std::string glob =
      vnGlobFromWindowsPattern(slash == std::string::npos ? pattern : pattern.substr(slash + 1));
  DIR* dir = opendir(folder.c_str());
  if (!dir) {
    return false;
  }
  bool found = false;
  while (const dirent* entry = readdir(dir)) {
    const std::string entryName = entry->d_name;
    if (entryName == "." || entryName == "..") {
      continue;
    }
    // Keeps the smallest matching name, so the answer does not depend on the order readdir gives.
    if (fnmatch(glob.c_str(), entryName.c_str(), FNM_CASEFOLD) == 0 &&
        (!found || entryName < *name)) {
      *name = entryName;
      found = true;
    }
  }
  closedir(dir);
  return found;
}
