// A long run: many Read Parameters through the window against the emulated module.
#include <gtest/gtest.h>

#include <QPushButton>
#include <fstream>

#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

// Presses Read Parameters ten thousand times in a real window wired to an emulated module, then
// checks the log lines of each read and the module's own frame count. Resident memory is taken
// before and after from /proc, which counts pages, and turned into KiB; the growth is printed, not
// judged.
long resident_kib() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(Soak, TenThousandReadsAreEachAnsweredAndLoggedWhole) {
  constexpr int kReads = 10000;
  PtyModule module;
  auto dialogs = std::make_shared<FakeDialogs>();
  E32Configurator window(Services{link::make_system_serial(), dialogs});
  window.port_var.set(module.port_name());
  window.connect_btn->click();
  ASSERT_TRUE(window.ser);
  const std::size_t before_lines = log_messages(window).size();

  // This click is one of the ten thousand, so the loop starts at 1 and the growth is shared among
  // 9999 reads.
  button(window, "Read Parameters")->click();  // warm up: first allocations of the log and the port
  const long start_kib = resident_kib();
  for (int i = 1; i < kReads; ++i) button(window, "Read Parameters")->click();
  const long end_kib = resident_kib();

  const auto lines = log_messages(window);
  // Stops unless the total is three lines a read; the loop below indexes them in threes and could
  // otherwise run past the end.
  ASSERT_EQ(lines.size(), before_lines + std::size_t{3} * kReads);
  int tx = 0, rx = 0, updated = 0;
  for (std::size_t i = before_lines; i < lines.size(); i += 3) {
    tx += lines[i] == "TX [READ PARAMS]: C1 C1 C1";
    rx += lines[i + 1] == "RX [READ PARAMS]: C0 00 00 1A 17 44";
    updated += lines[i + 2] == "Form updated from module reply.";
  }
  EXPECT_EQ(tx, kReads);
  EXPECT_EQ(rx, kReads);
  EXPECT_EQ(updated, kReads);
  EXPECT_EQ(module.frames_handled(), kReads);
  EXPECT_TRUE(dialogs->shown.empty());
  std::printf(
      "soak: %d reads, resident memory %ld KiB -> %ld KiB, %.0f bytes per transaction "
      "(three log lines each)\n",
      kReads, start_kib, end_kib, static_cast<double>(end_kib - start_kib) * 1024.0 / (kReads - 1));
}

}  // namespace
}  // namespace e32::testing
