#include <algorithm>
#include <string_view>

#include "link/device_names.hpp"

namespace e32::link {

// Windows' names are case-insensitive, and COM3 is \\.\COM3 as well.
std::string device_key(const std::string& name) {
  std::string_view rest = name;
  for (const std::string_view prefix : {R"(\\.\)", R"(\\?\)"})
    if (rest.starts_with(prefix)) rest.remove_prefix(prefix.size());
  std::string key(rest);
  std::transform(key.begin(), key.end(), key.begin(), [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  });
  return key;
}

}  // namespace e32::link
