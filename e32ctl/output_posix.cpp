// The system's part of the output on Linux.
#include <unistd.h>

#include "e32ctl/output.hpp"

namespace e32::cli {

bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

// The C library buffers files and pipes, and a terminal by the line; every print is flushed.
void prepare_output_streams() {}

}  // namespace e32::cli
