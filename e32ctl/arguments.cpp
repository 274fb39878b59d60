/*
 * Carries bytes that may not be UTF-8 through a QString and back, and writes them out with the
 * stray ones escaped. sequence_at is the one judge of what counts as UTF-8: argument_text and
 * printable walk the bytes by its answer and take a 0 as one stray byte, to escape and step over.
 * argument_bytes undoes the escapes of argument_text. No state is kept.
 */
#include "e32ctl/arguments.hpp"

#include <array>
#include <cstdio>

#include "profiles/wide_names.hpp"

namespace e32::cli {
namespace {

// Added to a stray byte, which is at least 0x80, to make its escape: 0xE9 gives U+DCE9.
constexpr char16_t ESCAPE_BASE = 0xDC00;

// The length of the UTF-8 sequence at `at`, or 0 where none starts: no overlong form, no
// surrogate, nothing past U+10FFFF.
std::size_t sequence_at(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned low = 0x80;
  unsigned high = 0xBF;  // the bounds of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // With a second byte from A0 on, the value is at least U+0800, which two bytes could not hold.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + length > s.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  return length;
}

}  // namespace

QString argument_text(std::string_view bytes) {
  QString text;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = sequence_at(bytes, at);
    if (length == 0) {
      text += QChar(static_cast<char16_t>(ESCAPE_BASE + static_cast<unsigned char>(bytes[at])));
      ++at;
      continue;
    }
    text += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(length));
    at += length;
  }
  return text;
}

std::string argument_bytes(const QString& text) {
  std::string out;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i].unicode();
    // Pairs go first: U+1F480 is D83D DC80, whose second half alone would pass for the escape of
    // byte 80.
    if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      append_utf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
      ++i;
    } else if (unit >= ESCAPE_BASE + 0x80 && unit <= ESCAPE_BASE + 0xFF) {
      out += static_cast<char>(unit - ESCAPE_BASE);
    } else if (QChar::isSurrogate(unit)) {
      append_utf8(out, QChar::ReplacementCharacter);
    } else {
      append_utf8(out, unit);
    }
  }
  return out;
}

std::string printable(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    const std::size_t length = sequence_at(bytes, at);
    if (length == 0) {
      // Room for the backslash, the x, two digits and the closing zero.
      std::array<char, 5> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02X",
                    static_cast<unsigned char>(bytes[at]));
      out += escaped.data();
      ++at;
      continue;
    }
    out.append(bytes.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace e32::cli
