// How a typed text becomes a number.
#pragma once

#include <optional>
#include <string_view>

namespace e32 {

// Optional blanks, an optional sign, one or more decimal digits, optional blanks; nothing else.
// Never throws and never wraps: a value beyond the range of long long saturates at its bound,
// so a huge number still compares as out of every range the program checks.
std::optional<long long> read_whole_number(std::string_view text) noexcept;

}  // namespace e32
