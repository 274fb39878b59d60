// A module in configuration as the configurator sees it: its model, its record, the saved
// record, the version of its band or the registers of its family, and faults that shape its
// answers. Plain C++: the virtual module and the tests' pseudo-terminal module both answer
// through it.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "emulator/register_file.hpp"
#include "protocol/air.hpp"
#include "protocol/code_tables.hpp"
#include "protocol/families.hpp"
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

// The window's band nearest a model's: the 400 band for the 400 and 433 MHz kinds, the 900 band
// for the 900 MHz ones; an E32 kind's own band.
const BandEntry& band_of(const Model& model);
// The E32 kind of the window's band: E32-400T20S or E32-900T20S.
const Model& e32_model_of(const BandEntry& band);

// What a register module in normal mode answers CMD_READ_RSSI with, with ambient_rssi on: the
// noise figure, by default that of a quiet place, and the last message's strength, a fixed
// figure of a near sender once one has come (the byte 0 before).
inline constexpr int DEFAULT_NOISE_DBM = -110;
inline constexpr int LAST_MESSAGE_DBM = -60;
// The byte of a figure: dBm = -(256 - byte).
constexpr std::uint8_t rssi_byte_of(int dbm) { return static_cast<std::uint8_t>(256 + dbm); }

// The length of the command at the front of `pending` once all of it has come, else 0:
// parameter writes are six bytes, every other command three.
std::size_t complete_frame_length(ByteView pending);

// A module skips bytes that can start no command, so that one stray byte does not shift the
// framing for good: cuts the next whole command off the front of `pending` and moves the bytes
// skipped before it to `skipped`; none while the command at the front has still to come in full.
std::optional<Bytes> next_command(Bytes& pending, Bytes& skipped);

class Module {
 public:
  // Of the E32 kind of the version's band, or of `model`, an E32 kind.
  Module(ParamFrame record, VersionRecord version, Fault fault = {});
  Module(ParamFrame record, VersionRecord version, Fault fault, const Model& model);
  // A module of a register family.
  explicit Module(RegisterFile registers, Fault fault = {});
  // A fresh module of the band: its factory-default record.
  static Module factory(const BandEntry& band, Fault fault = {});
  // A fresh module of the model: its factory defaults.
  static Module factory(const Model& model, Fault fault = {});

  [[nodiscard]] const Model& model() const { return *model_; }
  [[nodiscard]] const Family& family() const { return family_of(*model_); }
  // None for a module of the six-byte record.
  [[nodiscard]] const RegisterFile* registers() const {
    return registers_ ? &*registers_ : nullptr;
  }
  // What the air sees of it.
  [[nodiscard]] Station station() const;

  // As next_command does, by the framing of its family's commands.
  std::optional<Bytes> next_command(Bytes& pending, Bytes& skipped) const;
  // The answer to a command cut short and followed by silence: a register module cannot take
  // it (FF FF FF); none for one of the six-byte record, which drops it.
  [[nodiscard]] std::optional<Bytes> answer_cut_short() const;
  // Bytes of its line as a log shows them: a key's registers as **.
  [[nodiscard]] std::string frame_text(ByteView bytes) const;
  // Bytes outside a command's frame (skipped, or lost while no module listens), as the log shows
  // them: a register module's may be the rest of a key cut off from its header, so only their
  // number is shown.
  [[nodiscard]] std::string unframed_text(ByteView bytes) const;

  // The ambient noise its RSSI answer gives, in dBm from -255 to -1.
  void set_noise_dbm(int dbm) { noise_ = rssi_byte_of(dbm); }
  // The answer to CMD_READ_RSSI in normal mode, `heard` once a message has come; none when the
  // module does not take it (no register family, or ambient_rssi off).
  [[nodiscard]] std::optional<Bytes> rssi_answer(bool heard) const;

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
  std::optional<Bytes> answer_registers(ByteView frame);

  const Model* model_;
  std::optional<RegisterFile> registers_;
  std::uint8_t noise_ = rssi_byte_of(DEFAULT_NOISE_DBM);
  ParamFrame record_;
  ParamFrame saved_;
  VersionRecord version_;
  Fault fault_;
};

}  // namespace e32::emulator
