// The system's part of the output on Windows.
#include <io.h>
#include <windows.h>

#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "e32ctl/output.hpp"
#include "link/win32_comm.hpp"

namespace e32::cli {
namespace {

std::string windows_text(DWORD error) { return link::make_win32_comm()->error_text(error); }

// A console is given UTF-16, so that its code page is never touched: the code page belongs to
// the console, and so outlives e32ctl in the shell and the batch file that ran it, however
// e32ctl ends.
std::optional<std::string> write_console(HANDLE console, std::string_view text) {
  QString wide = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  // As the run-time's text mode ends a line: a bare line feed may not return the carriage.
  wide.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
  const auto* at = reinterpret_cast<const wchar_t*>(wide.utf16());
  auto left = static_cast<std::size_t>(wide.size());
  while (left > 0) {
    // Older consoles refuse one write of much more; a pair of surrogates stays together.
    constexpr std::size_t most = 8192;
    auto chunk = static_cast<DWORD>(std::min(left, most));
    if (chunk < left && IS_HIGH_SURROGATE(at[chunk - 1])) --chunk;
    DWORD written = 0;
    if (!::WriteConsoleW(console, at, chunk, &written, nullptr))
      return windows_text(::GetLastError());
    if (written == 0) return windows_text(ERROR_WRITE_FAULT);
    at += written;
    left -= written;
  }
  return std::nullopt;
}

}  // namespace

bool is_terminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

// The C run-time leaves NUL unbuffered, and then writes a text character by character, a system
// call each. Every print is flushed, so a buffer only joins its writes. Standard error stays
// unbuffered: what the run-time itself says there before an abort would be lost in a buffer.
void prepare_output_streams() {
  constexpr std::size_t size = 1 << 16;
  std::setvbuf(stdout, nullptr, _IOFBF, size);
}

// Files and pipes through the run-time, whose text mode ends each line with CR LF. Whatever
// went wrong counts: a pipe whose reader went away is ERROR_NO_DATA, which the run-time gives
// as EINVAL, not EPIPE.
std::optional<std::string> write_whole(std::FILE* stream, std::string_view text) {
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
  DWORD mode = 0;
  if (handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode))
    return write_console(handle, text);
  errno = 0;
  _doserrno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0)
    return std::nullopt;
  if (_doserrno != 0) return windows_text(static_cast<DWORD>(_doserrno));
  return std::generic_category().message(errno != 0 ? errno : EIO);
}

}  // namespace e32::cli
