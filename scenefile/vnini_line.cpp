#include "vnini_line.h"

#include <cstring>

namespace {

std::string strip(const std::string &text) {
  size_t begin = 0, end = text.size();
  while (begin < end && vnIniIsSpace(text[begin])) ++begin;
  while (end > begin && vnIniIsSpace(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::string lower(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A quoted value: the text after the opening quote up to the next one (or
// the end); none when the quotes hold nothing.
std::optional<std::string> quoted(const std::string &rest, char quote) {
  if (rest.size() < 2 || rest[0] != quote || rest[1] == quote) return std::nullopt;
  return rest.substr(1, rest.find(quote, 1) - 1);
}

vnIniLine keyLine(const std::string &text) {
  vnIniLine line;
  const size_t equals = text.find('=');
  if (equals == 0 || equals == std::string::npos) {
    line.kind = vnIniLineKind::Error;
    return line;
  }
  line.kind = vnIniLineKind::Value;
  line.key = lower(strip(text.substr(0, equals)));

  size_t start = equals + 1;
  while (start < text.size() && vnIniIsSpace(text[start])) ++start;
  const std::string rest = text.substr(start);
  std::optional<std::string> value = quoted(rest, '"');
  if (!value) value = quoted(rest, '\'');
  // Unquoted, ';' and '#' start a trailing comment; a value that begins with
  // one of them is empty.
  if (!value) value = rest.substr(0, rest.find_first_of(";#"));
  line.value = strip(*value);
  if (line.value == "\"\"" || line.value == "''") line.value.clear();
  return line;
}

}  // namespace

bool vnIniIsSpace(char c) { return c != '\0' && std::strchr(" \t\n\v\f\r", c) != nullptr; }

vnIniLine vnIniParseLine(const std::string &raw) {
  const std::string text = strip(raw);
  vnIniLine line;
  if (text.empty()) return line;
  if (text[0] == '#') {
    line.kind = vnIniLineKind::Comment;
    return line;
  }
  if (text[0] == '[' && text.back() == ']') {
    line.kind = vnIniLineKind::Section;
    const std::string name = text.substr(1, text.find(']') - 1);
    if (!name.empty()) line.section = lower(strip(name));
    return line;
  }
  return keyLine(text);
}
