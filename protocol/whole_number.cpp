/*
 * Parses text in one pass, past blanks, sign, digits and blanks, and gives nullopt when no digit
 * was found or something is left over.
 */
#include "protocol/whole_number.hpp"

#include <limits>

namespace e32 {
namespace {

constexpr bool is_blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<long long> read_whole_number(std::string_view text) noexcept {
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && is_blank(text[i])) ++i;

  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }

  constexpr long long limit = std::numeric_limits<long long>::max();
  long long magnitude = 0;
  const std::size_t digits_start = i;
  for (; i < n && is_digit(text[i]); ++i) {
    const int digit = text[i] - '0';
    // The bound is tested before multiplying, so nothing overflows: after 922337203685477580 a 7
    // still fits, an 8 gives the limit, and further digits stay there.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (i == digits_start) return std::nullopt;

  while (i < n && is_blank(text[i])) ++i;
  if (i != n) return std::nullopt;

  return negative ? -magnitude : magnitude;
}

}  // namespace e32
