// The real GTK dialogs, driven through the X server with xdotool: the
// message box waits for its OK, the file chooser returns the chosen file or
// null and keeps the current folder. Each dialog runs in a child process
// with dialogs switched on.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "helpers.h"
#include "runtime_limits.h"
#include "temp_dir.h"
#include "temp_tree.h"

namespace {

// The output of a command line, without its last newline.
std::string commandOutput(const std::string& line) {
  std::string out;
  if (FILE* pipe = popen(line.c_str(), "r")) {
    char chunk[256];
    while (fgets(chunk, sizeof chunk, pipe)) {
      out += chunk;
    }
    pclose(pipe);
  }
  if (!out.empty() && out.back() == '\n') {
    out.pop_back();
  }
  return out;
}

// A child process that runs a function with dialogs switched on; what it
// writes to standard output and standard error is kept.
class DialogChild {
 public:
  explicit DialogChild(const std::function<void()>& body) {
    int fds[2];
    if (pipe(fds) != 0) {
      return;
    }
    fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      close(fds[0]);
      unsetenv("VORN_NO_DIALOGS");
      // GTK keeps its settings in memory: no settings daemon under Xvfb.
      setenv("GSETTINGS_BACKEND", "memory", 1);
      body();
      fflush(nullptr);
      _exit(0);
    }
    close(fds[1]);
    output_ = fds[0];
  }
  ~DialogChild() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) {
      close(output_);
    }
  }

  pid_t pid() const { return pid_; }
  bool running() {
    int status = 0;
    if (!exited_ && waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
    }
    return !exited_;
  }
  // Waits up to 30 seconds for the child to end; returns all it wrote, or
  // "<still running>".
  std::string finish() {
    for (int i = 0; i < 3000 && running(); ++i) {
      usleep(10000);
    }
    if (running()) {
      return "<still running>";
    }
    std::string text;
    char chunk[256];
    ssize_t n;
    while ((n = read(output_, chunk, sizeof chunk)) > 0) {
      text.append(chunk, static_cast<size_t>(n));
    }
    return text;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool exited_ = false;
};

// The visible window of the process whose name matches, waited for up to
// 30 seconds.
std::string waitForWindow(pid_t pid, const std::string& name) {
  return commandOutput("timeout 30 xdotool search --sync --all --onlyvisible --pid " +
                       std::to_string(pid) + " --name '^" + name + "$' | head -n 1");
}

void send(const std::string& window, const std::string& commands) {
  const std::string line = "xdotool windowfocus --sync " + window + " " + commands;
  ASSERT_EQ(std::system(line.c_str()), 0) << line;
}

// In the child, beside its file chooser: once the chooser names the file and
// its Open button is sensitive, writes a line to the pipe. GTK enables the
// button a moment after the typing stops and ignores Return until then, so
// the test presses Return only after this line.
class ChooserReady {
 public:
  ChooserReady() {
    if (pipe(fds_) != 0) fds_[0] = fds_[1] = -1;
  }
  ~ChooserReady() {
    for (int fd : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  ChooserReady(const ChooserReady&) = delete;
  ChooserReady& operator=(const ChooserReady&) = delete;

  // In the child before the dialog: watches from GTK's own loop.
  void watchFor(const std::string& file) {
    file_ = file;
    g_timeout_add(kWatchMs, report, this);
  }
  // In the test: true once the line came, at most the bound (against
  // hanging, not a speed test).
  bool wait() const {
    pollfd ready = {fds_[0], POLLIN, 0};
    char line;
    return poll(&ready, 1, kPatienceMs) == 1 && read(fds_[0], &line, 1) == 1;
  }

 private:
  // How often the child looks at its chooser.
  static constexpr guint kWatchMs = 20;
  // As long as the test waits for a window.
  static constexpr int kPatienceMs = 30000;

  static gboolean report(gpointer self) {
    const auto* watch = static_cast<const ChooserReady*>(self);
    bool accepting = false;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w && !accepting; w = w->next) {
      if (!GTK_IS_FILE_CHOOSER_DIALOG(w->data)) continue;
      GtkWidget* open =
          gtk_dialog_get_widget_for_response(GTK_DIALOG(w->data), GTK_RESPONSE_ACCEPT);
      gchar* named = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(w->data));
      accepting = open && gtk_widget_is_sensitive(open) && named && watch->file_ == named;
      g_free(named);
    }
    g_list_free(windows);
    if (!accepting) return G_SOURCE_CONTINUE;
    return write(watch->fds_[1], "\n", 1) == 1 ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }

  int fds_[2] = {-1, -1};
  std::string file_;
};

const char kSceneFilters[] =
    "Vorn Scene (.vorn)\0*.vorn\0"
    "All\0*.*\0";

}  // namespace

TEST(Dialogs, ErrorBoxWaitsForItsOkButton) {
  DialogChild child([] {
    vnErrorBox("Failed to load scene %s", "intro.vorn");
    std::printf("closed\n");
  });
  const std::string window = waitForWindow(child.pid(), "");
  ASSERT_FALSE(window.empty()) << "no message box";
  EXPECT_EQ(commandOutput("xdotool getwindowname " + window), "") << "an empty title";
  usleep(200000);
  EXPECT_TRUE(child.running()) << "returned before OK was pressed";
  send(window, "key Return");
  EXPECT_EQ(child.finish(), "Failed to load scene intro.vorn\nclosed\n");
}

TEST(Dialogs, FileChooserReturnsTheChosenFileAndKeepsTheFolder) {
  TempTree tree;
  tree.file("content/intro.vorn");
  tree.file("start/d.vorn");
  // A file chosen by its whole path from another folder, one chosen by name
  // in the longest current folder, and one whose first key is held down past
  // the X server's repeat delay, as a sender stalled on a loaded machine
  // holds it: the tests' server repeats no key, so it types once.
  const std::string longest = vorn_test::folderOfLength(tree.path("long"), kMaxFolderPath - 1);
  tree.file(longest.substr(tree.root().size() + 1) + "/far.vorn");
  const auto typed = [](const std::string& text) { return "type --delay 20 '" + text + "'"; };
  const struct {
    std::string start;
    std::string keys;
    std::string chosen;
  } cases[] = {
      {tree.path("start"), typed(tree.path("content/intro.vorn")),
       tree.path("content/intro.vorn")},
      {longest, typed("far.vorn"), longest + "/far.vorn"},
      {tree.path("start"), "keydown d sleep 1 keyup d " + typed(".vorn"), tree.path("start/d.vorn")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    std::filesystem::current_path(c.start);
    ChooserReady ready;
    DialogChild child([&] {
      ready.watchFor(c.chosen);
      const char* chosen = vnOpenFileDialog("Open Vorn scene", kSceneFilters);
      std::printf("%s|%s", chosen ? chosen : "(null)", vnCurrentDir());
    });
    const std::string window = waitForWindow(child.pid(), "Open Vorn scene");
    ASSERT_FALSE(window.empty()) << "no file chooser";
    // Typed into the location entry (Ctrl+L): typed into the file list, a
    // name starts a search instead.
    send(window, "key ctrl+l " + c.keys);
    ASSERT_TRUE(ready.wait()) << "the chooser did not name " << c.chosen;
    send(window, "key Return");
    EXPECT_EQ(child.finish(), c.chosen + "|" + c.start);
  }
}

TEST(Dialogs, CancelledFileChooserReturnsNull) {
  TempTree tree;
  tree.enter();
  DialogChild child([] {
    const char* chosen = vnOpenFileDialog("Open Vorn scene", kSceneFilters);
    std::printf("%s|%s", chosen ? chosen : "(null)", vnCurrentDir());
  });
  const std::string window = waitForWindow(child.pid(), "Open Vorn scene");
  ASSERT_FALSE(window.empty()) << "no file chooser";
  send(window, "key Escape");
  EXPECT_EQ(child.finish(), "(null)|" + tree.root());
}
