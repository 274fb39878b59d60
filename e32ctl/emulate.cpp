#include "e32ctl/commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stop.hpp"
#include "emulator/virtual_module.hpp"
#include "link/log_line.hpp"

namespace e32::cli {

int emulate_command(const Request& r) {
  const auto band = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  emulator::Fault fault;
  if (r.fault) {
    auto parsed = emulator::parse_fault(*r.fault);
    if (const auto* e = std::get_if<std::string>(&parsed)) return refuse({"--fault: " + *e});
    fault = std::get<emulator::Fault>(parsed);
  }
  // A closed terminal stops it cleanly too, and removes its link.
  install_stop_handlers();
  try {
    emulator::VirtualModule module(
        emulator::Module::factory(*std::get<const BandEntry*>(band), fault), r.link);
    if (r.swap_every)
      module.swap_every(*r.swap_every,
                        emulator::Module::factory(*std::get<const BandEntry*>(band), fault));
    print_out("Virtual module on " + module.device() + "\n");
    module.serve(stop_flag(), [&](const std::string& line) {
      if (r.trace) print_err(link::log_line(line) + "\n");
    });
  } catch (const emulator::LinkRefused& e) {
    // Nothing was taken over: the user chooses another link or stops the other module.
    print_err(std::string("e32ctl: ") + e.what() + "\n");
    return BAD_INPUT;
  } catch (const std::exception& e) {
    print_err(std::string("e32ctl: ") + e.what() + "\n");
    return MODULE_FAILED;
  }
  return DONE;
}

}  // namespace e32::cli
