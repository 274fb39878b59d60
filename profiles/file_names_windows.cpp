#include <cstring>
#include <string_view>

#include "profiles/file_names.hpp"

namespace e32 {

std::filesystem::path file_path(const std::string& name) {
  return {std::u8string(name.begin(), name.end())};
}

FileHandle open_file(const std::string& name, const char* mode) {
  const std::string_view narrow(mode);
  const std::wstring wide_mode(narrow.begin(), narrow.end());  // ASCII letters only
  return {::_wfopen(file_path(name).c_str(), wide_mode.c_str()), &std::fclose};
}

}  // namespace e32
