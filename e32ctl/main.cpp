// e32ctl: the command-line companion of the configurator window, for scripts and for many
// modules at once. Qt Core only; each command lives in a file of its own.
#include <QCoreApplication>
#include <cstdio>
#include <exception>

#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"

int main(int argc, char** argv) try {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("e32ctl"));
  QCoreApplication::setApplicationVersion(QStringLiteral(E32_VERSION));
  using namespace e32::cli;
  auto parsed = parse_command_line(QCoreApplication::arguments());
  if (const auto* finished = std::get_if<Finished>(&parsed)) {
    print_out(finished->out);
    print_err(finished->err);
    return finished->status;
  }
  const Request& request = std::get<Request>(parsed);
  switch (request.command) {
    case Command::defaults:
      return defaults_command(request);
    case Command::emulate:
      return emulate_command(request);
    case Command::ports: {
      const auto serial = e32::link::make_system_serial();
      return ports_command(*serial, request);
    }
    case Command::provision: {
      const auto serial = e32::link::make_system_serial();
      return provision_command(*serial, request);
    }
    case Command::check: {
      const auto serial = e32::link::make_system_serial();
      return check_command(*serial, request);
    }
    case Command::link_test: {
      const auto serial = e32::link::make_system_serial();
      return link_test_command(*serial, request);
    }
    default: {
      const auto serial = e32::link::make_system_serial();
      return module_command(*serial, request);
    }
  }
} catch (const std::exception& e) {
  std::fprintf(stderr, "e32ctl: internal error: %s\n", e.what());
  return 1;
}
