/*
 * Parses a Windows-style open-file filter block into filters: takes the NUL-separated texts in
 * label-and-pattern pairs and splits each pattern on ';' into globs through
 * vnGlobFromWindowsPattern.
 */
#include "file_filter.h"

#include <cstring>

#include "files.h"

std::vector<vnFileFilter> vnParseFilterList(const char* block) {
  std::vector<vnFileFilter> filters;
  if (!block) {
    return filters;
  }
  for (const char* p = block; *p != '\0';) {
    const char* label = p;
    const char* pattern = label + std::strlen(label) + 1;
    if (*pattern == '\0') {
      break;
    }
    vnFileFilter filter;
    filter.label = label;
    const std::string patterns = pattern;
    // Empty pieces are skipped, so "*.png;;*.jpg;" gives two globs.
    for (size_t start = 0; start <= patterns.size();) {
      size_t end = patterns.find(';', start);
      if (end == std::string::npos) {
        end = patterns.size();
      }
      if (end > start) {
        filter.globs.push_back(vnGlobFromWindowsPattern(patterns.substr(start, end - start)));
      }
      start = end + 1;
    }
    filters.push_back(filter);
    // Steps past the pattern's NUL to the next label.
    p = pattern + patterns.size() + 1;
  }
  return filters;
}
