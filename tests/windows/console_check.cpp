// A program in the console that runs it, as a batch file runs e32ctl: console_check TEXT PROGRAM
// [ARGUMENTS...] sets the console's output code page to 850, runs PROGRAM in the same console,
// and then reads the console back. Exit 0 when TEXT is on the screen as it was given and the
// code page is still 850 for the lines that follow; 1 otherwise, 2 without a console.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr UINT OEM_CODE_PAGE = 850;

// What the screen holds from row `from` to the cursor.
std::wstring screen_from(HANDLE console, SHORT from) {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(console, &info)) return {};
  const DWORD cells =
      static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwCursorPosition.Y - from + 1);
  std::wstring text(cells, L' ');
  DWORD read = 0;
  ReadConsoleOutputCharacterW(console, text.data(), cells, COORD{0, from}, &read);
  text.resize(read);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: console_check TEXT PROGRAM [ARGUMENTS...]\n");
    return 2;
  }
  // The console, whatever the standard handles are.
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const HANDLE console =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  &inherited, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  if (console == INVALID_HANDLE_VALUE || !GetConsoleScreenBufferInfo(console, &before)) {
    std::fprintf(stderr, "console_check: no console\n");
    return 2;
  }
  SetConsoleOutputCP(OEM_CODE_PAGE);

  std::wstring command;
  for (int i = 2; i < argc; ++i)
    command += (i > 2 ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = console;
  startup.hStdError = console;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &process)) {
    std::fprintf(stderr, "console_check: cannot run the program: error %lu\n", GetLastError());
    return 1;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);

  const UINT code_page = GetConsoleOutputCP();
  const std::wstring shown = screen_from(console, before.dwCursorPosition.Y);
  const bool text_shown = shown.find(argv[1]) != std::wstring::npos;
  // Said in the console itself, which needs no code page for it.
  std::wstring said = L"\nconsole_check: code page " + std::to_wstring(code_page) + L" after it (" +
                      std::to_wstring(OEM_CODE_PAGE) + L" before); the screen " +
                      (text_shown ? L"shows '" : L"does not show '") + argv[1] + L"':\n";
  for (std::size_t row = 0; row < shown.size(); row += static_cast<std::size_t>(before.dwSize.X)) {
    std::wstring line = shown.substr(row, static_cast<std::size_t>(before.dwSize.X));
    line.erase(line.find_last_not_of(L' ') + 1);
    said += L"  " + line + L"\n";
  }
  DWORD written = 0;
  WriteConsoleW(console, said.data(), static_cast<DWORD>(said.size()), &written, nullptr);
  return code_page == OEM_CODE_PAGE && text_shown ? 0 : 1;
}
