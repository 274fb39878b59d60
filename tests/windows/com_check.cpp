// A real COM port through the Windows serial system, without Qt: lists the ports, opens the one
// given (COM7 by default), tries the lines, asks for the parameters with C1 C1 C1 and prints the
// six bytes of the reply; with --wait-gone, then reads until the device is gone. Under Wine, a
// COM port is a link in $WINEPREFIX/dosdevices; a virtual module on a pseudo-terminal can stand
// behind it. Exit 0 when a parameter frame came back.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "link/transaction.hpp"
#include "link/win32_comm.hpp"
#include "link/win_serial.hpp"

namespace {

using namespace std::chrono_literals;
using e32::link::SerialError;

template <typename Call>
void attempt(const char* what, Call call) {
  try {
    call();
    std::printf("%s: done\n", what);
  } catch (const SerialError& e) {
    std::printf("%s: failed: %s%s\n", what, e.what(), e.device_gone() ? " (device gone)" : "");
  }
}

long since(std::chrono::steady_clock::time_point start) {
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - start)
                               .count());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string name = argc > 1 ? argv[1] : "COM7";
  const auto serial =
      e32::link::make_win_serial(e32::link::make_win32_comm(), nullptr, e32::link::steady_clock());
  for (const auto& p : serial->list_ports())
    std::printf("listed: %s  [%s]  [%s]  [%s]  [%s]\n", p.device.c_str(), p.description.c_str(),
                p.manufacturer.c_str(), p.serial_number.c_str(), e32::link::usb_id_text(p).c_str());
  try {
    e32::link::PortSettings settings;
    settings.name = name;
    settings.read_timeout = 1500ms;
    auto started = std::chrono::steady_clock::now();
    settings.stop_requested = [&started] {
      return std::chrono::steady_clock::now() - started > 300ms;
    };
    const auto port = serial->open(settings);
    std::printf("opened %s\n", name.c_str());
    attempt("set_rts(1)", [&] { port->set_rts(true); });
    attempt("set_dtr(1)", [&] { port->set_dtr(true); });
    attempt("cts",
            [&] { std::printf("cts: %d\n", port->input_line(e32::link::InputLine::cts) ? 1 : 0); });
    attempt("dsr",
            [&] { std::printf("dsr: %d\n", port->input_line(e32::link::InputLine::dsr) ? 1 : 0); });
    attempt("discard_input", [&] { port->discard_input(); });

    started = std::chrono::steady_clock::now() + 1h;  // no stop for the exchange
    const auto sent = std::chrono::steady_clock::now();
    attempt("write C1 C1 C1", [&] { port->write(e32::CMD_READ_PARAMS); });
    attempt("drain", [&] { port->drain(1500ms); });
    e32::Bytes reply;
    attempt("read", [&] {
      while (reply.size() < 6) {
        const e32::Bytes chunk = port->read(6 - reply.size());
        std::printf("read gave %zu bytes at %ld ms\n", chunk.size(), since(sent));
        if (chunk.empty()) break;
        reply.insert(reply.end(), chunk.begin(), chunk.end());
      }
    });
    std::printf("reply: %s\n", e32::hex_text(reply).c_str());

    // Nothing more is coming: a whole read time-out, then one stopped after 300 ms.
    auto waited = std::chrono::steady_clock::now();
    attempt("idle read", [&] { std::printf("idle read gave %zu bytes\n", port->read(6).size()); });
    std::printf("idle read took %ld ms\n", since(waited));
    started = waited = std::chrono::steady_clock::now();
    attempt("stopped read", [&] { (void)port->read(6); });
    std::printf("stopped read took %ld ms\n", since(waited));
    // Given --wait-gone: reads until the device goes, for one to pull the adapter out (or end
    // the virtual module) meanwhile.
    if (argc > 2 && std::string(argv[2]) == "--wait-gone") {
      started = std::chrono::steady_clock::now() + 1h;
      try {
        for (int i = 0; i < 20; ++i) (void)port->read(6);
        std::printf("still there after 20 reads\n");
      } catch (const SerialError& e) {
        std::printf("gone read: %s%s\n", e.what(), e.device_gone() ? " (device gone)" : "");
      }
      attempt("write after", [&] { port->write(e32::CMD_READ_PARAMS); });
    }
    return reply.size() == 6 && reply[0] == 0xC0 ? 0 : 1;
  } catch (const std::exception& e) {
    std::printf("error: %s\n", e.what());
    return 2;
  }
}
