// The system's part of the output on Linux.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "e32ctl/output.hpp"

namespace e32::cli {

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

// A standard stream that was closed gets a stand-in that takes no writes (and no reads, for
// standard input): else the first file opened, a port or a lock among them, would take its
// number and what is printed. A reader that went away is a failed write, not SIGPIPE.
void prepare_output_streams() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number: this one, those below it being open.
    (void)::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
  }
  std::signal(SIGPIPE, SIG_IGN);
}

// Straight to the system, past the C library's buffer: nothing of a failed print is left in it
// to be written at exit.
std::optional<std::string> write_whole(std::FILE* stream, std::string_view text) {
  const int fd = ::fileno(stream);
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return std::generic_category().message(written < 0 ? errno : EIO);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

}  // namespace e32::cli
