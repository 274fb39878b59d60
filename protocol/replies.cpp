/*
 * Judges by content alone whether a reply can be the record asked for; an empty reply raises no
 * doubt here.
 */
#include "protocol/replies.hpp"

#include <algorithm>

namespace e32 {
namespace {

bool all_zero(ByteView reply) {
  return std::all_of(reply.begin(), reply.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace

std::optional<Message> param_reply_doubt(ByteView reply) {
  if (reply.empty()) return std::nullopt;
  // Tested before the head, which a zero byte would fail as well, so that the message names the
  // likelier trouble.
  if (all_zero(reply)) return Message(ALL_BYTES_ZERO);
  if (reply[0] != HEAD_SAVE && reply[0] != HEAD_NO_SAVE)
    return Message(NO_RECORD_HEAD, hex_byte(reply[0]));
  return std::nullopt;
}

std::optional<Message> version_reply_doubt(ByteView reply) {
  if (reply.empty()) return std::nullopt;
  if (all_zero(reply)) return Message(ALL_BYTES_ZERO);
  if (reply[0] != CMD_READ_VERSION[0]) return Message(NO_VERSION_HEAD, hex_byte(reply[0]));
  return std::nullopt;
}

}  // namespace e32
