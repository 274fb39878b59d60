// Files named as a user gave them: by their bytes on Linux, whatever they are; on Windows, whose
// own names are UTF-16, by the units of that as wide_names.hpp keeps them. The system's own
// part; the rest of the code keeps names as std::string.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "protocol/message.hpp"

namespace e32 {

using FileHandle = std::unique_ptr<std::FILE, int (*)(std::FILE*)>;

std::filesystem::path file_path(const std::string& name);
// std::fopen's modes; a null handle and errno set when it cannot be opened.
FileHandle open_file(const std::string& name, const char* mode);
// As mode "a+b", made when it is not there, and never waiting to open: a FIFO opens at once
// whether or not another end is open, and can be told apart then.
FileHandle open_file_to_append(const std::string& name);
// Whether the open file is a regular one: not a FIFO, a device or a socket.
bool is_regular_file(std::FILE* file);

// Why a folder, a FIFO or a device is neither read nor written as a file.
//: %1: the path of what was chosen: a folder, a device or a FIFO, not a file
inline constexpr TextId NOT_A_REGULAR_FILE = E32_TEXT("e32::Messages", "%1 is not a regular file");
inline Message not_a_regular_file(const std::string& name) {
  return Message(NOT_A_REGULAR_FILE, name);
}
// Puts what the stream has handed to the system (after fflush) on the disk itself, so that a
// power cut keeps it; false, with errno set, where it cannot.
bool sync_to_disk(std::FILE* file);

}  // namespace e32
