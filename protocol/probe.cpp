#include "protocol/probe.hpp"

#include <algorithm>
#include <optional>

#include "protocol/registers.hpp"

namespace e32 {
namespace {

constexpr bool begins_command(std::uint8_t byte) {
  return byte >= FIRST_COMMAND_HEAD && byte <= LAST_COMMAND_HEAD;
}
static_assert(begins_command(HEAD_SAVE) && begins_command(HEAD_NO_SAVE) &&
              begins_command(CMD_READ_PARAMS[0]) && begins_command(CMD_READ_VERSION[0]) &&
              begins_command(CMD_RESET[0]) && begins_command(REG_CMD_WRITE) &&
              begins_command(REG_CMD_READ) && begins_command(REG_CMD_WRITE_TEMPORARY));
static_assert(!begins_command(PROBE_SYNC[0]) && !begins_command(PROBE_SYNC[1]));

constexpr unsigned GROUP_BITS = 7;
constexpr std::uint8_t GROUP_MASK = 0x7F;
constexpr std::size_t HEAD_GROUPS = PROBE_HEAD - PROBE_SYNC.size();
static_assert(HEAD_GROUPS * GROUP_BITS >= 32 && PROBE_CRC * GROUP_BITS >= 16);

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

void put_groups(Bytes& out, std::uint32_t value, std::size_t groups) {
  for (std::size_t g = groups; g-- > 0;)
    out.push_back(static_cast<std::uint8_t>((value >> (g * GROUP_BITS)) & GROUP_MASK));
}

// What the 7-bit groups of `bytes` hold; none when a byte is no group or the value is wider
// than `bits`.
std::optional<std::uint32_t> groups_value(ByteView bytes, unsigned bits) {
  std::uint64_t value = 0;
  for (const std::uint8_t byte : bytes) {
    if (byte > GROUP_MASK) return std::nullopt;
    value = value << GROUP_BITS | byte;
  }
  if (value >> bits != 0) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

// The run, number and length of the probe whose sync `bytes` begin with; none when they begin
// no probe's head.
std::optional<ProbeEvent> head_of(ByteView bytes) {
  if (bytes.size() < PROBE_HEAD || bytes[0] != PROBE_SYNC[0] || bytes[1] != PROBE_SYNC[1])
    return std::nullopt;
  const auto word = groups_value(bytes.subspan(PROBE_SYNC.size(), HEAD_GROUPS), 32);
  if (!word || (*word & 0xFFU) < PROBE_MIN) return std::nullopt;
  ProbeEvent head;
  head.run = static_cast<std::uint8_t>(*word >> 24);
  head.seq = static_cast<std::uint16_t>((*word >> 8) & 0xFFFFU);
  head.size = *word & 0xFFU;
  return head;
}

ProbeEvent event_of(ProbeEvent head, ProbeEvent::Kind kind, std::size_t offset) {
  head.kind = kind;
  head.offset = offset;
  return head;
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
  Bytes probe(PROBE_SYNC.begin(), PROBE_SYNC.end());
  put_groups(probe,
             std::uint32_t{run} << 24 | std::uint32_t{seq} << 8 | static_cast<std::uint32_t>(size),
             HEAD_GROUPS);
  for (std::size_t i = PROBE_HEAD; i + PROBE_CRC < size; ++i) {
    auto fill = static_cast<std::uint8_t>((std::size_t{seq} * 7 + i * 31) & 0xFF);
    if (begins_command(fill))
      fill = static_cast<std::uint8_t>(fill + LAST_COMMAND_HEAD - FIRST_COMMAND_HEAD + 1);
    probe.push_back(fill);
  }
  put_groups(probe, crc16_ccitt(probe), PROBE_CRC);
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
    if (const auto head = head_of(pending_))
      events.push_back(event_of(*head, ProbeEvent::Kind::corrupted, consumed_));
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
  const auto head = head_of(ByteView(pending_).subspan(at));
  if (!head || pending_.size() - at < head->size) return false;
  const ByteView probe(pending_.data() + at, head->size);
  const auto carried = groups_value(probe.last(PROBE_CRC), 16);
  return carried && crc16_ccitt(probe.first(head->size - PROBE_CRC)) == *carried;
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
    const auto head = head_of(ByteView(pending_).subspan(at));
    if (!head) {  // no probe's head: a sync in other bytes
      skip_to(at + 1);
      continue;
    }
    const std::size_t size = head->size;
    if (pending_.size() - at < size) {
      // The rest is still to come, unless a whole probe starts within: then this one was cut
      // short, or its length is wrong, and waiting would hide the probe behind it.
      bool cut = false;
      for (std::size_t later = at + 1; later + PROBE_MIN <= pending_.size() && !cut; ++later)
        cut = intact_at(later);
      if (!cut) break;
      events.push_back(event_of(*head, ProbeEvent::Kind::corrupted, consumed_ + at));
      at += 1;
      continue;
    }
    if (intact_at(at)) {
      events.push_back(event_of(*head, ProbeEvent::Kind::intact, consumed_ + at));
      at += size;
    } else {
      events.push_back(event_of(*head, ProbeEvent::Kind::corrupted, consumed_ + at));
      at += 1;
    }
  }
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(at));
  consumed_ += at;
}

}  // namespace e32
