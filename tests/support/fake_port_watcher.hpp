// A port watcher the test fires by hand, and settings in a directory of the test's own, so that
// no test sees the user's settings or another test's.
#pragma once

#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "window/port_watcher.hpp"

namespace e32::testing {

// What the window's watcher was given; plugged() tells it that adapters came or went.
struct FakeWatch {
  std::function<void()> handler;
  int made = 0;
  void plugged() const {
    if (handler) handler();
  }
};

class FakePortWatcher final : public PortWatcher {
 public:
  explicit FakePortWatcher(std::shared_ptr<FakeWatch> watch) : watch_(std::move(watch)) {}
  void on_change(std::function<void()> handler) override { watch_->handler = std::move(handler); }

 private:
  std::shared_ptr<FakeWatch> watch_;
};

inline auto fake_port_watcher(std::shared_ptr<FakeWatch> watch) {
  return [watch]() -> std::unique_ptr<PortWatcher> {
    ++watch->made;
    return std::make_unique<FakePortWatcher>(watch);
  };
}

class TempSettings {
 public:
  [[nodiscard]] QString file() const { return dir_.filePath(QStringLiteral("settings.ini")); }
  [[nodiscard]] std::function<std::unique_ptr<QSettings>()> factory() const {
    return [path = file()] { return std::make_unique<QSettings>(path, QSettings::IniFormat); };
  }

 private:
  QTemporaryDir dir_;
};

}  // namespace e32::testing
