/*
 * Reads an INI file through the stream layer line by line, joins backslash-continued lines, hands
 * each logical line to vnIniParseLine and stores sections and section:key values in a new
 * dictionary, which is freed and replaced by null when errors ends non-zero.
 */
#include "vnini.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "files.h"
#include "vnini_line.h"
#include "vnstream.h"

namespace {

// A physical line, together with the continued text kept before it, must fit this buffer,
// terminator included.
constexpr int32_t LINE_SIZE = 1024;

// After a line that does not end with a newline: whether the file goes on.
bool hasMore(vnStream *in) {
  char probe[2];
  // The byte read here is lost, which does no harm, since a true result ends the load.
  return vnStreamGets(probe, sizeof probe, in) != nullptr;
}

}  // namespace

dictionary *vnIniLoad(const char *name) {
  vnStream *in = vnStreamOpen(name, "r");
  if (!in) {
    std::fprintf(stderr, "iniparser: cannot open %s\n", name);
    return nullptr;
  }
  dictionary *dict = dictionary_new(0);
  if (!dict) {
    vnStreamClose(in);
    return nullptr;
  }

  char line[LINE_SIZE] = {};
  std::string section;
  int errors = 0;
  int32_t last = 0;
  int lineNumber = 0;
  // last is where the next physical line is written: 0, or the index of a joining backslash, which
  // the new text overwrites; "a = 1\" followed by " 2" becomes "a = 1 2".
  while (vnStreamGets(line + last, LINE_SIZE - last, in)) {
    ++lineNumber;
    if (lineNumber == 1) {
      const size_t mark = vnByteOrderMarkSize(line);
      std::memmove(line, line + mark, std::strlen(line) - mark + 1);
    }
    size_t length = std::strlen(line);
    // A line without a newline is accepted only as the file's last line; otherwise it was cut at
    // LINE_SIZE and the whole load fails.
    if ((length == 0 || line[length - 1] != '\n') && hasMore(in)) {
      std::fprintf(stderr, "iniparser: input line too long in %s (%d)\n", name, lineNumber);
      iniparser_freedict(dict);
      vnStreamClose(in);
      return nullptr;
    }
    while (length > 0 && vnIniIsSpace(line[length - 1])) line[--length] = '\0';
    // A backslash at the end joins the next physical line over it.
    if (length > 0 && line[length - 1] == '\\') {
      last = static_cast<int32_t>(length - 1);
      continue;
    }
    last = 0;

    const vnIniLine parsed = vnIniParseLine(line);
    switch (parsed.kind) {
      case vnIniLineKind::Empty:
      case vnIniLineKind::Comment:
        break;
      case vnIniLineKind::Section:
        if (parsed.section) section = *parsed.section;
        errors = dictionary_set(dict, section.c_str(), nullptr);
        break;
      case vnIniLineKind::Value:
        // Before any section line the key is ":width"; after "[Video]" it is "video:width".
        errors = dictionary_set(dict, (section + ":" + parsed.key).c_str(), parsed.value.c_str());
        break;
      case vnIniLineKind::Error:
        std::fprintf(stderr, "iniparser: syntax error in %s (%d):\n", name, lineNumber);
        std::fprintf(stderr, "-> %s\n", line);
        ++errors;
        break;
    }
    std::memset(line, 0, sizeof line);
    // dictionary_set returns a negative value on allocation failure, which stops reading.
    if (errors < 0) {
      std::fprintf(stderr, "iniparser: memory allocation failure\n");
      break;
    }
  }
  if (errors != 0) {
    iniparser_freedict(dict);
    dict = nullptr;
  }
  vnStreamClose(in);
  return dict;
}
