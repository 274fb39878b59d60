// Modules as the air sees them, from profile files or read off their ports: what the pair
// check and the link test judge.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "e32ctl/command_line.hpp"
#include "link/serial_port.hpp"
#include "protocol/air.hpp"

namespace e32::cli {

struct NamedStation {
  std::string name;  // the profile's path, or the port
  Station station;
  // A register module read off its port: its key reads 0, which is not its key.
  bool key_unknown = false;
};

// The modules of profile files, a profile's band else `band`, one that names no model read by
// `assumed` when that model keeps registers; or every error of every file.
std::variant<std::vector<NamedStation>, std::vector<std::string>> profile_stations(
    const std::vector<std::string>& paths, const BandEntry& band, const Model* assumed = nullptr);

// The record and band of each port, read as `read` does (the band from --band, else from the
// version record), every port on a thread of its own, in the order of `ports`; or, when a port
// failed or a stop came, the status to end with, each failure said on standard error.
std::variant<std::vector<Station>, int> read_stations(link::SerialSystem& serial, const Request& r,
                                                      const std::vector<std::string>& ports);

// Whether what `from` sends reaches `to`, by the rules of their families; a key read off a
// module is taken as the sender's and said to be unchecked.
PairVerdict module_pair(const NamedStation& from, const NamedStation& to);

// The human lines of one ordered pair's verdict: "A -> B: yes" or "A -> B: no: why", the
// header a fixed sender needs, and the advisories.
std::vector<std::string> pair_lines(const std::string& from, const std::string& to,
                                    const PairVerdict& verdict);

}  // namespace e32::cli
