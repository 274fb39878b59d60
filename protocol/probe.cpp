#include "protocol/probe.hpp"

#include <algorithm>

namespace e32 {
namespace {

// One table for the whole CRC, built once at compile time.
constexpr std::array<std::uint16_t, 256> CRC_TABLE = [] {
  std::array<std::uint16_t, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = byte << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000U) != 0 ? (crc << 1) ^ 0x1021U : crc << 1;
    table[byte] = static_cast<std::uint16_t>(crc & 0xFFFFU);
  }
  return table;
}();

ProbeEvent event_of(ByteView head, ProbeEvent::Kind kind, std::size_t offset) {
  return {kind, head[2], static_cast<std::uint16_t>(head[3] << 8 | head[4]), head[5], offset};
}

}  // namespace

std::uint16_t crc16_ccitt(ByteView bytes) {
  unsigned crc = 0xFFFF;
  for (const std::uint8_t byte : bytes)
    crc = ((crc << 8) ^ CRC_TABLE[((crc >> 8) ^ byte) & 0xFFU]) & 0xFFFFU;
  return static_cast<std::uint16_t>(crc);
}

Bytes make_probe(std::uint8_t run, std::uint16_t seq, std::size_t size) {
  size = std::clamp(size, PROBE_MIN, PROBE_MAX);
  Bytes probe{PROBE_SYNC[0],
              PROBE_SYNC[1],
              run,
              static_cast<std::uint8_t>(seq >> 8),
              static_cast<std::uint8_t>(seq & 0xFF),
              static_cast<std::uint8_t>(size)};
  for (std::size_t i = PROBE_HEAD; i + 2 < size; ++i)
    probe.push_back(static_cast<std::uint8_t>((std::size_t{seq} * 7 + i * 31) & 0xFF));
  const std::uint16_t crc = crc16_ccitt(probe);
  probe.push_back(static_cast<std::uint8_t>(crc >> 8));
  probe.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  return probe;
}

std::vector<ProbeEvent> ProbeScanner::feed(ByteView bytes) {
  pending_.insert(pending_.end(), bytes.begin(), bytes.end());
  std::vector<ProbeEvent> events;
  scan(events);
  return events;
}

std::vector<ProbeEvent> ProbeScanner::flush() {
  std::vector<ProbeEvent> events;
  while (!pending_.empty()) {
    const std::size_t before = pending_.size();
    if (pending_.size() >= PROBE_HEAD && pending_[5] >= PROBE_MIN)
      events.push_back(event_of(pending_, ProbeEvent::Kind::corrupted, consumed_));
    else
      ++skipped_;
    pending_.erase(pending_.begin());
    ++consumed_;
    scan(events);
    if (pending_.size() >= before) break;  // cannot happen: each round takes a byte
  }
  return events;
}

bool ProbeScanner::intact_at(std::size_t at) const {
  if (pending_.size() - at < PROBE_HEAD || pending_[at] != PROBE_SYNC[0] ||
      pending_[at + 1] != PROBE_SYNC[1])
    return false;
  const std::size_t size = pending_[at + 5];
  if (size < PROBE_MIN || pending_.size() - at < size) return false;
  const ByteView probe(pending_.data() + at, size);
  const auto carried = static_cast<std::uint16_t>(probe[size - 2] << 8 | probe[size - 1]);
  return crc16_ccitt(probe.first(size - 2)) == carried;
}

void ProbeScanner::scan(std::vector<ProbeEvent>& events) {
  std::size_t at = 0;
  const auto skip_to = [&](std::size_t next) {
    skipped_ += next - at;
    at = next;
  };
  while (true) {
    // The next sync, or a last byte that may begin one.
    std::size_t next = at;
    while (next < pending_.size() &&
           !(pending_[next] == PROBE_SYNC[0] &&
             (next + 1 == pending_.size() || pending_[next + 1] == PROBE_SYNC[1])))
      ++next;
    skip_to(next);
    if (pending_.size() - at < PROBE_HEAD) break;
    const std::size_t size = pending_[at + 5];
    if (size < PROBE_MIN) {  // no probe is this short: a sync in other bytes
      skip_to(at + 1);
      continue;
    }
    if (pending_.size() - at < size) {
      // The rest is still to come, unless a whole probe starts within: then this one was cut
      // short, or its length byte is wrong, and waiting would hide the probe behind it.
      bool cut = false;
      for (std::size_t later = at + 1; later + PROBE_MIN <= pending_.size() && !cut; ++later)
        cut = intact_at(later);
      if (!cut) break;
      events.push_back(
          event_of(ByteView(pending_).subspan(at), ProbeEvent::Kind::corrupted, consumed_ + at));
      at += 1;
      continue;
    }
    const ByteView probe(pending_.data() + at, size);
    if (intact_at(at)) {
      events.push_back(event_of(probe, ProbeEvent::Kind::intact, consumed_ + at));
      at += size;
    } else {
      events.push_back(event_of(probe, ProbeEvent::Kind::corrupted, consumed_ + at));
      at += 1;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
  consumed_ += at;
}

}  // namespace e32
