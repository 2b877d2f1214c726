// The filter list of an open-file dialog in the Windows form: one block of
// NUL-terminated texts, label and pattern alternating, closed by an empty
// text. A pattern may hold several globs separated by ';'.
#pragma once

#include <string>
#include <vector>

struct vnFileFilter {
  std::string label;
  std::vector<std::string> globs;
};

// The filters of the block in order. A null block gives none; a label
// without a pattern ends the list.
std::vector<vnFileFilter> vnParseFilterList(const char* block);
