// e32ctl link-test: the proof that two modules hear each other, probe by probe over the air,
// with what was lost, corrupted or duplicated and how long each took beside the air model.
#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stations.hpp"
#include "e32ctl/stop.hpp"
#include "link/log_line.hpp"
#include "link/transaction.hpp"
#include "protocol/probe.hpp"
#include "protocol/whole_number.hpp"

namespace e32::cli {
namespace {

using Clock = std::chrono::steady_clock;
using Millis = std::chrono::duration<double, std::milli>;

// A module whose pins have just been released needs a moment before it takes data in Mode 0.
constexpr std::chrono::milliseconds MODE0_SETTLE{100};
// How long a read waits before the test looks at its deadline and the stop again.
constexpr std::chrono::milliseconds READ_SLICE{20};
// A probe is given twice the air model's time and this much more: scheduling and USB latency.
constexpr std::chrono::milliseconds PROBE_MARGIN{200};

struct End {
  std::string name;
  Station station;
  std::optional<std::array<std::uint8_t, 3>> header;  // what it puts in front, sending fixed
};

struct Direction {
  const End* from = nullptr;
  const End* to = nullptr;
  std::uint8_t run = 0;
  std::size_t sent = 0;
  std::size_t received = 0;
  std::size_t lost = 0;
  std::size_t corrupted = 0;
  std::size_t duplicated = 0;
  std::size_t out_of_order = 0;  // received after their time-out: late, or behind a later one
  std::vector<double> latencies_ms;
  // Why the settings given say that nothing can arrive; empty when they say it can, or when
  // none were given.
  std::vector<std::string> reasons;
  double expected_ms = 0;
};

// Nearest rank: the smallest latency that `percent` of them do not exceed.
double percentile(std::vector<double> sorted, double percent) {
  const auto rank =
      static_cast<std::size_t>(std::ceil(percent / 100.0 * static_cast<double>(sorted.size())));
  return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
}

std::string ms_text(double ms) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.1f", ms);
  return text.data();
}

// "ADDR:CHAN": the header a fixed sender puts in front; none, with the usage error, otherwise.
std::variant<std::array<std::uint8_t, 3>, std::string> header_of(const std::string& text) {
  const auto colon = text.find(':');
  const auto address = read_whole_number(text.substr(0, colon));
  const auto channel =
      colon == std::string::npos ? std::nullopt : read_whole_number(text.substr(colon + 1));
  if (!address || !channel || *address < 0 || *address > 0xFFFF || *channel < 0 || *channel > 255)
    return "--to takes ADDR:CHAN, an address 0-65535 and a channel 0-255, not '" + text + "'";
  return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(*address >> 8),
                                     static_cast<std::uint8_t>(*address & 0xFF),
                                     static_cast<std::uint8_t>(*channel)};
}

// A module as it comes from the factory: of the model asked for, else an E32 of the band.
Station factory_station(const Request& r, const BandEntry& band) {
  if (r.chosen != nullptr && family_of(*r.chosen).registers != nullptr) {
    const auto record = encode_record(*r.chosen, *model_defaults(*r.chosen));
    return {&band_of_model(*r.chosen), {}, r.chosen, std::get<Bytes>(record)};
  }
  FormTexts defaults = factory_defaults(band);
  return {&band, std::get<ParamFrame>(gather_param_frame(defaults))};
}

// The baud and parity codes of a station's UART, as the six-byte record and the registers
// alike number them.
std::pair<int, int> uart_codes(const Station& station) {
  if (station.model != nullptr)
    return {register_code(station, RegisterField::uart_baud).value_or(3),
            register_code(station, RegisterField::parity).value_or(0)};
  const SpedFields sped = unpack_sped(station.record.sped);
  return {sped.baud_code, sped.parity_code};
}

// The two ends as the options describe them, before any port is opened; or the usage errors.
std::variant<std::array<End, 2>, std::vector<std::string>> ends_of(const Request& r,
                                                                   const BandEntry& band) {
  std::vector<std::string> errors;
  if (r.auto_drive && (!r.to.empty() || !r.port_profiles.empty()))
    errors.emplace_back(
        "--auto-drive reads both records; --to and --profile are for modules already in Mode 0");
  if (!r.port_profiles.empty() && r.port_profiles.size() != 2)
    errors.emplace_back("--profile is given once for each of the two ports, in their order");
  if (!r.to.empty() && r.to.size() != (r.one_way ? 1U : 2U))
    errors.emplace_back(r.one_way ? "--to is given once with --one-way: where A sends"
                                  : "--to is given twice, once for each port: where A sends, "
                                    "then where B sends");
  // Without records: the factory defaults, as modules are delivered, transparent.
  std::array<End, 2> ends{End{r.ports[0], factory_station(r, band), {}},
                          End{r.ports[1], factory_station(r, band), {}}};
  if (!r.port_profiles.empty() && errors.empty()) {
    auto stations = profile_stations(r.port_profiles, band);
    if (auto* e = std::get_if<std::vector<std::string>>(&stations))
      errors.insert(errors.end(), e->begin(), e->end());
    else
      for (std::size_t i = 0; i < 2; ++i)
        ends[i].station = std::get<std::vector<NamedStation>>(stations)[i].station;
  }
  for (std::size_t i = 0; i < r.to.size() && i < 2; ++i) {
    auto header = header_of(r.to[i]);
    if (auto* e = std::get_if<std::string>(&header)) {
      errors.push_back(*e);
      continue;
    }
    ends[i].header = std::get<std::array<std::uint8_t, 3>>(header);
    // A header is a fixed sender's: its three bytes cross the UART but not the air.
    make_fixed_sender(ends[i].station);
  }
  if (!errors.empty()) return errors;
  return ends;
}

// A fixed sender's header for `to`, unless --to gave one.
void settle_headers(std::array<End, 2>& ends) {
  for (std::size_t i = 0; i < 2; ++i) {
    if (ends[i].header) continue;
    if (sends_fixed(ends[i].station)) ends[i].header = fixed_header(ends[1 - i].station);
  }
}

class LinkTest {
 public:
  LinkTest(const Request& r, std::array<std::unique_ptr<link::SerialPort>, 2> ports)
      : r_(r), ports_(std::move(ports)) {}

  // The probes of one direction, one at a time.
  void run(Direction& d, std::size_t from, std::size_t to) {
    link::SerialPort& tx = *ports_[from];
    link::SerialPort& rx = *ports_[to];
    const std::size_t size = r_.probe_size;
    const std::size_t message = size + (d.from->header ? 3 : 0);
    const auto expected = message_time(message, d.from->station, d.to->station);
    d.expected_ms = Millis(expected).count();
    const auto limit = 2 * expected + PROBE_MARGIN;
    // Bytes are still coming in while the last came within a few byte times and the margin:
    // scheduling and USB latency leave gaps in a steady stream too.
    const auto coming = IDLE_BYTE_TIMES * uart_byte_time(d.to->station) + PROBE_MARGIN;
    tx.discard_input();
    rx.discard_input();
    ProbeScanner scanner;
    enum class Fate { waiting, received, lost, corrupted };
    std::vector<Fate> fates(r_.probe_count, Fate::waiting);
    for (std::size_t k = 0; k < r_.probe_count && !stop_requested(); ++k) {
      if (k > 0 && r_.interval.count() > 0) pause(r_.interval);
      if (progress_)
        print_err("\r" + d.from->name + " -> " + d.to->name + ": probe " + std::to_string(k + 1) +
                  " of " + std::to_string(r_.probe_count));
      const auto seq = static_cast<std::uint16_t>(k);
      Bytes bytes;
      if (d.from->header) bytes.assign(d.from->header->begin(), d.from->header->end());
      const Bytes probe = make_probe(d.run, seq, size);
      bytes.insert(bytes.end(), probe.begin(), probe.end());
      try {
        tx.write(bytes);
      } catch (const link::SerialError& e) {
        throw std::runtime_error(d.from->name + ": the probe could not be written: " + e.what());
      }
      trace(d.from->name, "TX " + hex_text(bytes));
      ++d.sent;
      const auto sent_at = Clock::now();
      bool slot_corrupted = false;
      std::size_t came = 0;
      auto last_came = sent_at;
      bool late = false;
      std::size_t came_late = 0;
      bool done = false;
      const auto take = [&](const std::vector<ProbeEvent>& events) {
        for (const ProbeEvent& e : events) {
          if (e.kind == ProbeEvent::Kind::corrupted) {
            slot_corrupted = true;
            continue;
          }
          // Another run's probe, whole: foreign data, no fault of this link.
          if (e.run != d.run) continue;
          if (e.size != size || e.seq > seq) {
            slot_corrupted = true;  // no probe this run sent: a good CRC over bad bytes
            continue;
          }
          Fate& fate = fates[e.seq];
          if (fate == Fate::received) {
            ++d.duplicated;
            continue;
          }
          if (e.seq == seq && !late) {
            d.latencies_ms.push_back(Millis(Clock::now() - sent_at).count());
          } else {
            // Given up at its time-out, or still coming in then, it came after all.
            ++d.out_of_order;
            if (fate != Fate::waiting) --(fate == Fate::lost ? d.lost : d.corrupted);
          }
          done = done || e.seq == seq;
          fate = Fate::received;
          ++d.received;
        }
      };
      while (!done && !stop_requested()) {
        // A corrupted probe whose bytes have all come need not wait out its time-out.
        if (slot_corrupted && came >= size) break;
        const auto now = Clock::now();
        if (now - sent_at >= limit) {
          // Past its time-out a probe is waited for only while its bytes keep coming, and no
          // longer than its length: a slow receiving UART makes it late, not corrupted.
          const bool arriving = scanner.held() > 0 && now - last_came < coming && came_late < size;
          if (!arriving) break;
          late = true;
        }
        Bytes got;
        try {
          got = rx.read(256);
        } catch (const link::SerialError& e) {
          if (stop_requested()) break;
          throw std::runtime_error(d.to->name + ": " + e.what());
        }
        if (got.empty()) continue;
        last_came = Clock::now();
        came += got.size();
        if (late) came_late += got.size();
        trace(d.to->name, "RX " + hex_text(got));
        take(scanner.feed(got));
      }
      if (!done) {
        take(scanner.flush());
        if (fates[seq] == Fate::received) continue;
        const bool bad = slot_corrupted || came > 0;
        fates[seq] = bad ? Fate::corrupted : Fate::lost;
        ++(bad ? d.corrupted : d.lost);
      }
    }
    if (progress_) print_err("\n");
  }

 private:
  void pause(std::chrono::milliseconds wait) {
    const auto until = Clock::now() + wait;
    while (Clock::now() < until && !stop_requested())
      link::steady_clock().sleep(std::min<Clock::duration>(READ_SLICE, until - Clock::now()));
  }

  void trace(const std::string& port, const std::string& line) const {
    if (r_.trace) print_err(port + ": " + link::log_line(line) + "\n");
  }

  const Request& r_;
  std::array<std::unique_ptr<link::SerialPort>, 2> ports_;
  bool progress_ = is_terminal(stderr);
};

QJsonObject direction_json(const Direction& d) {
  QJsonObject latency;
  std::vector<double> sorted = d.latencies_ms;
  std::sort(sorted.begin(), sorted.end());
  const auto put = [&](const char* key, double percent) {
    latency.insert(QLatin1String(key),
                   sorted.empty() ? QJsonValue()
                                  : QJsonValue(std::round(percentile(sorted, percent) * 10) / 10));
  };
  put("min", 0);
  put("median", 50);
  put("p95", 95);
  put("max", 100);
  const auto n = [](std::size_t v) { return static_cast<qint64>(v); };
  return QJsonObject{{QStringLiteral("from"), json_string(d.from->name)},
                     {QStringLiteral("to"), json_string(d.to->name)},
                     {QStringLiteral("sent"), n(d.sent)},
                     {QStringLiteral("received"), n(d.received)},
                     {QStringLiteral("lost"), n(d.lost)},
                     {QStringLiteral("corrupted"), n(d.corrupted)},
                     {QStringLiteral("duplicated"), n(d.duplicated)},
                     {QStringLiteral("out_of_order"), n(d.out_of_order)},
                     {QStringLiteral("latency_ms"), latency},
                     {QStringLiteral("expected_ms"), std::round(d.expected_ms * 10) / 10},
                     {QStringLiteral("reasons"), json_texts(d.reasons)}};
}

std::vector<std::string> direction_lines(const Direction& d) {
  std::vector<std::string> lines{
      d.from->name + " -> " + d.to->name + ": " + std::to_string(d.sent) + " sent, " +
      std::to_string(d.received) + " received, " + std::to_string(d.lost) + " lost, " +
      std::to_string(d.corrupted) + " corrupted, " + std::to_string(d.duplicated) + " duplicated" +
      (d.out_of_order > 0 ? ", " + std::to_string(d.out_of_order) + " out of order" : "")};
  std::vector<double> sorted = d.latencies_ms;
  std::sort(sorted.begin(), sorted.end());
  if (sorted.empty())
    lines.push_back(std::string("  latency: ") +
                    (d.received > 0 ? "none in time" : "none arrived") + " (air model " +
                    ms_text(d.expected_ms) + " ms)");
  else
    lines.push_back("  latency ms: min " + ms_text(sorted.front()) + ", median " +
                    ms_text(percentile(sorted, 50)) + ", p95 " + ms_text(percentile(sorted, 95)) +
                    ", max " + ms_text(sorted.back()) + " (air model " + ms_text(d.expected_ms) +
                    ")");
  if (!d.reasons.empty()) {
    lines.push_back("  as they are set they cannot talk: " + joined(d.reasons));
  } else if (d.received == 0) {
    lines.emplace_back(
        "  nothing arrived: are both in Mode 0, and are they set alike? 'e32ctl check' "
        "compares their profiles or reads them in Mode 3");
  }
  return lines;
}

}  // namespace

int link_test_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  // A model's band, where --band does not give it.
  if (r.chosen != nullptr && !r.band) r.band = band_key(band_of_model(*r.chosen));
  const auto band = band_option(r.band);
  if (const auto* e = std::get_if<std::string>(&band)) return refuse({*e});
  if (r.ports.size() != 2) return refuse({"link-test takes two ports: --port A --port B"});
  if (auto error = settle_ports(serial, r.ports)) return refuse({*error});
  auto described = ends_of(r, *std::get<const BandEntry*>(band));
  if (auto* errors = std::get_if<std::vector<std::string>>(&described)) return refuse(*errors);
  std::array<End, 2> ends = std::get<std::array<End, 2>>(described);

  if (r.auto_drive) {
    // In Mode 3, as read does; the lines are released when each port closes.
    const auto read = read_stations(serial, r, r.ports);
    if (const int* status = std::get_if<int>(&read)) return *status;
    std::array<NamedStation, 2> read_ends;
    for (std::size_t i = 0; i < 2; ++i) {
      ends[i].station = std::get<std::vector<Station>>(read)[i];
      // A register module's key reads 0, which is not its key.
      read_ends[i] = {ends[i].name, ends[i].station, ends[i].station.model != nullptr};
    }
    bool talk = true;
    std::string refusal;
    for (std::size_t i = 0; i < (r.one_way ? 1U : 2U); ++i) {
      const PairVerdict verdict = module_pair(read_ends[i], read_ends[1 - i]);
      talk = talk && verdict.ok;
      for (const std::string& line : pair_lines(ends[i].name, ends[1 - i].name, verdict))
        refusal += line + "\n";
    }
    if (!talk) {
      print_out(refusal);
      print_err("e32ctl: the modules cannot hear each other as they are set: nothing was sent\n");
      return MODULE_FAILED;
    }
  }
  settle_headers(ends);

  std::array<std::unique_ptr<link::SerialPort>, 2> ports;
  // The ports whose lines could not be released, and why: their modules stay in configuration,
  // where nothing goes over the air.
  std::vector<std::string> stuck;
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [baud_code, parity_code] = uart_codes(ends[i].station);
    try {
      ports[i] = serial.open({r.ports[i], static_cast<int>(value_to_label(BAUD_TABLE, baud_code)),
                              READ_SLICE, &stop_requested, parity_code});
    } catch (const link::SerialError& e) {
      print_err("e32ctl: " + r.ports[i] + ": cannot open the port: " + e.what() + "\n");
      return PORT_FAILED;
    }
    if (r.auto_drive) {
      std::optional<std::string> refused;
      const link::LogFn note = [&](const Message& said) {
        if (auto why = lines_refused_why(said)) refused = why;
      };
      link::set_mode3_lines(ports[i].get(), true, false, note, link::steady_clock());
      if (refused) stuck.push_back(r.ports[i] + ": " + stuck_in_configuration(*refused));
    }
  }
  if (!stuck.empty()) {
    std::string lines;
    for (const std::string& line : stuck) lines += "e32ctl: " + line + "\n";
    print_err(lines + "e32ctl: no test message was sent on either port: " +
              mode0_advice("link-test") + "\n");
    return MODULE_FAILED;
  }
  if (r.auto_drive) link::steady_clock().sleep(MODE0_SETTLE);

  // A run of our own, so that probes of an earlier run still on the air are not counted.
  const auto run = static_cast<std::uint8_t>(Clock::now().time_since_epoch().count() & 0x7F);
  std::vector<Direction> directions;
  for (std::size_t i = 0; i < (r.one_way ? 1U : 2U); ++i) {
    Direction& d = directions.emplace_back();
    d.from = &ends[i];
    d.to = &ends[1 - i];
    d.run = static_cast<std::uint8_t>(run | (i == 0 ? 0 : 0x80));
    // Settings given are settings known: why they cannot talk goes beside what the air did.
    if (!r.port_profiles.empty()) {
      const auto& header = d.from->header;
      const Transmission sent =
          header ? fixed_from(d.from->station, (*header)[0] << 8 | (*header)[1], (*header)[2])
                 : transparent_from(d.from->station);
      d.reasons = reasons_not_heard(sent, d.to->station);
    }
  }
  try {
    LinkTest test(r, std::move(ports));
    for (std::size_t i = 0; i < directions.size() && !stop_requested(); ++i)
      test.run(directions[i], i, 1 - i);
  } catch (const std::runtime_error& e) {
    print_err(std::string("e32ctl: ") + e.what() + "\n");
    return MODULE_FAILED;
  }
  if (auto stopped = stopped_status()) return *stopped;

  bool enough = true;
  QJsonArray json;
  std::string text;
  for (const Direction& d : directions) {
    enough = enough && static_cast<double>(d.received) * 100.0 >=
                           static_cast<double>(r.min_success) * static_cast<double>(d.sent);
    json.append(direction_json(d));
    for (const std::string& line : direction_lines(d)) text += line + "\n";
  }
  print_out(r.json ? json_text(QJsonObject{{QStringLiteral("directions"), json}}) : text);
  return enough ? DONE : MODULE_FAILED;
}

}  // namespace e32::cli
