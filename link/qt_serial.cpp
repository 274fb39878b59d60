// The serial library of this build: Qt Serial Port.
#include <QCoreApplication>
#include <QFileInfo>
#include <QLockFile>
#include <QMetaObject>
#include <QPointer>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "link/serial_port.hpp"
#include "link/transaction.hpp"

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#endif

namespace e32::link {
namespace {

#ifndef Q_OS_WIN
// tcdrain with a limit: it runs on a thread of its own, on a copy of the descriptor that keeps
// the device open for it, and is given up on after `wait`; `limit` is the whole drain's.
void drain_within(int fd, std::chrono::milliseconds wait, std::chrono::milliseconds limit) {
  const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) throw SerialError(std::strerror(errno), errno == EIO);
  auto done = std::make_shared<std::promise<int>>();
  std::future<int> result = done->get_future();
  const auto drain = [copy, done] {
    int error = 0;
    while (tcdrain(copy) != 0) {
      if (errno != EINTR) {
        error = errno;
        break;
      }
    }
    ::close(copy);
    done->set_value(error);
  };
  try {
    std::thread(drain).detach();
  } catch (const std::system_error&) {
    drain();  // no thread to be had: the unbounded wait is still better than none
  }
  if (result.wait_for(wait) == std::future_status::timeout)
    throw SerialError(Message(SENDING_NOT_FINISHED_WITHIN, static_cast<long long>(limit.count())));
  if (const int error = result.get()) throw SerialError(std::strerror(error), error == EIO);
}
#endif

// Errors after which the device is not coming back to this handle.
bool means_device_gone(QSerialPort::SerialPortError error) {
  return error == QSerialPort::ResourceError || error == QSerialPort::ReadError ||
         error == QSerialPort::DeviceNotFoundError;
}

class QtSerialPort final : public SerialPort {
 public:
  QtSerialPort(std::chrono::milliseconds read_timeout, std::function<bool()> stop_requested)
      : read_timeout_ms_(static_cast<int>(read_timeout.count())),
        stop_requested_(std::move(stop_requested)) {
    QObject::connect(&port_, &QSerialPort::errorOccurred, &port_,
                     [this](QSerialPort::SerialPortError error) { note_error(error); });
  }

  ~QtSerialPort() override { close(); }

  QSerialPort& qt() { return port_; }

  [[nodiscard]] bool is_open() const override { return port_.isOpen(); }

  void close() noexcept override {
    if (port_.isOpen()) port_.close();
  }

  void set_rts(bool asserted) override {
    Busy busy(*this);
    if (!port_.setRequestToSend(asserted)) fail();
  }

  void set_dtr(bool asserted) override {
    Busy busy(*this);
    if (!port_.setDataTerminalReady(asserted)) fail();
  }

  void discard_input() override {
    Busy busy(*this);
    if (!port_.clear(QSerialPort::Input)) fail();
  }

  void write(ByteView data) override {
    Busy busy(*this);
    const auto size = static_cast<qint64>(data.size());
    if (port_.write(reinterpret_cast<const char*>(data.data()), size) != size) fail();
    // Waiting with nothing queued would block for the whole time-out.
    while (port_.bytesToWrite() > 0) {
      if (!port_.waitForBytesWritten(read_timeout_ms_)) fail();
    }
  }

  void drain(std::chrono::milliseconds limit) override {
    Busy busy(*this);
#ifdef Q_OS_WIN
    (void)limit;
    if (!FlushFileBuffers(reinterpret_cast<HANDLE>(port_.handle())))
      throw SerialError(Message(NOT_FLUSHED));
#else
    const int fd = static_cast<int>(port_.handle());
    const auto deadline = steady_clock().now() + limit;
    // tcdrain has no time limit: wait on the driver's queue first, which can be bounded.
    wait_for_empty_output(
        [&]() -> std::size_t {
          int queued = 0;
          if (::ioctl(fd, TIOCOUTQ, &queued) != 0)
            throw SerialError(std::strerror(errno), errno == EIO);
          return static_cast<std::size_t>(std::max(queued, 0)) +
                 static_cast<std::size_t>(port_.bytesToWrite());
        },
        limit, steady_clock());
    // What is left is the adapter's own transmitter, a few characters at most; but a USB
    // adapter that never reports it empty would hold tcdrain for good.
    // The last characters get their time even when the queue took nearly all of the limit.
    constexpr std::chrono::milliseconds last_characters{100};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock().now());
    drain_within(fd, std::max(left, last_characters), limit);
#endif
  }

  void discard_output() noexcept override {
    if (port_.isOpen()) (void)port_.clear(QSerialPort::Output);
    port_.clearError();
  }

  Bytes read(std::size_t max_bytes) override {
    Busy busy(*this);
    // A wait does not return early for bytes the port has already buffered.
    if (port_.bytesAvailable() == 0 && !wait_for_input()) return {};
    const auto wanted = std::min<qint64>(static_cast<qint64>(max_bytes), port_.bytesAvailable());
    Bytes out(static_cast<std::size_t>(wanted));
    const qint64 got = port_.read(reinterpret_cast<char*>(out.data()), wanted);
    if (got < 0) fail();
    out.resize(static_cast<std::size_t>(got));
    return out;
  }

  bool input_line(InputLine line) override {
    Busy busy(*this);
    port_.clearError();
    const QSerialPort::PinoutSignals signals_now = port_.pinoutSignals();
    if (port_.error() != QSerialPort::NoError) fail();
    return signals_now.testFlag(line == InputLine::cts ? QSerialPort::ClearToSendSignal
                                                       : QSerialPort::DataSetReadySignal);
  }

  void on_device_gone(std::function<void(const std::string&)> handler) override {
    gone_handler_ = std::move(handler);
  }

 private:
  // Marks a call in progress: errors signalled inside it are thrown by the call itself.
  class Busy {
   public:
    explicit Busy(QtSerialPort& p) : p_(p) { p_.busy_ = true; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    ~Busy() { p_.busy_ = false; }

   private:
    QtSerialPort& p_;
  };

  // Whether bytes came within the read time-out; in slices when a stop may be asked for.
  bool wait_for_input() {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(read_timeout_ms_);
    for (;;) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      const auto slice = stop_requested_ ? std::min(left, STOP_POLL) : left;
      if (port_.waitForReadyRead(static_cast<int>(std::max<std::int64_t>(slice.count(), 0))))
        return true;
      if (port_.error() != QSerialPort::TimeoutError) fail();
      port_.clearError();  // a time-out stays set until cleared
      if (stop_requested_ && stop_requested_()) throw SerialError(Message(STOPPED_WAITING));
      if (std::chrono::steady_clock::now() >= deadline) return false;
    }
  }

  [[noreturn]] void fail() {
    const auto error = port_.error();
    const std::string text = port_.errorString().toStdString();
    port_.clearError();
    throw SerialError(text, means_device_gone(error));
  }

  // Runs inside Qt's signal emission: it must not read the port nor start an event loop.
  void note_error(QSerialPort::SerialPortError error) {
    if (busy_ || gone_reported_ || !means_device_gone(error) || !gone_handler_) return;
    gone_reported_ = true;
    const std::string text = port_.errorString().toStdString();
    // Deferred to the event loop, and delivered to the application rather than to the port:
    // the handler closes and destroys this very port.
    QPointer<QSerialPort> alive(&port_);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [this, alive, text] {
          if (alive.isNull()) return;          // closed and gone already
          const auto handler = gone_handler_;  // outlives this object for the call
          handler(text);
        },
        Qt::QueuedConnection);
  }

  QSerialPort port_;
  int read_timeout_ms_;
  std::function<bool()> stop_requested_;
  bool busy_ = false;
  bool gone_reported_ = false;
  std::function<void(const std::string&)> gone_handler_;
};

// Qt locks a port by the name it opens it by: opened by the device's own name, every link to
// it (/dev/serial/by-id/..., a pseudo-terminal's link) shares one lock. The library takes the
// name as text, so a link given by bytes that are not UTF-8 works too where the device's name is.
// A name that leads nowhere is left for the library to report.
QString device_name(const std::string& name) {
  std::error_code error;
  const std::string device = std::filesystem::canonical(name, error).string();
  const std::string& open_by = error ? name : device;
  QString text = QString::fromStdString(open_by);
  if (text.toStdString() == open_by) return text;
  throw SerialError(error ? as_it_is(error.message()) : Message(NAME_NOT_UTF8));
}

// Where another program's lock on `device` names its holder, that process's id: the lock file
// as Qt (and the UUCP convention) names it, in the folders the library looks in.
std::optional<qint64> lock_holder(const QString& device) {
  QString file = device.startsWith(QLatin1String("/dev/")) ? device.mid(5) : device;
  file.replace(QLatin1Char('/'), QLatin1Char('_'));
  for (const char* folder :
       {"/var/lock", "/run/lock", "/var/spool/locks", "/var/spool/uucp", "/tmp", "/var/tmp"}) {
    const QString path = QString::fromLatin1(folder) + QLatin1String("/LCK..") + file;
    qint64 pid = 0;
    QString host;
    QString app;
    if (QFileInfo::exists(path) && QLockFile(path).getLockInfo(&pid, &host, &app) && pid > 0)
      return pid;
  }
  return std::nullopt;
}

// Qt says only "permission error" when another program holds the port's lock; a user told
// that goes looking for group memberships.
[[noreturn]] void fail_open(const QSerialPort& port, const QString& device) {
  if (port.error() == QSerialPort::PermissionError && QFileInfo(device).isWritable()) {
    if (const auto pid = lock_holder(device)) throw SerialError(Message(BUSY_BY_PROCESS, *pid));
    throw SerialError(Message(BUSY));
  }
  throw SerialError(port.errorString().toStdString());
}

class QtSerialSystem final : public SerialSystem {
 public:
  [[nodiscard]] bool available() const override { return true; }

  [[nodiscard]] std::vector<PortInfo> list_ports() const override {
    std::vector<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
      PortInfo port;
#ifdef Q_OS_WIN
      port.device = info.portName().toStdString();  // COM3
#else
      port.device = info.systemLocation().toStdString();  // /dev/ttyUSB0
#endif
      port.description = info.description().toStdString();
      port.manufacturer = info.manufacturer().toStdString();
      port.serial_number = info.serialNumber().toStdString();
      if (info.hasVendorIdentifier() && info.hasProductIdentifier()) {
        port.vendor_id = info.vendorIdentifier();
        port.product_id = info.productIdentifier();
      }
      ports.push_back(std::move(port));
    }
    return ports;
  }

  [[nodiscard]] std::unique_ptr<SerialPort> open(const PortSettings& settings) override {
    auto port = std::make_unique<QtSerialPort>(settings.read_timeout, settings.stop_requested);
    QSerialPort& qt = port->qt();
    const QString device = device_name(settings.name);
    qt.setPortName(device);
    qt.setBaudRate(settings.baud);
    qt.setDataBits(QSerialPort::Data8);
    qt.setParity(settings.parity_code == 1   ? QSerialPort::OddParity
                 : settings.parity_code == 2 ? QSerialPort::EvenParity
                                             : QSerialPort::NoParity);
    qt.setStopBits(QSerialPort::OneStop);
    qt.setFlowControl(QSerialPort::NoFlowControl);
    if (!qt.open(QIODevice::ReadWrite)) fail_open(qt, device);
    return port;
  }
};

}  // namespace

std::shared_ptr<SerialSystem> make_system_serial() { return std::make_shared<QtSerialSystem>(); }

}  // namespace e32::link
