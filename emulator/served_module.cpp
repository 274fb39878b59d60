#include "emulator/served_module.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "protocol/modes.hpp"
#include "protocol/registers.hpp"

namespace e32::emulator {
namespace {

using Clock = std::chrono::steady_clock;

// How long a waiting module goes without looking at its stop flag.
constexpr std::chrono::milliseconds POLL_INTERVAL{20};

// "pins: Mode 3 (config)": the mode's number is its family's.
std::string pins_line(const Family& family, Mode mode) {
  switch (mode) {
    case Mode::normal:
      return "pins: Mode " + std::to_string(mode_number(NORMAL_PINS)) + " (normal)";
    case Mode::config:
      return "pins: Mode " + std::to_string(mode_number(family.configuration)) + " (config)";
    case Mode::sleep:
      break;
  }
  for (const SleepPins& row : DEEP_SLEEP_PINS) {
    if (row.family == family.id)
      return "pins: Mode " + std::to_string(mode_number(row.pins)) + " (deep sleep)";
  }
  return "pins: deep sleep";
}

}  // namespace

ServedModule::ServedModule(Module module, Line& line)
    : module_(std::move(module)), family_(&module_.family()), line_(line) {}

ServedModule::ServedModule(Module module, Line& line, Air& air, Mode mode)
    : ServedModule(std::move(module), line) {
  mode_ = mode;
  downlink_.open(mode == Mode::normal);
  member_ = air.join(
      station(), mode == Mode::normal,
      [this](ByteView payload, Time at, const Station& self) { receive(payload, at, self); });
  air_ = &air;  // only once joined: the destructor leaves what it joined
}

ServedModule::~ServedModule() {
  if (air_ != nullptr) air_->leave(member_);
}

void ServedModule::receive(ByteView payload, Time at, const Station& self) {
  heard_message_ = true;
  const auto settings = register_settings(self);
  if (settings && settings->rssi_byte) {
    Bytes with_strength(payload.begin(), payload.end());
    with_strength.push_back(rssi_byte_of(LAST_MESSAGE_DBM));
    downlink_.deliver(with_strength, at, uart_byte_time(self));
  } else {
    downlink_.deliver(payload, at, uart_byte_time(self));
  }
  line_.wake();
}

std::optional<Bytes> ServedModule::take_normal(ByteView got, const LogFn& log) {
  const auto transmit = [&](ByteView bytes, Clock::time_point at) {
    if (bytes.empty()) return;
    if (const std::size_t lost = transmitter_.take(bytes, at, station()))
      log("lost " + std::to_string(lost) + " bytes (the module's buffer is full)");
  };
  if (!module_.rssi_answer(false)) {
    transmit(got, Clock::now());
    return std::nullopt;
  }
  std::optional<Bytes> answer;
  Bytes passed;
  for (const std::uint8_t byte : got) {
    if (held_.size() < CMD_READ_RSSI.size() && CMD_READ_RSSI[held_.size()] == byte) {
      if (held_.empty()) held_at_ = Clock::now();
      held_.push_back(byte);
      if (held_.size() == CMD_READ_RSSI.size()) {
        held_.clear();
        answer = module_.rssi_answer(heard_message_);
      }
      continue;
    }
    // Not the command after all: what was held goes first, as it came.
    if (!held_.empty()) {
      transmit(passed, Clock::now());
      passed.clear();
      transmit(held_, held_at_);
      held_.clear();
    }
    if (byte == CMD_READ_RSSI.front()) {
      held_at_ = Clock::now();
      held_.push_back(byte);
    } else {
      passed.push_back(byte);
    }
  }
  transmit(passed, Clock::now());
  return answer;
}

void ServedModule::release_held(const LogFn& log) {
  if (held_.empty()) return;
  if (const std::size_t lost = transmitter_.take(held_, held_at_, station()))
    log("lost " + std::to_string(lost) + " bytes (the module's buffer is full)");
  held_.clear();
}

void ServedModule::set_mode(Mode mode) {
  const std::lock_guard lock(pins_);
  if (mode == mode_) return;  // jumpers left where they are
  const bool normal = mode == Mode::normal;
  // Closing, the air stops before the line is emptied; opening, the line is open before the air
  // brings anything.
  if (!normal && air_ != nullptr) air_->set_listening(member_, false);
  downlink_.open(normal);
  if (normal && air_ != nullptr) air_->set_listening(member_, true);
  mode_ = mode;
  ++moves_;
  line_.wake();
}

void ServedModule::drop_received() {
  const std::lock_guard lock(pins_);
  downlink_.open(mode_ == Mode::normal);
}

void ServedModule::swap_every(std::chrono::milliseconds every, Module fresh) {
  swap_ = Swap{every, std::move(fresh)};
}

bool ServedModule::send(const Bytes& bytes, std::chrono::microseconds after,
                        const std::atomic<bool>& stop) {
  // Each byte leaves once the bytes before it would have crossed the wire.
  const auto interval = module_.byte_interval(BYTE_TIME);
  auto due = Clock::now() + after;
  bool opened = false;
  for (const std::uint8_t byte : bytes) {
    due += interval;
    opened = pause_until(due, stop) || opened;
    if (stop || line_.unheard() || line_.write(ByteView(&byte, 1)) != 1) break;
  }
  return opened;
}

// A slow answer must neither keep a stop waiting nor a dead client's mark in place: the wait
// looks at both at least once a poll interval.
bool ServedModule::pause_until(Clock::time_point due, const std::atomic<bool>& stop) {
  bool opened = false;
  for (auto now = Clock::now(); now < due && !stop; now = Clock::now()) {
    const auto slice = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::min<Clock::duration>(due - now, POLL_INTERVAL));
    if (line_.wait_clients(slice)) opened = line_.follow_clients() || opened;
  }
  return opened;
}

void ServedModule::forget_line() {
  drop_received();
  line_.forget_output();
}

Clock::time_point ServedModule::run_radio(const LogFn& log) {
  // Looked at before anything is written, so that a host that has just opened the port gets
  // nothing that came before.
  if (line_.follow_clients()) forget_line();
  const auto now = Clock::now();
  const auto send = [this](const Transmission& sent, ByteView payload, Time at) {
    if (air_ != nullptr) air_->send(member_, sent, payload, at);
  };
  const auto next = transmitter_.advance(now, station(), send, log);
  const Bytes due = downlink_.take_due(now);
  // With no host on the line the bytes go past nobody, as on a module's TX pin.
  if (!due.empty() && line_.heard()) {
    const std::size_t written = line_.write(due);
    if (written < due.size())
      log("lost " + hex_text(ByteView(due).subspan(written)) + " (the host reads nothing)");
  }
  return std::min(next, downlink_.next_due());
}

void ServedModule::serve(const std::atomic<bool>& stop, const LogFn& log) {
  Bytes pending;
  std::array<std::uint8_t, 256> buffer{};
  // When the bytes of a command cut short go, unless more come before.
  auto stale_at = Clock::time_point::max();
  const auto drop = [&](const std::string& why) {
    if (pending.empty()) return;
    log("dropped " + module_.frame_text(pending) + " (" + why + ")");
    pending.clear();
  };
  auto next_swap = swap_ ? Clock::now() + swap_->every : Clock::time_point::max();
  auto absent_until = Clock::time_point::min();
  // The pins as this thread last looked: a move between two looks is seen at the next.
  unsigned moves = moves_;
  Mode mode = mode_;
  const auto follow_pins = [&] {
    if (moves_ == moves) return;
    moves = moves_;
    mode = mode_;
    transmitter_.reset();
    held_.clear();
    drop("the pins moved");
    log(pins_line(*family_, mode));
  };
  while (!stop) {
    follow_pins();
    auto due = mode == Mode::normal ? run_radio(log) : Clock::time_point::max();
    if (!pending.empty() || !held_.empty()) due = std::min(due, stale_at);
    const auto wait =
        std::clamp<Clock::duration>(due - Clock::now(), Clock::duration::zero(), POLL_INTERVAL);
    if (swap_ && Clock::now() >= next_swap) {
      module_ = swap_->fresh;
      absent_until = Clock::now() + SWAP_GAP;
      next_swap += swap_->every;
      drop("the module was taken off");
      transmitter_.reset();
      held_.clear();
      heard_message_ = false;
      drop_received();
      if (air_ != nullptr) air_->set_station(member_, station());
      log("swapped: a new module, after " + std::to_string(SWAP_GAP.count()) + " ms without one");
    }
    const Line::Ready ready =
        line_.wait(std::chrono::duration_cast<std::chrono::nanoseconds>(wait));
    // Bytes that came after the pins moved belong to the new mode.
    follow_pins();
    // A new client starts afresh: what an earlier one left half sent is not its command, and
    // what the air brought before it listened went past it.
    if (ready.clients && line_.follow_clients()) {
      drop("a new client opened the port");
      if (mode == Mode::normal) forget_line();
    }
    if (!ready.input) {
      if (Clock::now() < stale_at) continue;
      release_held(log);
      // A register module cannot take it, and says so.
      const auto refused = pending.empty() ? std::nullopt : module_.answer_cut_short();
      if (!refused) {
        drop("cut short, then silence on the line");
        continue;
      }
      log("RX " + module_.frame_text(pending) + " (cut short, then silence on the line)");
      pending.clear();
      stale_at = Clock::time_point::max();
      if (refused->empty() || line_.unheard()) continue;
      log("TX " + hex_text(*refused));
      if (send(*refused, std::chrono::microseconds{0}, stop)) drop("a new client opened the port");
      if (stop) return;
      continue;
    }
    const std::size_t n = line_.read(buffer);
    if (n == 0) continue;
    const ByteView got(buffer.data(), n);
    if (Clock::now() < absent_until) {
      log("lost " + module_.unframed_text(got) + " (no module on the line)");
      continue;
    }
    if (mode == Mode::sleep) {
      log("lost " + module_.unframed_text(got) + " (the module is in deep sleep)");
      continue;
    }
    if (mode == Mode::normal) {
      // A register write sent on the wrong pins is data here, key and all.
      log("RX " + module_.frame_text(got));
      // Advanced first, so that a packet due before these bytes came goes without them.
      (void)run_radio(log);
      const auto answer = take_normal(got, log);
      stale_at = held_.empty() ? Clock::time_point::max() : Clock::now() + COMMAND_GAP;
      if (!answer || line_.unheard()) continue;
      log("TX " + hex_text(*answer));
      const auto after = static_cast<long>(CMD_READ_RSSI.size()) * BYTE_TIME;
      if (send(*answer, after, stop)) forget_line();
      if (stop) return;
      continue;
    }
    pending.insert(pending.end(), got.begin(), got.end());
    Bytes skipped;
    const auto note_skipped = [&] {
      if (!skipped.empty())
        log("skipped " + module_.unframed_text(skipped) + " (starts no command)");
      skipped.clear();
    };
    while (const auto frame = module_.next_command(pending, skipped)) {
      note_skipped();
      log("RX " + module_.frame_text(*frame));
      const auto answer = module_.answer(*frame);
      // A write changes what the air sees of it.
      if (air_ != nullptr) air_->set_station(member_, station());
      if (!answer || answer->empty()) continue;
      // Paced for nobody, a gone client's backlog would still be answered to the next one.
      if (line_.unheard()) {
        log("lost " + module_.frame_text(*answer) + " (its client has gone)");
        continue;
      }
      log("TX " + module_.frame_text(*answer));
      // The command itself took its time on the wire before the module could answer; the
      // module takes the next command only once this answer is out.
      const auto after =
          static_cast<long>(frame->size()) * BYTE_TIME + module_.answer_delay(*frame);
      if (send(*answer, after, stop)) drop("a new client opened the port");
      if (stop) return;
    }
    note_skipped();
    // Silence counts from here: bytes that came while the module answered are read next.
    stale_at = Clock::now() + COMMAND_GAP;
  }
}

}  // namespace e32::emulator
