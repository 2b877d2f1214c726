// Modal dialogs: the message box and the open-file chooser, shown with GTK 3.
//
// Setting the environment variable VORN_NO_DIALOGS to anything but "" or "0"
// turns every modal dialog off, so that tests and scripts never wait for a
// person; without a display the dialogs are off too. Callers fall back to
// standard error and "cancel" then.
#pragma once

#include <string>

// True when a modal dialog can be shown now (not switched off, GTK opened the
// display). The first call that gets past the switch initialises GTK.
bool vnDialogsAvailable();

// Shows a modal message box without owner, with an empty title, the text and
// only an OK button; returns when it has been closed. Shows nothing when
// dialogs are unavailable.
void vnShowMessageBox(const char* text);

// Shows a modal open-file chooser with the title and the filters of a
// Windows-style filter list (see file_filter.h), the first filter selected,
// starting in the folder. Only an existing file can be chosen. Returns true
// with its absolute path in *chosen; false when cancelled or unavailable.
bool vnShowOpenFileDialog(const char* title, const char* filterList, const char* folder,
                          std::string* chosen);
