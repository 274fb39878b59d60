// Any byte string as a version reply: decoding never crashes, needs four bytes, ignores byte 0,
// and always names a band.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/frames.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const e32::ByteView reply(data, size);
  const auto info = e32::decode_version(reply);
  if (info.has_value() != (size >= e32::VERSION_REPLY_LEN)) std::abort();
  if (!info) return 0;
  const std::string line = e32::english(e32::version_line(*info));
  const std::string band = e32::band_text(data[1]);
  const std::string expected = "Frequency band: " + band + ", Firmware version: 0x" +
                               e32::hex_byte(data[2]) + ", raw features byte: 0x" +
                               e32::hex_byte(data[3]);
  if (line != expected || band.empty()) std::abort();
  if (e32::hex_text(reply.first(4)).size() != 11) std::abort();
  return 0;
}
