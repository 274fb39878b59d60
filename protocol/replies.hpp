// Whether a reply of the right length can be what the module was asked for. A module that is
// starved of current or not in Mode 3 often answers bytes that are no record at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/frames.hpp"
#include "protocol/message.hpp"

namespace e32 {

//: Why a reply may be no record; in parentheses inside a log line's sentence
inline constexpr TextId ALL_BYTES_ZERO = E32_TEXT("e32::Messages", "all bytes are zero");
//: Why a reply may be no parameter record; %1: two hexadecimal digits. HEAD is the first
//: byte of the record: keep it
inline constexpr TextId NO_RECORD_HEAD =
    E32_TEXT("e32::Messages", "HEAD 0x%1 is neither 0xC0 nor 0xC2");
//: Why a reply may be no version record; %1: two hexadecimal digits, those of the reply's
//: first byte. 0xC3 is the command's byte: keep it
inline constexpr TextId NO_VERSION_HEAD = E32_TEXT("e32::Messages", "byte 0 is 0x%1, not 0xC3");

// Why six bytes cannot be a parameter record ("all bytes are zero", "HEAD 0x12 is neither 0xC0
// nor 0xC2"); none when they can.
std::optional<Message> param_reply_doubt(ByteView reply);
// Why four bytes cannot be a version record; none when they can.
std::optional<Message> version_reply_doubt(ByteView reply);

// What to check after a doubtful reply, for every front end to say alike.
//: The likely causes of a doubtful reply, inside a log line's sentence after "Likely
//: causes:". GND is the ground pin: keep it
inline constexpr TextId DOUBTFUL_REPLY_CAUSES =
    E32_TEXT("e32::Messages",
             "the module is starved of current (power it from a supply that gives enough, not the "
             "adapter's 3.3 V pin), it is not in Mode 3, or GND is not connected");

}  // namespace e32

namespace e32 {

// Whether a record read back holds what was written, as a round trip leaves it: the HEAD is
// not compared, since a module reports its record as it pleases.
constexpr bool record_holds(const ParamFrame& written, const ParamFrame& read_back) {
  ParamFrame a = round_trip_normalised(written);
  ParamFrame b = round_trip_normalised(read_back);
  a.head = b.head;
  return a == b;
}

}  // namespace e32
