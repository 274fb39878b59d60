#include "e32ctl/stations.hpp"

#include <QJsonObject>

#include "e32ctl/module_commands.hpp"
#include "profiles/profile_json.hpp"

namespace e32::cli {

std::variant<std::vector<NamedStation>, std::vector<std::string>> profile_stations(
    const std::vector<std::string>& paths, const BandEntry& band) {
  std::vector<NamedStation> stations;
  std::vector<std::string> errors;
  for (const std::string& path : paths) {
    auto read = station_of_profile_file(path, band);
    if (auto* e = std::get_if<std::vector<std::string>>(&read))
      errors.insert(errors.end(), e->begin(), e->end());
    else
      stations.push_back({path, std::get<Station>(read)});
  }
  if (!errors.empty()) return errors;
  return stations;
}

std::vector<PortStation> read_stations(link::SerialSystem& serial, const Request& r,
                                       const std::vector<std::string>& ports) {
  Request read = r;
  read.command = Command::read;
  read.ports = ports;
  const auto outcomes = run_ports(serial, read, std::vector<WritePlan>(ports.size()));
  std::vector<PortStation> stations;
  for (const Outcome& o : outcomes) {
    PortStation s{std::nullopt, o.status, o.error};
    if (o.status == DONE) {
      const BandEntry* band =
          band_of_key(o.result.toObject().value(QStringLiteral("band")).toString().toStdString());
      if (band == nullptr || !o.held) {
        s.status = MODULE_FAILED;
        s.error = "the module's band is unknown: give --band 400 or --band 900";
      } else {
        s.station = Station{band, *o.held};
      }
    }
    stations.push_back(std::move(s));
  }
  return stations;
}

}  // namespace e32::cli
