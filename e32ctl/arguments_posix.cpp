// The arguments on Linux and the like: argv's bytes, whatever they are.
#include "e32ctl/arguments.hpp"

namespace e32::cli {

QStringList argument_list(int argc, const char* const* argv) {
  QStringList list;
  for (int i = 0; i < argc; ++i) list.push_back(argument_text(argv[i]));
  return list;
}

}  // namespace e32::cli
