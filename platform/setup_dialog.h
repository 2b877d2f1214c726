// The setup dialog "Screen Mode", shown with GTK 3 at its template's size and
// layout: Start on top, the list of display modes, the "Windowed" box under
// it; Escape and the close box cancel. Off like every modal dialog when
// dialogs are unavailable (see dialogs.h).
#pragma once

#include <string>
#include <vector>

struct vnSetupDialogAnswer {
  int line;       // the selected line of the list
  bool windowed;  // the "Windowed" box
};

// Shows the dialog with the lines, pre-selecting the line `selected` (-1:
// none), and waits. Start can be pressed only while a line is selected.
// Returns true with the answer when the user pressed Start; false when the
// dialog was cancelled (Cancel, Escape, close box) or dialogs are off.
bool vnShowSetupDialog(const std::vector<std::string>& lines, int selected,
                       vnSetupDialogAnswer* answer);
