// Files named as a user gave them: by their bytes on Linux, whatever they are; on Windows, whose
// own names are UTF-16, by the units of that as wide_names.hpp keeps them. The system's own
// part; the rest of the code keeps names as std::string.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace e32 {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::filesystem::path file_path(const std::string& name);
// std::fopen's modes; a null handle and errno set when it cannot be opened.
FileHandle open_file(const std::string& name, const char* mode);

}  // namespace e32
