// A module serving its host over a serial line: its commands framed in Mode 3 and its answers
// paced at the wire's rate, its pins, and its packets on the air in Mode 0. Free of what the
// line is made of: a pseudo-terminal (virtual_module.hpp) or a port within the program
// (local_module.hpp) gives it one.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>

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

// The module's end of its serial line. The serving thread calls all but wake().
class Line {
 public:
  Line() = default;
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;
  virtual ~Line() = default;

  struct Ready {
    bool input = false;    // the host's bytes are there to be read
    bool clients = false;  // a client opened or closed the line
  };
  // Waits at most `limit` for the host's bytes, a client's open or close, or a wake.
  virtual Ready wait(std::chrono::nanoseconds limit) = 0;
  // Waits at most `limit` for a client's open or close alone; whether one came.
  virtual bool wait_clients(std::chrono::nanoseconds limit) = 0;
  // Up to into.size() of the host's bytes; 0 when none are there.
  virtual std::size_t read(std::span<std::uint8_t> into) = 0;
  // Hands bytes to the host's side at once; how many it took, the rest being lost.
  virtual std::size_t write(ByteView bytes) = 0;
  // Ends a wait, from any thread.
  virtual void wake() = 0;
  // Takes in the clients' opens and closes since it was last asked; true when one opened.
  virtual bool follow_clients() = 0;
  // A client has the line open, as far as the clients were followed.
  [[nodiscard]] virtual bool heard() const = 0;
  // Its last client went: what that client left to be read is still taken as a module takes
  // bytes that were on the wire, but answered to nobody, until a new client opens the line.
  [[nodiscard]] virtual bool unheard() const = 0;
  // What the module sent and the host has not read yet is gone.
  virtual void forget_output() = 0;
};

class ServedModule {
 public:
  // `line` outlives the module.
  ServedModule(Module module, Line& line);
  // The same, on `air` with its pins set for `mode`.
  ServedModule(Module module, Line& line, Air& air, Mode mode);
  ~ServedModule();  // leaves the air
  ServedModule(const ServedModule&) = delete;
  ServedModule& operator=(const ServedModule&) = delete;

  // From now on, every `every` (SHORTEST_SWAP_PERIOD at least) a new module, `fresh`, takes
  // this one's place after SWAP_GAP without any, as units are swapped on an adapter.
  void swap_every(std::chrono::milliseconds every, Module fresh);

  // Moves its pins, from any thread: nothing half received or waiting on it is kept, and
  // nothing more reaches it from the air but in normal mode.
  void set_mode(Mode mode);
  [[nodiscard]] Mode mode() const { return mode_; }
  // Its family, whose pins LocalModule follows; a swap keeps it.
  [[nodiscard]] const Family& family() const { return *family_; }

  using LogFn = std::function<void(const std::string&)>;
  // Answers commands (Mode 3), or sends and receives over the air (Mode 0), until `stop` is
  // set, noting each frame and answer through `log`.
  void serve(const std::atomic<bool>& stop, const LogFn& log);

 private:
  [[nodiscard]] Station station() const { return module_.station(); }
  // What the air brought, on its way to the host: with the strength after it, when the record
  // asks for one.
  void receive(ByteView payload, Time at, const Station& self);
  // The host's bytes in normal mode: CMD_READ_RSSI, when the module takes it, is answered and
  // the rest goes over the air. The answer, once the command has come whole.
  std::optional<Bytes> take_normal(ByteView got, const LogFn& log);
  // Bytes that might begin CMD_READ_RSSI go over the air after all, once the line has been
  // silent.
  void release_held(const LogFn& log);
  // What the air brought and the host has not had yet is gone, as with a unit swapped.
  void drop_received();
  // A new host hears nothing of what came before it opened the port.
  void forget_line();
  // Puts due packets on the air and due bytes out to the host; when it has to next.
  std::chrono::steady_clock::time_point run_radio(const LogFn& log);
  // Stops early once `stop` is set; true when a client opened the port meanwhile.
  bool send(const Bytes& bytes, std::chrono::microseconds after, const std::atomic<bool>& stop);
  bool pause_until(std::chrono::steady_clock::time_point due, const std::atomic<bool>& stop);

  struct Swap {
    std::chrono::milliseconds every;
    Module fresh;
  };

  Module module_;
  const Family* family_;
  std::optional<Swap> swap_;
  Line& line_;
  Air* air_ = nullptr;
  std::size_t member_ = 0;
  std::mutex pins_;  // one move of the pins at a time
  std::atomic<Mode> mode_{Mode::config};
  std::atomic<unsigned> moves_{0};  // each set_mode counts, so that serve sees every move
  Transmitter transmitter_;         // the serving thread's alone
  Downlink downlink_;
  std::atomic<bool> heard_message_{false};  // since it was put on the line
  // The front of CMD_READ_RSSI as it came in normal mode, and when; the serving thread's alone.
  Bytes held_;
  std::chrono::steady_clock::time_point held_at_;
};

}  // namespace e32::emulator
