// The modal message box: a GTK message dialog with an empty title and OK.
#include <gtk/gtk.h>

#include "dialogs.h"
#include "gtk_session.h"

void vnShowMessageBox(const char* text) {
  if (!vnDialogsAvailable()) {
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                             GTK_BUTTONS_OK, "%s", text);
  gtk_window_set_title(GTK_WINDOW(dialog), "");
  gtk_dialog_run(GTK_DIALOG(dialog));
  gtk_widget_destroy(dialog);
  vnGtkDrainEvents();
}
