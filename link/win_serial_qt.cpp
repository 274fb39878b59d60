// The serial system of the Windows build, its idle ports watched from Qt's event loop.
#include <QTimer>

#include "link/win_serial.hpp"

namespace e32::link {
namespace {

class QtTicker final : public Ticker {
 public:
  QtTicker(std::chrono::milliseconds period, std::function<void()> tick) {
    QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(tick));
    timer_.start(period);
  }

 private:
  QTimer timer_;
};

class QtEventLoop final : public EventLoop {
 public:
  std::unique_ptr<Ticker> every(std::chrono::milliseconds period,
                                std::function<void()> tick) override {
    return std::make_unique<QtTicker>(period, std::move(tick));
  }
  // In the calling thread's loop, and tied to no object of the port's: the call may destroy
  // the port.
  void post(std::function<void()> call) override { QTimer::singleShot(0, std::move(call)); }
};

}  // namespace

std::shared_ptr<SerialSystem> make_system_serial() {
  return make_win_serial(make_win32_comm(), std::make_shared<QtEventLoop>(), steady_clock());
}

}  // namespace e32::link
