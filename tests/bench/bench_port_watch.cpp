// What following the adapters costs while nothing changes: the window idle, offscreen, with each
// port watcher, as a share of one core (user and system time over wall time).
// bench_port_watch [SECONDS], 10 by default.
#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

#include "tests/support/fake_dialogs.hpp"
#include "window/e32_configurator.hpp"

namespace {

// Measures the processor time an idle window uses under different port watchers. main builds a
// Services value for each watcher and hands it to idle(), which opens a window, lets the event
// loop run for the given seconds and prints the growth in this process's user plus system time.
// The runs follow one another in one process, so each figure is a difference between two readings.
double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void idle(const char* what, const e32::Services& services, int seconds) {
  e32::E32Configurator window(services);
  window.show();
  // Handles the events of showing the window before the first reading, which keeps them out of the
  // idle figure.
  QApplication::processEvents();
  const double before = cpu_seconds();
  QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
  QApplication::exec();
  const double used = cpu_seconds() - before;
  // The share is taken over the requested seconds, not a measured wall time: 0.05 s of CPU in 10 s
  // is 0.5 %.
  std::printf("  %-42s %7.3f %% of a core (%.3f s of CPU in %d s)\n", what, 100.0 * used / seconds,
              used, seconds);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is no number, and the clamp makes that 1, so the division in idle()
  // has no zero divisor.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt sees the program name alone, without SECONDS. QApplication keeps a reference to this
  // variable, so it must outlive `app`.
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  const auto serial = e32::link::make_system_serial();
  // The serial system is shared by the runs, while each call makes new dialogs.
  const auto services = [&](std::function<std::unique_ptr<e32::PortWatcher>()> watcher) {
    return e32::Services{serial,
                         std::make_shared<e32::testing::FakeDialogs>(),
                         &e32::link::steady_clock(),
                         std::move(watcher),
                         {}};
  };
  std::printf("The window idle while no adapter comes or goes, %d s each:\n", seconds);
  idle("no watcher", services(nullptr), seconds);
  // A trial watcher, destroyed as soon as the condition is evaluated; the factory below makes its
  // own for the run.
  if (e32::make_udev_port_watcher()) {
    idle("udev's events through a socket notifier",
         services([] { return e32::make_udev_port_watcher(); }), seconds);
  } else {
    std::printf("  udev's events: no monitor on this system\n");
  }
  std::printf("  (the udev daemon %s here)\n", e32::udev_runs() ? "runs" : "does not run");
  idle("the device folder through inotify",
       services([] { return e32::make_folder_port_watcher(QStringLiteral("/dev")); }), seconds);
  idle("the timer, every 5 s, where neither works",
       services([] { return e32::make_polling_port_watcher(e32::PORT_POLL); }), seconds);
  return 0;
}
