// Runs a Windows command line that Wine cannot be given from Linux, whose arguments are UTF-8
// there: wide_command "LINE", where \uXXXX stands for that one UTF-16 unit, an unpaired
// surrogate too. The program gets this console and these handles, and its exit status is ours.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

std::wstring unescaped(const wchar_t* line) {
  std::wstring out;
  for (const wchar_t* at = line; *at != L'\0'; ++at) {
    wchar_t* end = nullptr;
    if (at[0] == L'\\' && at[1] == L'u' && std::wcslen(at) >= 6) {
      const std::wstring digits(at + 2, 4);
      const unsigned long unit = std::wcstoul(digits.c_str(), &end, 16);
      if (end == digits.c_str() + 4) {
        out += static_cast<wchar_t>(unit);
        at += 5;
        continue;
      }
    }
    out += *at;
  }
  return out;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (args == nullptr || count != 2) {
    std::fprintf(stderr, "usage: wide_command \"COMMAND LINE\"\n");
    return 120;
  }
  std::wstring line = unescaped(args[1]);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                       &process) == FALSE) {
    std::fprintf(stderr, "wide_command: cannot start it: error %lu\n", ::GetLastError());
    return 121;
  }
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 121;
  ::GetExitCodeProcess(process.hProcess, &status);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return static_cast<int>(status);
}
