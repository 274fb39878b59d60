// One transaction over a pseudo-terminal, the module pacing its reply at 9600 baud, measured at
// the link and through the window's Read Parameters button.
#include <QApplication>
#include <QPushButton>
#include <cstdio>

#include "link/serial_port.hpp"
#include "link/transaction.hpp"
#include "tests/bench/stats.hpp"
#include "tests/support/fake_dialogs.hpp"
#include "tests/support/fake_port.hpp"
#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

using namespace std::chrono_literals;
using e32::bench::ms;
using Clock = std::chrono::steady_clock;

namespace {

// Times a parameter read against a simulated module on a pseudo-terminal, first by calling
// run_transaction directly, then by pressing the window's button. The module spaces its reply
// bytes by kByteTime and notes when the last one went out, which lets both parts separate the
// program's own delay from the time on the wire. Attempts that fail are reported on standard error
// and left out of the figures.
constexpr auto kByteTime = 1042us;  // 10 bits at 9600 baud
constexpr int kRuns = 300;
// 9 bytes are the 3 of the command and the 6 of the reply: 9 * 1.042 = 9.378 ms. The reply alone
// takes 6.252 ms.
const double kWire9 = 9 * std::chrono::duration<double, std::milli>(kByteTime).count();
const double kWire6 = 6 * std::chrono::duration<double, std::milli>(kByteTime).count();

void link_transaction() {
  e32::testing::PtyModule module;
  module.set_byte_gap(kByteTime);
  e32::link::PortSettings settings;
  settings.name = module.port_name();
  auto port = e32::link::make_system_serial()->open(settings);
  // Discards the messages, so this part leaves out the cost of showing them.
  const e32::link::LogFn log = [](const e32::Message&) {};
  std::vector<double> past_last, whole;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    const auto result =
        e32::link::run_transaction(*port, false, e32::CMD_READ_PARAMS, 6, "READ PARAMS", log);
    const auto end = Clock::now();
    // A failed run adds to neither list, so the n in the report falls below 300.
    if (!result.reply || result.reply->size() != 6) {
      std::fprintf(stderr, "transaction %d failed\n", i);
      continue;
    }
    // What the program adds once the reply is complete.
    past_last.push_back(ms(end - module.last_reply_byte_at()).count());
    whole.push_back(ms(end - start).count());
  }
  std::printf("Link transaction, READ PARAMS (3 bytes out, 6 paced back):\n");
  e32::bench::report("  last reply byte -> transaction returns", past_last, "ms");
  e32::bench::report("  whole transaction", whole, "ms");
  std::printf("  wire time of 3 + 6 bytes: %.3f ms (of the 6 reply bytes alone: %.3f ms)\n", kWire9,
              kWire6);
}

void read_parameters_button() {
  e32::testing::PtyModule module;
  module.set_byte_gap(kByteTime);
  auto dialogs = std::make_shared<e32::testing::FakeDialogs>();
  e32::E32Configurator window(
      e32::Services{e32::link::make_system_serial(), dialogs, &e32::link::steady_clock(), {}, {}});
  window.port_var.set(module.port_name());
  window.connect_btn->click();
  // click() returns no result, so an open port is the sign that connecting worked.
  if (!window.ser) {
    std::fprintf(stderr, "could not open %s\n", module.port_name().c_str());
    return;
  }
  std::vector<double> whole, past_last;
  for (int i = 0; i < kRuns; ++i) {
    const auto start = Clock::now();
    // No event loop runs between the click and the check below, so the update has to be finished
    // when click() returns.
    e32::testing::button(window, "Read Parameters")->click();
    const auto end = Clock::now();
    // Looked up after `end` is taken, so reading the log back costs the figure nothing.
    if (e32::testing::log_messages(window).back() != "Form updated from module reply.") {
      std::fprintf(stderr, "read %d did not update the form\n", i);
      continue;
    }
    whole.push_back(ms(end - start).count());
    past_last.push_back(ms(end - module.last_reply_byte_at()).count());
  }
  std::printf("Read Parameters button -> \"Form updated from module reply.\":\n");
  e32::bench::report("  whole, press to form updated", whole, "ms");
  std::vector<double> past_wire;
  past_wire.reserve(whole.size());
  // Takes off the time the bytes themselves need: a press of 11.378 ms leaves 2 ms.
  for (double w : whole) past_wire.push_back(w - kWire9);
  e32::bench::report("  past the wire time of 9 bytes", past_wire, "ms");
  e32::bench::report("  last reply byte -> form updated", past_last, "ms");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  link_transaction();
  read_parameters_button();
  return 0;
}
