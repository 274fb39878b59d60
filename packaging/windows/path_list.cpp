#include "packaging/windows/path_list.hpp"

#include <vector>

namespace e32::path_list {
namespace {

// Windows compares folder names without regard to case; beyond ASCII, ours is matched as the
// installer wrote it.
wchar_t fold(wchar_t c) {
  return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

// The folder an element names: without the quotes around it or a backslash after it.
std::wstring_view bare(std::wstring_view element) {
  if (element.size() >= 2 && element.front() == L'"' && element.back() == L'"') {
    element = element.substr(1, element.size() - 2);
  }
  while (element.size() > 1 && (element.back() == L'\\' || element.back() == L'/')) {
    element.remove_suffix(1);
  }
  return element;
}

bool same_folder(std::wstring_view a, std::wstring_view b) {
  a = bare(a);
  b = bare(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::vector<std::wstring_view> elements(std::wstring_view path) {
  std::vector<std::wstring_view> out;
  for (;;) {
    const auto end = path.find(L';');
    out.push_back(path.substr(0, end));
    if (end == std::wstring_view::npos) return out;
    path.remove_prefix(end + 1);
  }
}

}  // namespace

bool contains(std::wstring_view path, std::wstring_view folder) {
  for (const auto element : elements(path)) {
    if (same_folder(element, folder)) return true;
  }
  return false;
}

std::optional<std::wstring> with_folder(std::wstring_view path, std::wstring_view folder) {
  if (contains(path, folder)) return std::nullopt;
  std::wstring out(path);
  if (out.empty()) {
    out += folder;
  } else if (out.back() == L';') {
    // The separator it ends with stays its last character, so that removal restores it.
    out += folder;
    out += L';';
  } else {
    out += L';';
    out += folder;
  }
  return out;
}

std::wstring without_folder(std::wstring_view path, std::wstring_view folder) {
  std::wstring out;
  bool first = true;
  for (const auto element : elements(path)) {
    if (same_folder(element, folder)) continue;
    if (!first) out += L';';
    out += element;
    first = false;
  }
  return out;
}

}  // namespace e32::path_list
