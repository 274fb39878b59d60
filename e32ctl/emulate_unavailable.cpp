// Where there are no pseudo-terminals (Windows), there is no virtual module to offer.
#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"

namespace e32::cli {

int emulate_command(const Request&) {
  return refuse(
      {"emulate needs pseudo-terminals, which this system does not have: run it on "
       "Linux, and reach it from here through a serial link or a COM port mapped onto "
       "it"});
}

}  // namespace e32::cli
