#include "e32ctl/stop.hpp"

namespace e32::cli {
namespace {

// A signal handler may touch nothing but a lock-free atomic.
std::atomic<int> stop_cause_code{0};
std::atomic<bool> output_failed{false};
std::atomic<bool> stopping{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

StopCause cause_now() { return static_cast<StopCause>(stop_cause_code.load()); }

}  // namespace

void note_stop(StopCause cause) noexcept {
  int none = 0;
  stop_cause_code.compare_exchange_strong(none, static_cast<int>(cause));  // the first one counts
  stopping = true;
}

void note_output_failed() {
  output_failed = true;
  stopping = true;
}

bool stop_requested() { return stopping.load(); }

bool stop_signalled() { return cause_now() != StopCause::none; }

const std::atomic<bool>& stop_flag() { return stopping; }

int stop_status() {
  // 128 and the number of the signal that stops a program so on Linux, on every system.
  switch (cause_now()) {
    case StopCause::interrupt:
      return 128 + 2;
    case StopCause::terminate:
      return 128 + 15;
    case StopCause::hang_up:
      return 128 + 1;
    case StopCause::none:
      break;
  }
  return output_failed.load() ? 1 : 0;
}

std::string stop_cause() {
  if (cause_now() != StopCause::none) return stop_cause_name(cause_now());
  return output_failed.load() ? "an output that could not be written" : "";
}

}  // namespace e32::cli
