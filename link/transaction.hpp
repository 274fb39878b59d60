// One conversation with the module: optional Mode 3 lines, discard, write, timed read, log.
// Free of any window so that other front ends can reuse it.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "link/serial_port.hpp"
#include "protocol/families.hpp"
#include "protocol/frames.hpp"

namespace e32::link {

// A log line, as data: each front end renders it in its own words.
using LogFn = std::function<void(const Message&)>;

class Clock {
 public:
  using time_point = std::chrono::steady_clock::time_point;
  using duration = std::chrono::steady_clock::duration;
  Clock() = default;
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;
  virtual ~Clock() = default;
  [[nodiscard]] virtual time_point now() const = 0;
  virtual void sleep(duration d) = 0;
};

// The machine's monotonic clock: a deadline must not move when the wall clock is set.
Clock& steady_clock();

inline constexpr std::chrono::milliseconds MODE3_SETTLE{50};
inline constexpr std::chrono::milliseconds REPLY_DEADLINE{2000};
// How long a module is given to apply a write before it is read back, and how often it is read.
inline constexpr std::chrono::milliseconds VERIFY_SETTLE{100};
inline constexpr int VERIFY_READS = 3;
// How long a write may wait for the adapter, like the read time-out.
inline constexpr std::chrono::milliseconds WRITE_WAIT{1500};

// The time `bytes` take on the wire at the configuration rate: ten bits a byte at 9600 baud.
constexpr std::chrono::milliseconds wire_time(std::size_t bytes) {
  return std::chrono::milliseconds((bytes * 10 * 1000 + 9599) / 9600);
}

// Polls `pending` (bytes still queued for sending) until it gives 0; throws SerialError when
// `limit` passes first. A stalled adapter must not hold the window for good.
void wait_for_empty_output(const std::function<std::size_t()>& pending,
                           std::chrono::milliseconds limit, Clock& clock);

struct TransactionResult {
  // The reply (maybe empty or short) when the transaction ran; none when an error ended it.
  std::optional<Bytes> reply;
  // The error ended the transaction because the device vanished.
  bool device_gone = false;
  // The port's description of the error that ended the transaction.
  Message error;
};

// The E32's configuration pins, Mode 3: both high.
inline constexpr ModePins MODE3_PINS{true, true};

// Sets RTS then DTR to active (RTS drives M0 and DTR drives M1: active puts them at `pins`, the
// family's configuration, Mode 3 of an E32) and lets the module settle when going active; not
// active, both are released. A refused setting is logged as a warning, never thrown.
void set_mode3_lines(SerialPort* port, bool auto_drive, bool active, const LogFn& log, Clock& clock,
                     ModePins pins = MODE3_PINS);

// Puts the lines at the configuration pins on engage() and releases them when it goes out of
// scope, on every way out.
class Mode3Lines {
 public:
  Mode3Lines(SerialPort& port, bool auto_drive, LogFn log, Clock& clock, ModePins pins = MODE3_PINS)
      : port_(port), auto_drive_(auto_drive), log_(std::move(log)), clock_(clock), pins_(pins) {}
  Mode3Lines(const Mode3Lines&) = delete;
  Mode3Lines& operator=(const Mode3Lines&) = delete;
  ~Mode3Lines();
  void engage();

 private:
  SerialPort& port_;
  bool auto_drive_;
  // A copy: the caller's function may be a temporary that is gone before the lines drop.
  LogFn log_;
  Clock& clock_;
  ModePins pins_;
  bool engaged_ = false;
};

//: Log line when a command failed. %1: the command's name in capitals (READ PARAMS),
//: which stays English as in the traffic lines; %2: why
inline constexpr TextId ERROR_DURING = E32_TEXT("e32::Messages", "ERROR during %1: %2");
//: Log line; RTS and DTR are the adapter's lines wired to M0 and M1. %1: why
inline constexpr TextId LINES_REFUSED =
    E32_TEXT("e32::Messages", "Warning: could not toggle RTS/DTR: %1");
//: Log line of a command the module did not answer. Keep "RX [%1]: " as it is: it is the
//: form of every traffic line, which a support ticket reads. %1: the command's name
//~ keep RX [%1]:
inline constexpr TextId NO_RESPONSE = E32_TEXT("e32::Messages", "RX [%1]: (no response / timeout)");
// The traffic lines, as they are in every language, as a support ticket reads them: the
// command's name and its bytes.
inline constexpr TextId SENT{nullptr, "TX [%1]: %2"};
inline constexpr TextId RECEIVED{nullptr, "RX [%1]: %2"};

// How a family is spoken to: the pins of its configuration mode, and the text its frames are
// logged with (a register family's masks its key).
struct Framing {
  ModePins pins = MODE3_PINS;
  std::function<std::string(ByteView)> text;  // empty: hex_text
};

// Runs one transaction on an open port. Never throws for a port failure: that is logged as
// "ERROR during {label}: {error}" and gives no reply. Nothing of a frame whose write failed is
// left queued for the port once the lines are released.
TransactionResult run_transaction(SerialPort& port, bool auto_drive, ByteView data,
                                  std::size_t expect_len, std::string_view label, const LogFn& log,
                                  Clock& clock = steady_clock());
// The same for a family of its own framing.
TransactionResult run_transaction(SerialPort& port, bool auto_drive, ByteView data,
                                  std::size_t expect_len, std::string_view label, const LogFn& log,
                                  const Framing& framing, Clock& clock = steady_clock());

}  // namespace e32::link
