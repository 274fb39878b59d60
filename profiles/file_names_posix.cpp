#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "profiles/file_names.hpp"

namespace e32 {

std::filesystem::path file_path(const std::string& name) { return {name}; }

FileHandle open_file(const std::string& name, const char* mode) {
  return {std::fopen(name.c_str(), mode), &std::fclose};
}

FileHandle open_file_to_append(const std::string& name) {
  // Opened for reading too, a FIFO does not wait for a reader; without delay, a device does not
  // wait for its line.
  const int fd =
      ::open(name.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return {nullptr, &std::fclose};
  (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::FILE* file = ::fdopen(fd, "a+b");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return {file, &std::fclose};
}

bool is_regular_file(std::FILE* file) {
  struct stat status {};
  return ::fstat(::fileno(file), &status) == 0 && S_ISREG(status.st_mode);
}

bool sync_to_disk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

}  // namespace e32
