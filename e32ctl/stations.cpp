/*
 * Turns profile files or live ports into stations, and returns either the complete list or what
 * went wrong, not a list with gaps. Both functions go through their whole input before they
 * decide, so one failure does not hide the next. The port reader leaves the transfer to run_ports,
 * then judges each outcome by itself: registers held by a chosen register model are encoded into a
 * record, while otherwise the station comes with the outcome.
 */
#include "e32ctl/stations.hpp"

#include <QJsonObject>
#include <algorithm>

#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/register_jobs.hpp"
#include "profiles/profile_json.hpp"

namespace e32::cli {

std::variant<std::vector<NamedStation>, std::vector<std::string>> profile_stations(
    const std::vector<std::string>& paths, const BandEntry& band, const Model* assumed) {
  std::vector<NamedStation> stations;
  std::vector<std::string> errors;
  for (const std::string& path : paths) {
    auto read = station_of_module_profile_file(path, band, assumed);
    if (auto* e = std::get_if<std::vector<Message>>(&read)) {
      const auto texts = english_texts(*e);
      errors.insert(errors.end(), texts.begin(), texts.end());
    } else {
      stations.push_back({path, std::get<Station>(read)});
    }
  }
  if (!errors.empty()) return errors;
  return stations;
}

std::variant<std::vector<Station>, int> read_stations(link::SerialSystem& serial, const Request& r,
                                                      const std::vector<std::string>& ports) {
  Request read = r;
  read.command = Command::read;
  read.ports = ports;
  // Below, ports[i] names the port of outcomes[i], so the outcomes must come in the order of the
  // ports.
  const auto outcomes = run_ports(serial, read, std::vector<WritePlan>(ports.size()));
  std::vector<Station> stations;
  int status = DONE;
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    const Outcome& o = outcomes[i];
    const Model* model = r.chosen;
    // Every way through this block ends in continue, so the code after it sees only other models,
    // or no chosen model.
    if (model != nullptr && family_of(*model).registers != nullptr) {
      if (o.status == DONE && o.held_registers) {
        auto record = encode_record(*model, *o.held_registers);
        if (auto* bytes = std::get_if<Bytes>(&record)) {
          stations.push_back({&band_of_model(*model), {}, model, std::move(*bytes)});
          continue;
        }
        // A module set outside the model's plan, or one of another model.
        print_err("e32ctl: " + ports[i] + ": " +
                  held_beyond_model(*model, *o.held_registers, std::get<RecordRefused>(record)) +
                  ": is it of another model than --model gives?\n");
        status = std::max(status, static_cast<int>(MODULE_FAILED));
        continue;
      }
      print_err("e32ctl: " + ports[i] + ": " + o.error + "\n");
      status = std::max(status, o.status);
      continue;
    }
    const BandEntry* band =
        band_of_key(o.result.toObject().value(QStringLiteral("band")).toString().toStdString());
    if (o.status == DONE && band != nullptr && o.held) {
      stations.push_back({band, *o.held});
      continue;
    }
    // A read that ended DONE without a usable station has no failing status of its own; left at
    // DONE, the list would come back one station short.
    const bool unknown_band = o.status == DONE;
    print_err(
        "e32ctl: " + ports[i] + ": " +
        (unknown_band ? "the module's band is unknown: give --band 400 or --band 900" : o.error) +
        "\n");
    status = std::max(status, unknown_band ? static_cast<int>(MODULE_FAILED) : o.status);
  }
  // A stop goes first, over failed ports and even over a complete list.
  if (auto stopped = stopped_status()) return *stopped;
  if (status != DONE) return status;
  return stations;
}

}  // namespace e32::cli
