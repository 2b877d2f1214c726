// The open-file dialog, started in the current folder, which it leaves as it was.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "dialogs.h"
#include "helpers.h"
#include "runtime_limits.h"
#include "text_buffer.h"

const char* vnOpenFileDialog(const char* title, const char* filter) {
  static char result[kMaxFilePath];
  // The static result is emptied at each call. A failed call returns null, and a later call
  // overwrites an earlier path.
  result[0] = '\0';
  if (!vnDialogsAvailable()) {
    std::fprintf(stderr, "%s: no dialog (no display, or VORN_NO_DIALOGS is set)\n", title);
    return nullptr;
  }
  char folder[kMaxFolderPath];
  // When getcwd fails, for example because the folder does not fit the buffer, the dialog starts
  // without a folder and nothing is restored.
  const bool remembered = getcwd(folder, sizeof folder) != nullptr;
  std::string chosen;
  const bool accepted = vnShowOpenFileDialog(title, filter, remembered ? folder : nullptr, &chosen);
  // Restored before acceptance is checked, so a cancelled dialog also leaves the current folder as
  // it was.
  if (remembered && chdir(folder) != 0) {
    std::fprintf(stderr, "vnOpenFileDialog: cannot return to %s\n", folder);
  }
  if (!accepted) {
    return nullptr;
  }
  if (!vnCopyToBuffer(result, chosen)) {
    std::fprintf(stderr, "vnOpenFileDialog: path too long: %s\n", chosen.c_str());
    return nullptr;
  }
  return result;
}
