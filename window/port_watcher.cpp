/*
 * Tells one handler that the machine's ports may have changed, through whichever of three sources
 * the machine offers: udev events, a watched folder or a timer. make_port_watcher tries udev first
 * and otherwise takes /dev on Unix, or polling elsewhere. Each watcher keeps a single handler,
 * which on_change replaces, and signals that come before one is set are dropped. The handler gets
 * no details, so it has to look up the ports itself.
 */
#include "window/port_watcher.hpp"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <QTimer>
#include <string>
#include <utility>

#ifdef E32_WITH_UDEV
#include <libudev.h>
#include <unistd.h>
#endif

namespace e32 {
namespace {

#ifdef E32_WITH_UDEV
// One deleter for three handle types: overloading picks the matching unref, and unique_ptr skips
// it for null.
struct UdevFree {
  void operator()(udev* u) const { udev_unref(u); }
  void operator()(udev_monitor* m) const { udev_monitor_unref(m); }
  void operator()(udev_device* d) const { udev_device_unref(d); }
};
template <typename T>
using UdevPtr = std::unique_ptr<T, UdevFree>;

class UdevPortWatcher final : public PortWatcher {
 public:
  UdevPortWatcher(UdevPtr<udev> context, UdevPtr<udev_monitor> monitor)
      : context_(std::move(context)),
        monitor_(std::move(monitor)),
        notifier_(udev_monitor_get_fd(monitor_.get()), QSocketNotifier::Read) {
    QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { drain(); });
  }
  void on_change(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  // One adapter brings an event for each of its ports: all that are waiting make one change.
  void drain() {
    bool changed = false;
    // Reads until the queue is empty. Two "add" events and a "change" waiting together call the
    // handler once; a "change" alone does not call it.
    while (const UdevPtr<udev_device> device{udev_monitor_receive_device(monitor_.get())}) {
      const char* action = udev_device_get_action(device.get());
      const std::string_view what = action != nullptr ? action : "";
      changed = changed || what == "add" || what == "remove";
    }
    if (changed && handler_) handler_();
  }

  UdevPtr<udev> context_;
  // Declared before the notifier, which takes its descriptor from it when built and is destroyed
  // before the monitor closes it.
  UdevPtr<udev_monitor> monitor_;
  QSocketNotifier notifier_;
  std::function<void()> handler_;
};
#endif

// Any entry added to or removed from the folder calls the handler, whether or not it is a port.
class FolderPortWatcher final : public PortWatcher {
 public:
  explicit FolderPortWatcher(const QString& folder) {
    watcher_.addPath(folder);
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, &watcher_, [this] {
      if (handler_) handler_();
    });
  }
  void on_change(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  QFileSystemWatcher watcher_;
  std::function<void()> handler_;
};

// Calls the handler at every interval, even when nothing changed.
class PollingPortWatcher final : public PortWatcher {
 public:
  explicit PollingPortWatcher(std::chrono::milliseconds interval) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
      if (handler_) handler_();
    });
    timer_.start(interval);
  }
  void on_change(std::function<void()> handler) override { handler_ = std::move(handler); }

 private:
  QTimer timer_;
  std::function<void()> handler_;
};

}  // namespace

std::unique_ptr<PortWatcher> make_udev_port_watcher() {
#ifdef E32_WITH_UDEV
  UdevPtr<udev> context{udev_new()};
  if (!context) return nullptr;
  UdevPtr<udev_monitor> monitor{udev_monitor_new_from_netlink(context.get(), "udev")};
  // The filter is set before receiving starts, so that other subsystems' events are not queued. A
  // failure at any step releases what was opened and returns null.
  if (!monitor ||
      udev_monitor_filter_add_match_subsystem_devtype(monitor.get(), "tty", nullptr) < 0 ||
      udev_monitor_enable_receiving(monitor.get()) < 0)
    return nullptr;
  return std::make_unique<UdevPortWatcher>(std::move(context), std::move(monitor));
#else
  return nullptr;
#endif
}

bool udev_runs() {
#ifdef E32_WITH_UDEV
  // A monitor can open with no udev daemon running and would then stay silent, so the daemon's
  // control socket is looked for first.
  return access("/run/udev/control", F_OK) == 0;
#else
  return false;
#endif
}

std::unique_ptr<PortWatcher> make_folder_port_watcher(const QString& folder) {
  return std::make_unique<FolderPortWatcher>(folder);
}

std::unique_ptr<PortWatcher> make_polling_port_watcher(std::chrono::milliseconds interval) {
  return std::make_unique<PollingPortWatcher>(interval);
}

std::unique_ptr<PortWatcher> make_port_watcher() {
  if (auto watcher = udev_runs() ? make_udev_port_watcher() : nullptr) return watcher;
#ifdef Q_OS_UNIX
  return make_folder_port_watcher(QStringLiteral("/dev"));
#else
  return make_polling_port_watcher(PORT_POLL);
#endif
}

}  // namespace e32
