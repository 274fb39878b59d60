// A module in Mode 3 as the configurator sees it: its record, the saved record, the version of
// its band, and faults that shape its answers. Plain C++: the virtual module and the tests'
// pseudo-terminal module both answer through it.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "protocol/code_tables.hpp"
#include "protocol/frames.hpp"

namespace e32::emulator {

struct Fault {
  enum class Kind { none, silent, partial, trickle, zeros, ignore_write, late_echo, late };
  Kind kind = Kind::none;
  std::size_t partial_bytes = 0;         // partial: answers are cut to this many bytes
  std::chrono::milliseconds trickle{0};  // trickle: the time between two bytes of an answer
  // late_echo: a write is not applied, and comes back as it was sent after this long.
  std::chrono::milliseconds echo_after{0};
  std::chrono::milliseconds late{0};  // late: the time before the first byte of an answer
};

// "silent", "partial:N", "trickle:MS", "zeros", "ignore-write", "late-echo:MS", "late:MS";
// otherwise why not.
std::variant<Fault, std::string> parse_fault(std::string_view text);

inline constexpr std::string_view FAULT_NAMES =
    "silent, partial:N, trickle:MS, zeros, ignore-write, late-echo:MS, late:MS";

// Ten bits a byte at 9600 baud.
inline constexpr std::chrono::microseconds BYTE_TIME{1042};

using VersionRecord = std::array<std::uint8_t, VERSION_REPLY_LEN>;

// 433 MHz for the 400 band, 868 MHz for the 900 band.
VersionRecord version_of(const BandEntry& band);

// The length of the command at the front of `pending` once all of it has come, else 0:
// parameter writes are six bytes, every other command three.
std::size_t complete_frame_length(ByteView pending);

// A module skips bytes that can start no command, so that one stray byte does not shift the
// framing for good: cuts the next whole command off the front of `pending` and moves the bytes
// skipped before it to `skipped`; none while the command at the front has still to come in full.
std::optional<Bytes> next_command(Bytes& pending, Bytes& skipped);

class Module {
 public:
  Module(ParamFrame record, VersionRecord version, Fault fault = {});
  // A fresh module of the band: its factory-default record.
  static Module factory(const BandEntry& band, Fault fault = {});

  // Takes one whole command; the answer, or none for a command that is not answered.
  std::optional<Bytes> answer(ByteView frame);

  // As a read reports it: with the saving HEAD.
  [[nodiscard]] const ParamFrame& record() const { return record_; }
  [[nodiscard]] const ParamFrame& saved() const { return saved_; }
  [[nodiscard]] const Fault& fault() const { return fault_; }
  // The band its version record names.
  [[nodiscard]] const BandEntry& band() const;
  // The time from one byte of an answer to the next.
  [[nodiscard]] std::chrono::microseconds byte_interval(std::chrono::microseconds paced) const;
  // How long after `frame` has come in the module starts its answer, beyond its own pacing; the
  // module takes no other command meanwhile.
  [[nodiscard]] std::chrono::microseconds answer_delay(ByteView frame) const;

 private:
  Bytes shaped(Bytes reply) const;

  ParamFrame record_;
  ParamFrame saved_;
  VersionRecord version_;
  Fault fault_;
};

}  // namespace e32::emulator
