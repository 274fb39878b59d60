/*
 * Joins a host and an emulated module inside one process, through a byte queue for each direction
 * under one mutex. Each side sleeps on its own condition variable until the other has done
 * something. A client's coming and going is latched in opened_ and closed_ until follow_clients
 * takes it in. LocalModule serves the module on a thread and turns the host's RTS and DTR into its
 * mode.
 */
#include "emulator/local_module.hpp"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "protocol/modes.hpp"

namespace e32::emulator {
namespace {

// What the host's side holds unread before the module's bytes are lost, as a driver's buffer.
constexpr std::size_t HOST_BUFFER = 4096;

// The mode the family's pins put a module in; none for one it does not emulate.
std::optional<Mode> mode_at(const Family& family, ModePins pins) {
  switch (pin_mode(family, pins)) {
    case PinMode::normal:
      return Mode::normal;
    case PinMode::configuration:
      return Mode::config;
    case PinMode::deep_sleep:
      return Mode::sleep;
    case PinMode::other:
      break;
  }
  return std::nullopt;
}

}  // namespace

Line::Ready LocalLine::wait(std::chrono::nanoseconds limit) {
  std::unique_lock lock(mutex_);
  module_side_.wait_for(lock, limit,
                        [this] { return woken_ || !to_module_.empty() || opened_ || closed_; });
  // One wake ends one wait, even if it came before the wait began. opened_ and closed_ are left
  // set, so waits return at once until follow_clients clears them.
  woken_ = false;
  return {!to_module_.empty(), opened_ || closed_};
}

bool LocalLine::wait_clients(std::chrono::nanoseconds limit) {
  std::unique_lock lock(mutex_);
  return module_side_.wait_for(lock, limit, [this] { return opened_ || closed_; });
}

std::size_t LocalLine::read(std::span<std::uint8_t> into) {
  const std::lock_guard lock(mutex_);
  const std::size_t n = std::min(into.size(), to_module_.size());
  std::copy_n(to_module_.begin(), n, into.begin());
  to_module_.erase(to_module_.begin(), to_module_.begin() + static_cast<long>(n));
  host_side_.notify_all();
  return n;
}

std::size_t LocalLine::write(ByteView bytes) {
  const std::lock_guard lock(mutex_);
  // With no client the bytes go past nobody, as on a module's TX pin.
  if (!open_) return bytes.size();
  // The inner min keeps the subtraction from wrapping below zero. With 4090 bytes held and 10
  // offered, 6 are taken and 6 is returned.
  const std::size_t n =
      std::min(bytes.size(), HOST_BUFFER - std::min(HOST_BUFFER, to_host_.size()));
  to_host_.insert(to_host_.end(), bytes.begin(), bytes.begin() + static_cast<long>(n));
  host_side_.notify_all();
  return n;
}

void LocalLine::wake() {
  const std::lock_guard lock(mutex_);
  woken_ = true;
  module_side_.notify_all();
}

bool LocalLine::follow_clients() {
  const std::lock_guard lock(mutex_);
  // Both changes are taken at once: a client that came and went since the last call gives true
  // with heard_ false, while one that left and was replaced gives true with heard_ true.
  const bool opened = opened_;
  heard_ = open_;
  opened_ = false;
  closed_ = false;
  return opened;
}

bool LocalLine::heard() const {
  const std::lock_guard lock(mutex_);
  return heard_;
}

// No bytes come before the first client: one that is not heard has gone.
bool LocalLine::unheard() const { return !heard(); }

void LocalLine::forget_output() {
  const std::lock_guard lock(mutex_);
  to_host_.clear();
}

bool LocalLine::open() {
  const std::lock_guard lock(mutex_);
  if (open_) return false;
  open_ = true;
  opened_ = true;
  to_host_.clear();
  module_side_.notify_all();
  return true;
}

void LocalLine::close() {
  const std::lock_guard lock(mutex_);
  if (!open_) return;
  open_ = false;
  closed_ = true;
  // Only output to the host is dropped; bytes the client had already written stay for the module
  // to read.
  to_host_.clear();
  module_side_.notify_all();
}

void LocalLine::host_write(ByteView bytes) {
  const std::lock_guard lock(mutex_);
  to_module_.insert(to_module_.end(), bytes.begin(), bytes.end());
  module_side_.notify_all();
}

bool LocalLine::host_drain(std::chrono::nanoseconds limit) {
  std::unique_lock lock(mutex_);
  return host_side_.wait_for(lock, limit, [this] { return to_module_.empty(); });
}

void LocalLine::host_discard_output() {
  const std::lock_guard lock(mutex_);
  to_module_.clear();
}

void LocalLine::host_discard_input() {
  const std::lock_guard lock(mutex_);
  to_host_.clear();
}

Bytes LocalLine::host_read(std::size_t max, std::chrono::nanoseconds limit) {
  std::unique_lock lock(mutex_);
  // Waits for the first byte, not for max of them; when the limit passes with none, the result is
  // empty.
  host_side_.wait_for(lock, limit, [this] { return !to_host_.empty(); });
  const std::size_t n = std::min(max, to_host_.size());
  Bytes out(to_host_.begin(), to_host_.begin() + static_cast<long>(n));
  to_host_.erase(to_host_.begin(), to_host_.begin() + static_cast<long>(n));
  return out;
}

LocalModule::LocalModule(Module module, Air& air, ServedModule::LogFn log)
    : served_(module, line_, air, mode_at(module.family(), {true, true}).value_or(Mode::config)) {
  // Started in the body, once the members the thread uses are made.
  thread_ = std::thread([this, log = std::move(log)] {
    // Nothing may leave a thread: a module that fails says so and stops serving.
    try {
      served_.serve(stop_, log);
    } catch (const std::exception& e) {
      try {
        log(std::string("stopped: ") + e.what());
      } catch (...) {  // nowhere left to say it
      }
    } catch (...) {  // nothing to say what it was
    }
  });
}

LocalModule::~LocalModule() {
  // The flag is set before the wake, so a thread roused from its wait finds it. The join comes
  // before the members it uses are destroyed.
  stop_ = true;
  line_.wake();
  if (thread_.joinable()) thread_.join();
}

void LocalModule::set_rts(bool asserted) {
  const std::lock_guard lock(lines_);
  rts_ = asserted;
  follow_lines();
}

void LocalModule::set_dtr(bool asserted) {
  const std::lock_guard lock(lines_);
  dtr_ = asserted;
  follow_lines();
}

void LocalModule::follow_lines() {
  // Pins that give no emulated mode leave the module in the last one. Each line acts at once, so
  // moving both passes through the pair in between.
  if (const auto mode = mode_at(served_.family(), {rts_, dtr_})) served_.set_mode(*mode);
}

}  // namespace e32::emulator
