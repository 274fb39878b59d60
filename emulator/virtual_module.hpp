// A module on a pseudo-terminal: a program opens the slave side as it would an adapter, and the
// module answers on the master side with its bytes paced as the wire paces them.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "emulator/module.hpp"

namespace e32::emulator {

// A module drops the bytes of a command cut short once the line has been silent this long: five
// byte times lie above the three and a half that serial framing takes as a frame's end, with
// room for a sender's own delays, and far below the time a program takes to send its next one.
inline constexpr std::chrono::microseconds COMMAND_GAP = 5 * BYTE_TIME;

// The link asked for belongs to something this module may not replace; the what() says which.
// How long no module answers while one is swapped for the next: longer than a tool's poll, so
// that a tool waiting for the unit to be taken off sees it go.
inline constexpr std::chrono::milliseconds SWAP_GAP{500};

class LinkRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A descriptor that closes itself, so that no way out of a constructor leaks one.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  [[nodiscard]] int get() const { return fd_; }
  void reset();

 private:
  int fd_ = -1;
};

class VirtualModule {
 public:
  // Opens the pseudo-terminal and, when `link` is not empty, a symbolic link to its device. A
  // link that exists already is replaced only when it leads into /dev/pts and no virtual module
  // still runs there; else throws LinkRefused. Throws std::runtime_error with the system's reason
  // for any other failure.
  VirtualModule(Module module, std::string link);
  ~VirtualModule();  // removes the link while it still leads here
  VirtualModule(const VirtualModule&) = delete;
  VirtualModule& operator=(const VirtualModule&) = delete;

  [[nodiscard]] const std::string& device() const { return device_; }

  // From now on, every `every` a new module, `fresh`, takes this one's place after SWAP_GAP
  // without any, as units are swapped on an adapter.
  void swap_every(std::chrono::milliseconds every, Module fresh);

  using LogFn = std::function<void(const std::string&)>;
  // Answers commands until `stop` is set, noting each frame and answer through `log`.
  void serve(const std::atomic<bool>& stop, const LogFn& log);

 private:
  void make_link();
  // Stops early once `stop` is set; true when a client opened the port meanwhile.
  bool send(const Bytes& bytes, std::chrono::microseconds after, const std::atomic<bool>& stop);
  bool pause_until(std::chrono::steady_clock::time_point due, const std::atomic<bool>& stop);
  // Follows the clients' opens and closes; true when one opened the port.
  bool follow_clients();

  struct Swap {
    std::chrono::milliseconds every;
    Module fresh;
  };

  Module module_;
  std::optional<Swap> swap_;
  Fd master_;
  Fd slave_;
  Fd watch_;  // the opens and closes of the device by clients
  int clients_ = 0;
  std::string device_;
  std::string link_;
};

}  // namespace e32::emulator
