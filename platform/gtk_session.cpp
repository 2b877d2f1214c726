// Decides whether modal dialogs are shown, and runs GTK for them.
#include "gtk_session.h"

#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>

#include "dialogs.h"

namespace {

bool switchedOffByEnvironment() {
  const char* value = std::getenv("VORN_NO_DIALOGS");
  return value && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace

bool vnDialogsAvailable() {
  if (switchedOffByEnvironment()) {
    return false;
  }
  static const bool gtkReady = [] {
    // GTK would switch the process to the user's locale, which changes how
    // numbers are printed and parsed everywhere else in the program.
    gtk_disable_setlocale();
    return gtk_init_check(nullptr, nullptr) != FALSE;
  }();
  return gtkReady;
}

void vnGtkDrainEvents() {
  while (gtk_events_pending()) {
    gtk_main_iteration();
  }
}
