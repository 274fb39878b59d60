#include <sys/stat.h>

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

// A named pipe opens at once or not at all: there is nothing to wait for.
FileHandle open_file_to_append(const std::string& name) { return open_file(name, "a+b"); }

bool is_regular_file(std::FILE* file) {
  struct _stat64 status {};
  return ::_fstat64(::_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

}  // namespace e32
