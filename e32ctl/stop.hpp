// How e32ctl is stopped in the middle of a command: SIGINT, SIGTERM and SIGHUP (Ctrl+C,
// Ctrl+Break and a closed console or the session's end on Windows), or an output that cannot be
// written. Every port then finishes or abandons its transaction at the next safe point, so that no
// frame is cut and the modem lines are released before the port closes.
#pragma once

#include <atomic>
#include <string>

namespace e32::cli {

// What asked us to stop: on Linux SIGINT, SIGTERM and SIGHUP; on Windows Ctrl+C, Ctrl+Break
// and the console closing or the session ending (logoff, shutdown). Each ends with the status its
// signal gives on Linux.
enum class StopCause : int { none = 0, interrupt, terminate, hang_up };

// Catches each cause of a stop (a second one ends the process at once). The system's own part.
void install_stop_handlers();
// Called by the system's handler: lock-free, so that a signal handler may call it.
void note_stop(StopCause cause) noexcept;
// The cause as the system names it: "SIGINT", "Ctrl+C". The system's own part.
[[nodiscard]] std::string stop_cause_name(StopCause cause);

// Called when standard output or standard error could not be written: a full disk, a closed
// stream, a reader that went away.
void note_output_failed();

[[nodiscard]] bool stop_requested();
// Whether one of the stop causes above asked for it, not a failed output.
[[nodiscard]] bool stop_signalled();
// The same, for a loop that watches a flag.
[[nodiscard]] const std::atomic<bool>& stop_flag();
// The shell's status for what stopped us: 128 + the signal, 1 for a failed output; 0 for none.
[[nodiscard]] int stop_status();
// "SIGINT", "SIGTERM", "SIGHUP" (or Windows' names), "an output that could not be written";
// empty for none.
[[nodiscard]] std::string stop_cause();

}  // namespace e32::cli
