/*
 * Gives bytes their times in both directions, with the clock supplied by the caller. Transmitter
 * stamps the host's bytes in take, and advance cuts them into packets, puts one at a time on the
 * air and hands it over when its air time ends. Downlink works the other way: deliver gives each
 * byte of a packet its due time and take_due releases those that are due. Transmitter has no lock,
 * while Downlink's methods take its mutex.
 */
#include "emulator/radio.hpp"

#include <algorithm>

namespace e32::emulator {

std::size_t Transmitter::take(ByteView bytes, Time read_at, const Station& self) {
  const auto byte_time = uart_byte_time(self);
  std::size_t lost = 0;
  for (const std::uint8_t byte : bytes) {
    Time arrived = read_at;
    bool starts = true;
    if (last_arrival_) {
      // At 1042 us a byte, three bytes read together at 0 on a fresh line arrive at 0, 1042 and
      // 2084.
      arrived = std::max(read_at, *last_arrival_ + byte_time);
      starts = arrived - *last_arrival_ >= IDLE_BYTE_TIMES * byte_time;
    }
    // Moves on for a lost byte too, since it still occupied the line.
    last_arrival_ = arrived;
    if (waiting_.size() >= UART_BUFFER) {
      ++lost;
      // Remembered for the next byte that fits, which would otherwise be joined to the message
      // before.
      lost_start_ = lost_start_ || starts;
      continue;
    }
    waiting_.push_back({byte, arrived, starts || lost_start_});
    lost_start_ = false;
  }
  return lost;
}

std::size_t Transmitter::message_length() const {
  // The front byte counts whatever its mark, because it may continue a message already partly
  // sent.
  std::size_t n = waiting_.empty() ? 0 : 1;
  while (n < waiting_.size() && !waiting_[n].starts_message) ++n;
  return n;
}

// The first packet of a fixed message carries the header in front.
bool Transmitter::header_waits(bool fixed) const {
  return fixed && (waiting_.front().starts_message || !destination_);
}

std::optional<Time> Transmitter::ready_at(const Station& self) const {
  if (waiting_.empty()) return std::nullopt;
  const std::size_t n = message_length();
  const std::size_t header = header_waits(sends_fixed(self)) ? 3 : 0;
  const std::size_t sub_packet = sub_packet_of(self);
  const auto byte_time = uart_byte_time(self);
  // With a sub-packet of 58 bytes and a header, this is the arrival of the 61st byte.
  if (n >= header + sub_packet) return waiting_[header + sub_packet - 1].arrived;
  return waiting_[n - 1].arrived + IDLE_BYTE_TIMES * byte_time;
}

Time Transmitter::advance(Time now, const Station& self, const SendFn& send, const LogFn& log) {
  // Loops so that one late call catches up on several packets, each dated by when it was due and
  // not by `now`.
  for (;;) {
    if (on_air_) {
      if (on_air_->ends > now) return on_air_->ends;
      const OnAir done = std::move(*on_air_);
      on_air_.reset();
      free_at_ = done.ends;
      send(done.sent, done.payload, done.ends);
      continue;
    }
    auto at = ready_at(self);
    if (!at) return Time::max();
    // Bytes that came while the last packet was on the air waited for it.
    if (free_at_) at = std::max(*at, *free_at_);
    if (*at > now) return *at;
    start(*at, self, log);
  }
}

Bytes Transmitter::take_front(std::size_t count) {
  Bytes bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(waiting_[i].byte);
  waiting_.erase(waiting_.begin(), waiting_.begin() + static_cast<long>(count));
  return bytes;
}

void Transmitter::start(Time at, const Station& self, const LogFn& log) {
  const bool fixed = sends_fixed(self);
  std::size_t n = message_length();
  if (header_waits(fixed)) {
    // Only an idle line ends a message this short: it is complete, and carries no data.
    if (n <= 3) {
      const Bytes gone = take_front(n);
      destination_.reset();
      if (log)
        log("dropped " + hex_text(gone) + " (a fixed message needs ADDH ADDL CHAN and data)");
      return;
    }
    const Bytes header = take_front(3);
    // The bytes widen to int before the shift: 12 and 34 in hex make 0x1234.
    destination_ = {header[0] << 8 | header[1], header[2]};
    n -= 3;
  }
  Bytes payload = take_front(std::min(n, sub_packet_of(self)));
  const Transmission sent =
      fixed ? fixed_from(self, destination_->first, destination_->second) : transparent_from(self);
  // Worked out before the payload is moved away on the next step.
  const Time ends = at + air_time(payload.size(), sent);
  on_air_ = OnAir{sent, std::move(payload), ends};
}

void Transmitter::reset() {
  waiting_.clear();
  last_arrival_.reset();
  lost_start_ = false;
  on_air_.reset();
  free_at_.reset();
  destination_.reset();
}

void Downlink::open(bool open) {
  const std::lock_guard lock(mutex_);
  open_ = open;
  waiting_.clear();
  line_free_.reset();
}

void Downlink::deliver(ByteView payload, Time at, std::chrono::microseconds byte_time) {
  const std::lock_guard lock(mutex_);
  if (!open_) return;
  // After the bytes before it have left: the UART sends one byte at a time.
  Time due = line_free_ ? std::max(at, *line_free_) : at;
  for (const std::uint8_t byte : payload) {
    // A byte is due once it has fully left: at 1000 us a byte, two delivered at 0 are due at 1000
    // and 2000, and one delivered at 500 follows at 3000.
    due += byte_time;
    waiting_.push_back({byte, due});
  }
  line_free_ = due;
}

Bytes Downlink::take_due(Time now) {
  const std::lock_guard lock(mutex_);
  Bytes due;
  // line_free_ keeps due times in order across packets, so the front is the earliest.
  while (!waiting_.empty() && waiting_.front().at <= now) {
    due.push_back(waiting_.front().byte);
    waiting_.pop_front();
  }
  return due;
}

Time Downlink::next_due() const {
  const std::lock_guard lock(mutex_);
  return waiting_.empty() ? Time::max() : waiting_.front().at;
}

}  // namespace e32::emulator
