// What e32ctl was asked to do, read with QCommandLineParser: a command, the ports, and the
// options of that command as typed. Nothing here touches a port.
#pragma once

#include <QStringList>
#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "link/serial_port.hpp"
#include "protocol/profile.hpp"

namespace e32::cli {

// The exit statuses, as documented in the help.
enum Status : int { DONE = 0, MODULE_FAILED = 1, BAD_INPUT = 2, PORT_FAILED = 3 };

enum class Command {
  ports,
  read,
  write,
  version,
  reset,
  defaults,
  emulate,
  provision,
  check,
  link_test,
  identify,
  rssi
};

struct Request {
  Command command = Command::ports;
  std::vector<std::string> ports;
  bool auto_drive = false;
  bool trace = false;
  bool json = false;
  std::optional<std::string> band;   // as typed
  std::optional<std::string> model;  // as typed
  // The model of --model, found; none: an E32 as the band gives it, or a profile's model.
  const Model* chosen = nullptr;
  // write
  std::optional<std::string> profile;  // a file, or "-" for standard input
  std::vector<std::pair<const ProfileField*, std::string>> fields;  // option values as typed
  // The options of the register families' own settings (--net-id, --key...), as typed.
  std::vector<std::pair<const RegisterProfileField*, std::string>> register_fields;
  bool no_save = false;
  bool no_verify = false;
  bool dry_run = false;
  std::optional<link::InputLine> wait_aux;
  // emulate
  std::string link;
  std::optional<std::string> fault;
  std::optional<std::chrono::milliseconds> swap_every;
  std::optional<long long> modules;  // --count: that many on one air, the links numbered
  // emulate: module K starts from the K-th, the last serves the rest; check: the files named
  std::vector<std::string> profiles;
  bool normal_mode = false;  // --mode normal
  double loss = 0;
  double corrupt = 0;
  long long seed = 1;
  std::optional<long long> noise_dbm;  // a register module's ambient noise
  // provision
  std::optional<long long> address_from;
  long long address_step = 1;
  std::optional<long long> count;
  std::optional<std::string> report;
  // link-test
  std::vector<std::string> port_profiles;  // one for each port, in their order
  std::vector<std::string> to;             // ADDR:CHAN, one for each sending port
  bool one_way = false;
  std::size_t probe_count = 20;
  std::size_t probe_size = 32;
  std::chrono::milliseconds interval{0};
  long long min_success = 100;  // percent
};

// Help, the version, or input that was refused: what to print and the exit status.
struct Finished {
  int status = DONE;
  std::string out;
  std::string err;
};

std::variant<Request, Finished> parse_command_line(const QStringList& arguments);

}  // namespace e32::cli
