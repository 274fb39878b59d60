#include <unistd.h>

#include "profiles/file_names.hpp"

namespace e32 {

std::filesystem::path file_path(const std::string& name) { return {name}; }

FileHandle open_file(const std::string& name, const char* mode) {
  return {std::fopen(name.c_str(), mode), &std::fclose};
}

bool sync_to_disk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

}  // namespace e32
