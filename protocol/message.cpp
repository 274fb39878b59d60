/*
 * Renders a Message as English text: english() turns each value into a string, working through a
 * nested message before the one that holds it, and fill() then puts those strings in place of the
 * placeholders.
 */
#include "protocol/message.hpp"

namespace e32 {

std::string fill(std::string_view format, const std::vector<std::string>& values) {
  std::string out;
  out.reserve(format.size());
  for (std::size_t i = 0; i < format.size(); ++i) {
    const char next = i + 1 < format.size() ? format[i + 1] : '\0';
    const auto n = static_cast<std::size_t>(next - '0');
    // One digit is read, so "%10" is the first value followed by "0"; a % at the very end sees
    // '\0' and is copied.
    if (format[i] == '%' && next >= '1' && next <= '9' && n <= values.size()) {
      out += values[n - 1];
      ++i;
    } else {
      out += format[i];
    }
  }
  return out;
}

std::string english(const Message& message) {
  std::vector<std::string> values;
  values.reserve(message.values().size());
  for (const Message::Value& value : message.values()) {
    if (const auto* text = std::get_if<std::string>(&value))
      values.push_back(*text);
    else if (const auto* number = std::get_if<long long>(&value))
      values.push_back(std::to_string(*number));
    else
      values.push_back(english(std::get<Message>(value)));
  }
  return fill(message.id().english(), values);
}

}  // namespace e32
