// Waiting for a module's AUX pin, wired to one of the adapter's inputs, to go high: the module
// holds it low while it is busy with a command.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "link/serial_port.hpp"
#include "link/transaction.hpp"

namespace e32::link {

inline constexpr std::chrono::milliseconds AUX_LIMIT{1000};
// How long a line that still reads high right after a command is watched for the module to
// pull it low: a USB adapter reports its inputs some milliseconds late.
inline constexpr std::chrono::milliseconds AUX_BUSY_START{50};

struct AuxWait {
  bool high = false;
  std::chrono::milliseconds took{0};  // until high, or the limit
  std::string error;                  // the port's text when the line could not be read
};

// Polls the line until it reads high again, once the module had the time to go busy, or until
// `limit` has passed. Never throws for a port failure.
AuxWait wait_for_aux(SerialPort& port, InputLine line, std::chrono::milliseconds limit,
                     Clock& clock = steady_clock());

std::string_view input_line_name(InputLine line);  // "CTS", "DSR"

}  // namespace e32::link
