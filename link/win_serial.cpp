#include "link/win_serial.hpp"

#include <algorithm>
#include <cctype>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "link/device_names.hpp"

namespace e32::link {
namespace {

using std::chrono::milliseconds;

// Errors of an open port after which its device is not coming back to this handle: what the
// drivers of USB adapters give once the adapter is pulled out (usbser and most others
// ERROR_BAD_COMMAND or ERROR_GEN_FAILURE, FTDI's ERROR_ACCESS_DENIED, I/O cut short
// ERROR_OPERATION_ABORTED), the codes of a device that is no longer there at all, and Wine's
// ERROR_NOT_READY, its word for the EIO of a device gone under it. A refusal at open is never
// one: there was no device to lose.
bool means_device_gone(DWORD error) {
  switch (error) {
    case ERROR_BAD_COMMAND:
    case ERROR_ACCESS_DENIED:
    case ERROR_OPERATION_ABORTED:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_GEN_FAILURE:
    case ERROR_DEVICE_REMOVED:
    case ERROR_NO_SUCH_DEVICE:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_HANDLE:
    case ERROR_NOT_READY:
      return true;
    default:
      return false;
  }
}

bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) ==
                  std::toupper(static_cast<unsigned char>(b));
         });
}

// The number of COMn, none for any other name.
std::optional<unsigned> com_number(std::string_view name) {
  if (!starts_with_nocase(name, "COM") || name.size() == 3 || name.size() > 6) return std::nullopt;
  unsigned n = 0;
  for (const char c : name.substr(3)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<unsigned>(c - '0');
  }
  return n;
}

// \\.\COMn: the plain name reaches only COM1 to COM9.
std::string device_path(const std::string& name) {
  if (starts_with_nocase(name, R"(\\.\)") || starts_with_nocase(name, R"(\\?\)")) return name;
  return R"(\\.\)" + name;
}

std::optional<std::uint16_t> hex_id_after(std::string_view id, std::string_view key) {
  for (std::size_t at = 0; (at = id.find(key, at)) != std::string_view::npos; ++at) {
    const std::string_view digits = id.substr(at + key.size(), 4);
    if (digits.size() < 4 || !std::all_of(digits.begin(), digits.end(), [](char c) {
          return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
      continue;
    return static_cast<std::uint16_t>(std::stoul(std::string(digits), nullptr, 16));
  }
  return std::nullopt;
}

// USB\VID_0403&PID_6001\A12345 keeps the adapter's serial number as its last part; an adapter
// without one gets a part made up by Windows, which has '&' in it. FTDI's own driver puts it
// after the product: FTDIBUS\VID_0403+PID_6001+A12345A\0000.
std::string serial_number_of(std::string_view instance_id) {
  if (starts_with_nocase(instance_id, R"(USB\)")) {
    const std::size_t last = instance_id.rfind('\\');
    const std::string_view part = instance_id.substr(last + 1);
    if (last < 4 || part.empty() || part.find('&') != std::string_view::npos) return {};
    return std::string(part);
  }
  if (starts_with_nocase(instance_id, R"(FTDIBUS\)")) {
    const std::size_t end = instance_id.find('\\', 8);
    const std::string_view ids = instance_id.substr(8, end - 8);
    const std::size_t plus = ids.rfind('+');
    if (plus == std::string_view::npos || ids.find('+') == plus) return {};
    return std::string(ids.substr(plus + 1));
  }
  return {};
}

PortInfo port_info(const DevicePort& device) {
  PortInfo info;
  info.device = device.port_name;
  info.description = device.description;
  if (info.description.empty()) {
    // The friendly name repeats the port's name, which the list shows beside it.
    info.description = device.friendly_name;
    const std::string suffix = " (" + device.port_name + ")";
    if (info.description.size() > suffix.size() &&
        info.description.compare(info.description.size() - suffix.size(), suffix.size(), suffix) ==
            0)
      info.description.resize(info.description.size() - suffix.size());
  }
  info.manufacturer = device.manufacturer;
  info.serial_number = serial_number_of(device.instance_id);
  for (const std::string* id : {&device.instance_id, &device.hardware_id}) {
    const auto vendor = hex_id_after(*id, "VID_");
    const auto product = hex_id_after(*id, "PID_");
    if (vendor && product) {
      info.vendor_id = vendor;
      info.product_id = product;
      break;
    }
  }
  return info;
}

class WinSerialPort final : public SerialPort {
 public:
  WinSerialPort(std::shared_ptr<Win32Comm> comm, std::shared_ptr<EventLoop> loop, Clock& clock,
                HANDLE handle, const PortSettings& settings)
      : comm_(std::move(comm)),
        loop_(std::move(loop)),
        clock_(clock),
        handle_(handle),
        read_timeout_(settings.read_timeout),
        stop_requested_(settings.stop_requested),
        // Twice the wire time of a byte, ten bits of it, in whole milliseconds.
        write_ms_per_byte_(static_cast<DWORD>((20000 + std::max(settings.baud, 1) - 1) /
                                              std::max(settings.baud, 1))) {}

  ~WinSerialPort() override { close(); }

  [[nodiscard]] bool is_open() const override { return handle_ != nullptr; }

  void close() noexcept override {
    ticker_.reset();
    if (handle_ == nullptr) return;
    comm_->close(handle_);
    handle_ = nullptr;
  }

  void set_rts(bool asserted) override {
    Busy busy(*this);
    check(comm_->escape(handle_, asserted ? SETRTS : CLRRTS));
  }

  void set_dtr(bool asserted) override {
    Busy busy(*this);
    check(comm_->escape(handle_, asserted ? SETDTR : CLRDTR));
  }

  void discard_input() override {
    Busy busy(*this);
    check(comm_->purge(handle_, PURGE_RXCLEAR));
  }

  void write(ByteView data) override {
    Busy busy(*this);
    std::size_t done = 0;
    while (done < data.size()) {
      const auto size = static_cast<DWORD>(
          std::min<std::size_t>(data.size() - done, std::numeric_limits<DWORD>::max()));
      DWORD put = 0;
      check(comm_->write(handle_, data.data() + done, size, &put));
      done += put;
      // A write ends short only when its time-out ran out.
      if (put < size)
        throw SerialError(
            Message(NOT_TAKEN_WITHIN, static_cast<long long>(write_limit(size).count())));
    }
  }

  void drain(milliseconds limit) override {
    Busy busy(*this);
    const auto deadline = clock_.now() + limit;
    wait_for_empty_output(
        [this]() -> std::size_t {
          COMSTAT status{};
          check(clear_error(&status));
          return status.cbOutQue;
        },
        limit, clock_);
    // With the driver's queue empty the flush has nothing to wait for on a sound driver; one
    // that never ends it must not hold the window for good. The last characters get their
    // time even when the queue took nearly all of the limit.
    constexpr milliseconds last_characters{100};
    const auto left = std::chrono::ceil<milliseconds>(deadline - clock_.now());
    const DWORD error = comm_->flush(handle_, std::max(left, last_characters));
    if (error == WAIT_TIMEOUT || error == ERROR_IO_PENDING) {
      Message text(SENDING_NOT_FINISHED_WITHIN, static_cast<long long>(limit.count()));
      // A flush that would not even be cancelled keeps the handle for good: any later call on
      // it but the close would wait behind it, and hang whoever made it.
      if (error == ERROR_IO_PENDING) stuck_ = text;
      throw SerialError(text, error == ERROR_IO_PENDING);
    }
    check(error);
  }

  void discard_output() noexcept override {
    if (handle_ != nullptr && !stuck_) (void)comm_->purge(handle_, PURGE_TXABORT | PURGE_TXCLEAR);
  }

  Bytes read(std::size_t max_bytes) override {
    Busy busy(*this);
    if (max_bytes == 0) return {};
    Bytes out(std::min<std::size_t>(max_bytes, std::numeric_limits<DWORD>::max()));
    const auto deadline = clock_.now() + read_timeout_;
    for (;;) {
      const auto left = std::chrono::ceil<milliseconds>(deadline - clock_.now());
      const auto slice = stop_requested_ ? std::min(left, STOP_POLL) : left;
      set_read_slice(std::max(slice, milliseconds{1}));
      DWORD got = 0;
      check(comm_->read(handle_, out.data(), static_cast<DWORD>(out.size()), &got));
      if (got > 0) {
        out.resize(got);
        return out;
      }
      // Wine ends a read empty even on a device gone under it: the driver's status tells.
      check(clear_error());
      if (stop_requested_ && stop_requested_()) throw SerialError(Message(STOPPED_WAITING));
      if (clock_.now() >= deadline) return {};
    }
  }

  bool input_line(InputLine line) override {
    Busy busy(*this);
    DWORD status = 0;
    check(comm_->modem_status(handle_, &status));
    return (status & (line == InputLine::cts ? MS_CTS_ON : MS_DSR_ON)) != 0;
  }

  void on_device_gone(std::function<void(const std::string&)> handler) override {
    gone_handler_ = std::move(handler);
    if (gone_handler_ && loop_ && handle_ != nullptr && !ticker_)
      ticker_ = loop_->every(IDLE_WATCH, [this] { watch_idle(); });
  }

  // Write time-outs, so that an adapter that stops taking bytes fails the write; reads get
  // theirs for each slice, mostly the one set here.
  void start() {
    const auto slice = stop_requested_ ? std::min(read_timeout_, STOP_POLL) : read_timeout_;
    set_timeouts(std::max(slice, milliseconds{1}));
  }

 private:
  // Marks a call in progress: the idle watch leaves the port alone meanwhile.
  class Busy {
   public:
    explicit Busy(WinSerialPort& p) : p_(p) {
      if (p_.handle_ == nullptr) throw SerialError(Message(PORT_NOT_OPEN));
      if (p_.stuck_) throw SerialError(*p_.stuck_, true);
      p_.busy_ = true;
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;
    ~Busy() { p_.busy_ = false; }

   private:
    WinSerialPort& p_;
  };

  // The driver's queues, and whether the device is still there.
  DWORD clear_error(COMSTAT* status = nullptr) {
    DWORD errors = 0;
    COMSTAT ignored{};
    return comm_->clear_error(handle_, &errors, status != nullptr ? status : &ignored);
  }

  void check(DWORD error) const {
    if (error != ERROR_SUCCESS)
      throw SerialError(comm_->error_text(error), means_device_gone(error));
  }

  [[nodiscard]] milliseconds write_limit(DWORD bytes) const {
    return read_timeout_ + milliseconds(static_cast<std::int64_t>(write_ms_per_byte_) * bytes);
  }

  void set_timeouts(milliseconds read_slice) {
    COMMTIMEOUTS timeouts{};
    // Back at once with what has come, else as soon as a byte comes, else after the slice.
    timeouts.ReadIntervalTimeout = MAXDWORD;
    timeouts.ReadTotalTimeoutMultiplier = MAXDWORD;
    timeouts.ReadTotalTimeoutConstant = static_cast<DWORD>(read_slice.count());
    timeouts.WriteTotalTimeoutMultiplier = write_ms_per_byte_;
    timeouts.WriteTotalTimeoutConstant =
        static_cast<DWORD>(std::max(read_timeout_, milliseconds{1}).count());
    check(comm_->set_timeouts(handle_, timeouts));
    read_slice_ = read_slice;
  }

  // Only a slice unlike the last costs a call: a read's short last one, and the next read's first.
  void set_read_slice(milliseconds slice) {
    if (slice != read_slice_) set_timeouts(slice);
  }

  // From the event loop, so never inside a call unless a call runs the loop.
  void watch_idle() noexcept {
    if (busy_ || gone_reported_ || handle_ == nullptr || !gone_handler_) return;
    // A handle the driver holds is not asked: the call would hang the loop.
    const DWORD error = stuck_ ? ERROR_SUCCESS : clear_error();
    if (!stuck_ && !means_device_gone(error)) return;
    gone_reported_ = true;
    try {
      std::string text = stuck_ ? english(*stuck_) : comm_->error_text(error);
      // Posted rather than called: the handler closes and destroys this very port, and with
      // it the ticker that is calling.
      std::weak_ptr<bool> alive = alive_;
      loop_->post([this, alive, text = std::move(text)] {
        if (alive.expired() || handle_ == nullptr) return;  // gone or closed already
        const auto handler = gone_handler_;                 // outlives this object for the call
        try {
          handler(text);
        } catch (...) {  // nothing may escape into the event loop
        }
      });
    } catch (...) {  // a text or a post that fails leaves the port to its next call
    }
  }

  std::shared_ptr<Win32Comm> comm_;
  std::shared_ptr<EventLoop> loop_;
  Clock& clock_;
  HANDLE handle_;
  milliseconds read_timeout_;
  std::function<bool()> stop_requested_;
  DWORD write_ms_per_byte_;
  milliseconds read_slice_{0};
  bool busy_ = false;
  bool gone_reported_ = false;
  std::optional<Message> stuck_;  // why the driver holds the handle for good
  std::function<void(const std::string&)> gone_handler_;
  std::unique_ptr<Ticker> ticker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class WinSerialSystem final : public SerialSystem {
 public:
  WinSerialSystem(std::shared_ptr<Win32Comm> comm, std::shared_ptr<EventLoop> loop, Clock& clock)
      : comm_(std::move(comm)), loop_(std::move(loop)), clock_(clock) {}

  [[nodiscard]] bool available() const override { return true; }

  // By COM number, COM10 after COM9; names of another kind after them.
  [[nodiscard]] std::vector<PortInfo> list_ports() const override {
    std::vector<PortInfo> ports;
    const auto listed = [&ports](const std::string& name) {
      return std::any_of(ports.begin(), ports.end(), [key = device_key(name)](const PortInfo& p) {
        return device_key(p.device) == key;
      });
    };
    for (const DevicePort& device : comm_->device_ports()) {
      if (device.port_name.empty() || starts_with_nocase(device.port_name, "LPT") ||
          listed(device.port_name))
        continue;
      ports.push_back(port_info(device));
    }
    for (const std::string& name : comm_->registry_ports()) {
      if (name.empty() || listed(name)) continue;
      PortInfo info;
      info.device = name;
      ports.push_back(std::move(info));
    }
    const auto key = [](const PortInfo& p) {
      const auto n = com_number(p.device);
      return std::make_pair(!n.has_value(), n.value_or(0));
    };
    std::stable_sort(ports.begin(), ports.end(), [&key](const PortInfo& a, const PortInfo& b) {
      const auto ka = key(a);
      const auto kb = key(b);
      return ka != kb ? ka < kb : a.device < b.device;
    });
    return ports;
  }

  [[nodiscard]] std::unique_ptr<SerialPort> open(const PortSettings& settings) override {
    HANDLE handle = nullptr;
    if (const DWORD error = comm_->open(device_path(settings.name), &handle))
      throw SerialError(comm_->error_text(error));
    // From here the port owns the handle and closes it on every way out.
    auto port = std::make_unique<WinSerialPort>(comm_, loop_, clock_, handle, settings);
    try {
      DCB state{};
      state.DCBlength = sizeof(state);
      if (const DWORD error = comm_->get_state(handle, &state)) fail(error);
      state.DCBlength = sizeof(state);
      state.BaudRate = static_cast<DWORD>(settings.baud);
      state.ByteSize = 8;
      state.StopBits = ONESTOPBIT;
      state.Parity = settings.parity_code == 1   ? ODDPARITY
                     : settings.parity_code == 2 ? EVENPARITY
                                                 : NOPARITY;
      state.fParity = state.Parity != NOPARITY ? TRUE : FALSE;
      state.fBinary = TRUE;
      state.fOutxCtsFlow = FALSE;
      state.fOutxDsrFlow = FALSE;
      state.fDsrSensitivity = FALSE;
      state.fOutX = FALSE;
      state.fInX = FALSE;
      state.fTXContinueOnXoff = TRUE;
      // SetCommState refuses the two when they are equal, as some virtual and Bluetooth ports
      // report them (0 and 0); unused without software flow control, but checked all the same.
      state.XonChar = 0x11;   // DC1
      state.XoffChar = 0x13;  // DC3
      state.fErrorChar = FALSE;
      state.fNull = FALSE;
      // Else one framing or parity error, a module at another parity, would stop every read
      // and write with ERROR_OPERATION_ABORTED, which reads as a vanished adapter.
      state.fAbortOnError = FALSE;
      // Low from the open on: the Mode 3 lines are the transaction's to raise.
      state.fDtrControl = DTR_CONTROL_DISABLE;
      state.fRtsControl = RTS_CONTROL_DISABLE;
      if (const DWORD error = comm_->set_state(handle, state)) fail(error);
      port->start();
    } catch (const SerialError& e) {
      throw SerialError(e.message());  // a port that never worked has not gone
    }
    return port;
  }

 private:
  [[noreturn]] void fail(DWORD error) const { throw SerialError(comm_->error_text(error)); }

  std::shared_ptr<Win32Comm> comm_;
  std::shared_ptr<EventLoop> loop_;
  Clock& clock_;
};

}  // namespace

std::shared_ptr<SerialSystem> make_win_serial(std::shared_ptr<Win32Comm> comm,
                                              std::shared_ptr<EventLoop> loop, Clock& clock) {
  return std::make_shared<WinSerialSystem>(std::move(comm), std::move(loop), clock);
}

}  // namespace e32::link
