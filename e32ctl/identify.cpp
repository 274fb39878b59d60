// e32ctl identify: which family answers on a port, at which pins, and what its answer says of
// the model. Only reads are sent; nothing is written to the module.
#include "e32ctl/identify.hpp"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "e32ctl/commands.hpp"
#include "e32ctl/module_commands.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/stop.hpp"
#include "protocol/modes.hpp"
#include "protocol/profile.hpp"
#include "protocol/registers.hpp"
#include "protocol/replies.hpp"

namespace e32::cli {
namespace {

// The pins tried: each family's configuration pins, in the order of the families, once each.
std::vector<ModePins> configuration_pins() {
  std::vector<ModePins> pins;
  for (const Family& f : FAMILIES) {
    if (std::find(pins.begin(), pins.end(), f.configuration) == pins.end())
      pins.push_back(f.configuration);
  }
  return pins;
}

std::string pins_text(ModePins pins) {
  return std::string("M0 ") + (pins.m0 ? "high" : "low") + ", M1 " + (pins.m1 ? "high" : "low") +
         " (Mode " + std::to_string(mode_number(pins)) + ")";
}

QString q(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

struct Found {
  const Family* family = nullptr;
  std::optional<ModePins> pins;  // none: as they were
  std::string said;              // what the answer says of the model, for a person
  QJsonObject json;
};

class Identify {
 public:
  Identify(link::SerialPort& port, const Job& job) : port_(port), job_(job) {}

  // The reply to one read at `pins` (none: as they are), or none for no answer at all.
  std::optional<Bytes> ask(ByteView command, std::size_t len, const std::string& label,
                           std::optional<ModePins> pins) {
    if (stop_requested()) return std::nullopt;
    const link::LogFn log = [this](const Message& said) {
      if (job_.trace)
        job_.trace(said);
      else if (said.id() == link::LINES_REFUSED && job_.warn)
        job_.warn(said);
    };
    const link::Framing framing{pins.value_or(link::MODE3_PINS), {}};
    auto result = link::run_transaction(port_, pins.has_value(), command, len, label, log, framing);
    device_gone_ = device_gone_ || result.device_gone;
    if (!result.reply || result.reply->empty()) return std::nullopt;
    return result.reply;
  }

  // An E32's record, then its version record for the band.
  std::optional<Found> as_e32(std::optional<ModePins> pins) {
    const auto reply = ask(CMD_READ_PARAMS, PARAM_REPLY_LEN, "READ PARAMS", pins);
    if (!reply || reply->size() < PARAM_REPLY_LEN || param_reply_doubt(*reply)) return std::nullopt;
    const ParamFrame frame = *ParamFrame::from_bytes(*reply);
    Found found{&family(FamilyId::e32), pins, {}, {}};
    found.json.insert(QStringLiteral("channel"), frame.chan);
    const auto version = ask(CMD_READ_VERSION, VERSION_REPLY_LEN, "READ VERSION", pins);
    const auto info =
        version && !version_reply_doubt(*version) ? decode_version(*version) : std::nullopt;
    const BandEntry* band = info ? band_of_freq_code(info->freq_code) : nullptr;
    if (info) {
      found.said = english(version_line(*info));
      found.json.insert(QStringLiteral("frequency_band"), json_string(band_text(info->freq_code)));
      found.json.insert(QStringLiteral("firmware"), json_string("0x" + hex_byte(info->firmware)));
      found.json.insert(QStringLiteral("features"), json_string("0x" + hex_byte(info->features)));
    } else {
      found.said = "no version record";
    }
    found.json.insert(QStringLiteral("band"),
                      band != nullptr ? QJsonValue(q(band_key(*band))) : QJsonValue());
    // The features byte means a power class on some kinds and the interface on others: the
    // band and the channel alone narrow the models.
    add_models(found, band, frame.chan);
    return found;
  }

  // A register family's record: an E22's has 9 registers, an E220 refuses a read past its 8.
  std::optional<Found> as_registers(const Family& f, std::optional<ModePins> pins) {
    const RegisterLayout& layout = *f.registers;
    const auto reply =
        ask(read_record_frame(layout), register_reply_len(layout.length), "READ REGISTERS", pins);
    if (!reply) return std::nullopt;
    const RegisterReply parsed = parse_register_reply(*reply, 0x00, layout.length);
    if (parsed.kind != ReplyKind::answered) return std::nullopt;
    Found found{&f, pins, {}, {}};
    const int channel = parsed.data[channel_register(layout)];
    found.json.insert(QStringLiteral("channel"), channel);
    // Both bands have channels 0 to 80: the band is told only where one band alone has it.
    const BandEntry* band = nullptr;
    bool bands_differ = false;
    for (const Model& m : MODELS) {
      if (m.family != f.id || channel > m.band.max_channel) continue;
      bands_differ = bands_differ || (band != nullptr && band != &band_of_model(m));
      band = &band_of_model(m);
    }
    if (bands_differ) band = nullptr;
    found.said = "channel " + std::to_string(channel) +
                 (band != nullptr ? ", which only the " + band_key(*band) + " band has"
                                  : ", which does not tell the band");
    found.json.insert(QStringLiteral("band"),
                      band != nullptr ? QJsonValue(q(band_key(*band))) : QJsonValue());
    add_models(found, band, channel);
    return found;
  }

  // The models of the family that can be it: of the band, when known, and with the channel.
  static void add_models(Found& found, const BandEntry* band, int channel) {
    std::vector<std::string> names;
    for (const Model& m : MODELS) {
      if (m.family != found.family->id || channel > m.band.max_channel) continue;
      if (band != nullptr && &band_of_model(m) != band) continue;
      names.emplace_back(m.name);
    }
    found.said += "; the models it can be: " + joined_names(names);
    found.json.insert(QStringLiteral("models"), json_texts(names));
  }

  static std::string joined_names(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
  }

  // Each family's read at the pins as they are, or with auto-drive at each family's own pins.
  std::optional<Found> run() {
    if (!job_.request->auto_drive) return try_families(std::nullopt, std::nullopt);
    for (const ModePins pins : configuration_pins()) {
      if (auto found = try_families(pins, pins)) return found;
    }
    return std::nullopt;
  }

  [[nodiscard]] bool device_gone() const { return device_gone_; }

 private:
  // The families whose configuration is `only` (every family for none), read at `pins`. The
  // E32's read comes first: an E22 or E220 answers it FF FF FF, or not at all.
  std::optional<Found> try_families(std::optional<ModePins> pins, std::optional<ModePins> only) {
    for (const Family& f : FAMILIES) {
      if (only && f.configuration != *only) continue;
      if (device_gone_ || stop_requested()) return std::nullopt;
      auto found = f.registers == nullptr ? as_e32(pins) : as_registers(f, pins);
      if (found) return found;
    }
    return std::nullopt;
  }

  static std::size_t channel_register(const RegisterLayout& layout) {
    for (const RegisterPlace& place : layout.places) {
      if (place.field == RegisterField::channel) return place.reg;
    }
    return 0;
  }

  link::SerialPort& port_;
  const Job& job_;
  bool device_gone_ = false;
};

}  // namespace

Outcome identify_on_port(link::SerialPort& port, const Job& job) {
  Identify identify(port, job);
  const auto found = identify.run();
  Outcome out;
  if (!found) {
    out.status = MODULE_FAILED;
    out.device_gone = identify.device_gone();
    out.error = job.request->auto_drive
                    ? "no module answered at any family's configuration pins"
                    : "no module answered at the pins as they are; give --auto-drive to try "
                      "each family's configuration pins";
    return out;
  }
  const std::string where = found->pins ? pins_text(*found->pins) : "the pins as they are";
  out.lines.push_back(std::string(found->family->name) + " at " + where + "; " + found->said);
  QJsonObject json = found->json;
  json.insert(QStringLiteral("family"), q(found->family->name));
  if (found->pins) {
    json.insert(QStringLiteral("m0"), found->pins->m0);
    json.insert(QStringLiteral("m1"), found->pins->m1);
    json.insert(QStringLiteral("mode"), mode_number(*found->pins));
  } else {
    json.insert(QStringLiteral("m0"), QJsonValue());
    json.insert(QStringLiteral("m1"), QJsonValue());
    json.insert(QStringLiteral("mode"), QJsonValue());
  }
  out.result = json;
  return out;
}

int identify_command(link::SerialSystem& serial, Request r) {
  install_stop_handlers();
  if (auto error = settle_ports(serial, r.ports)) return refuse({*error});
  const auto outcomes = run_ports(serial, r, std::vector<WritePlan>(r.ports.size()));
  int status = DONE;
  QJsonArray array;
  std::string text;
  for (std::size_t i = 0; i < r.ports.size(); ++i) {
    const Outcome& o = outcomes[i];
    status = std::max(status, o.status);
    if (o.status == DONE) {
      for (const std::string& line : o.lines) text += r.ports[i] + ": " + line + "\n";
    } else {
      print_err("e32ctl: " + r.ports[i] + ": " + o.error + "\n");
    }
    array.append(port_entry(r.ports[i], o));
  }
  print_out(r.json ? json_text(array) : text);
  return stopped_status().value_or(status);
}

}  // namespace e32::cli
