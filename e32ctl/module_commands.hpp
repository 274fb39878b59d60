// What the commands that talk to modules share: the write's plan, the ports, and a thread for
// each port.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "e32ctl/command_line.hpp"
#include "e32ctl/port_jobs.hpp"
#include "link/serial_port.hpp"

namespace e32::cli {

// Everything a write can refuse without a module, so that nothing is sent for bad input.
std::variant<WritePlan, std::vector<std::string>> plan_write(const Request& r);

// A command that the model of --model cannot take, or none; the band of an E32 model is given
// to `r` when it has none.
std::optional<std::string> model_refuses(Request& r);

// Gives the one port found when none was given, and refuses a device named twice; the error,
// or none.
std::optional<std::string> settle_ports(link::SerialSystem& serial,
                                        std::vector<std::string>& ports);

// The job of one port; `many` puts the port in front of its traced lines.
Job port_job(const Request& r, const WritePlan* plan, link::SerialSystem& serial,
             const std::string& port, bool many);

// Why the adapter would not set RTS/DTR, when `said` is that warning; none otherwise.
std::optional<std::string> lines_refused_why(const Message& said);

// What to do where a command needs Mode 0 and --auto-drive could not move the pins of a module
// that answered in configuration, which would take the command's bytes as commands of its own.
std::string stuck_in_configuration(const std::string& why);
std::string mode0_advice(const std::string& command);

// Before Qt starts, while the program has one thread: the process made lighter for the many
// threads that many ports take.
void prepare_port_threads();

// Runs each port's job, with its own plan, on a thread of its own; several ports that write pass
// the write gate together. The outcomes come in the order of the ports.
std::vector<Outcome> run_ports(link::SerialSystem& serial, const Request& r,
                               const std::vector<WritePlan>& plans);

// When a signal or a failed output stopped the command: names the signal, and gives the
// shell's status.
std::optional<int> stopped_status();

}  // namespace e32::cli
