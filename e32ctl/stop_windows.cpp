// Stopping e32ctl on Windows: the console's Ctrl+C, Ctrl+Break and its closing.
#include <windows.h>

#include "e32ctl/stop.hpp"

namespace e32::cli {
namespace {

// Windows ends the process once the handler of a closing console returns, or some seconds
// after: this long is given to the ports to reach a safe point and release their lines.
constexpr DWORD CLOSE_GRACE_MS = 4000;

BOOL WINAPI on_console_event(DWORD event) {
  // A second one ends the process at once, by the system's own handler, as on Linux.
  if (stop_requested()) return FALSE;
  switch (event) {
    case CTRL_C_EVENT:
      note_stop(StopCause::interrupt);
      return TRUE;
    case CTRL_BREAK_EVENT:
      note_stop(StopCause::terminate);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      note_stop(StopCause::hang_up);
      // main's return ends the process, and this wait with it.
      ::Sleep(CLOSE_GRACE_MS);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void install_stop_handlers() { ::SetConsoleCtrlHandler(&on_console_event, TRUE); }

std::string stop_cause_name(StopCause cause) {
  switch (cause) {
    case StopCause::interrupt:
      return "Ctrl+C";
    case StopCause::terminate:
      return "Ctrl+Break";
    case StopCause::hang_up:
      return "the console closing";
    case StopCause::none:
      break;
  }
  return "";
}

}  // namespace e32::cli
