// What the shared code says, as data: which text (its context and its English, as the window's
// translations know it) and the values that fill its placeholders %1, %2, ... Each program
// renders it: e32ctl in English by english(), the window in its language.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

// A text of the shared code's, written where the code says it: lupdate reads E32_TEXT as it
// reads QT_TRANSLATE_NOOP, and a //: comment above it as the note for its translators.
#define E32_TEXT(context, source) (::e32::TextId{context, source})

namespace e32 {

// The placeholders of a text: the highest number of %1 to %9 in it, or -1 when one below that
// highest is missing, which a text must not leave out.
constexpr int placeholder_count(std::string_view text) {
  unsigned seen = 0;
  int highest = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%' || text[i + 1] < '1' || text[i + 1] > '9') continue;
    const int n = text[i + 1] - '0';
    seen |= 1U << n;
    highest = n > highest ? n : highest;
    ++i;
  }
  for (int n = 1; n <= highest; ++n) {
    if ((seen & (1U << n)) == 0) return -1;
  }
  return highest;
}

struct TextId {
  // The translations' context; none for a text shown as it is in every language.
  const char* context;
  const char* source;  // the English, with the placeholders
  [[nodiscard]] constexpr std::string_view english() const { return source; }
  [[nodiscard]] constexpr int placeholders() const { return placeholder_count(source); }
  friend constexpr bool operator==(const TextId& a, const TextId& b) {
    return std::string_view(a.context == nullptr ? "" : a.context) ==
               std::string_view(b.context == nullptr ? "" : b.context) &&
           a.english() == b.english();
  }
};

// A text that is no text of ours: the system's description of an error, shown as it is.
inline constexpr TextId AS_IT_IS{nullptr, "%1"};

// An id whose placeholders are checked against the values given with it when it is compiled.
template <std::size_t N>
struct CheckedId {
  // NOLINTNEXTLINE(google-explicit-constructor): the id is written where a CheckedId is taken
  consteval CheckedId(TextId text) : id(text) {
    if (text.placeholders() != static_cast<int>(N)) throw "the placeholders are not %1 to %N";
  }
  TextId id;
};

class Message {
 public:
  // A value: a text (a name, a path, bytes in hexadecimal) or a number, shown as they are in
  // every language; or a message of its own, rendered as the one that holds it is.
  using Value = std::variant<std::string, long long, Message>;

  Message() : Message(AS_IT_IS, std::string()) {}

  // The id and one value for each of its placeholders, in their order, checked as it compiles.
  template <typename... Values>
  explicit Message(CheckedId<sizeof...(Values)> id, Values&&... values)
      : id_(id.id), values_{value(std::forward<Values>(values))...} {}

  // An id known only when the program runs; its placeholders are the values'.
  static Message of(TextId id, std::vector<Value> values = {}) {
    Message m;
    m.id_ = id;
    m.values_ = std::move(values);
    return m;
  }

  [[nodiscard]] const TextId& id() const { return id_; }
  [[nodiscard]] const std::vector<Value>& values() const { return values_; }
  friend bool operator==(const Message&, const Message&) = default;

 private:
  template <typename V>
  static Value value(V&& v) {
    using T = std::remove_cvref_t<V>;
    if constexpr (std::is_same_v<T, Message>)
      return Value(std::forward<V>(v));
    else if constexpr (std::is_integral_v<T>)
      return Value(static_cast<long long>(v));
    else
      return Value(std::string(std::forward<V>(v)));
  }

  TextId id_;
  std::vector<Value> values_;
};

// A text that is no text of ours, as it is.
inline Message as_it_is(std::string text) { return Message(AS_IT_IS, std::move(text)); }

// `format`'s %1, %2, ... replaced by the values in one pass, so that a value's own % stays; a
// placeholder without a value stays as it is.
std::string fill(std::string_view format, const std::vector<std::string>& values);

// The message in English, its values filled in, each message among them in English too.
std::string english(const Message& message);

}  // namespace e32
