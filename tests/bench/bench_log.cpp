// The log's memory for each line and the cost of an append late in a long session, against
// the text widget of a lighter toolkit (Tk) holding the same lines.
#include <unistd.h>

#include <QApplication>
#include <QScrollBar>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "tests/bench/stats.hpp"
#include "tests/support/fake_dialogs.hpp"
#include "tests/support/fake_port.hpp"
#include "window/e32_configurator.hpp"

using e32::bench::ms;
using Clock = std::chrono::steady_clock;

namespace {

// Appends the same message to a real window's log and takes two figures: resident memory growth
// per line, printed beside what a Python Tk script reports for as many lines, and the time of a
// batch early and late in a session. Window holds the fakes and the configurator, and append_ms
// both fills the log and times it. The memory part runs first, and a missing Tk figure ends the
// program before any timing.
constexpr int kLines = 30000;
constexpr int kBatch = 1000;
constexpr int kTimingRuns = 11;
const QString kMessage = QStringLiteral("RX [READ PARAMS]: C0 00 00 1A 17 44");

long resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  // The second field of statm counts resident pages, so the page size turns it into bytes.
  return resident * sysconf(_SC_PAGESIZE);
}

struct Window {
  // Declared before `serial`, whose initializer takes its address; `window` comes last and so is
  // destroyed before the fakes it uses.
  e32::testing::FakeClock clock;
  std::shared_ptr<e32::testing::FakeSerialSystem> serial =
      std::make_shared<e32::testing::FakeSerialSystem>(&clock);
  std::shared_ptr<e32::testing::FakeDialogs> dialogs =
      std::make_shared<e32::testing::FakeDialogs>();
  e32::E32Configurator window{e32::Services{serial, dialogs, &clock, {}, {}}};

  Window() {
    window.show();
    for (int i = 0; i < 200; ++i) window._log(kMessage);  // first allocations, first paint
    QApplication::processEvents();
  }
  double append_ms(int lines) {
    const auto start = Clock::now();
    for (int i = 0; i < lines; ++i) window._log(kMessage);
    // Inside the timed span, so that work the appends left to the event loop is counted too.
    QApplication::processEvents();
    return ms(Clock::now() - start).count();
  }
  [[nodiscard]] bool at_end() const {
    const QScrollBar* bar = window.log->verticalScrollBar();
    return bar->value() == bar->maximum();
  }
};

long tk_bytes_per_line() {
  const std::string command =
      std::string("/usr/bin/python3 ") + E32_TK_SCRIPT + " " + std::to_string(kLines);
  FILE* out = popen(command.c_str(), "r");
  // -1 stands for no figure, here and when the script prints no number; main refuses anything not
  // above zero.
  if (out == nullptr) return -1;
  long bytes = -1;
  if (std::fscanf(out, "%ld", &bytes) != 1) bytes = -1;
  pclose(out);
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  long ours = 0;
  {
    Window w;
    const long start = resident_bytes();
    w.append_ms(kLines);
    // Integer division drops the fraction: a growth of 6,010,000 bytes over 30,000 lines gives
    // 200.
    ours = (resident_bytes() - start) / kLines;
    if (!w.at_end()) std::fprintf(stderr, "the log is not scrolled to its end\n");
  }
  const long tk = tk_bytes_per_line();
  if (tk <= 0) {
    std::fprintf(stderr, "the Tk figure is missing: python3-tk and Xvfb are needed\n");
    return 1;
  }
  std::printf("log memory per line: ours %ld B, Tk text widget %ld B, ratio %.2f\n", ours, tk,
              static_cast<double>(ours) / static_cast<double>(tk));

  std::vector<double> first, late, ratio;
  for (int run = 0; run < kTimingRuns; ++run) {
    // A fresh window for each run: the first batch starts after the 200 warm-up lines, the late
    // one after 30,000 more (1,000 + 29,000).
    Window w;
    first.push_back(w.append_ms(kBatch));
    w.append_ms(kLines - kBatch);
    late.push_back(w.append_ms(kBatch));
    // Paired within one window, so a slow run weighs on both sides of its ratio.
    ratio.push_back(late.back() / first.back());
  }
  std::printf("Log appends through the window, %d lines a batch (%d runs):\n", kBatch, kTimingRuns);
  e32::bench::report("  first 1,000 lines", first, "ms");
  e32::bench::report("  1,000 lines after 30,000", late, "ms");
  e32::bench::report("  late / first", ratio, "x");
  return 0;
}
