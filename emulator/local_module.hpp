// A module within the program, on a line of two byte queues: no device and no system call, so
// that it runs wherever threads do. Its M0 and M1 are wired to the host's RTS and DTR.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

#include "emulator/served_module.hpp"

namespace e32::emulator {

// One client at a time on the host's side; the module's side is ServedModule's.
class LocalLine final : public Line {
 public:
  Ready wait(std::chrono::nanoseconds limit) override;
  bool wait_clients(std::chrono::nanoseconds limit) override;
  std::size_t read(std::span<std::uint8_t> into) override;
  std::size_t write(ByteView bytes) override;
  void wake() override;
  bool follow_clients() override;
  [[nodiscard]] bool heard() const override;
  [[nodiscard]] bool unheard() const override;
  void forget_output() override;

  // The host's side. A client opens with nothing to read, and what it leaves to be read goes
  // with it; false when another client has the line.
  bool open();
  void close();
  void host_write(ByteView bytes);
  // Waits until the module has taken every byte written, at most `limit`; whether it has.
  bool host_drain(std::chrono::nanoseconds limit);
  // What the module has not taken yet is gone.
  void host_discard_output();
  void host_discard_input();
  // Up to `max` bytes as soon as any are there, waiting at most `limit`; none when none came.
  Bytes host_read(std::size_t max, std::chrono::nanoseconds limit);

 private:
  mutable std::mutex mutex_;
  std::condition_variable module_side_;  // the host wrote, a client came or went, or a wake
  std::condition_variable host_side_;    // the module wrote or took the host's bytes
  std::deque<std::uint8_t> to_module_;
  std::deque<std::uint8_t> to_host_;
  bool woken_ = false;
  bool open_ = false;
  // Since the module last followed the clients.
  bool opened_ = false;
  bool closed_ = false;
  bool heard_ = false;  // as the module last followed them
};

class LocalModule {
 public:
  // On `air`, with both lines asserted as a port's open leaves them (the configuration of an
  // E32 or E220, an E22's deep sleep), and served from now on by a thread of its own, which
  // notes each frame and answer through `log`.
  LocalModule(Module module, Air& air, ServedModule::LogFn log);
  ~LocalModule();  // stops serving
  LocalModule(const LocalModule&) = delete;
  LocalModule& operator=(const LocalModule&) = delete;

  [[nodiscard]] LocalLine& line() { return line_; }

  // The host's lines, RTS on M0 and DTR on M1, put it in the mode of its family's pins (Mode 3
  // with both asserted on an E32, Mode 2 with RTS released and DTR asserted on an E22, Mode 0
  // with both released). The wake-up and power-saving modes, which it does not emulate, leave
  // it in the mode it was in, as the lines pass through them one after the other.
  void set_rts(bool asserted);
  void set_dtr(bool asserted);
  [[nodiscard]] Mode mode() const { return served_.mode(); }

 private:
  void follow_lines();

  LocalLine line_;  // first: the module serves on it to the end
  ServedModule served_;
  std::mutex lines_;
  bool rts_ = true;
  bool dtr_ = true;
  std::atomic<bool> stop_{false};
  std::thread thread_;  // last: it starts once all it uses is there
};

}  // namespace e32::emulator
