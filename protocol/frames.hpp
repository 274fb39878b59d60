// Byte formats exchanged with the module: register commands, the parameter frame and the
// version reply.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/message.hpp"

namespace e32 {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

inline constexpr std::array<std::uint8_t, 3> CMD_READ_PARAMS{0xC1, 0xC1, 0xC1};
inline constexpr std::array<std::uint8_t, 3> CMD_READ_VERSION{0xC3, 0xC3, 0xC3};
inline constexpr std::array<std::uint8_t, 3> CMD_RESET{0xC4, 0xC4, 0xC4};

inline constexpr std::uint8_t HEAD_SAVE = 0xC0;     // apply and keep across power-down
inline constexpr std::uint8_t HEAD_NO_SAVE = 0xC2;  // apply until power-down

inline constexpr std::size_t PARAM_REPLY_LEN = 6;
inline constexpr std::size_t VERSION_REPLY_LEN = 4;

struct BitField {
  unsigned shift;
  unsigned width;

  [[nodiscard]] constexpr unsigned mask() const { return (1U << width) - 1U; }
  [[nodiscard]] constexpr int extract(std::uint8_t byte) const {
    return static_cast<int>((static_cast<unsigned>(byte) >> shift) & mask());
  }
  // Masked, so a field can never spill into its neighbours.
  [[nodiscard]] constexpr unsigned place(int value) const {
    return (static_cast<unsigned>(value) & mask()) << shift;
  }
};

namespace sped_field {
inline constexpr BitField parity{6, 2};
inline constexpr BitField baud{3, 3};
inline constexpr BitField air{0, 3};
}  // namespace sped_field

namespace option_field {
inline constexpr BitField fixed{7, 1};
inline constexpr BitField io_drive{6, 1};
inline constexpr BitField wake{3, 3};
inline constexpr BitField fec{2, 1};
inline constexpr BitField power{0, 2};
}  // namespace option_field

struct SpedFields {
  int parity_code = 0;
  int baud_code = 0;
  int air_code = 0;
  friend constexpr bool operator==(const SpedFields&, const SpedFields&) = default;
};

struct OptionFields {
  int fixed = 0;
  int io_drive = 0;
  int wake_code = 0;
  int fec = 0;
  int power_code = 0;
  friend constexpr bool operator==(const OptionFields&, const OptionFields&) = default;
};

constexpr std::uint8_t pack_sped(const SpedFields& f) {
  return static_cast<std::uint8_t>(sped_field::parity.place(f.parity_code) |
                                   sped_field::baud.place(f.baud_code) |
                                   sped_field::air.place(f.air_code));
}

constexpr SpedFields unpack_sped(std::uint8_t sped) {
  return {sped_field::parity.extract(sped), sped_field::baud.extract(sped),
          sped_field::air.extract(sped)};
}

constexpr std::uint8_t pack_option(const OptionFields& f) {
  return static_cast<std::uint8_t>(
      option_field::fixed.place(f.fixed) | option_field::io_drive.place(f.io_drive) |
      option_field::wake.place(f.wake_code) | option_field::fec.place(f.fec) |
      option_field::power.place(f.power_code));
}

constexpr OptionFields unpack_option(std::uint8_t option) {
  return {option_field::fixed.extract(option), option_field::io_drive.extract(option),
          option_field::wake.extract(option), option_field::fec.extract(option),
          option_field::power.extract(option)};
}

// HEAD, ADDH, ADDL, SPED, CHAN, OPTION; the 16-bit address travels high byte first.
struct ParamFrame {
  std::uint8_t head = HEAD_SAVE;
  std::uint8_t addh = 0;
  std::uint8_t addl = 0;
  std::uint8_t sped = 0;
  std::uint8_t chan = 0;
  std::uint8_t option = 0;

  [[nodiscard]] constexpr int address() const { return addh * 256 + addl; }
  constexpr void set_address(int address) {
    addh = static_cast<std::uint8_t>((address >> 8) & 0xFF);
    addl = static_cast<std::uint8_t>(address & 0xFF);
  }
  [[nodiscard]] constexpr std::array<std::uint8_t, PARAM_REPLY_LEN> bytes() const {
    return {head, addh, addl, sped, chan, option};
  }
  // The first six bytes of a reply; bytes past the sixth are ignored.
  static constexpr std::optional<ParamFrame> from_bytes(ByteView b) {
    if (b.size() < PARAM_REPLY_LEN) return std::nullopt;
    return ParamFrame{b[0], b[1], b[2], b[3], b[4], b[5]};
  }
  friend constexpr bool operator==(const ParamFrame&, const ParamFrame&) = default;
};

// What a frame reads back as once loaded into a form and built again: any HEAD but the saving
// one as not saved, parity code 3 as 8N1 (code 0), air codes 6 and 7 as 19.2k (code 5).
constexpr ParamFrame round_trip_normalised(ParamFrame frame) {
  if (frame.head != HEAD_SAVE) frame.head = HEAD_NO_SAVE;
  SpedFields sped = unpack_sped(frame.sped);
  if (sped.parity_code == 3) sped.parity_code = 0;
  if (sped.air_code > 5) sped.air_code = 5;
  frame.sped = pack_sped(sped);
  return frame;
}

struct FreqCode {
  std::uint8_t code;
  std::string_view text;
};

inline constexpr std::array<FreqCode, 5> freq_code_map{{
    {0x32, "433MHz"},
    {0x38, "470MHz"},
    {0x45, "868MHz"},
    {0x44, "915MHz"},
    {0x46, "170MHz"},
}};

struct VersionInfo {
  std::uint8_t freq_code;
  std::uint8_t firmware;
  std::uint8_t features;
};

// Byte 0 (the echoed command) is not examined.
constexpr std::optional<VersionInfo> decode_version(ByteView reply) {
  if (reply.size() < VERSION_REPLY_LEN) return std::nullopt;
  return VersionInfo{reply[1], reply[2], reply[3]};
}

// Two uppercase hexadecimal digits.
std::string hex_byte(std::uint8_t byte);
// Each byte as two uppercase hexadecimal digits, one blank between bytes.
std::string hex_text(ByteView bytes);
//: A band the module reports that the program does not know; %1: two hexadecimal digits
inline constexpr TextId UNKNOWN_BAND = E32_TEXT("e32::Messages", "unknown (0x%1)");
//: Log line of Read Version. %1: the band (433MHz, or "unknown (0x..)"), %2 and %3: two
//: hexadecimal digits each
inline constexpr TextId VERSION_LINE = E32_TEXT(
    "e32::Messages", "Frequency band: %1, Firmware version: 0x%2, raw features byte: 0x%3");

// The band of a frequency code, "433MHz", or "unknown (0xNN)".
Message frequency_band(std::uint8_t freq_code);
// The same in English.
std::string band_text(std::uint8_t freq_code);
// "Frequency band: {band}, Firmware version: 0x{ver}, raw features byte: 0x{features}"
Message version_line(const VersionInfo& info);

}  // namespace e32
