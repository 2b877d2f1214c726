// The two diagnostic channels: the message box for what the user must see,
// and the debug print for shader and surface diagnostics.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "dialogs.h"
#include "helpers.h"
#include "runtime_limits.h"

void vnErrorBox(const char* format, ...) {
  char text[kErrorTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const size_t length = std::strlen(text);
  const bool endsLine = length > 0 && text[length - 1] == '\n';
  std::fprintf(stderr, "%s%s", text, endsLine ? "" : "\n");
  std::fflush(stderr);
  vnShowMessageBox(text);
}

void vnDebugPrint(const char* format, ...) {
  char text[kDebugTextSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::printf("%s\n", text);
  std::fflush(stdout);
}
