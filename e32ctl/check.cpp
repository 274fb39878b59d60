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
namespace {}  // namespace

std::vector<std::string> pair_lines(const std::string& from, const std::string& to,
                                    const PairVerdict& verdict) {
  std::vector<std::string> lines{from + " -> " + to + ": " +
                                 (verdict.ok ? "yes" : "no: " + joined(verdict.reasons))};
  if (verdict.header) lines.push_back("  start each message with " + hex_text(*verdict.header));
  for (const std::string& note : verdict.advisories) lines.push_back("  note: " + note);
  return lines;
}

int check_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  const auto band = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  auto read = profile_stations(r.profiles, *std::get<const BandEntry*>(band));
  if (auto* errors = std::get_if<std::vector<std::string>>(&read)) return refuse(*errors);
  std::vector<NamedStation> stations = std::move(std::get<std::vector<NamedStation>>(read));
  if (stations.size() + r.ports.size() < 2)
    return refuse({"check takes two modules at least: profiles, --port devices, or both"});
  if (!r.ports.empty()) {
    if (auto error = settle_ports(serial, r.ports)) return refuse({*error});
    const auto read = read_stations(serial, r, r.ports);
    if (const int* status = std::get_if<int>(&read)) return *status;
    for (std::size_t i = 0; i < r.ports.size(); ++i)
      stations.push_back({r.ports[i], std::get<std::vector<Station>>(read)[i]});
  }

  bool all_talk = true;
  QJsonArray pairs;
  std::string text;
  for (const NamedStation& from : stations) {
    for (const NamedStation& to : stations) {
      if (&from == &to) continue;
      const PairVerdict verdict = check_pair(from.station, to.station);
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
  return all_talk ? DONE : MODULE_FAILED;
}

}  // namespace e32::cli
