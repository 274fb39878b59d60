// The system's part of the output on Windows.
#include <io.h>

#include <cstdio>

#include "e32ctl/output.hpp"

namespace e32::cli {

bool is_terminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

// The C run-time leaves a console (and NUL) unbuffered, and then writes a text character by
// character, a system call each. Every print is flushed, so a buffer only joins its writes.
// Standard error stays unbuffered: what the run-time itself says there before an abort would
// be lost in a buffer.
void prepare_output_streams() {
  constexpr std::size_t size = 1 << 16;
  std::setvbuf(stdout, nullptr, _IOFBF, size);
}

}  // namespace e32::cli
