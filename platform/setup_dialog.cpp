// The modal setup dialog "Screen Mode".
#include "setup_dialog.h"

#include <gtk/gtk.h>

#include "dialogs.h"
#include "gtk_session.h"

namespace {

// The dialog's result for Start; Escape and the close box cancel.
constexpr gint kResponseStart = 1;

// The dialog's template is laid out in dialog units of its 8-point font; at
// 96 dots per inch a unit is 6/4 pixels across and 13/8 pixels down.
constexpr int kUnitWidthNum = 6, kUnitWidthDen = 4;
constexpr int kUnitHeightNum = 13, kUnitHeightDen = 8;

// A control's place and size in dialog units.
struct UnitRect {
  int x, y, width, height;
};
// The template's client area and its visible controls.
constexpr UnitRect kClientArea = {0, 0, 147, 223};
constexpr UnitRect kStartButton = {35, 12, 76, 22};
constexpr UnitRect kModeList = {2, 44, 143, 140};
constexpr UnitRect kWindowedBox = {4, 190, 49, 10};

int acrossPixels(int units) { return units * kUnitWidthNum / kUnitWidthDen; }
int downPixels(int units) { return units * kUnitHeightNum / kUnitHeightDen; }

// Places the widget in the layout at the template's place and size (a
// widget that needs more room for its text keeps its natural size).
void place(GtkWidget* layout, GtkWidget* widget, const UnitRect& at) {
  gtk_widget_set_size_request(widget, acrossPixels(at.width), downPixels(at.height));
  gtk_fixed_put(GTK_FIXED(layout), widget, acrossPixels(at.x), downPixels(at.y));
}

void startSensitiveToSelection(GtkTreeSelection* selection, gpointer start) {
  gtk_widget_set_sensitive(GTK_WIDGET(start),
                           gtk_tree_selection_get_selected(selection, nullptr, nullptr));
}

void pressStart(GtkWidget*, gpointer dialog) {
  gtk_dialog_response(GTK_DIALOG(dialog), kResponseStart);
}

GtkWidget* modeList(const std::vector<std::string>& lines, int selected) {
  GtkListStore* store = gtk_list_store_new(1, G_TYPE_STRING);
  for (const std::string& line : lines)
    gtk_list_store_insert_with_values(store, nullptr, -1, 0, line.c_str(), -1);
  GtkWidget* view = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store));
  g_object_unref(store);
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(view), FALSE);
  gtk_tree_view_append_column(GTK_TREE_VIEW(view),
                              gtk_tree_view_column_new_with_attributes(
                                  "", gtk_cell_renderer_text_new(), "text", 0, nullptr));
  if (selected >= 0 && selected < static_cast<int>(lines.size())) {
    GtkTreePath* path = gtk_tree_path_new_from_indices(selected, -1);
    gtk_tree_selection_select_path(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), path);
    gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(view), path, nullptr, FALSE, 0, 0);
    gtk_tree_path_free(path);
  }
  return view;
}

int selectedLine(GtkWidget* view) {
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(view)), &model,
                                       &iter))
    return -1;
  GtkTreePath* path = gtk_tree_model_get_path(model, &iter);
  const int line = gtk_tree_path_get_indices(path)[0];
  gtk_tree_path_free(path);
  return line;
}

}  // namespace

bool vnShowSetupDialog(const std::vector<std::string>& lines, int selected,
                       vnSetupDialogAnswer* answer) {
  if (!vnDialogsAvailable()) return false;

  GtkWidget* dialog = gtk_dialog_new();
  gtk_window_set_title(GTK_WINDOW(dialog), "Screen Mode");
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
  GtkWidget* content = gtk_dialog_get_content_area(GTK_DIALOG(dialog));
  gtk_container_set_border_width(GTK_CONTAINER(dialog), 0);
  gtk_container_set_border_width(GTK_CONTAINER(content), 0);

  // The template's layout: Start on top, the list below it, "Windowed" under
  // the list, in a client area of the template's size.
  GtkWidget* layout = gtk_fixed_new();
  gtk_widget_set_size_request(layout, acrossPixels(kClientArea.width),
                              downPixels(kClientArea.height));
  gtk_box_pack_start(GTK_BOX(content), layout, TRUE, TRUE, 0);

  GtkWidget* start = gtk_button_new_with_label("Start ");
  gtk_widget_set_can_default(start, TRUE);
  g_signal_connect(start, "clicked", G_CALLBACK(pressStart), dialog);
  place(layout, start, kStartButton);

  GtkWidget* view = modeList(lines, selected);
  GtkWidget* scroller = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller), GTK_POLICY_AUTOMATIC,
                                 GTK_POLICY_ALWAYS);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scroller), view);
  place(layout, scroller, kModeList);

  GtkWidget* windowed = gtk_check_button_new_with_label("Windowed");
  place(layout, windowed, kWindowedBox);

  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(view));
  g_signal_connect(selection, "changed", G_CALLBACK(startSensitiveToSelection), start);
  startSensitiveToSelection(selection, start);

  gtk_widget_show_all(dialog);
  gtk_widget_grab_default(start);
  gtk_widget_grab_focus(start);
  const gint response = gtk_dialog_run(GTK_DIALOG(dialog));
  const int line = selectedLine(view);
  const bool started = response == kResponseStart && line >= 0;
  if (started) {
    answer->line = line;
    answer->windowed = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(windowed));
  }
  gtk_widget_destroy(dialog);
  vnGtkDrainEvents();
  return started;
}
