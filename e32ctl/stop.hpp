// How e32ctl is stopped in the middle of a command: SIGINT, SIGTERM and SIGHUP, or an output
// that nobody reads any more. Every port then finishes or abandons its transaction at the next
// safe point, so that no frame is cut and the modem lines are released before the port closes.
#pragma once

#include <atomic>
#include <string>

namespace e32::cli {

// Catches SIGINT, SIGTERM and SIGHUP (a second one ends the process at once) and ignores
// SIGPIPE, whose broken pipe is seen as a failed write instead.
void install_stop_handlers();

// Called when standard output or standard error could not be written: a broken pipe.
void note_output_failed();

[[nodiscard]] bool stop_requested();
// The same, for a loop that watches a flag.
[[nodiscard]] const std::atomic<bool>& stop_flag();
// The shell's status for what stopped us: 128 + the signal, 1 for a broken pipe; 0 for none.
[[nodiscard]] int stop_status();
// "SIGINT", "SIGTERM", "SIGHUP", "a broken output pipe"; empty for none.
[[nodiscard]] std::string stop_cause();

}  // namespace e32::cli
