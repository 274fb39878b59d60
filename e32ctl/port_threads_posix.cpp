#include <QtGlobal>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "e32ctl/module_commands.hpp"

namespace e32::cli {

void prepare_port_threads() {
  // A port's thread waits in the serial library's own calls and never runs an event loop: Qt's
  // plain dispatcher is made for it in a fraction of the time of GLib's main context.
  if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) qputenv("QT_NO_GLIB", "1");
#ifdef __GLIBC__
  // Each thread would have an allocation arena of its own, 64 MiB mapped and its first pages
  // faulted in, for the few kilobytes a port allocates; a few shared seldom wait on each other.
  constexpr int kPortArenas = 4;
  mallopt(M_ARENA_MAX, kPortArenas);
#endif
}

}  // namespace e32::cli
