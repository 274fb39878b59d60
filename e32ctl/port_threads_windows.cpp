#include "e32ctl/module_commands.hpp"

namespace e32::cli {

// Windows' threads need nothing of the kind: no GLib main context, and one heap for all.
void prepare_port_threads() {}

}  // namespace e32::cli
