// The command line as its bytes: a path that is not UTF-8 names a file all the same, so every
// argument reaches the parser and comes back from it unchanged, and is shown escaped.
#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>

namespace e32::cli {

// The bytes as text: UTF-8 where they are, each other byte as the lone surrogate U+DC80 to
// U+DCFF that argument_bytes turns back into it.
QString argument_text(std::string_view bytes);
// The bytes an argument_text stands for.
std::string argument_bytes(const QString& text);
// The program's arguments as argument_text: argv's bytes on Linux, Windows' own UTF-16 there.
// The system's own part.
QStringList argument_list(int argc, const char* const* argv);
// The bytes for a terminal or a log: UTF-8 as it is, each byte that is not as \xE9.
std::string printable(std::string_view bytes);

}  // namespace e32::cli
