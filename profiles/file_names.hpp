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
// Puts what the stream has handed to the system (after fflush) on the disk itself, so that a
// power cut keeps it; false, with errno set, where it cannot.
bool sync_to_disk(std::FILE* file);

}  // namespace e32
