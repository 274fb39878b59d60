/*
 * Reads, writes and verifies the register record of a module on an open port, and turns each
 * result into printed lines and JSON. The two entry points at the end build a RegisterSession; one
 * dispatches on the command, the other only tries a read. Every exchange goes through the
 * session's ask, which gives back either the bare register data or a Failure with its text. A
 * write starts with a read, lays the wanted settings over what the module holds, passes the gate,
 * sends one frame and, if asked, reads back until the record matches. The session keeps references
 * only, so port, job and model must outlive it.
 */
#include "e32ctl/register_jobs.hpp"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <variant>

#include "e32ctl/output.hpp"
#include "e32ctl/stop.hpp"
#include "protocol/registers.hpp"

namespace e32::cli {
namespace {

using link::SerialPort;

// Why a module of the family may not answer at all: most often the pins of another family.
std::string no_answer_causes(const Family& family) {
  // The pin levels come from the family's own table entry, so a family configured with M0 low and
  // M1 high reads "M0 low and M1 high".
  const std::string pins = std::string("M0 ") + (family.configuration.m0 ? "high" : "low") +
                           " and M1 " + (family.configuration.m1 ? "high" : "low");
  return "Likely causes: the module is not in the configuration mode of an " +
         std::string(family.name) + " (" + pins +
         ": set them so, or wire RTS to M0 and DTR to M1 and give --auto-drive), it is of "
         "another family than --model gives, TX and RX are not crossed (module TXD to adapter "
         "RXD, RXD to TXD), or the line is not at 9600 baud.";
}

// One port's conversation in register commands. The jobs below hold no port themselves: they ask
// this class for data and use its model, family and layout to interpret it.
class RegisterSession {
 public:
  // The family's registers pointer is dereferenced here, so the model must be of a family that has
  // a register layout. layout_ is built from family_, which works because family_ is declared
  // before it.
  RegisterSession(SerialPort& port, const Job& job, const Model& model)
      : port_(port),
        job_(job),
        model_(model),
        family_(family_of(model)),
        layout_(*family_.registers) {}

  // Log and result texts of record frames go through here, since the layout tells the masking
  // where the key lies.
  [[nodiscard]] std::string text(ByteView frame) const { return masked_hex_text(frame, layout_); }

  // The data of the registers a command asked for or wrote, or why there is none.
  std::variant<Bytes, Failure> ask(ByteView command, std::uint8_t addr, std::uint8_t len,
                                   const std::string& label) {
    // Checked before each command, so a stop that arrives between the first read and the write of
    // write_job ends the job with nothing written.
    if (stop_requested())
      return Failure{MODULE_FAILED,
                     "stopped by " + stop_cause() + " before " + label + " was sent"};
    std::string error;
    // The transaction reports through this callback while it runs. An ERROR_DURING text is kept
    // because it is preferred below to the transaction's final error. Refused lines go to warn
    // only when there is no trace, which would have shown them already.
    const link::LogFn log = [&](const Message& said) {
      if (said.id() == link::ERROR_DURING) error = english(said);
      if (job_.trace)
        job_.trace(said);
      else if (said.id() == link::LINES_REFUSED && job_.warn)
        job_.warn(said);
    };
    // Gives the transaction the pin levels of this family's configuration mode and the masked form
    // in which to log frames.
    const link::Framing framing{family_.configuration,
                                [this](ByteView bytes) { return text(bytes); }};
    const auto result = link::run_transaction(port_, job_.request->auto_drive, command,
                                              register_reply_len(len), label, log, framing);
    // No reply object means the transaction itself failed, perhaps because the device went away. A
    // module that merely stays silent does yield a reply, which is parsed below as no_reply.
    if (!result.reply)
      return Failure{MODULE_FAILED, error.empty() ? english(result.error) : error,
                     result.device_gone};
    const Bytes& reply = *result.reply;
    const RegisterReply parsed = parse_register_reply(reply, addr, len);
    switch (parsed.kind) {
      case ReplyKind::answered:
        return parsed.data;
      case ReplyKind::no_reply:
        return Failure{MODULE_FAILED, "no answer to " + label + ". " + no_answer_causes(family_)};
      case ReplyKind::refused:
        // The failures marked answered are those where bytes did come back. probe_registers relies
        // on that mark to tell a module that responds wrongly from one that is silent.
        return Failure{.text = "the module refused " + label +
                               " (FF FF FF): it takes no such command. Is it an " +
                               std::string(family_.name) + "? Check --model.",
                       .answered = true};
      case ReplyKind::short_reply:
        return Failure{.text = "short reply to " + label + ": " + std::to_string(reply.size()) +
                               " of " + std::to_string(register_reply_len(len)) + " bytes (" +
                               text(reply) + "). " + SHORT_CAUSES,
                       .answered = true};
      // Leaves the switch for the return below it, which names the echo that was expected: address
      // 00 and length 2 would call for C1 00 02.
      case ReplyKind::wrong_echo:
        break;
    }
    return Failure{.text = "implausible reply to " + label + ": " + text(reply) + " (not C1 " +
                           hex_byte(addr) + " " + hex_byte(len) + " and the registers). " +
                           "Nothing was loaded.",
                   .answered = true};
  }

  // The record's settings and the frame of its answer, as a log shows it.
  std::variant<std::pair<RegisterSettings, std::string>, Failure> read_record() {
    const Bytes command = read_record_frame(layout_);
    auto data = ask(command, 0x00, layout_.length, "READ REGISTERS");
    if (auto* f = std::get_if<Failure>(&data)) return *f;
    const Bytes& registers = std::get<Bytes>(data);
    // ask hands back the data without its header, so the header is put back for display. The
    // echoed address and length were already checked there, hence they can be rebuilt from the
    // request.
    Bytes reply{REG_REPLY, 0x00, layout_.length};
    reply.insert(reply.end(), registers.begin(), registers.end());
    return std::pair{*decode_record(model_, registers), text(reply)};
  }

  const Model& model() const { return model_; }
  const Family& family() const { return family_; }
  const RegisterLayout& layout() const { return layout_; }

 private:
  SerialPort& port_;
  const Job& job_;
  const Model& model_;
  const Family& family_;
  const RegisterLayout& layout_;
};

std::vector<std::string> settings_lines(const Model& model, const RegisterSettings& settings) {
  std::vector<std::string> lines{"model: " + std::string(model.name),
                                 "family: " + std::string(family_of(model).name)};
  for (const auto& [key, value] : register_profile(model, settings))
    lines.push_back(std::string(key) + ": " + value_text(value));
  return lines;
}

// Reports the record as lines and JSON, and also hands the decoded settings to the caller in
// held_registers.
Outcome read_job(RegisterSession& s) {
  auto record = s.read_record();
  if (auto* f = std::get_if<Failure>(&record)) return failed(*f);
  const auto& [settings, frame] = std::get<std::pair<RegisterSettings, std::string>>(record);
  // A channel may have no known frequency for this model. The line then says "unknown" and the
  // JSON carries null, while the rest of the record is still reported.
  const auto khz = channel_khz(s.model(), settings.channel);
  std::vector<std::string> lines = settings_lines(s.model(), settings);
  lines.push_back("frequency_mhz: " + (khz ? mhz_text(*khz) : std::string("unknown")));
  lines.push_back("frame: " + frame);
  // The division is done in double to keep the fraction: 868125 kHz gives 868.125.
  QJsonObject json = register_profile_object(s.model(), settings);
  json.insert(QStringLiteral("frequency_mhz"),
              khz ? QJsonValue(static_cast<double>(*khz) / KHZ_PER_MHZ) : QJsonValue());
  json.insert(QStringLiteral("frame"), json_string(frame));
  Outcome out = done(json, lines);
  out.held_registers = settings;
  return out;
}

Outcome version_job(RegisterSession& s) {
  const std::string family(s.family().name);
  const auto command = read_product_info_frame(s.layout());
  QJsonObject json{{QStringLiteral("model"), json_string(std::string(s.model().name))},
                   {QStringLiteral("family"), json_string(family)}};
  // A family without the command is not an error: the job succeeds with a null value and sends
  // nothing to the port.
  if (!command) {
    json.insert(QStringLiteral("product_information"), QJsonValue());
    return done(json, {"the " + family +
                       " has no product information and no version command: nothing to read"});
  }
  // The same place supplies the address and length that ask expects echoed, so it must be the one
  // the command was built from.
  const ProductInfoPlace place = s.layout().product_info;
  auto data = s.ask(*command, place.reg, place.length, "READ PRODUCT INFO");
  if (auto* f = std::get_if<Failure>(&data)) return failed(*f);
  const std::string bytes = hex_text(std::get<Bytes>(data));
  json.insert(QStringLiteral("product_information"), json_string(bytes));
  return done(json, {"product information (registers " + hex_byte(place.reg) + "H up): " + bytes,
                     "the maker publishes no meaning of these bytes"});
}

// The settings that differ, as (key, old, new); the key is never among them.
QJsonArray changes_between(const Model& model, const RegisterSettings& was,
                           const RegisterSettings& now, std::vector<std::string>& lines) {
  // Fills two outputs at once: the returned array for JSON and the caller's lines for print. Old
  // and new values are paired by index, which holds only while both profiles come from the same
  // model and list the same keys in the same order.
  QJsonArray changes;
  const auto old_values = register_profile(model, was);
  const auto new_values = register_profile(model, now);
  for (std::size_t i = 0; i < old_values.size(); ++i) {
    const auto& [key, old_value] = old_values[i];
    const ProfileValue& new_value = new_values[i].second;
    if (old_value == new_value) continue;
    lines.push_back(std::string(key) + ": " + value_text(old_value) + " -> " +
                    value_text(new_value));
    changes.append(QJsonObject{{QStringLiteral("field"), json_string(std::string(key))},
                               {QStringLiteral("old"), json_value(old_value)},
                               {QStringLiteral("new"), json_value(new_value)}});
  }
  // Only the printed form says this; the JSON array simply stays empty. It does not stop
  // write_job, which sends the frame even when nothing differs.
  if (changes.isEmpty()) lines.emplace_back("no changes");
  return changes;
}

// What a read-back differs in, as "air_rate 2.4k, asked 0.3k"; the key cannot be read back.
std::string differences(const Model& model, const RegisterSettings& held,
                        const RegisterSettings& asked) {
  std::string out;
  const auto held_values = register_profile(model, held);
  const auto asked_values = register_profile(model, asked);
  for (std::size_t i = 0; i < held_values.size(); ++i) {
    if (held_values[i].second == asked_values[i].second) continue;
    // The separator goes in front of each entry but the first, so two differences read "a 1, asked
    // 2, b 3, asked 4".
    out += (out.empty() ? "" : ", ") + std::string(held_values[i].first) + " " +
           value_text(held_values[i].second) + ", asked " + value_text(asked_values[i].second);
  }
  return out;
}

// The E22 boards that keep 2.4k when 0.3k or 1.2k is written: all else held as asked.
bool kept_low_rate(const Model& model, RegisterSettings held, const RegisterSettings& asked) {
  // Narrows the case to an E22 that holds 2.4k where a low rate was asked; other mismatches get
  // the general message.
  if (model.family != FamilyId::e22 || held.air_rate != "2.4k") return false;
  if (asked.air_rate != "0.3k" && asked.air_rate != "1.2k") return false;
  // held is a copy, so it can be altered: with air rate and key made equal, the comparison covers
  // the remaining settings. Asked 0.3k on channel 18 and held 2.4k on channel 18 gives true; held
  // on channel 20 gives false.
  held.air_rate = asked.air_rate;
  held.key = asked.key;
  return held == asked;
}

// The order matters: read, merge, build, gate, send, verify. Each step before the send can still
// return with the module unchanged.
Outcome write_job(RegisterSession& s, const WritePlan& plan, GatePass& gate) {
  auto record = s.read_record();
  if (auto* f = std::get_if<Failure>(&record)) return failed(*f);
  const RegisterSettings was = std::get<std::pair<RegisterSettings, std::string>>(record).first;
  const Model& model = s.model();
  // Adds to an outcome what was written and what the module is taken to hold. Where no newer
  // reading is given, that is the record read at the start.
  const auto with_held = [&](Outcome out, const std::optional<RegisterSettings>& written,
                             const std::optional<RegisterSettings>& held) {
    out.written_registers = written;
    out.held_registers = held.has_value() ? held : was;
    return out;
  };

  // Starting from the held record lets settings the plan does not name go back as they were, since
  // the frame carries the whole record.
  RegisterSettings asked = was;
  bool save = true;
  lay_register_settings(model, plan.registers, asked, save);
  const Persistence persistence = plan.save ? Persistence::kept : Persistence::until_power_down;
  auto built = write_record_frame(model, asked, persistence);
  if (const auto* refused = std::get_if<RecordRefused>(&built)) {
    (void)gate.pass(true);
    // Every value asked for was judged by the model before: this one is the module's own.
    const RegisterProfileField* option =
        refused->field ? find_register_profile_key(field_name(*refused->field)) : nullptr;
    // The option hint is added only if the refused field has a profile key. Without one, the
    // message names the held value alone.
    return failed({BAD_INPUT, held_beyond_model(model, was, *refused) +
                                  (option != nullptr ? ": give --" + std::string(option->option)
                                                     : std::string()) +
                                  ". Nothing was written."});
  }
  const Bytes frame = std::get<Bytes>(built);
  // The last point at which the write can be held back. A dry run passes the gate too, as its own
  // check comes later.
  if (!gate.pass(false)) {
    auto [status, why] = gate.held_back();
    return failed({status, std::move(why)});
  }

  std::vector<std::string> lines;
  QJsonObject json;
  json.insert(QStringLiteral("model"), json_string(std::string(model.name)));
  // This call also appends the change lines, so its place here sets their order in the printed
  // output.
  json.insert(QStringLiteral("changes"), changes_between(model, was, asked, lines));
  if (asked.key) lines.emplace_back("key: written, never shown");
  json.insert(QStringLiteral("key_written"), asked.key.has_value());
  const std::string frame_text = s.text(frame);
  json.insert(QStringLiteral("frame"), json_string(frame_text));
  json.insert(QStringLiteral("saved"), plan.save);
  lines.push_back("frame: " + frame_text);
  json.insert(QStringLiteral("written"), !plan.dry_run);
  // The module has been read and the real frame built by now; only the sending is left out. A null
  // verified means no read-back took place, as it does for a write without verify.
  if (plan.dry_run) {
    lines.emplace_back("dry run: nothing written");
    json.insert(QStringLiteral("verified"), QJsonValue());
    return done(json, lines);
  }

  const std::string mode = plan.save ? "SAVE" : "NO-SAVE";
  // The length of the data alone, which the answer must echo: with a three-byte header, a 12-byte
  // frame gives 9.
  const auto data_len = static_cast<std::uint8_t>(frame.size() - REG_HEADER_LEN);
  const std::string label = "WRITE REGISTERS (" + mode + ")";
  auto sent = s.ask(frame, 0x00, data_len, label);
  if (auto* f = std::get_if<Failure>(&sent)) return with_held(failed(*f, lines), {}, {});
  lines.push_back("written (" + mode + ")");
  // Used for every outcome once the write has been answered, failures included, so that the caller
  // learns which settings and frame went out even if verification fails.
  const auto finish = [&](Outcome out, const std::optional<RegisterSettings>& held) {
    out.written_text = frame_text;
    return with_held(std::move(out), asked, held);
  };
  if (!plan.verify) {
    // Unread, the module's answer to the write is all there is to go by.
    const Bytes& answered = std::get<Bytes>(sent);
    // The header is rebuilt for the message as in read_record, because ask returned only the data.
    if (!write_answer_holds(s.layout(), frame, answered)) {
      Bytes answer{REG_REPLY, 0x00, data_len};
      answer.insert(answer.end(), answered.begin(), answered.end());
      return finish(
          failed({MODULE_FAILED, "verify failed: the module answered " + label + " with " +
                                     s.text(answer) + ", not the registers written"},
                 lines),
          {});
    }
    json.insert(QStringLiteral("verified"), QJsonValue());
    return finish(done(json, lines), asked);
  }

  // Never the key: the module answers 0 for it.
  RegisterSettings expected = asked;
  expected.key.reset();
  std::variant<std::pair<RegisterSettings, std::string>, Failure> back = Failure{};
  int reads = 0;
  // Each read waits first, the initial one too, to give the module time to settle. A failed or
  // differing read does not end the loop, so a mismatch followed by a match passes; if none
  // matches, the last read decides which failure is reported.
  for (int attempt = 0; attempt < link::VERIFY_READS; ++attempt) {
    link::steady_clock().sleep(link::VERIFY_SETTLE);
    back = s.read_record();
    ++reads;
    const auto* got = std::get_if<std::pair<RegisterSettings, std::string>>(&back);
    if (got != nullptr && got->first == expected) break;
  }
  if (auto* f = std::get_if<Failure>(&back))
    return finish(failed({f->status, "verify failed: " + f->text, f->device_gone}, lines), {});
  const auto& [held, held_frame] = std::get<std::pair<RegisterSettings, std::string>>(back);
  if (held != expected) {
    // Tried before the general mismatch, which would show the difference but not that the board
    // itself refuses the rate. Both pass on the record just read, so the caller gets the actual
    // state and not the earlier one.
    if (kept_low_rate(model, held, expected))
      return finish(failed({MODULE_FAILED, "verify failed: the module holds air rate 2.4k, not " +
                                               expected.air_rate +
                                               ": this board does not take the low rates 0.3k "
                                               "and 1.2k (newer E22 boards keep 2.4k); choose "
                                               "2.4k or faster"},
                           lines),
                    held);
    return finish(failed({MODULE_FAILED, "verify failed: after " + std::to_string(reads) +
                                             " reads the module holds " + held_frame + " (" +
                                             differences(model, held, expected) + ")"},
                         lines),
                  held);
  }
  lines.push_back("verified: the module holds " + held_frame +
                  (asked.key ? " (the key reads 0: it is not compared)" : ""));
  json.insert(QStringLiteral("verified"), true);
  return finish(done(json, lines), held);
}

}  // namespace

// An empty field compares unequal to channel and ends up as "record" in the general message. Only
// the channel case can quote the held value and its range.
std::string held_beyond_model(const Model& model, const RegisterSettings& held,
                              const RecordRefused& refused) {
  const std::string name(model.name);
  if (refused.field == RegisterField::channel)
    return "the module holds channel " + std::to_string(held.channel) + ", outside 0-" +
           std::to_string(model.band.max_channel) + " for the " + name;
  const std::string field = refused.field ? std::string(field_name(*refused.field)) : "record";
  return "the module holds a " + field + " that the " + name + " cannot hold";
}

// The plan is dereferenced for write and provision alone, so those two need job.plan set; the
// request is needed by all. An unsupported command is refused without anything being sent.
Outcome run_register_session(SerialPort& port, const Job& job, const Model& model, GatePass& gate) {
  RegisterSession session(port, job, model);
  const Request& r = *job.request;
  switch (r.command) {
    case Command::read:
      return read_job(session);
    case Command::write:
    case Command::provision:
      return write_job(session, *job.plan, gate);
    case Command::version:
      return version_job(session);
    default:
      return failed({BAD_INPUT, "not a command of the " + std::string(model.name)});
  }
}

// Three results are told apart: registers when the read succeeded, a fault text when the module
// answered wrongly (FF FF FF, for instance), and an empty fault when it did not answer.
// device_gone is passed along so that a lost port is not taken for silence.
Probe probe_registers(SerialPort& port, const Job& job, const Model& model) {
  RegisterSession session(port, job, model);
  auto record = session.read_record();
  if (const auto* got = std::get_if<std::pair<RegisterSettings, std::string>>(&record)) {
    Probe probe;
    probe.registers = got->first;
    return probe;
  }
  const Failure& f = std::get<Failure>(record);
  Probe probe;
  probe.device_gone = f.device_gone;
  probe.fault = f.answered ? f.text : std::string();
  return probe;
}

}  // namespace e32::cli
