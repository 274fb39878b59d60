// Process start to the first log line, and peak memory, offscreen. The parent starts itself
// as a child that does what the program's entry point does; and beside it, in turn, a bare Qt
// window with the same widgets (bench_bare_window), so that what the window holds beyond its
// widgets shows as a ratio.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTextStream>
#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "tests/bench/stats.hpp"
#include "window/e32_configurator.hpp"
#include "window/log_view.hpp"

// One binary plays three parts, chosen by its first argument: the parent that measures, a child
// that opens the window and prints its time and peak memory, and a child that writes the window's
// widget tree to a file. The parent starts each through run(), which reads one line of two numbers
// from the child's standard output. The description must be written before the pairs are run,
// since the bare window program is given its path. Times from different processes can be
// subtracted because they share the monotonic clock.
extern char** environ;

namespace {

constexpr int kRuns = 20;
constexpr int kPairs = 12;

int child(int argc, char** argv) {
  // Qt gets the program name alone, so it does not see "--child".
  int qt_argc = argc > 0 ? 1 : 0;
  QApplication app(qt_argc, argv);
  e32::E32Configurator window;  // its constructor writes the first log line
  // Read before show(), so the start-up figure ends with the constructor; the peak memory below
  // also takes in showing and painting.
  const double first_line = e32::bench::monotonic_ms();
  window.show();
  QApplication::processEvents();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The format run() scans: milliseconds, then the peak, which Linux gives in KiB.
  std::printf("%.3f %ld\n", first_line, usage.ru_maxrss);
  return 0;
}

QString escaped(QString text) {
  // The backslash goes first. Replaced last, it would double the ones just added for tabs and
  // newlines, and a tab would come out as two backslashes and a t.
  text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
  text.replace(QLatin1Char('\t'), QLatin1String("\\t"));
  text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
  return text;
}

// The nearest Qt class that bench_bare_window makes.
QString qt_class(const QWidget* w) {
  static const std::array<const char*, 8> known{"QMenuBar",    "QGroupBox",          "QLabel",
                                                "QPushButton", "QCheckBox",          "QComboBox",
                                                "QLineEdit",   "QAbstractScrollArea"};
  // Climbs from the widget's own class towards QObject, so the closest base wins whatever the
  // order of the list; a class with none of these bases counts as a plain QWidget.
  for (const QMetaObject* m = w->metaObject(); m != nullptr; m = m->superClass()) {
    for (const char* name : known) {
      if (std::strcmp(m->className(), name) == 0) return QString::fromLatin1(name);
    }
  }
  return QStringLiteral("QWidget");
}

// Each widget the window made, as bench_bare_window reads it; what a Qt widget makes for
// itself (a drop-down's list, a scroll area's bars, the menus) comes with that widget.
void describe(QTextStream& out, const QWidget* w, int parent, int& next) {
  // Numbered on entry, through a counter the whole recursion shares, so a parent's line comes
  // before those of its children and has the lower number.
  const int id = next++;
  const QString kind = qt_class(w);
  const QRect g = w->geometry();
  // Written only where a font was set on the widget itself; an empty field means it has none of
  // its own.
  const QString font = w->testAttribute(Qt::WA_SetFont) ? w->font().toString() : QString();
  QString text;
  QStringList rest;
  if (const auto* box = qobject_cast<const QGroupBox*>(w)) text = box->title();
  if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
  if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
  if (const auto* edit = qobject_cast<const QLineEdit*>(w)) text = edit->text();
  if (const auto* log = qobject_cast<const e32::LogView*>(w)) text = log->toPlainText();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
    // A combo box has no single text to carry, so this field tells whether it is editable and the
    // items follow as extra fields.
    text = combo->isEditable() ? QStringLiteral("editable") : QString();
    for (int i = 0; i < combo->count(); ++i) rest << escaped(combo->itemText(i));
  }
  if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
    for (const QAction* action : bar->actions()) {
      if (action->menu() == nullptr) continue;
      QStringList menu{action->text()};
      for (const QAction* item : action->menu()->actions())
        menu << (item->isSeparator() ? QStringLiteral("-") : item->text());
      // A whole menu fits in one field: its title, then its items, joined by the unit separator
      // character, with "-" for a separator line.
      rest << escaped(menu.join(QChar(0x1f)));
    }
  }
  // The root has parent -1 and carries the window title in its text field.
  if (parent < 0) text = w->windowTitle();
  out << id << '\t' << parent << '\t' << kind << '\t' << g.x() << '\t' << g.y() << '\t' << g.width()
      << '\t' << g.height() << '\t' << font << '\t' << escaped(text);
  // Nine fixed fields come first, then as many extra ones as the widget has items or menus.
  for (const QString& r : rest) out << '\t' << r;
  out << '\n';
  // Only plain containers and group boxes are entered; the inner parts of the other kinds are not
  // listed.
  if (kind != QLatin1String("QWidget") && kind != QLatin1String("QGroupBox")) return;
  for (const QObject* o : w->children()) {
    // Children that are windows of their own, such as dialogs, are left out.
    if (const auto* c = qobject_cast<const QWidget*>(o); c != nullptr && !c->isWindow())
      describe(out, c, id, next);
  }
}

int describe_window(int argc, char** argv, const char* path) {
  int qt_argc = argc > 0 ? 1 : 0;
  QApplication app(qt_argc, argv);
  e32::E32Configurator window;
  window.show();
  QApplication::processEvents();
  QFile file(QString::fromLocal8Bit(path));
  // The exit code 1 makes run() return nothing, which ends the parent's benchmark.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return 1;
  // Declared after `file`, so it is destroyed first and flushes its buffer while the file is still
  // open.
  QTextStream out(&file);
  int next = 0;
  describe(out, &window, -1, next);
  std::printf("0 0\n");  // as a sample, for the parent's reader
  return 0;
}

// `at_ms` is a point in time, not a duration; the caller subtracts the start that run() stored.
struct Sample {
  double at_ms = 0;  // on the monotonic clock: the first log line, or the widgets made
  double peak_mib = 0;
};

// Runs a program whose standard output says "AT_MS PEAK_KIB"; started at `*start`.
std::optional<Sample> run(std::vector<std::string> args, double* start) {
  int fds[2];
  if (pipe(fds) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // These pointers borrow from `args`, which is held by value and stays unchanged until the
  // function returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  *start = e32::bench::monotonic_ms();
  // Passes on this process's environment, with the offscreen platform that main set. The first
  // argument is used as a path, with no search through PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its copy of the write end, or the read below would not see the end of the
  // output after the child exits.
  close(fds[1]);
  std::string got;
  std::array<char, 128> buf{};
  // Reads to the end before waiting, so a child with much to say cannot block on a full pipe. A
  // failed spawn skips the loop.
  for (ssize_t n = 0; spawned == 0 && (n = read(fds[0], buf.data(), buf.size())) > 0;)
    got.append(buf.data(), static_cast<std::size_t>(n));
  close(fds[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  waitpid(pid, &status, 0);
  Sample s;
  long kib = 0;
  // A sample counts only after a normal exit with code 0 and with both numbers read.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
      std::sscanf(got.c_str(), "%lf %ld", &s.at_ms, &kib) != 2)
    return std::nullopt;
  s.peak_mib = static_cast<double>(kib) / 1024.0;
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  // The child parts are chosen before anything is set up; they inherit the platform setting from
  // the parent.
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
  if (argc > 2 && std::strcmp(argv[1], "--describe") == 0)
    return describe_window(argc, argv, argv[2]);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Names the running binary, however it was started.
  const std::string self = "/proc/self/exe";
  std::vector<double> to_first_line, peak_mib;
  for (int i = 0; i < kRuns; ++i) {
    double start = 0;
    const auto s = run({self, "--child"}, &start);
    if (!s) return 1;
    // The child's clock reading less the parent's, taken just before the spawn.
    to_first_line.push_back(s->at_ms - start);
    peak_mib.push_back(s->peak_mib);
  }
  std::printf("Start-up, offscreen (%d runs):\n", kRuns);
  e32::bench::report("  process start -> first log line", to_first_line, "ms");
  e32::bench::report("  peak resident memory", peak_mib, "MiB");

  // A writable array, because mkstemp puts the chosen name in place of the X characters.
  char description[] = "/tmp/bench-widgets-XXXXXX";
  const int fd = mkstemp(description);
  if (fd < 0) return 1;
  // Only the name is needed: the describing child opens the file itself. From here on, each way
  // out unlinks it.
  close(fd);
  double start = 0;
  if (!run({self, "--describe", description}, &start)) {
    unlink(description);
    return 1;
  }
  std::vector<double> ours, bare;
  for (int i = 0; i < kPairs; ++i) {
    // The two programs take turns, so a drift in the machine's state falls on both.
    const auto a = run({self, "--child"}, &start);
    const auto b = run({E32_BARE_WINDOW, description}, &start);
    if (!a || !b) {
      unlink(description);
      return 1;
    }
    ours.push_back(a->peak_mib);
    bare.push_back(b->peak_mib);
  }
  unlink(description);
  std::printf("\nPeak memory against a bare Qt window with the same widgets (%d pairs in turn):\n",
              kPairs);
  e32::bench::report("  the window", ours, "MiB");
  e32::bench::report("  a bare Qt window, the same widgets", bare, "MiB");
  const double base = e32::bench::percentile(bare, 0.5);
  std::printf("  ratio of the medians, window / bare: %.3f\n",
              base > 0 ? e32::bench::percentile(ours, 0.5) / base : 0.0);
  return 0;
}
