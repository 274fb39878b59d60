// The real Win32 calls behind Win32Comm.
#include "link/win32_comm.hpp"

#include <setupapi.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace e32::link {
namespace {

// {86E0D1E0-8089-11D0-9CE4-08003E301F73}: the interface of every COM port, modems included.
constexpr GUID COM_PORT_INTERFACE = {
    0x86E0D1E0, 0x8089, 0x11D0, {0x9C, 0xE4, 0x08, 0x00, 0x3E, 0x30, 0x1F, 0x73}};
// {4D36E978-E325-11CE-BFC1-08002BE10318}: the Ports (COM & LPT) class.
constexpr GUID PORTS_CLASS = {
    0x4D36E978, 0xE325, 0x11CE, {0xBF, 0xC1, 0x08, 0x00, 0x2B, 0xE1, 0x03, 0x18}};

// The first conversion only measures and the second fills. The length is passed explicitly, so no
// closing NUL is needed or counted. A failed measurement gives size 0 and so an empty text.
std::string utf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

// The reverse of utf8(), by the same measure-then-fill pair of calls.
std::wstring wide(const std::string& text) {
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(static_cast<std::size_t>(std::max(size, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
  return out;
}

// A registry string up to its first NUL: the stored value need not end with one.
std::wstring until_nul(std::vector<wchar_t> chars) {
  std::wstring text(chars.begin(), chars.end());
  text.resize(text.find(L'\0') == std::wstring::npos ? text.size() : text.find(L'\0'));
  return text;
}

// The first call has no buffer and only reports type and size; a property the device lacks leaves
// size at 0 and gives an empty text.
std::string device_property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
  DWORD type = 0;
  DWORD size = 0;
  SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type, nullptr, 0, &size);
  if (size == 0 || (type != REG_SZ && type != REG_MULTI_SZ)) return {};
  // size is in bytes. The extra element stays NUL whatever the registry stored: "COM3" without its
  // terminator is 8 bytes, which makes 5 elements with the last one untouched.
  std::vector<wchar_t> chars(size / sizeof(wchar_t) + 1, L'\0');
  if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type,
                                         reinterpret_cast<BYTE*>(chars.data()), size, nullptr))
    return {};
  return utf8(until_nul(std::move(chars)));  // of a list, the first
}

// Measured and then fetched like a property, but here the size counts characters, not bytes.
std::string instance_id(HDEVINFO set, SP_DEVINFO_DATA& device) {
  DWORD size = 0;
  SetupDiGetDeviceInstanceIdW(set, &device, nullptr, 0, &size);
  if (size == 0) return {};
  std::vector<wchar_t> chars(size + 1, L'\0');
  if (!SetupDiGetDeviceInstanceIdW(set, &device, chars.data(), size, nullptr)) return {};
  return utf8(until_nul(std::move(chars)));
}

std::string registry_text(HKEY key, const wchar_t* name) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return {};
  std::vector<wchar_t> chars(size / sizeof(wchar_t) + 1, L'\0');
  // size goes in as the room for the data. A value that grew since the first call fails here and
  // counts as having no text.
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(chars.data()), &size) !=
      ERROR_SUCCESS)
    return {};
  return utf8(until_nul(std::move(chars)));
}

std::string port_name(HDEVINFO set, SP_DEVINFO_DATA& device) {
  HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
  // SetupDiOpenDevRegKey reports failure as INVALID_HANDLE_VALUE, not as a null key.
  if (key == INVALID_HANDLE_VALUE) return {};
  std::string name = registry_text(key, L"PortName");
  RegCloseKey(key);
  return name;
}

// Appends to ports, so a device found under both GUIDs appears twice; WinSerialSystem::list_ports
// drops the repeats by name.
void add_device_ports(const GUID& guid, DWORD flags, std::vector<DevicePort>& ports) {
  HDEVINFO set = SetupDiGetClassDevsW(&guid, nullptr, nullptr, flags | DIGCF_PRESENT);
  if (set == INVALID_HANDLE_VALUE) return;
  SP_DEVINFO_DATA device{};
  // SetupDiEnumDeviceInfo refuses a structure whose cbSize is not set.
  device.cbSize = sizeof(device);
  for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device) != FALSE; ++i) {
    DevicePort port;
    port.port_name = port_name(set, device);
    // Without a port name there is nothing to open, so the other properties are not even asked
    // for.
    if (port.port_name.empty()) continue;
    port.friendly_name = device_property(set, device, SPDRP_FRIENDLYNAME);
    port.description = device_property(set, device, SPDRP_DEVICEDESC);
    port.manufacturer = device_property(set, device, SPDRP_MFG);
    port.hardware_id = device_property(set, device, SPDRP_HARDWAREID);
    port.instance_id = instance_id(set, device);
    ports.push_back(std::move(port));
  }
  SetupDiDestroyDeviceInfoList(set);
}

// Must wrap the Win32 call directly: any call made in between could overwrite the thread's last
// error.
DWORD result(BOOL ok) { return ok != FALSE ? ERROR_SUCCESS : GetLastError(); }

// A flush on a thread of its own, with a copy of the handle that keeps the device open for it.
struct FlushJob {
  // The duplicate handle, closed by run_flush and not by whoever waits for it.
  HANDLE port = nullptr;
  // Written by the flushing thread; read only once that thread has ended, or after run_flush was
  // called directly.
  DWORD error = ERROR_SUCCESS;
};

// Takes ownership of the heap-allocated shared_ptr behind arg. The job thus outlives a flush()
// that has given up and returned while the driver still holds this thread.
DWORD WINAPI run_flush(void* arg) {
  const std::unique_ptr<std::shared_ptr<FlushJob>> job(
      static_cast<std::shared_ptr<FlushJob>*>(arg));
  (*job)->error = result(FlushFileBuffers((*job)->port));
  // Comes after the error is stored, so that closing cannot disturb the flush's own error code.
  CloseHandle((*job)->port);
  return 0;
}

class RealWin32Comm final : public Win32Comm {
 public:
  DWORD open(const std::string& path, HANDLE* handle) override {
    *handle = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                          OPEN_EXISTING, 0, nullptr);
    // On failure the handle is INVALID_HANDLE_VALUE, not null, so the caller has to go by the
    // returned code.
    return *handle == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  void close(HANDLE handle) noexcept override { CloseHandle(handle); }
  DWORD get_state(HANDLE handle, DCB* state) override {
    return result(GetCommState(handle, state));
  }
  DWORD set_state(HANDLE handle, const DCB& state) override {
    // SetCommState takes a pointer to non-const, hence the copy.
    DCB copy = state;
    return result(SetCommState(handle, &copy));
  }
  DWORD set_timeouts(HANDLE handle, const COMMTIMEOUTS& timeouts) override {
    COMMTIMEOUTS copy = timeouts;
    return result(SetCommTimeouts(handle, &copy));
  }
  DWORD escape(HANDLE handle, DWORD function) override {
    return result(EscapeCommFunction(handle, function));
  }
  DWORD purge(HANDLE handle, DWORD flags) override { return result(PurgeComm(handle, flags)); }
  // With no OVERLAPPED the call blocks up to the time-outs set on the handle. Running out of time
  // is still a success, with *got at 0.
  DWORD read(HANDLE handle, void* buffer, DWORD size, DWORD* got) override {
    return result(ReadFile(handle, buffer, size, got, nullptr));
  }
  // A write cut off by its time-out can succeed with *put below size, so the caller has to compare
  // the two.
  DWORD write(HANDLE handle, const void* data, DWORD size, DWORD* put) override {
    return result(WriteFile(handle, data, size, put, nullptr));
  }
  DWORD clear_error(HANDLE handle, DWORD* errors, COMSTAT* status) override {
    return result(ClearCommError(handle, errors, status));
  }
  DWORD modem_status(HANDLE handle, DWORD* status) override {
    return result(GetCommModemStatus(handle, status));
  }

  // Runs the flush on a helper thread, since FlushFileBuffers has no time-out of its own, and
  // waits for that thread instead.
  DWORD flush(HANDLE handle, std::chrono::milliseconds wait) override {
    auto job = std::make_shared<FlushJob>();
    const HANDLE self = GetCurrentProcess();
    // With its own handle the thread does not depend on the caller's, which may be closed while
    // the flush is still stuck.
    if (DuplicateHandle(self, handle, self, &job->port, 0, FALSE, DUPLICATE_SAME_ACCESS) == FALSE)
      return GetLastError();
    // A second reference for the thread; run_flush deletes it, on the fallback path below too.
    auto* arg = new std::shared_ptr<FlushJob>(job);
    HANDLE thread = CreateThread(nullptr, 0, run_flush, arg, 0, nullptr);
    if (thread == nullptr) {
      (void)run_flush(arg);  // no thread to be had: the unbounded wait is still better than none
      return job->error;
    }
    // WAIT_OBJECT_0 means the thread has ended, so the error it stored is final.
    if (WaitForSingleObject(thread, static_cast<DWORD>(wait.count())) == WAIT_OBJECT_0) {
      CloseHandle(thread);
      return job->error;
    }
    // Handles not opened for overlapped I/O take one call at a time: until the flush ends in
    // the driver, every later call on the port would wait behind it.
    constexpr DWORD cancel_wait_ms = 100;
    CancelSynchronousIo(thread);
    const bool ended = WaitForSingleObject(thread, cancel_wait_ms) == WAIT_OBJECT_0;
    CloseHandle(thread);
    // A flush that ends during the extra 100 ms counts as timed out, whatever its result.
    // ERROR_IO_PENDING makes WinSerialPort::drain mark the port as stuck. Closing the thread's
    // handle above does not stop the thread.
    return ended ? WAIT_TIMEOUT : ERROR_IO_PENDING;
  }

  [[nodiscard]] std::string error_text(DWORD error) const override {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in buffer, hence
    // the cast of a pointer to a pointer; LocalFree releases it.
    const DWORD size = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = size > 0 ? utf8_message({buffer, size}) : std::string();
    LocalFree(buffer);
    // A code the system has no text for still gives something to show, such as "Windows error
    // 433".
    return text.empty() ? "Windows error " + std::to_string(error) : text;
  }

  [[nodiscard]] std::vector<DevicePort> device_ports() const override {
    std::vector<DevicePort> ports;
    // The Ports class goes first because list_ports keeps the first entry of a name.
    // DIGCF_DEVICEINTERFACE below makes the GUID mean an interface rather than a setup class.
    add_device_ports(PORTS_CLASS, 0, ports);
    add_device_ports(COM_PORT_INTERFACE, DIGCF_DEVICEINTERFACE, ports);
    return ports;
  }

  [[nodiscard]] std::vector<std::string> registry_ports() const override {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_QUERY_VALUE,
                      &key) != ERROR_SUCCESS)
      return {};
    std::vector<std::string> names;
    std::array<wchar_t, 256> value{};
    for (DWORD i = 0;; ++i) {
      // Reset for each value: the call takes the buffer's room in length and overwrites it with
      // the length of the name it found.
      auto length = static_cast<DWORD>(value.size());
      if (RegEnumValueW(key, i, value.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
          ERROR_SUCCESS)
        break;
      // The value's name is the driver's device name; the port's name, such as COM3, is its data.
      const std::string name = registry_text(key, value.data());
      if (!name.empty()) names.push_back(name);
    }
    RegCloseKey(key);
    return names;
  }
};

}  // namespace

// Trims line ends and spaces from the back only, so breaks inside a message stay. A message of
// nothing else becomes empty, which sends error_text() to its numbered fallback.
std::string utf8_message(std::wstring_view message) {
  while (!message.empty() &&
         (message.back() == L'\r' || message.back() == L'\n' || message.back() == L' '))
    message.remove_suffix(1);
  return utf8(message);
}

std::shared_ptr<Win32Comm> make_win32_comm() { return std::make_shared<RealWin32Comm>(); }

}  // namespace e32::link
