#include "link/aux.hpp"

namespace e32::link {

AuxWait wait_for_aux(SerialPort& port, InputLine line, std::chrono::milliseconds limit,
                     Clock& clock) {
  constexpr std::chrono::milliseconds poll{1};
  const auto start = clock.now();
  const auto took = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.now() - start);
  };
  try {
    // High at first may be the moment before the module went busy, not the end of its work.
    bool busy_seen = false;
    for (;;) {
      const bool high = port.input_line(line);
      busy_seen = busy_seen || !high || clock.now() - start >= AUX_BUSY_START;
      if (high && busy_seen) return {true, took(), {}};
      if (clock.now() - start >= limit) return {false, took(), {}};
      clock.sleep(poll);
    }
  } catch (const SerialError& e) {
    return {false, took(), e.what()};
  }
}

std::string_view input_line_name(InputLine line) { return line == InputLine::cts ? "CTS" : "DSR"; }

}  // namespace e32::link
