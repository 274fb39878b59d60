// Drives an installer or uninstaller made with NSIS through its pages as a person would, for
// test-windows: installer_driver [--click TEXT]... [--back HEADING] [--cancel HEADING] PROGRAM
// [ARGUMENT]... Each page is printed as it comes: "page: " and its heading, then each button,
// radio button and check box as "[x] TEXT" or "[ ] TEXT" and each other text as "  TEXT". A
// radio button or check box whose text a --click names is clicked, once, where it shows; then
// Next (or Install, or Finish) is pressed; or Back, once, on the page whose heading --back names;
// or Cancel on the page whose heading --cancel names. A message box is printed as "box: " and its
// text, and answered with its first button (Yes, or OK). Exit status: the program's own; 99 when
// it shows nothing new for two minutes while it could go on.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// The ids NSIS gives its dialog's parts.
constexpr int NEXT_BUTTON = 1;
constexpr int CANCEL_BUTTON = 2;
constexpr int BACK_BUTTON = 3;
constexpr int HEADING = 1037;
constexpr int WELCOME_TITLE = 1201;

std::string utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::wstring text_of(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  std::wstring out;
  for (const wchar_t c : text) {
    if (c == L'&') continue;  // access keys
    out += (c == L'\r' || c == L'\n') ? L' ' : c;
  }
  return out;
}

std::wstring class_of(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// The visible windows right below PARENT (the desktop's for nullptr), front to back.
std::vector<HWND> children(HWND parent) {
  std::vector<HWND> out;
  for (HWND w = FindWindowExW(parent, nullptr, nullptr, nullptr); w != nullptr;
       w = FindWindowExW(parent, w, nullptr, nullptr)) {
    if (IsWindowVisible(w)) out.push_back(w);
  }
  return out;
}

// The process's visible dialogs: its pages' frame, or a message box.
std::vector<HWND> dialogs_of(DWORD process) {
  std::vector<HWND> out;
  for (HWND w : children(nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (owner == process && class_of(w) == L"#32770") out.push_back(w);
  }
  return out;
}

bool is_choice(HWND control) {
  const LONG style = GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK;
  return class_of(control) == L"Button" &&
         (style == BS_AUTORADIOBUTTON || style == BS_RADIOBUTTON || style == BS_AUTOCHECKBOX ||
          style == BS_CHECKBOX);
}

// A page's heading, or, on the welcome and finish pages, its title.
std::wstring heading_of(HWND frame) {
  HWND page = FindWindowExW(frame, nullptr, L"#32770", nullptr);
  HWND heading = GetDlgItem(frame, HEADING);
  HWND title = GetDlgItem(page, WELCOME_TITLE);
  std::wstring name;
  if (heading != nullptr && IsWindowVisible(heading)) name = text_of(heading);
  if (name.empty() && title != nullptr && IsWindowVisible(title)) name = text_of(title);
  return name;
}

// What the window shows, as printed: a page's heading, the Next button's text and its choices;
// a message box's text.
std::string describe(HWND frame, bool box) {
  std::string out;
  if (box) {
    for (HWND c : children(frame)) {
      if (class_of(c) == L"Static" && !text_of(c).empty()) out += "box: " + utf8(text_of(c)) + "\n";
    }
    return out;
  }
  HWND page = FindWindowExW(frame, nullptr, L"#32770", nullptr);
  out = "page: " + utf8(heading_of(frame)) + " (" + utf8(text_of(GetDlgItem(frame, NEXT_BUTTON))) +
        ")\n";
  for (HWND c : children(page)) {
    if (is_choice(c) && !text_of(c).empty()) {
      const bool checked = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
      out += std::string(checked ? "[x] " : "[ ] ") + utf8(text_of(c)) + "\n";
    }
  }
  return out;
}

void press(HWND frame, HWND button) {
  PostMessageW(frame, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(button), BN_CLICKED),
               reinterpret_cast<LPARAM>(button));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  std::set<std::wstring> to_click;
  std::wstring back_at;
  std::wstring cancel_at;
  int first = 1;
  for (; first + 1 < argc; first += 2) {
    const std::wstring option = argv[first];
    if (option == L"--click") {
      to_click.insert(argv[first + 1]);
    } else if (option == L"--back") {
      back_at = argv[first + 1];
    } else if (option == L"--cancel") {
      cancel_at = argv[first + 1];
    } else {
      break;
    }
  }
  if (first >= argc) {
    std::puts(
        "usage: installer_driver [--click TEXT]... [--back HEADING] [--cancel HEADING] PROGRAM "
        "[ARGUMENT]...");
    return 2;
  }
  std::wstring command;
  for (int i = first; i < argc; ++i) {
    command += (i > first ? L" \"" : L"\"") + std::wstring(argv[i]) + L"\"";
  }
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &child)) {
    std::printf("installer_driver: cannot start it (error %lu)\n", GetLastError());
    return 2;
  }
  std::string printed;
  bool pressed = false;
  auto changed = std::chrono::steady_clock::now();
  auto pressed_at = changed;
  while (WaitForSingleObject(child.hProcess, 200) == WAIT_TIMEOUT) {
    const auto now = std::chrono::steady_clock::now();
    if (now - changed > 120s) {
      std::puts("installer_driver: nothing new for two minutes");
      TerminateProcess(child.hProcess, 99);
      return 99;
    }
    for (HWND frame : dialogs_of(child.dwProcessId)) {
      const bool box = GetDlgItem(frame, HEADING) == nullptr;
      if (!box && FindWindowExW(frame, nullptr, L"#32770", nullptr) == nullptr) continue;
      const std::string shown = describe(frame, box);
      if (shown != printed) {
        std::this_thread::sleep_for(300ms);  // drawn whole
        if (describe(frame, box) != shown) continue;
        std::fputs(shown.c_str(), stdout);
        std::fflush(stdout);
        printed = shown;
        pressed = false;
        changed = now;
      } else if (pressed && now - pressed_at > 5s) {
        pressed = false;  // the press went astray: again
      }
      if (pressed) continue;
      if (box) {
        // Yes, or OK: a message box's first button.
        for (int id : {IDYES, IDOK}) {
          if (HWND b = GetDlgItem(frame, id)) {
            press(frame, b);
            pressed = true;
            pressed_at = now;
            break;
          }
        }
        continue;
      }
      for (HWND c : children(FindWindowExW(frame, nullptr, L"#32770", nullptr))) {
        if (is_choice(c) && to_click.erase(text_of(c)) > 0) SendMessageW(c, BM_CLICK, 0, 0);
      }
      if (!back_at.empty() && heading_of(frame) == back_at) {
        back_at.clear();
        press(frame, GetDlgItem(frame, BACK_BUTTON));
        pressed = true;
        pressed_at = now;
        continue;
      }
      if (!cancel_at.empty() && heading_of(frame) == cancel_at) {
        // Its "are you sure" box is answered Yes, as a box is.
        press(frame, GetDlgItem(frame, CANCEL_BUTTON));
        pressed = true;
        pressed_at = now;
        continue;
      }
      HWND next = GetDlgItem(frame, NEXT_BUTTON);
      if (next != nullptr && IsWindowEnabled(next)) {
        press(frame, next);
        pressed = true;
        pressed_at = now;
      } else {
        changed = now;  // at work, however long it takes
      }
    }
  }
  DWORD status = 0;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hThread);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}
