// The probes of the link test: each carries its run, its sequence number, its length and a CRC,
// so that the receiver finds them in a byte stream that may hold partial, merged, corrupted or
// foreign data. Pure functions and a scanner without I/O.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "protocol/frames.hpp"

namespace e32 {

// The first bytes of the commands of every family. A module left in configuration takes what
// begins with one of them as a command, a write kept across power-down among them: no byte of a
// probe is one.
inline constexpr std::uint8_t FIRST_COMMAND_HEAD = 0xC0;
inline constexpr std::uint8_t LAST_COMMAND_HEAD = 0xC4;

// SYNC SYNC HEAD×5 FILL... CRC×3: the run, the number and the length (RUN << 24 | SEQ << 8 |
// LEN, LEN being the whole probe's length) as one word in five 7-bit groups, the CRC in three,
// the highest group first; the fill steps over the command heads.
inline constexpr std::array<std::uint8_t, 2> PROBE_SYNC{0xA7, 0x5C};
inline constexpr std::size_t PROBE_HEAD = 7;  // the sync, then the run, the number and the length
inline constexpr std::size_t PROBE_CRC = 3;
inline constexpr std::size_t PROBE_MIN = PROBE_HEAD + PROBE_CRC;
inline constexpr std::size_t PROBE_MAX = 255;

// CRC-16/CCITT-FALSE: polynomial 0x1021, starting at 0xFFFF.
std::uint16_t crc16_ccitt(ByteView bytes);

// A probe of `size` bytes, PROBE_MIN to PROBE_MAX; its fill follows from its number, so that two
// probes differ all along.
Bytes make_probe(std::uint8_t run, std::uint16_t seq, std::size_t size);

struct ProbeEvent {
  enum class Kind { intact, corrupted };
  Kind kind = Kind::intact;
  // As the bytes say: a corrupted probe's may be wrong.
  std::uint8_t run = 0;
  std::uint16_t seq = 0;
  std::size_t size = 0;
  // Where its first byte stands in all that the scanner was fed.
  std::size_t offset = 0;
};

class ProbeScanner {
 public:
  // Takes the bytes that came; gives the probes they complete, in order. A probe whose CRC
  // fails is given as corrupted, and the search goes on from the byte after its sync, so that a
  // bad length hides no probe behind it.
  std::vector<ProbeEvent> feed(ByteView bytes);
  // Nothing more will come for what is waiting: a probe still short is given as corrupted and
  // the bytes after its sync are searched again.
  std::vector<ProbeEvent> flush();
  // Bytes kept for a probe whose rest is still to come.
  [[nodiscard]] std::size_t held() const { return pending_.size(); }
  // Bytes that were no part of any probe, intact or corrupted.
  [[nodiscard]] std::size_t skipped() const { return skipped_; }

 private:
  void scan(std::vector<ProbeEvent>& events);
  // Whether a whole probe with a good CRC starts at `at`.
  [[nodiscard]] bool intact_at(std::size_t at) const;

  Bytes pending_;
  std::size_t consumed_ = 0;  // the bytes fed before pending_'s first
  std::size_t skipped_ = 0;
};

}  // namespace e32
