#include "link/transaction.hpp"

#include <thread>

namespace e32::link {
namespace {

class SteadyClock final : public Clock {
 public:
  [[nodiscard]] time_point now() const override { return std::chrono::steady_clock::now(); }
  void sleep(duration d) override { std::this_thread::sleep_for(d); }
};

}  // namespace

Clock& steady_clock() {
  static SteadyClock clock;
  return clock;
}

void wait_for_empty_output(const std::function<std::size_t()>& pending,
                           std::chrono::milliseconds limit, Clock& clock) {
  constexpr std::chrono::milliseconds poll{1};
  const auto deadline = clock.now() + limit;
  while (pending() > 0) {
    if (clock.now() >= deadline)
      throw SerialError(Message(NOT_SENT_WITHIN, static_cast<long long>(limit.count())));
    clock.sleep(poll);
  }
}

void set_mode3_lines(SerialPort* port, bool auto_drive, bool active, const LogFn& log, Clock& clock,
                     ModePins pins) {
  if (!auto_drive || port == nullptr) return;
  std::optional<Message> refused;
  const auto set = [&](void (SerialPort::*line)(bool), bool level) {
    try {
      (port->*line)(active && level);
      return true;
    } catch (const SerialError& e) {
      if (!refused) refused = e.message();
      return false;
    } catch (const std::exception& e) {
      if (!refused) refused = as_it_is(e.what());
      return false;
    }
  };
  // Asserting stops at the first refusal, as Mode 3 cannot be reached; releasing goes on to
  // DTR, so that a refused RTS does not leave M1 high after the command.
  if (set(&SerialPort::set_rts, pins.m0) || !active) set(&SerialPort::set_dtr, pins.m1);
  if (refused) {
    log(Message(LINES_REFUSED, *refused));
    return;
  }
  if (active) clock.sleep(MODE3_SETTLE);
}

Mode3Lines::~Mode3Lines() {
  if (!engaged_) return;
  try {
    set_mode3_lines(&port_, auto_drive_, false, log_, clock_, pins_);
  } catch (...) {  // a failing log must not escape a destructor
  }
}

void Mode3Lines::engage() {
  engaged_ = true;
  set_mode3_lines(&port_, auto_drive_, true, log_, clock_, pins_);
}

TransactionResult run_transaction(SerialPort& port, bool auto_drive, ByteView data,
                                  std::size_t expect_len, std::string_view label, const LogFn& log,
                                  Clock& clock) {
  return run_transaction(port, auto_drive, data, expect_len, label, log, Framing{}, clock);
}

TransactionResult run_transaction(SerialPort& port, bool auto_drive, ByteView data,
                                  std::size_t expect_len, std::string_view label, const LogFn& log,
                                  const Framing& framing, Clock& clock) {
  const auto text = [&](ByteView bytes) {
    return framing.text ? framing.text(bytes) : hex_text(bytes);
  };
  // Declared before the guard below so the lines drop last, after the ERROR line.
  Mode3Lines lines(port, auto_drive, log, clock, framing.pins);
  bool sending = false;
  try {
    lines.engage();
    port.discard_input();
    sending = true;
    port.write(data);
    log(Message(SENT, label, text(data)));
    // Dropping the lines while the frame is still in the adapter would leave Mode 3 under it.
    if (auto_drive && expect_len == 0) port.drain(WRITE_WAIT + wire_time(data.size()));
    sending = false;

    Bytes reply;
    if (expect_len > 0) {
      const auto deadline = clock.now() + REPLY_DEADLINE;
      while (reply.size() < expect_len && clock.now() < deadline) {
        const Bytes chunk = port.read(expect_len - reply.size());
        if (chunk.empty()) break;
        reply.insert(reply.end(), chunk.begin(), chunk.end());
      }
      log(reply.empty() ? Message(NO_RESPONSE, label) : Message(RECEIVED, label, text(reply)));
    }
    return {std::move(reply), false, {}};
  } catch (const SerialError& e) {
    // Left queued, the rest of the frame would go out later: outside Mode 3, over the air.
    if (sending) port.discard_output();
    log(Message(ERROR_DURING, label, e.message()));
    return {std::nullopt, e.device_gone(), e.message()};
  }
}

}  // namespace e32::link
