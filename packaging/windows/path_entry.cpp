// The installer's PATH change: path-entry add|remove all|user FOLDER puts FOLDER at the end of
// the PATH that Windows keeps for all users or for the current user, or takes it off. NSIS holds
// 1024 characters in a string, and many PATHs are longer: this reads and writes the value whole.
// Exit status 0 when done or nothing was to be done, 1 when the PATH is left as it is (why on
// standard output, for the installer to show), 2 for a wrong command line.
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "packaging/windows/path_list.hpp"

namespace {

struct Environment {
  HKEY root;
  const wchar_t* key;
  const char* whose;
};
const Environment ALL_USERS{HKEY_LOCAL_MACHINE,
                            L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment",
                            "all users"};
const Environment CURRENT_USER{HKEY_CURRENT_USER, L"Environment", "the current user"};
const wchar_t* const VALUE = L"Path";

void say(const std::string& text) {
  std::fputs((text + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// In the code page the installer reads our output in.
std::string narrow(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string system_message(LSTATUS status) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(status), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  LocalFree(text);
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L' ' || message.back() == L'.')) {
    message.pop_back();
  }
  return message.empty() ? "error " + std::to_string(status) : narrow(message);
}

class Key {
 public:
  explicit Key(HKEY key) : key_(key) {}
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;
  ~Key() { RegCloseKey(key_); }
  HKEY get() const { return key_; }

 private:
  HKEY key_;
};

struct Value {
  bool present = false;
  DWORD type = REG_EXPAND_SZ;
  std::wstring text;
};

// The value as it is, or why it cannot be had whole: a text of any other type, or one that ends
// before its data does, would come back shorter than it was.
std::optional<Value> read(HKEY key, std::string& why) {
  std::vector<BYTE> data(8192);
  for (int attempt = 0; attempt < 8; ++attempt) {
    DWORD type = 0;
    auto size = static_cast<DWORD>(data.size());
    const LSTATUS status = RegQueryValueExW(key, VALUE, nullptr, &type, data.data(), &size);
    if (status == ERROR_FILE_NOT_FOUND) return Value{};
    if (status == ERROR_MORE_DATA) {  // grown since the last look
      data.resize(size + 2);
      continue;
    }
    if (status != ERROR_SUCCESS) {
      why = "it cannot be read: " + system_message(status);
      return std::nullopt;
    }
    if (type != REG_SZ && type != REG_EXPAND_SZ) {
      why = "it is not text (registry type " + std::to_string(type) + ")";
      return std::nullopt;
    }
    if (size % sizeof(wchar_t) != 0) {
      why = "its text is cut in the middle of a character";
      return std::nullopt;
    }
    std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), size / sizeof(wchar_t));
    while (!text.empty() && text.back() == L'\0') text.pop_back();
    if (text.find(L'\0') != std::wstring::npos) {
      why = "its text holds a NUL before its end";
      return std::nullopt;
    }
    return Value{true, type, std::move(text)};
  }
  why = "it changes while it is read";
  return std::nullopt;
}

LSTATUS write(HKEY key, const Value& value) {
  if (value.text.empty()) return RegDeleteValueW(key, VALUE);
  const auto bytes = static_cast<DWORD>((value.text.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, VALUE, 0, value.type,
                        reinterpret_cast<const BYTE*>(value.text.c_str()), bytes);
}

int run(bool add, const Environment& env, const std::wstring& folder) {
  const std::string where = "the PATH of " + std::string(env.whose);
  const std::string what = narrow(folder);
  HKEY raw = nullptr;
  const LSTATUS opened =
      env.root == HKEY_CURRENT_USER
          ? RegCreateKeyExW(env.root, env.key, 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &raw, nullptr)
          : RegOpenKeyExW(env.root, env.key, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &raw);
  if (opened != ERROR_SUCCESS) {
    say(where + " is left as it is: its registry key cannot be opened: " + system_message(opened));
    return 1;
  }
  const Key key(raw);
  std::string why;
  const auto before = read(key.get(), why);
  if (!before) {
    say(where + " is left as it is: " + why +
        (add ? ". Add " + what + " to it by hand." : ". Remove " + what + " from it by hand."));
    return 1;
  }
  if (add && !before->present && env.root == HKEY_LOCAL_MACHINE) {
    say(where + " is left as it is: it is missing from the registry.");
    return 1;
  }

  Value after = *before;
  if (add) {
    const auto grown = e32::path_list::with_folder(before->text, folder);
    if (!grown) {
      say(what + " is on " + where + " already.");
      return 0;
    }
    if (grown->size() > e32::path_list::MAX_LENGTH) {
      say(where + " is left as it is: with " + what + " it would be longer than Windows takes.");
      return 1;
    }
    after.text = *grown;
  } else {
    if (!before->present || !e32::path_list::contains(before->text, folder)) {
      say(what + " is not on " + where + ".");
      return 0;
    }
    after.text = e32::path_list::without_folder(before->text, folder);
  }

  const LSTATUS written = write(key.get(), after);
  if (written != ERROR_SUCCESS) {
    say(where + " is left as it is: it cannot be written: " + system_message(written));
    return 1;
  }
  const auto check = read(key.get(), why);
  if (!check || check->text != after.text) {
    say(where + " does not read back as it was written.");
    return 1;
  }
  // Explorer, and the programs it starts from then on, take the new PATH.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                      SMTO_ABORTIFHUNG, 5000, nullptr);
  say((add ? "Added " + what + " to " : "Removed " + what + " from ") + where + ".");
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view verb = argc == 4 ? argv[1] : L"";
  const std::wstring_view whose = argc == 4 ? argv[2] : L"";
  if ((verb != L"add" && verb != L"remove") || (whose != L"all" && whose != L"user") ||
      argv[3][0] == L'\0' || std::wstring_view(argv[3]).find(L';') != std::wstring_view::npos) {
    say("usage: path-entry add|remove all|user FOLDER");
    return 2;
  }
  return run(verb == L"add", whose == L"all" ? ALL_USERS : CURRENT_USER, argv[3]);
}
