// The serial port as the configurator needs it: a small interface of our own, so the
// transaction and the window can be driven without hardware.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/frames.hpp"
#include "protocol/message.hpp"

namespace e32::link {

// A failure of the port itself: the serial library's own description, or ours; what() is its
// English.
class SerialError : public std::runtime_error {
 public:
  // The library's or the system's own words, shown as they are.
  explicit SerialError(const std::string& what, bool device_gone = false)
      : SerialError(as_it_is(what), device_gone) {}
  explicit SerialError(Message message, bool device_gone = false)
      : std::runtime_error(english(message)),
        message_(std::move(message)),
        device_gone_(device_gone) {}
  [[nodiscard]] const Message& message() const { return message_; }
  // The device has vanished (adapter unplugged): the port can no longer be used.
  [[nodiscard]] bool device_gone() const { return device_gone_; }

 private:
  Message message_;
  bool device_gone_;
};

// The serial ports' own words for their failures, the same for every port that fails so.
//: Serial port error: the wait for the module's reply was broken off
inline constexpr TextId STOPPED_WAITING =
    E32_TEXT("e32::Messages", "Stopped while waiting for the reply");
//: Serial port error. %1: milliseconds
inline constexpr TextId NOT_SENT_WITHIN =
    E32_TEXT("e32::Messages", "The adapter did not send the data within %1 ms");
//: Serial port error. %1: milliseconds
inline constexpr TextId SENDING_NOT_FINISHED_WITHIN =
    E32_TEXT("e32::Messages", "The adapter did not finish sending within %1 ms");
//: Serial port error: the adapter did not take the bytes written to it. %1: milliseconds
inline constexpr TextId NOT_TAKEN_WITHIN =
    E32_TEXT("e32::Messages", "The adapter did not take the data within %1 ms");
//: Serial port error: a command was given to a port that is closed
inline constexpr TextId PORT_NOT_OPEN = E32_TEXT("e32::Messages", "The port is not open");
//: Serial port error
inline constexpr TextId NOT_FLUSHED =
    E32_TEXT("e32::Messages", "Could not flush the output of the port");
//: Serial port error: another program holds the port's lock. %1: that program's process id
inline constexpr TextId BUSY_BY_PROCESS =
    E32_TEXT("e32::Messages", "The port is busy: process %1 has it open");
//: Serial port error: another program has the port open, which one is not known
inline constexpr TextId BUSY =
    E32_TEXT("e32::Messages", "The port is busy: another program has it open");
//: Serial port error: the port's name, as the system resolves it, cannot be given to the
//: serial library
inline constexpr TextId NAME_NOT_UTF8 = E32_TEXT("e32::Messages", "the device's name is not UTF-8");
//: Serial port error: the program was built without Qt Serial Port
inline constexpr TextId NO_SERIAL_LIBRARY =
    E32_TEXT("e32::Messages", "No serial library in this build");

// A serial port as the system lists it; the texts are empty where the system does not know.
struct PortInfo {
  std::string device;  // the name to open: /dev/ttyUSB0, COM3
  std::string description;
  std::string manufacturer;
  std::string serial_number;
  std::optional<std::uint16_t> vendor_id;  // USB adapters only
  std::optional<std::uint16_t> product_id;
};

// "0403:6001", four lowercase hexadecimal digits each, as lsusb shows them; empty when the
// port is not a USB adapter.
std::string usb_id_text(const PortInfo& info);

// The adapter's modem inputs.
enum class InputLine { cts, dsr };

struct PortSettings {
  std::string name;  // device name a user knows: /dev/ttyUSB0, COM3
  int baud = 9600;   // always 8 data bits, 1 stop bit, no flow control
  std::chrono::milliseconds read_timeout{1500};
  // Asked while a read waits for bytes: once it gives true the read gives up with SerialError,
  // so that a program being stopped need not wait out the time-out. None: one whole wait.
  std::function<bool()> stop_requested;
  // As a record's parity code: 0 none (8N1, the only one of Mode 3), 1 odd, 2 even.
  int parity_code = 0;
};

// How often a read that may be stopped looks at its stop request.
inline constexpr std::chrono::milliseconds STOP_POLL{20};

class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  virtual ~SerialPort() = default;

  [[nodiscard]] virtual bool is_open() const = 0;
  // Never throws; closing an already closed port does nothing.
  virtual void close() noexcept = 0;

  // Every operation below throws SerialError when the port fails.
  virtual void set_rts(bool asserted) = 0;
  virtual void set_dtr(bool asserted) = 0;
  // Throws away every byte waiting in the input, the driver's included.
  virtual void discard_input() = 0;
  // Hands all of data to the driver before returning.
  virtual void write(ByteView data) = 0;
  // Waits until every written byte has left the adapter; fails once `limit` has passed.
  virtual void drain(std::chrono::milliseconds limit) = 0;
  // Throws away every byte not yet sent, ours and the driver's; errors are ignored, since
  // nothing more can be done for a port that fails here.
  virtual void discard_output() noexcept = 0;
  // Up to max_bytes, as soon as any have come; empty when the read time-out ran out.
  virtual Bytes read(std::size_t max_bytes) = 0;
  // Whether the adapter sees an input line asserted; a module's AUX pin may be wired to it.
  [[nodiscard]] virtual bool input_line(InputLine line) = 0;

  // Called from the event loop, never inside one of the calls above, when the device
  // vanishes while the port is idle. The text describes the failure.
  virtual void on_device_gone(std::function<void(const std::string&)> handler) = 0;
};

class SerialSystem {
 public:
  SerialSystem() = default;
  SerialSystem(const SerialSystem&) = delete;
  SerialSystem& operator=(const SerialSystem&) = delete;
  virtual ~SerialSystem() = default;

  // Whether a serial library is there at all; settled when the program is built.
  [[nodiscard]] virtual bool available() const = 0;
  // In the library's order.
  [[nodiscard]] virtual std::vector<PortInfo> list_ports() const = 0;
  // Throws SerialError with the library's own description when the port cannot be opened.
  [[nodiscard]] virtual std::unique_ptr<SerialPort> open(const PortSettings& settings) = 0;
};

// The serial library this program was built with, or one that is not available.
std::shared_ptr<SerialSystem> make_system_serial();

}  // namespace e32::link
