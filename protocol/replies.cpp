#include "protocol/replies.hpp"

#include <algorithm>

namespace e32 {
namespace {

bool all_zero(ByteView reply) {
  return std::all_of(reply.begin(), reply.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

std::optional<std::string> param_reply_doubt(ByteView reply) {
  if (reply.empty()) return std::nullopt;
  if (all_zero(reply)) return "all bytes are zero";
  if (reply[0] != HEAD_SAVE && reply[0] != HEAD_NO_SAVE)
    return "HEAD 0x" + hex_byte(reply[0]) + " is neither 0xC0 nor 0xC2";
  return std::nullopt;
}

std::optional<std::string> version_reply_doubt(ByteView reply) {
  if (reply.empty()) return std::nullopt;
  if (all_zero(reply)) return "all bytes are zero";
  if (reply[0] != CMD_READ_VERSION[0]) return "byte 0 is 0x" + hex_byte(reply[0]) + ", not 0xC3";
  return std::nullopt;
}

}  // namespace e32
