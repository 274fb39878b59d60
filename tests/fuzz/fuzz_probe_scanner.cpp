// Any byte stream, fed in pieces that the input itself sizes: the scanner never crashes, and
// every probe it calls intact is whole where it says and carries a good CRC, checked here bit
// by bit rather than with the scanner's own table.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "protocol/probe.hpp"

namespace {

std::uint16_t crc_bitwise(const std::uint8_t* data, std::size_t size) {
  unsigned crc = 0xFFFF;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<unsigned>(data[i]) << 8;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000U) != 0 ? (crc << 1) ^ 0x1021U : crc << 1;
    crc &= 0xFFFFU;
  }
  return static_cast<std::uint16_t>(crc);
}

// What the 7-bit groups of `n` bytes hold, each checked to be one; -1 when one is not.
long long groups(const std::uint8_t* data, std::size_t n) {
  long long value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (data[i] >= 0x80) return -1;
    value = value * 128 + data[i];
  }
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace e32;
  if (size == 0) return 0;
  // The first byte sizes the pieces; the rest is the stream.
  const std::size_t piece = 1 + data[0] % 64;
  const std::uint8_t* stream = data + 1;
  const std::size_t length = size - 1;
  ProbeScanner scanner;
  std::vector<ProbeEvent> events;
  for (std::size_t at = 0; at < length; at += piece) {
    const std::size_t n = at + piece <= length ? piece : length - at;
    const auto found = scanner.feed(ByteView(stream + at, n));
    events.insert(events.end(), found.begin(), found.end());
  }
  const auto rest = scanner.flush();
  events.insert(events.end(), rest.begin(), rest.end());
  std::size_t intact_end = 0;
  for (const ProbeEvent& e : events) {
    if (e.kind != ProbeEvent::Kind::intact) continue;
    if (e.size < PROBE_MIN || e.offset + e.size > length) std::abort();
    const std::uint8_t* probe = stream + e.offset;
    const long long head = groups(probe + 2, 5);
    if (probe[0] != PROBE_SYNC[0] || probe[1] != PROBE_SYNC[1] || head < 0 ||
        static_cast<std::size_t>(head % 256) != e.size || head / 256 % 65536 != e.seq ||
        head / (256LL * 65536) != e.run)
      std::abort();
    if (crc_bitwise(probe, e.size - 3) != groups(probe + e.size - 3, 3)) std::abort();
    // Intact probes never overlap and come in the order of the stream.
    if (e.offset < intact_end) std::abort();
    intact_end = e.offset + e.size;
  }
  // What a sender makes is found whole whatever came before it.
  const Bytes made = make_probe(data[0], static_cast<std::uint16_t>(length), 8 + data[0] % 120);
  ProbeScanner after;
  (void)after.feed(ByteView(stream, length));
  (void)after.flush();
  for (const std::uint8_t b : made)
    if (b >= 0xC0 && b <= 0xC4) std::abort();  // a command to a module in configuration
  const auto found = after.feed(made);
  if (found.empty() || found.back().kind != ProbeEvent::Kind::intact ||
      found.back().seq != static_cast<std::uint16_t>(length))
    std::abort();
  return 0;
}
