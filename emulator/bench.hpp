// Virtual modules on one air, each serving on a thread of its own, and the lines that move their
// pins as a technician moves jumpers on a bench.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "emulator/air.hpp"
#include "emulator/virtual_module.hpp"

namespace e32::emulator {

class Bench {
 public:
  struct Unit {
    Module module;
    std::string link;
  };
  using LogFn = std::function<void(std::size_t module, const std::string& line)>;
  using PrintFn = std::function<void(const std::string&)>;

  // Makes every module, its pins set for `mode`; throws as VirtualModule does, leaving none.
  Bench(const std::vector<Unit>& units, Mode mode, AirFaults faults, Air::LogFn trace);
  ~Bench();
  Bench(const Bench&) = delete;
  Bench& operator=(const Bench&) = delete;

  [[nodiscard]] std::size_t size() const { return modules_.size(); }
  [[nodiscard]] VirtualModule& module(std::size_t k) { return *modules_.at(k); }

  // From now on each module serves on a thread of its own, its lines through `log`.
  void start(const LogFn& log);
  // Stops the modules and waits for them.
  void stop();

  // What to print for a line of the bench's input, or the complaint.
  struct Reply {
    std::string out;
    std::string err;
  };
  // "normal [K]" and "config [K]" set the pins of module K, or of every module; "counts" gives
  // the air's counts.
  Reply command(std::string_view line);

  // Follows the lines of `fd` until `stop` is set; its end only ends the reading.
  void follow_input(int fd, const std::atomic<bool>& stop, const PrintFn& out, const PrintFn& err);

  [[nodiscard]] AirCounts counts() const { return air_.counts(); }

 private:
  Air air_;  // first: the modules leave it as they go
  std::vector<std::unique_ptr<VirtualModule>> modules_;
  std::atomic<bool> halt_{false};
  std::vector<std::thread> threads_;
};

// The lines a bench's input takes, for a complaint and the help.
inline constexpr std::string_view BENCH_LINES = "normal [K], config [K] and counts";

}  // namespace e32::emulator
