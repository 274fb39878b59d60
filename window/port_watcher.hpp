// Tells the window when serial devices may have come or gone, so that its port list follows
// adapters plugged in and out: an interface of our own, so tests can plug them.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "link/serial_port.hpp"

namespace e32 {

class PortWatcher {
 public:
  PortWatcher() = default;
  PortWatcher(const PortWatcher&) = delete;
  PortWatcher& operator=(const PortWatcher&) = delete;
  virtual ~PortWatcher() = default;

  // Called from the event loop after serial devices were added or removed, once for a burst.
  virtual void on_change(std::function<void()> handler) = 0;
};

// udev's events where the daemon runs, else the timer below.
std::unique_ptr<PortWatcher> make_port_watcher(std::shared_ptr<link::SerialSystem> serial);

// udev's events through a socket notifier: nothing runs while nothing changes. Null where this
// build has no libudev or the system gives no monitor.
std::unique_ptr<PortWatcher> make_udev_port_watcher();
// Whether the udev daemon runs here; where it does not (a container) a monitor hears nothing.
bool udev_runs();

// Lists the ports every `interval` and tells when the names differ from the last list.
inline constexpr std::chrono::milliseconds PORT_POLL{2000};
std::unique_ptr<PortWatcher> make_polling_port_watcher(std::shared_ptr<link::SerialSystem> serial,
                                                       std::chrono::milliseconds interval);

}  // namespace e32
