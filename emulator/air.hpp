// One simulated air for virtual modules: who takes a packet, by protocol/air.hpp's rules, and
// the faults of the air, drawn from a seed so that a run can be repeated. Timeless: a sender
// hands a packet over when its air time has ended. Thread-safe.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "protocol/air.hpp"

namespace e32::emulator {

using Time = std::chrono::steady_clock::time_point;

struct AirFaults {
  double loss = 0;     // the chance that a packet reaches nobody
  double corrupt = 0;  // the chance that one bit of a packet that is not lost flips
  std::uint64_t seed = 1;
};

struct AirCounts {
  long long sent = 0;       // packets
  long long delivered = 0;  // packets taken, one for each receiver
  long long dropped = 0;
  long long corrupted = 0;
  friend bool operator==(const AirCounts&, const AirCounts&) = default;
};

// "air: sent N, delivered D, dropped X, corrupted C"
std::string counts_line(const AirCounts& counts);

// Whether a draw in [0, 1) from `rng` falls below `p`: the same numbers on every platform.
bool chance(std::mt19937_64& rng, double p);

class Air {
 public:
  // What a member does with a packet it takes: its payload, when its air time ended, and the
  // member as the air saw it then. Called under the air's lock: it must not call the air.
  using Receive = std::function<void(ByteView payload, Time at, const Station& self)>;
  using LogFn = std::function<void(const std::string&)>;

  explicit Air(AirFaults faults = {}, LogFn trace = {});

  // A member that listens (Mode 0) or not; its number, which names it in the trace.
  std::size_t join(const Station& station, bool listening, Receive receive);
  // Gone for good: nothing reaches it after this returns.
  void leave(std::size_t member);
  void set_station(std::size_t member, const Station& station);
  void set_listening(std::size_t member, bool listening);

  // A packet from `from`, whose air time ended at `at`, for every other member that listens and
  // takes it; or for nobody, when the air loses it.
  void send(std::size_t from, const Transmission& sent, ByteView payload, Time at);

  [[nodiscard]] AirCounts counts() const;

 private:
  struct Member {
    Station station;
    bool listening = false;
    Receive receive;
  };

  void trace(std::size_t from, const Transmission& sent, std::size_t bytes,
             const std::string& fate) const;

  mutable std::mutex mutex_;
  std::vector<Member> members_;
  AirFaults faults_;
  std::mt19937_64 rng_;
  AirCounts counts_;
  LogFn trace_;
};

}  // namespace e32::emulator
