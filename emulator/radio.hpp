// A module in Mode 0: its host's bytes go over the air in sub-packets, and what the air brings
// goes out of its UART at the UART's pace. Timeless: the caller says what time it is, so that a
// test drives it by a clock of its own.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "emulator/air.hpp"

namespace e32::emulator {

// The pins: normal (Mode 0) sends and receives over the air, config (the family's own
// configuration pins) takes configuration commands, and an E22 in deep sleep does neither.
enum class Mode { normal, config, sleep };

// What a module holds of its host's bytes; what comes while it is full is lost.
inline constexpr std::size_t UART_BUFFER = 512;

// Sub-packets from the host's bytes: one goes when a sub-packet's bytes wait (SUB_PACKET for the
// six-byte record, the record's own for the register families) or the UART has been
// idle IDLE_BYTE_TIMES byte times, and the next waits until its air time has ended. A message
// (bytes after idle) of a fixed sender starts with ADDH ADDL CHAN, which say where its packets
// go. One thread only.
class Transmitter {
 public:
  // A packet whose air time ended at `at`.
  using SendFn = std::function<void(const Transmission& sent, ByteView payload, Time at)>;
  using LogFn = std::function<void(const std::string&)>;

  // Bytes the host wrote, read at `read_at`: they come in one byte time apart, never before
  // they were read. The number of them that the full buffer lost.
  std::size_t take(ByteView bytes, Time read_at, const Station& self);
  // Hands over every packet whose air time has ended by `now` and puts the next on the air
  // once it is due; when something is next due, Time::max() for nothing.
  Time advance(Time now, const Station& self, const SendFn& send, const LogFn& log);
  // The pins moved or the unit was swapped: nothing half received or pending is kept.
  void reset();

 private:
  struct Waiting {
    std::uint8_t byte;
    Time arrived;
    bool starts_message;
  };
  struct OnAir {
    Transmission sent;
    Bytes payload;
    Time ends;
  };

  // The bytes at the front that belong to the front's message.
  [[nodiscard]] std::size_t message_length() const;
  [[nodiscard]] bool header_waits(bool fixed) const;
  // When the packet at the front may go, by the bytes alone; none when nothing waits.
  [[nodiscard]] std::optional<Time> ready_at(const Station& self) const;
  void start(Time at, const Station& self, const LogFn& log);
  Bytes take_front(std::size_t count);

  std::deque<Waiting> waiting_;
  std::optional<Time> last_arrival_;
  bool lost_start_ = false;  // a message began with a byte the full buffer lost
  std::optional<OnAir> on_air_;
  std::optional<Time> free_at_;
  // ADDH ADDL as one address and CHAN, of the message being sent.
  std::optional<std::pair<int, int>> destination_;
};

// Packets the air brought, on their way to the host: each byte one byte time after the one
// before, from the end of its packet's air time. Thread-safe: the air delivers from the
// sender's thread.
class Downlink {
 public:
  // Takes packets while open (Mode 0); either way what waited is dropped.
  void open(bool open);
  void deliver(ByteView payload, Time at, std::chrono::microseconds byte_time);
  // The bytes due by `now`, taken off.
  Bytes take_due(Time now);
  // When the next byte is due; Time::max() when none waits.
  [[nodiscard]] Time next_due() const;

 private:
  struct Due {
    std::uint8_t byte;
    Time at;
  };

  mutable std::mutex mutex_;
  bool open_ = false;
  std::deque<Due> waiting_;
  std::optional<Time> line_free_;
};

}  // namespace e32::emulator
