// Stopping e32ctl on Linux and the like: its signals.
#include <csignal>

#include "e32ctl/stop.hpp"

namespace e32::cli {
namespace {

extern "C" void on_stop_signal(int signal) {
  note_stop(signal == SIGINT    ? StopCause::interrupt
            : signal == SIGTERM ? StopCause::terminate
                                : StopCause::hang_up);
}

}  // namespace

void install_stop_handlers() {
  struct sigaction action {};
  action.sa_handler = &on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second Ctrl-C is not ignored by a port that hangs
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

std::string stop_cause_name(StopCause cause) {
  switch (cause) {
    case StopCause::interrupt:
      return "SIGINT";
    case StopCause::terminate:
      return "SIGTERM";
    case StopCause::hang_up:
      return "SIGHUP";
    case StopCause::none:
      break;
  }
  return "";
}

}  // namespace e32::cli
