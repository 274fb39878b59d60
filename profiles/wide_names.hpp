// Windows' names as the rest of the code keeps them: UTF-16 that need not be valid, in
// generalized UTF-8, which gives an unpaired surrogate the three bytes UTF-8 would give any
// other code point of its range, so that a name comes back to Windows unit for unit. For the
// Windows parts only.
#pragma once

#include <string>
#include <string_view>

namespace e32 {

std::string narrow_name(std::wstring_view wide);
// Each byte that starts no sequence as U+FFFD: no name of Windows' has one.
std::wstring wide_name(std::string_view narrow);

}  // namespace e32
