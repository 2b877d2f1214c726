// The modal open-file chooser: a GTK file chooser with the caller's title and
// filters.
#include <gtk/gtk.h>

#include <cctype>

#include "dialogs.h"
#include "file_filter.h"
#include "gtk_session.h"

namespace {

// File names are matched without regard to case, as the filters' Windows
// form means them: "*.vorn" becomes "*.[vV][oO][rR][nN]".
std::string caselessGlob(const std::string& glob) {
  std::string out;
  // Each letter becomes a bracket pair holding both its cases. Other characters, such as '*' and
  // '.', are copied unchanged.
  for (unsigned char c : glob) {
    if (std::isalpha(c)) {
      out += '[';
      out += static_cast<char>(std::tolower(c));
      out += static_cast<char>(std::toupper(c));
      out += ']';
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void addFilters(GtkFileChooser* chooser, const char* filterList) {
  bool first = true;
  // Each parsed filter becomes one GTK filter carrying all its globs. The first one added is also
  // the selected filter.
  for (const vnFileFilter& filter : vnParseFilterList(filterList)) {
    GtkFileFilter* gtkFilter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtkFilter, filter.label.c_str());
    for (const std::string& glob : filter.globs) {
      gtk_file_filter_add_pattern(gtkFilter, caselessGlob(glob).c_str());
    }
    gtk_file_chooser_add_filter(chooser, gtkFilter);
    if (first) {
      gtk_file_chooser_set_filter(chooser, gtkFilter);
      first = false;
    }
  }
}

}  // namespace

bool vnShowOpenFileDialog(const char* title, const char* filterList, const char* folder,
                          std::string* chosen) {
  if (!vnDialogsAvailable()) {
    return false;
  }
  GtkWidget* dialog =
      gtk_file_chooser_dialog_new(title, nullptr, GTK_FILE_CHOOSER_ACTION_OPEN, "_Cancel",
                                  GTK_RESPONSE_CANCEL, "_Open", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // Local files only, so gtk_file_chooser_get_filename can give a path for the choice.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  addFilters(chooser, filterList);
  // A null or empty folder leaves the starting folder to GTK.
  if (folder && folder[0] != '\0') {
    gtk_file_chooser_set_current_folder(chooser, folder);
  }
  bool accepted = false;
  if (gtk_dialog_run(GTK_DIALOG(dialog)) == GTK_RESPONSE_ACCEPT) {
    // The returned name is a copy owned by the caller, or null. It is freed after being stored,
    // and null leaves the result false.
    if (gchar* name = gtk_file_chooser_get_filename(chooser)) {
      *chosen = name;
      g_free(name);
      accepted = true;
    }
  }
  // The dialog is destroyed on every path, accepted or not, before the result is returned.
  gtk_widget_destroy(dialog);
  vnGtkDrainEvents();
  return accepted;
}
