// The commands of e32ctl, each in a file of its own; main only dispatches to them.
#pragma once

#include "e32ctl/command_line.hpp"
#include "link/serial_port.hpp"

namespace e32::cli {

int defaults_command(const Request& r);
int ports_command(link::SerialSystem& serial, const Request& r);
int emulate_command(const Request& r);
// read, write, version and reset, on every port at once.
int module_command(link::SerialSystem& serial, Request r);
int provision_command(link::SerialSystem& serial, Request r);
int check_command(link::SerialSystem& serial, Request r);
int link_test_command(link::SerialSystem& serial, Request r);
int identify_command(link::SerialSystem& serial, Request r);
int rssi_command(link::SerialSystem& serial, Request r);

}  // namespace e32::cli
