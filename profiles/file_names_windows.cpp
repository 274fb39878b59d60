/*
 * Turns names between the program's std::string and Windows' UTF-16, and opens, tests and flushes
 * files through the C run-time. A name on its way to the system goes from file_path through
 * wide_name to _wfopen, and narrow_name is the way back. Neither conversion fails: what cannot be
 * read as a character still gives something, so a bad name shows up only as a file that does not
 * open.
 */
#include <io.h>
#include <sys/stat.h>

#include <cstring>
#include <string_view>

#include "profiles/file_names.hpp"
#include "profiles/wide_names.hpp"

namespace e32 {

std::string narrow_name(std::wstring_view wide) {
  std::string out;
  out.reserve(wide.size());
  for (std::size_t i = 0; i < wide.size(); ++i) {
    char32_t c = wide[i];
    // Zero is no low surrogate, so a high one at the very end is taken alone.
    const char32_t next = i + 1 < wide.size() ? wide[i + 1] : 0;
    if (c >= 0xD800 && c <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
      // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600; the second unit is used up
      // here.
      c = 0x10000 + ((c - 0xD800) << 10) + (next - 0xDC00);
      ++i;
    }
    append_utf8(out, c);  // an unpaired surrogate too
  }
  return out;
}

std::wstring wide_name(std::string_view narrow) {
  std::wstring out;
  out.reserve(narrow.size());
  const auto byte = [&narrow](std::size_t i) { return static_cast<unsigned char>(narrow[i]); };
  for (std::size_t at = 0; at < narrow.size();) {
    const unsigned lead = byte(at);
    // Stays 0 for a stray continuation byte or a lead above F4, which makes the sequence not whole
    // below.
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;  // below it, an overlong form
    if (lead < 0x80) {
      length = 1;
      c = lead;
    } else if (lead >= 0xC0 && lead <= 0xDF) {
      length = 2;
      c = lead & 0x1F;
      least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      c = lead & 0x0F;
      least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      c = lead & 0x07;
      least = 0x10000;
    }
    bool whole = length > 0 && at + length <= narrow.size();
    for (std::size_t i = 1; whole && i < length; ++i) {
      whole = (byte(at + i) & 0xC0) == 0x80;
      c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // C0 AF would give 2F, below its least of 80, and is refused. Only the lead is skipped, so a
    // good character right after a broken one is still read. A lone surrogate passes: ED A0 80
    // gives the unit D800.
    if (!whole || c < least || c > 0x10FFFF) {
      out += L'\uFFFD';
      ++at;
      continue;
    }
    at += length;
    if (c < 0x10000) {
      out += static_cast<wchar_t>(c);
    } else {
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    }
  }
  return out;
}

std::filesystem::path file_path(const std::string& name) { return {wide_name(name)}; }

FileHandle open_file(const std::string& name, const char* mode) {
  const std::string_view narrow(mode);
  const std::wstring wide_mode(narrow.begin(), narrow.end());  // ASCII letters only
  return {::_wfopen(file_path(name).c_str(), wide_mode.c_str()), &std::fclose};
}

// A named pipe opens at once or not at all: there is nothing to wait for.
FileHandle open_file_to_append(const std::string& name) { return open_file(name, "a+b"); }

bool is_regular_file(std::FILE* file) {
  struct _stat64 status {};
  return ::_fstat64(::_fileno(file), &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

// FlushFileBuffers, through the C run-time's descriptor.
bool sync_to_disk(std::FILE* file) { return ::_commit(::_fileno(file)) == 0; }

}  // namespace e32
