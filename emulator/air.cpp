/*
 * Carries packets between numbered members and counts their fate. A send draws for loss, then for
 * corruption, then offers the same bytes to the members in the order they joined, and traces the
 * result last. One mutex guards the members, the counts and the random state, so the draws follow
 * the order in which senders get the lock.
 */
#include "emulator/air.hpp"

#include <cstdio>

namespace e32::emulator {
namespace {

std::string hex4(int address) {
  std::array<char, 8> text{};
  std::snprintf(text.data(), text.size(), "0x%04X", address);
  return text.data();
}

}  // namespace

std::string counts_line(const AirCounts& counts) {
  return "air: sent " + std::to_string(counts.sent) + ", delivered " +
         std::to_string(counts.delivered) + ", dropped " + std::to_string(counts.dropped) +
         ", corrupted " + std::to_string(counts.corrupted);
}

// The draw can be 0 but not 1, so p = 0 never hits and p = 1 always does. An rng() of 2^63 shifts
// to 2^52 and scales to 0.5: a hit for p = 0.6, none for p = 0.5.
bool chance(std::mt19937_64& rng, double p) {
  // The top 53 bits as a double: exact, and unlike the standard distributions the same
  // everywhere.
  return static_cast<double>(rng() >> 11) * 0x1p-53 < p;
}

Air::Air(AirFaults faults, LogFn trace)
    : faults_(faults), rng_(faults.seed), trace_(std::move(trace)) {}

std::size_t Air::join(const Station& station, bool listening, Receive receive) {
  const std::lock_guard lock(mutex_);
  const bool can_listen = receive != nullptr;
  members_.push_back({station, listening && can_listen, std::move(receive)});
  return members_.size() - 1;
}

// The slot stays, since a member's number is its index here. A delivery holds the same lock, so
// this waits until one under way is over.
void Air::leave(std::size_t member) {
  const std::lock_guard lock(mutex_);
  members_.at(member).listening = false;
  members_.at(member).receive = nullptr;
}

void Air::set_station(std::size_t member, const Station& station) {
  const std::lock_guard lock(mutex_);
  members_.at(member).station = station;
}

void Air::set_listening(std::size_t member, bool listening) {
  const std::lock_guard lock(mutex_);
  Member& m = members_.at(member);
  // A member that left has no receiver and cannot be set listening again, so send does not call an
  // empty function.
  m.listening = listening && m.receive != nullptr;
}

void Air::send(std::size_t from, const Transmission& sent, ByteView payload, Time at) {
  const std::lock_guard lock(mutex_);
  ++counts_.sent;
  // Always in this order, so that a seed gives the same faults to the same packets.
  if (chance(rng_, faults_.loss)) {
    ++counts_.dropped;
    trace(from, sent, payload.size(), "dropped");
    return;
  }
  Bytes bytes(payload.begin(), payload.end());
  std::string fate;
  // An empty packet has no bit to flip: it takes no second draw, and the modulo by zero below is
  // not reached.
  if (!bytes.empty() && chance(rng_, faults_.corrupt)) {
    // For 3 bytes, bit is 0 to 23; bit 13 flips mask 0x20 in byte 1.
    const std::uint64_t bit = rng_() % (bytes.size() * 8);
    bytes[bit / 8] ^= static_cast<std::uint8_t>(1U << (bit % 8));
    ++counts_.corrupted;
    fate = "corrupted (bit " + std::to_string(bit) + "), ";
  }
  std::string heard;
  for (std::size_t k = 0; k < members_.size(); ++k) {
    Member& m = members_[k];
    if (k == from || !m.listening || !reasons_not_heard(sent, m.station).empty()) continue;
    m.receive(bytes, at, m.station);
    ++counts_.delivered;
    heard += (heard.empty() ? "module " : ", module ") + std::to_string(k);
  }
  trace(from, sent, bytes.size(),
        fate + (heard.empty() ? "heard by none" : "delivered to " + heard));
}

AirCounts Air::counts() const {
  const std::lock_guard lock(mutex_);
  return counts_;
}

void Air::trace(std::size_t from, const Transmission& sent, std::size_t bytes,
                const std::string& fate) const {
  if (!trace_) return;
  trace_("air: module " + std::to_string(from) + " sent " + std::to_string(bytes) +
         " bytes on channel " + std::to_string(sent.channel) + " to " + hex4(sent.address) +
         (sent.fixed ? " (fixed)" : " (transparent)") + ": " + fate);
}

}  // namespace e32::emulator
