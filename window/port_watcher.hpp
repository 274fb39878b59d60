// Tells the window when serial devices may have come or gone, so that its port list follows
// adapters plugged in and out: an interface of our own, so tests can plug them.
#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

namespace e32 {

class PortWatcher {
 public:
  PortWatcher() = default;
  PortWatcher(const PortWatcher&) = delete;
  PortWatcher& operator=(const PortWatcher&) = delete;
  virtual ~PortWatcher() = default;

  // Called from the event loop when devices may have been added or removed, about once for a
  // burst; the window lists the ports again and compares.
  virtual void on_change(std::function<void()> handler) = 0;
};

// udev's events where the daemon runs; else, on Linux and other Unix systems, the device folder;
// elsewhere the timer.
std::unique_ptr<PortWatcher> make_port_watcher();

// udev's events of the tty subsystem through a socket notifier: nothing runs while nothing
// changes. Null where this build has no libudev or the system gives no monitor.
std::unique_ptr<PortWatcher> make_udev_port_watcher();
// Whether the udev daemon runs here; where it does not (a container) a monitor hears nothing.
bool udev_runs();

// Entries made and removed in a folder, /dev for the devices, as the kernel's devtmpfs makes
// them even without udev: inotify, so again nothing runs while nothing changes.
std::unique_ptr<PortWatcher> make_folder_port_watcher(const QString& folder);

// Every `interval`, for systems with neither.
inline constexpr std::chrono::milliseconds PORT_POLL{5000};
std::unique_ptr<PortWatcher> make_polling_port_watcher(std::chrono::milliseconds interval);

}  // namespace e32
