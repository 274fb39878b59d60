// e32ctl check: whether modules configured alike will hear each other, from their profiles or
// read off their ports, every ordered pair, with the reasons a technician acts on.
#include <QJsonArray>
#include <QJsonObject>

#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stations.hpp"
#include "e32ctl/stop.hpp"

namespace e32::cli {
namespace {

// A register module's UART, as its record gives it.
std::string uart_of(const RegisterSettings& s) {
  return std::to_string(s.uart_baud) + " " + s.parity;
}

// Whether what a register module sends reaches another, by its family's rules; a key that could
// not be read is taken as the sender's, and said to be unchecked.
PairVerdict register_pair(const NamedStation& from, NamedStation to) {
  PairVerdict verdict;
  const auto tx_read = register_settings(from.station);
  const auto rx_read = register_settings(to.station);
  if (!tx_read || !rx_read) {
    // The receiver when the sender's record could be read, else the sender; with both short, the
    // receiver goes unmentioned.
    const NamedStation& short_one = tx_read ? to : from;
    verdict.reasons.push_back(short_one.name + " holds no whole record of the " +
                              std::string(short_one.station.model->name));
    return verdict;
  }
  const RegisterSettings& tx = *tx_read;
  const RegisterSettings& rx = *rx_read;
  const RegisterLayout* layout = family_of(*to.station.model).registers;
  const bool same_family = from.station.model->family == to.station.model->family;
  const bool key_unknown = from.key_unknown || to.key_unknown;
  if (same_family && key_unknown && layout != nullptr &&
      to.station.registers.size() >= layout->length) {
    // The key is the last two registers: in a layout of 9 they are 7 and 8. The sender's are laid
    // over the receiver's, so that a key nobody could read is no reason against the pair. The size
    // check above keeps the writes inside the record, and the caller's station stays as it was,
    // since `to` is a copy.
    const std::size_t key = layout->length - 2U;
    to.station.registers[key] = from.station.registers[key];
    to.station.registers[key + 1] = from.station.registers[key + 1];
  }
  Transmission sent = transparent_from(from.station);
  if (sends_fixed(from.station)) {
    // The receiver's address, high byte first, then its channel: address 0x1234 on channel 5 gives
    // 12 34 05. It is set before the verdict, so a pair that cannot talk has a header too.
    verdict.header = {static_cast<std::uint8_t>(rx.address >> 8),
                      static_cast<std::uint8_t>(rx.address & 0xFF),
                      static_cast<std::uint8_t>(rx.channel)};
    sent = fixed_from(from.station, rx.address, rx.channel);
  }
  // The pair is good when no reason speaks against it. The advisories come after ok is settled and
  // cannot change it.
  verdict.reasons = reasons_not_heard(sent, to.station);
  verdict.ok = verdict.reasons.empty();
  // Two families get reasons alone, as the notes below compare settings within one family.
  if (!same_family) return verdict;
  if (key_unknown)
    verdict.advisories.emplace_back(
        "the key cannot be read from a module, so it is not compared: both must hold the same "
        "key, or none");
  if (uart_of(tx) != uart_of(rx))
    verdict.advisories.push_back("the UARTs differ (" + uart_of(tx) + " and " + uart_of(rx) +
                                 "), which is each host's own business, not the air's");
  if (tx.tx_power_dbm != rx.tx_power_dbm)
    verdict.advisories.push_back("the TX powers differ (" + std::to_string(tx.tx_power_dbm) +
                                 " and " + std::to_string(rx.tx_power_dbm) +
                                 " dBm), which affects the range only");
  return verdict;
}

}  // namespace

// Judges one direction, by rules chosen from whether each side has a model: check_pair when
// neither has, register_pair when both have. The way back needs a call of its own, with the two
// swapped.
PairVerdict module_pair(const NamedStation& from, const NamedStation& to) {
  const bool from_registers = from.station.model != nullptr;
  const bool to_registers = to.station.model != nullptr;
  if (from_registers && to_registers) return register_pair(from, to);
  if (!from_registers && !to_registers) return check_pair(from.station, to.station);
  // An E32 and a register family: their radios alone decide.
  PairVerdict verdict;
  verdict.reasons = reasons_not_heard(transparent_from(from.station), to.station);
  verdict.ok = verdict.reasons.empty();
  return verdict;
}

std::vector<std::string> pair_lines(const std::string& from, const std::string& to,
                                    const PairVerdict& verdict) {
  // Gives 'A -> B: yes', say; the header and the notes follow, indented, whether or not the pair
  // can talk.
  std::vector<std::string> lines{from + " -> " + to + ": " +
                                 (verdict.ok ? "yes" : "no: " + joined(verdict.reasons))};
  if (verdict.header) lines.push_back("  start each message with " + hex_text(*verdict.header));
  for (const std::string& note : verdict.advisories) lines.push_back("  note: " + note);
  return lines;
}

int check_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  if (auto refused = model_refuses(r)) return refuse({*refused});
  const auto band = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  // The profiles are read before the ports, so a bad one ends the command with no module touched.
  auto read = profile_stations(r.profiles, *std::get<const BandEntry*>(band), r.chosen);
  if (auto* errors = std::get_if<std::vector<std::string>>(&read)) return refuse(*errors);
  std::vector<NamedStation> stations = std::move(std::get<std::vector<NamedStation>>(read));
  // Ports are counted as asked for, before they are read: one profile and one port are enough.
  if (stations.size() + r.ports.size() < 2)
    return refuse({"check takes two modules at least: profiles, --port devices, or both"});
  if (!r.ports.empty()) {
    if (auto error = settle_ports(serial, r.ports)) return refuse({*error});
    // Hides the outer read, whose stations have been moved out by now. An int in it is an exit
    // status, passed on as it is.
    const auto read = read_stations(serial, r, r.ports);
    if (const int* status = std::get_if<int>(&read)) return *status;
    // True for ports read by registers: such a module gives its key as 0, so the key counts as
    // unknown.
    const bool registers = r.chosen != nullptr && family_of(*r.chosen).registers != nullptr;
    for (std::size_t i = 0; i < r.ports.size(); ++i)
      stations.push_back({r.ports[i], std::get<std::vector<Station>>(read)[i], registers});
  }

  bool all_talk = true;
  QJsonArray pairs;
  std::string text;
  for (const NamedStation& from : stations) {
    for (const NamedStation& to : stations) {
      // Compared by place and not by name, so one profile given twice still makes two pairs. Three
      // modules make six.
      if (&from == &to) continue;
      const PairVerdict verdict = module_pair(from, to);
      all_talk = all_talk && verdict.ok;
      for (const std::string& line : pair_lines(from.name, to.name, verdict)) text += line + "\n";
      pairs.append(QJsonObject{
          {QStringLiteral("from"), json_string(from.name)},
          {QStringLiteral("to"), json_string(to.name)},
          {QStringLiteral("ok"), verdict.ok},
          {QStringLiteral("reasons"), json_texts(verdict.reasons)},
          {QStringLiteral("header"),
           verdict.header ? QJsonValue(json_string(hex_text(*verdict.header))) : QJsonValue()},
          {QStringLiteral("advisories"), json_texts(verdict.advisories)}});
    }
  }
  print_out(r.json ? json_text(pairs) : text);
  // One direction that fails is enough for the failed status, but the loops have gone through all
  // the pairs by then.
  return all_talk ? DONE : MODULE_FAILED;
}

}  // namespace e32::cli
