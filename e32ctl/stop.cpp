#include "e32ctl/stop.hpp"

#include <atomic>
#include <csignal>

namespace e32::cli {
namespace {

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<int> stop_signal{0};
std::atomic<bool> output_failed{false};
std::atomic<bool> stopping{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void on_stop_signal(int signal) {
  int none = 0;
  stop_signal.compare_exchange_strong(none, signal);  // the first cause is the one reported
  stopping = true;
}

}  // namespace

void install_stop_handlers() {
  struct sigaction action {};
  action.sa_handler = &on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second Ctrl-C is not ignored by a port that hangs
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

void note_output_failed() {
  output_failed = true;
  stopping = true;
}

bool stop_requested() { return stopping.load(); }

const std::atomic<bool>& stop_flag() { return stopping; }

int stop_status() {
  if (const int signal = stop_signal.load()) return 128 + signal;
  return output_failed.load() ? 1 : 0;
}

std::string stop_cause() {
  switch (stop_signal.load()) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
    default:
      return output_failed.load() ? "a broken output pipe" : "";
  }
}

}  // namespace e32::cli
