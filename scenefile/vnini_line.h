// The grammar of one logical INI line.
#pragma once

#include <optional>
#include <string>

enum class vnIniLineKind { Empty, Comment, Section, Value, Error };

struct vnIniLine {
  vnIniLineKind kind = vnIniLineKind::Empty;
  // Section: the lower-case name; none for "[]", which keeps the current one.
  std::optional<std::string> section;
  std::string key;  // Value: the lower-case key
  std::string value;
};

// White space as the C locale's isspace sees it.
bool vnIniIsSpace(char c);

vnIniLine vnIniParseLine(const std::string &line);
