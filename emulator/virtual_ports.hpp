// Virtual modules by port name, beside the system's serial ports: a program reaches them
// through the same serial interface as an adapter, with no hardware and on every system. They
// are never listed among the ports, so that no list takes one for an adapter.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "link/serial_port.hpp"
#include "protocol/code_tables.hpp"
#include "protocol/families.hpp"

namespace e32::emulator {

// "virtual" is a module of the 400 band, "virtual:900" one of the 900 band; "virtual:N" and
// "virtual:900:N" (also "virtual:400:N") are module N, 1 to 99, of several on one air. The band
// comes first so that each name means one module: "virtual" and "virtual:1" are the same one.
// "virtual:MODEL" and "virtual:MODEL:N" are of a model as find_model takes it (virtual:E22-900T22,
// virtual:e220-400t30:2): numbered among the units of its band, the 400 or the 900 band, so
// that the band's unit N is one module of one model; the band's E32 kind is that band's own
// (virtual:E32-900T20S:3 is virtual:900:3).
inline constexpr std::string_view VIRTUAL_PORT = "virtual";
inline constexpr int MOST_VIRTUAL_UNITS = 99;
inline constexpr std::string_view VIRTUAL_NAMES =
    "virtual, virtual:900, virtual:N, virtual:900:N, virtual:MODEL or virtual:MODEL:N (N from 1 "
    "to 99)";

struct VirtualName {
  const BandEntry* band;
  int unit;
  const Model* model = nullptr;  // none: the band's E32 kind
  friend bool operator==(const VirtualName&, const VirtualName&) = default;
};

// The name of module 1 of `band`, as short as it goes: "virtual" or "virtual:900".
std::string virtual_port(const BandEntry& band);

// None: the name is no virtual module's, but a port of the system's. A text: it starts as a
// virtual module's name and is none, for this reason.
std::optional<std::variant<VirtualName, std::string>> virtual_name(std::string_view name);

// `system`'s ports, and virtual modules by the names above, all on one simulated air: each is
// made, of its model's factory defaults, when its name is first opened, and kept with what was
// written to it as long as the returned system is; a unit number already given to another model
// is refused. One client a module at a time; its pins follow RTS and DTR, which opening a port
// asserts (an E32's or E220's configuration, an E22's deep sleep) and closing it releases
// (Mode 0).
std::shared_ptr<link::SerialSystem> with_virtual_modules(
    std::shared_ptr<link::SerialSystem> system);

}  // namespace e32::emulator
