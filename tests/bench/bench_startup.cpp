// Process start to the first log line, and peak memory, offscreen. The parent starts itself
// as a child that does what the program's entry point does.
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "tests/bench/stats.hpp"
#include "window/e32_configurator.hpp"

extern char** environ;

namespace {

double monotonic_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

int child(int argc, char** argv) {
  int qt_argc = argc > 0 ? 1 : 0;
  QApplication app(qt_argc, argv);
  e32::E32Configurator window;  // its constructor writes the first log line
  const double first_line = monotonic_ms();
  window.show();
  QApplication::processEvents();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %ld\n", first_line, usage.ru_maxrss);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return child(argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::vector<double> to_first_line, peak_mib;
  for (int i = 0; i < 20; ++i) {
    int fds[2];
    if (pipe(fds) != 0) return 1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    std::string self = "/proc/self/exe", flag = "--child";
    char* child_argv[] = {self.data(), flag.data(), nullptr};
    pid_t pid = 0;
    const double start = monotonic_ms();
    if (posix_spawn(&pid, self.c_str(), &actions, nullptr, child_argv, environ) != 0) return 1;
    close(fds[1]);
    char buf[128] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    double first_line = 0;
    long rss_kib = 0;
    if (n <= 0 || std::sscanf(buf, "%lf %ld", &first_line, &rss_kib) != 2) return 1;
    to_first_line.push_back(first_line - start);
    peak_mib.push_back(static_cast<double>(rss_kib) / 1024.0);
  }
  std::printf("Start-up, offscreen (20 runs):\n");
  e32::bench::report("  process start -> first log line", to_first_line, "ms");
  e32::bench::report("  peak resident memory", peak_mib, "MiB");
  return 0;
}
