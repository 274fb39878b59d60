/*
 * Renders module bytes as hexadecimal and turns a version reply's frequency code into a band
 * message, which the version line embeds beside the other two bytes in hex.
 */
#include "protocol/frames.hpp"

namespace e32 {

std::string hex_byte(std::uint8_t byte) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  // High nibble first: 0x4B gives 4, then B.
  return {digits[byte >> 4U], digits[byte & 0x0FU]};
}

std::string hex_text(ByteView bytes) {
  std::string out;
  // Three characters a byte, one more than used, since no blank precedes the first.
  out.reserve(bytes.size() * 3);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i != 0) out += ' ';
    out += hex_byte(bytes[i]);
  }
  return out;
}

Message frequency_band(std::uint8_t freq_code) {
  for (const auto& entry : freq_code_map) {
    if (entry.code == freq_code) return as_it_is(std::string(entry.text));
  }
  return Message(UNKNOWN_BAND, hex_byte(freq_code));
}

std::string band_text(std::uint8_t freq_code) { return english(frequency_band(freq_code)); }

Message version_line(const VersionInfo& info) {
  return Message(VERSION_LINE, frequency_band(info.freq_code), hex_byte(info.firmware),
                 hex_byte(info.features));
}

}  // namespace e32
