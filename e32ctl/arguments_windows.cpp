// The arguments on Windows: argv is in the ANSI code page, which cannot hold every name, so
// they are taken as Windows keeps them, in UTF-16, unpaired surrogates and all: as the bytes
// of wide_names.hpp, which argument_bytes gives back for a file's name.
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "e32ctl/arguments.hpp"
#include "profiles/wide_names.hpp"

namespace e32::cli {

QStringList argument_list(int argc, const char* const* argv) {
  int count = 0;
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  QStringList list;
  if (wide == nullptr) {
    for (int i = 0; i < argc; ++i) list.push_back(QString::fromLocal8Bit(argv[i]));
    return list;
  }
  for (int i = 0; i < count; ++i) list.push_back(argument_text(narrow_name(wide[i])));
  ::LocalFree(static_cast<HLOCAL>(wide));
  return list;
}

}  // namespace e32::cli
