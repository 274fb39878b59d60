// The serial system of the Windows build, over the Win32 communications API. Free of Qt: the
// event loop that watches an idle port is given to it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "link/serial_port.hpp"
#include "link/transaction.hpp"
#include "link/win32_comm.hpp"

namespace e32::link {

// Stops its calls when destroyed.
class Ticker {
 public:
  Ticker() = default;
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;
  virtual ~Ticker() = default;
};

// The event loop of the thread that opens a port.
class EventLoop {
 public:
  EventLoop() = default;
  EventLoop(const EventLoop&) = delete;
  EventLoop& operator=(const EventLoop&) = delete;
  virtual ~EventLoop() = default;
  // Calls `tick` from the loop every `period`, as long as the ticker lives.
  [[nodiscard]] virtual std::unique_ptr<Ticker> every(std::chrono::milliseconds period,
                                                      std::function<void()> tick) = 0;
  // Calls `call` once, later, from the loop.
  virtual void post(std::function<void()> call) = 0;
};

// How often an idle port with a device-gone handler asks whether its device is still there.
inline constexpr std::chrono::milliseconds IDLE_WATCH{500};

// Without a loop, on_device_gone's handler is never called.
std::shared_ptr<SerialSystem> make_win_serial(std::shared_ptr<Win32Comm> comm,
                                              std::shared_ptr<EventLoop> loop, Clock& clock);

}  // namespace e32::link
