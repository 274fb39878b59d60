// Any text: the whole-number reading never crashes, and agrees with a plain reference reading
// wherever the number is small enough for one.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "protocol/whole_number.hpp"

namespace {

bool blank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Trims blanks, takes an optional sign and requires digits only, through std::from_chars.
std::optional<long long> reference(std::string text) {
  while (!text.empty() && blank(text.front())) text.erase(text.begin());
  while (!text.empty() && blank(text.back())) text.pop_back();
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.erase(text.begin());
  }
  while (text.size() > 1 && text[0] == '0') text.erase(text.begin());
  if (text.empty() || text.size() > 18) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return negative ? -value : value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto got = e32::read_whole_number(text);
  const auto want = reference(text);
  if (want && got != want) std::abort();
  // Beyond 18 digits the reference is silent; the reading must still not be a small number.
  if (!want && got && *got > -1'000'000'000'000'000'000LL && *got < 1'000'000'000'000'000'000LL)
    std::abort();
  return 0;
}
