// A pseudo-terminal pair with the module emulator on the master side; the program under test
// opens the slave side through the real serial library. Tests may script answers of their own;
// every other frame is answered by the emulator's module.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "emulator/module.hpp"
#include "protocol/frames.hpp"

namespace e32::testing {

class PtyModule {
 public:
  using clock = std::chrono::steady_clock;

  // How the emulated module answers one complete command frame.
  struct Answer {
    Bytes bytes;
    // Extra pause before each byte; at 9600 baud a byte takes about 1.04 ms on the wire.
    std::chrono::microseconds byte_gap{0};
    // Pause before the first byte.
    std::chrono::microseconds delay{0};
    // Close the master side after sending: the device vanishes.
    bool vanish_after = false;
    // A pause before the byte at this index.
    std::size_t pause_at = static_cast<std::size_t>(-1);
    std::chrono::microseconds pause{0};
  };
  using Responder = std::function<std::optional<Answer>(const Bytes& frame)>;

  // A module holding C0 00 00 1A 17 44, of the 400 MHz band.
  PtyModule();
  explicit PtyModule(emulator::Module module);
  ~PtyModule();
  PtyModule(const PtyModule&) = delete;
  PtyModule& operator=(const PtyModule&) = delete;

  [[nodiscard]] const std::string& port_name() const { return slave_name_; }

  // Replaces the module's own behaviour for the frames it returns an answer for.
  void set_responder(Responder responder);
  void set_byte_gap(std::chrono::microseconds gap);
  // A slow line: bytes are taken this long after they became readable.
  void set_take_delay(std::chrono::microseconds delay);

  // A unit swapped on the adapter: nothing answers for `gap`, then `next` does.
  void swap(emulator::Module next, std::chrono::milliseconds gap);

  // Bytes placed in the program's input without being asked for.
  void inject(const Bytes& bytes);
  // The device vanishes, as when the adapter is unplugged.
  void vanish();

  [[nodiscard]] Bytes received() const;
  // When each byte of received() was taken: stamped just before the read that took it, so
  // never after that read, and for the first byte of a read never before it was there.
  [[nodiscard]] std::vector<clock::time_point> received_at() const;
  [[nodiscard]] Bytes params() const;
  [[nodiscard]] int frames_handled() const { return frames_handled_.load(); }
  [[nodiscard]] clock::time_point last_reply_byte_at() const;
  // Waits until the module has handled `count` frames in all.
  bool wait_frames(int count, std::chrono::milliseconds timeout) const;

  static constexpr std::array<std::uint8_t, 4> VERSION{0xC3, 0x32, 0x27, 0x30};

 private:
  void run();
  std::optional<Answer> answer_for(const Bytes& frame);
  void send(const Answer& answer);
  void close_master();

  int master_ = -1;
  int slave_ = -1;
  std::string slave_name_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> frames_handled_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable handled_;
  Bytes received_;
  std::vector<clock::time_point> received_at_;
  std::chrono::microseconds take_delay_{0};
  Bytes pending_;
  emulator::Module module_;
  Responder responder_;
  std::chrono::microseconds byte_gap_{0};
  clock::time_point last_reply_byte_at_{};
  clock::time_point absent_until_{};
};

// What the module received, as hex text, once its line has been quiet for a while: the
// pseudo-terminal may still hold bytes that a program wrote just before it ended.
std::string settled(const PtyModule& module);

}  // namespace e32::testing
