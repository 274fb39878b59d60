// The work on one port of a register model (E22, E220): its record read, written and verified
// with register commands, its product information, each frame logged with its key masked.
#pragma once

#include "e32ctl/port_jobs.hpp"
#include "protocol/families.hpp"
#include "protocol/registers.hpp"

namespace e32::cli {

// read, write (and a provision unit) and version of `model`.
Outcome run_register_session(link::SerialPort& port, const Job& job, const Model& model,
                             GatePass& gate);

// A read of the record, as provision waits for a unit with it.
Probe probe_registers(link::SerialPort& port, const Job& job, const Model& model);

// What a module holds that `model` cannot, its own value and not one asked for: "the module
// holds channel 83, outside 0-80 for the E22-900T22".
std::string held_beyond_model(const Model& model, const RegisterSettings& held,
                              const RecordRefused& refused);

}  // namespace e32::cli
