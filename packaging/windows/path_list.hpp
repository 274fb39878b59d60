// One folder in a Windows PATH value, as the installer puts it there and takes it off: the rest
// of the value stays as it was, character for character. Pure functions, on any system.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace e32::path_list {

// Windows takes no longer value for one variable.
inline constexpr std::size_t MAX_LENGTH = 32767;

// Whether one of PATH's elements names FOLDER: letters of either case, a trailing backslash and
// surrounding quotes make no difference.
bool contains(std::wstring_view path, std::wstring_view folder);

// PATH with FOLDER at its end; nothing where it is there already. The value only grows: it
// begins with PATH whole, and removing FOLDER again gives PATH back.
std::optional<std::wstring> with_folder(std::wstring_view path, std::wstring_view folder);

// PATH without the elements that name FOLDER, every other character where it was.
std::wstring without_folder(std::wstring_view path, std::wstring_view folder);

}  // namespace e32::path_list
