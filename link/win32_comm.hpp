// The few Win32 communications calls the Windows serial system makes, behind an interface of our
// own: the real ones in win32_comm.cpp, scripted ones in the tests for what Wine cannot show (an
// adapter pulled out, a drain that never ends, the lines of a real adapter, Windows' texts).
#pragma once

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// "A device which does not exist was specified": missing from MinGW-w64's headers.
#ifndef ERROR_NO_SUCH_DEVICE
#define ERROR_NO_SUCH_DEVICE 433L
#endif

namespace e32::link {

// A serial port as Windows' device manager knows it; the texts are empty where it does not.
struct DevicePort {
  std::string port_name;      // COM3
  std::string friendly_name;  // "USB Serial Port (COM3)"
  std::string description;    // "USB Serial Port"
  std::string manufacturer;
  std::string hardware_id;  // the first of them: USB\VID_0403&PID_6001&REV_0600
  std::string instance_id;  // USB\VID_0403&PID_6001\A12345
};

// Each call gives the Windows error code of its failure, taken right after it, or
// ERROR_SUCCESS; texts are UTF-8.
class Win32Comm {
 public:
  Win32Comm() = default;
  Win32Comm(const Win32Comm&) = delete;
  Win32Comm& operator=(const Win32Comm&) = delete;
  virtual ~Win32Comm() = default;

  // CreateFileW for reading and writing, not shared, not overlapped.
  virtual DWORD open(const std::string& path, HANDLE* handle) = 0;
  virtual void close(HANDLE handle) noexcept = 0;
  virtual DWORD get_state(HANDLE handle, DCB* state) = 0;
  virtual DWORD set_state(HANDLE handle, const DCB& state) = 0;
  virtual DWORD set_timeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) = 0;
  virtual DWORD escape(HANDLE handle, DWORD function) = 0;  // EscapeCommFunction
  virtual DWORD purge(HANDLE handle, DWORD flags) = 0;
  virtual DWORD read(HANDLE handle, void* buffer, DWORD size, DWORD* got) = 0;
  virtual DWORD write(HANDLE handle, const void* data, DWORD size, DWORD* put) = 0;
  virtual DWORD clear_error(HANDLE handle, DWORD* errors, COMSTAT* status) = 0;
  virtual DWORD modem_status(HANDLE handle, DWORD* status) = 0;
  // FlushFileBuffers, given up on after `wait`: WAIT_TIMEOUT when it was cancelled then,
  // ERROR_IO_PENDING when even the cancel did not end it and the driver still holds it.
  virtual DWORD flush(HANDLE handle, std::chrono::milliseconds wait) = 0;

  // Windows' own description of an error code.
  [[nodiscard]] virtual std::string error_text(DWORD error) const = 0;
  // The present ports of the Ports class and of the COM port interface, as the device manager
  // has them, duplicates included.
  [[nodiscard]] virtual std::vector<DevicePort> device_ports() const = 0;
  // The names in HKLM\HARDWARE\DEVICEMAP\SERIALCOMM: every serial port a driver has made,
  // virtual ones and Wine's included.
  [[nodiscard]] virtual std::vector<std::string> registry_ports() const = 0;
};

// The real calls.
std::shared_ptr<Win32Comm> make_win32_comm();

// A message of Windows as UTF-8, without the line end FormatMessage puts after it.
std::string utf8_message(std::wstring_view message);

}  // namespace e32::link
