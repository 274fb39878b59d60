// A module on a pseudo-terminal: a program opens the slave side as it would an adapter, and the
// module answers on the master side with its bytes paced as the wire paces them.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "emulator/air.hpp"
#include "emulator/module.hpp"
#include "emulator/radio.hpp"

namespace e32::emulator {

// A module drops the bytes of a command cut short once the line has been silent this long: five
// byte times lie above the three and a half that serial framing takes as a frame's end, with
// room for a sender's own delays, and far below the time a program takes to send its next one.
inline constexpr std::chrono::microseconds COMMAND_GAP = 5 * BYTE_TIME;

// How long no module answers while one is swapped for the next: longer than a tool's poll, so
// that a tool waiting for the unit to be taken off sees it go.
inline constexpr std::chrono::milliseconds SWAP_GAP{500};
// A swap that comes no later than the gap ends would leave the line without a module for good.
inline constexpr std::chrono::milliseconds SHORTEST_SWAP_PERIOD =
    SWAP_GAP + std::chrono::milliseconds{1};

// The link asked for belongs to something this module may not replace; the what() says which.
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
  // The same, on `air` with its pins set for `mode`.
  VirtualModule(Module module, std::string link, Air& air, Mode mode);
  ~VirtualModule();  // leaves the air, and removes the link while it still leads here
  VirtualModule(const VirtualModule&) = delete;
  VirtualModule& operator=(const VirtualModule&) = delete;

  [[nodiscard]] const std::string& device() const { return device_; }

  // From now on, every `every` (SHORTEST_SWAP_PERIOD at least) a new module, `fresh`, takes
  // this one's place after SWAP_GAP without any, as units are swapped on an adapter.
  void swap_every(std::chrono::milliseconds every, Module fresh);

  // Moves its pins, from any thread: nothing half received or waiting on it is kept, and
  // nothing more reaches it from the air in Mode 3.
  void set_mode(Mode mode);
  [[nodiscard]] Mode mode() const { return mode_; }

  using LogFn = std::function<void(const std::string&)>;
  // Answers commands (Mode 3), or sends and receives over the air (Mode 0), until `stop` is
  // set, noting each frame and answer through `log`.
  void serve(const std::atomic<bool>& stop, const LogFn& log);

 private:
  void make_link();
  [[nodiscard]] Station station() const;
  // Ends the serving thread's wait: the air brought something, or the pins moved.
  void wake() const;
  // What the air brought and the host has not had yet is gone, as with a unit swapped.
  void drop_received();
  // A new host hears nothing of what came before it opened the port.
  void forget_line();
  // Puts due packets on the air and due bytes out to the host; when it has to next.
  std::chrono::steady_clock::time_point run_radio(const LogFn& log);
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
  // Its last client went: what that client left to be read is still taken as a module takes
  // bytes that were on the wire, but answered to nobody, until a new client opens the port.
  bool unheard_ = false;
  std::string device_;
  std::string link_;
  Fd wake_;
  Air* air_ = nullptr;
  std::size_t member_ = 0;
  std::mutex pins_;  // one move of the pins at a time
  std::atomic<Mode> mode_{Mode::config};
  std::atomic<unsigned> moves_{0};  // each set_mode counts, so that serve sees every move
  Transmitter transmitter_;         // the serving thread's alone
  Downlink downlink_;
};

}  // namespace e32::emulator
