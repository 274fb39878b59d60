// Windows' names as the rest of the code keeps them: UTF-16 that need not be valid, in
// generalized UTF-8, which gives an unpaired surrogate the three bytes UTF-8 would give any
// other code point of its range, so that a name comes back to Windows unit for unit.
// narrow_name and wide_name are for the Windows parts only.
#pragma once

#include <string>
#include <string_view>

namespace e32 {

std::string narrow_name(std::wstring_view wide);
// Each byte that starts no sequence as U+FFFD: no name of Windows' has one.
std::wstring wide_name(std::string_view narrow);

// A code point's bytes in that UTF-8, a surrogate's too; on every system.
inline void append_utf8(std::string& out, char32_t c) {
  const auto put = [&out](char32_t byte) { out += static_cast<char>(byte); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
}

}  // namespace e32
