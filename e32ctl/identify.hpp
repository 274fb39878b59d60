// identify on one port: the reads that tell which family answers, at which pins.
#pragma once

#include "e32ctl/port_jobs.hpp"

namespace e32::cli {

// What answered on an open port: the family, the pins, and what the answer says of the model;
// MODULE_FAILED when nothing did.
Outcome identify_on_port(link::SerialPort& port, const Job& job);

}  // namespace e32::cli
