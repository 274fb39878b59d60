// e32ctl: the command-line companion of the configurator window, for scripts and for many
// modules at once. Qt Core only; each command lives in a file of its own.
#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "e32ctl/arguments.hpp"
#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "emulator/virtual_ports.hpp"

namespace {

using namespace e32::cli;

int run(const Request& request) {
  // Made for every command alike: it opens nothing until a command asks it to, and a virtual
  // module only when one is named.
  const auto serial = e32::emulator::with_virtual_modules(e32::link::make_system_serial());
  switch (request.command) {
    case Command::defaults:
      return defaults_command(request);
    case Command::emulate:
      return emulate_command(request);
    case Command::ports:
      return ports_command(*serial, request);
    case Command::provision:
      return provision_command(*serial, request);
    case Command::check:
      return check_command(*serial, request);
    case Command::link_test:
      return link_test_command(*serial, request);
    case Command::identify:
      return identify_command(*serial, request);
    case Command::rssi:
      return rssi_command(*serial, request);
    default:
      return module_command(*serial, request);
  }
}

}  // namespace

int main(int argc, char** argv) try {
  prepare_output_streams();
  prepare_port_threads();
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("e32ctl"));
  QCoreApplication::setApplicationVersion(QStringLiteral(E32_VERSION));
  auto parsed = parse_command_line(argument_list(argc, argv));
  if (const auto* finished = std::get_if<Finished>(&parsed)) {
    print_out(finished->out);
    print_err(finished->err);
    return output_status(finished->status);
  }
  return output_status(run(std::get<Request>(parsed)));
} catch (const std::exception& e) {
  std::fprintf(stderr, "e32ctl: internal error: %s\n", e.what());
  return 1;
}
