/*
 * Runs one command against the module on one serial port and turns what happens into an Outcome
 * with a status, text lines and JSON. run_job opens the port and run_on_port takes one already
 * open; both lead to run_session, which picks the job by command and model. The E32 jobs talk
 * through a Session, whose ask does one transaction and checks the reply before it is decoded.
 * Ports that write together meet at the WriteGate, which a write passes after its reads and checks
 * and before its frame is sent, so that one refused port holds back the others.
 */
#include "e32ctl/port_jobs.hpp"

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>
#include <variant>

#include "e32ctl/identify.hpp"
#include "e32ctl/output.hpp"
#include "e32ctl/register_jobs.hpp"
#include "e32ctl/stop.hpp"
#include "link/aux.hpp"
#include "protocol/replies.hpp"

namespace e32::cli {
namespace {

using link::SerialPort;

const char* const NO_ANSWER_CAUSES =
    "Likely causes: the module is not in Mode 3 (M0 and M1 must be high: tie them high, or wire "
    "RTS to M0 and DTR to M1 and give --auto-drive), TX and RX are not crossed (module TXD to "
    "adapter RXD, RXD to TXD), or the line is not at 9600 baud.";

// The transactions of one job with an E32 module. It keeps references to the port and the job, so
// both must outlive it.
class Session {
 public:
  Session(SerialPort& port, const Job& job) : port_(port), job_(job) {}

  // The whole reply, or why there is none that can be used.
  std::variant<Bytes, Failure> ask(ByteView command, std::size_t len, std::string_view label) {
    // The safe point between two transactions: nothing of this one has been sent.
    if (stop_requested())
      return Failure{MODULE_FAILED,
                     "stopped by " + stop_cause() + " before " + std::string(label) + " was sent"};
    // The text of an ERROR_DURING message is kept here as it passes through the log, and is
    // preferred below to the error of the result.
    std::string error;
    // With a trace, each message goes there, the refused lines among them; without one, only
    // LINES_REFUSED gets out, as a warning, so the same thing is not said twice.
    const link::LogFn log = [&](const Message& said) {
      if (said.id() == link::ERROR_DURING) error = english(said);
      if (job_.trace)
        job_.trace(said);
      else if (said.id() == link::LINES_REFUSED && job_.warn)
        job_.warn(said);
    };
    const auto result =
        link::run_transaction(port_, job_.request->auto_drive, command, len, label, log);
    const std::string name(label);
    // No reply at all means that the transaction itself failed; an empty reply, handled further
    // down, means that it ran and the module said nothing.
    if (!result.reply)
      return Failure{MODULE_FAILED, error.empty() ? english(result.error) : error,
                     result.device_gone};
    const Bytes& reply = *result.reply;
    // A length of 0 marks a command that has no answer, such as RESET or WRITE PARAMS; success
    // then says only that the bytes left the adapter, not that the module took them.
    if (len == 0) {
      // The port closes right after; a close while the adapter still sends may cut the frame.
      try {
        // The limit grows with the command: the fixed wait plus the time its bytes need on the
        // wire.
        port_.drain(link::WRITE_WAIT + link::wire_time(command.size()));
      } catch (const link::SerialError& e) {
        // Left queued, it could still go out while the port closes, or hold the close.
        port_.discard_output();
        return Failure{MODULE_FAILED, name + " may not have left the adapter: " + e.what(),
                       e.device_gone()};
      }
      return reply;
    }
    if (reply.empty())
      return Failure{MODULE_FAILED, "no answer to " + name + ". " + NO_ANSWER_CAUSES};
    // The answer of a register family to a command it cannot take.
    if (register_refusal(reply))
      return Failure{.status = MODULE_FAILED,
                     .text = "the module answered " + name + " with " + hex_text(reply) +
                             ", as an E22 or E220 answers a command it cannot take: this looks "
                             "like an E22 or E220, not an E32; give --model (" +
                             model_names() + ")",
                     .answered = true};
    // This comes after the check for a register family's refusal, since a refusal shorter than
    // `len` would otherwise be reported as a short reply, with the wrong causes.
    if (reply.size() < len)
      return Failure{.status = MODULE_FAILED,
                     .text = "short reply to " + name + ": " + std::to_string(reply.size()) +
                             " of " + std::to_string(len) + " bytes (" + hex_text(reply) + "). " +
                             SHORT_CAUSES,
                     .answered = true};
    // The expected length picks the check, and whatever is not a parameter record is judged as a
    // version record. A command with a reply of another kind needs a case of its own here.
    const auto doubt =
        len == PARAM_REPLY_LEN ? param_reply_doubt(reply) : version_reply_doubt(reply);
    if (doubt)
      return Failure{.status = MODULE_FAILED,
                     .text = "implausible reply to " + name + ": " + hex_text(reply) + " (" +
                             english(*doubt) + "). Likely causes: " +
                             std::string(DOUBTFUL_REPLY_CAUSES.english()) + ". Nothing was loaded.",
                     .answered = true};
    return reply;
  }

  std::variant<ParamFrame, Failure> read_record() {
    auto reply = ask(CMD_READ_PARAMS, PARAM_REPLY_LEN, "READ PARAMS");
    if (auto* f = std::get_if<Failure>(&reply)) return *f;
    // The dereference rests on ask, which has let through only a reply that is long enough and
    // raised no doubt; a looser check there would make this one unsafe.
    return *ParamFrame::from_bytes(std::get<Bytes>(reply));
  }

  std::variant<VersionInfo, Failure> read_version() {
    auto reply = ask(CMD_READ_VERSION, VERSION_REPLY_LEN, "READ VERSION");
    if (auto* f = std::get_if<Failure>(&reply)) return *f;
    // As in read_record, ask has already refused the replies that could not be decoded.
    return *decode_version(std::get<Bytes>(reply));
  }

  // After a command that is not answered: the frame must have left before AUX can tell.
  std::optional<Failure> wait_aux(link::InputLine line, std::vector<std::string>& lines) {
    const std::string name(link::input_line_name(line));
    try {
      port_.drain(link::WRITE_WAIT);
    } catch (const link::SerialError& e) {
      return Failure{MODULE_FAILED,
                     std::string("could not wait for the command to leave: ") + e.what(),
                     e.device_gone()};
    }
    // Two different failures follow: `error` means that the line could not be read, while no error
    // and not high means that it was read until the limit and stayed low.
    const auto wait = link::wait_for_aux(port_, line, link::AUX_LIMIT);
    if (!wait.error.empty())
      return Failure{MODULE_FAILED, "could not read AUX on " + name + ": " + wait.error};
    if (!wait.high)
      return Failure{MODULE_FAILED, "AUX on " + name + " did not go high within " +
                                        std::to_string(link::AUX_LIMIT.count()) + " ms"};
    // Set only on success, so a caller may report it as aux_ms once this has returned no failure.
    aux_took = wait.took;
    lines.push_back("AUX high after " + std::to_string(wait.took.count()) + " ms (" + name + ")");
    return std::nullopt;
  }

  // Before settings of the band `asked` are written: a module whose version record gives the
  // other band is refused; one whose record cannot tell is written as asked, and that is said
  // once for the job.
  std::optional<Failure> check_band(const BandEntry& asked) {
    auto version = read_version();
    std::optional<std::uint8_t> code;
    // Why the band cannot be told, for the warning. A failure text is cut at its first \". \", so
    // \"no answer to READ VERSION. Likely causes: ...\" gives \"could not be read (no answer to
    // READ VERSION)\"; a text without that mark is kept whole.
    std::string why;
    if (const auto* f = std::get_if<Failure>(&version)) {
      // A lost device or a stop ends the job; other failures to read the version do not, since the
      // band was given by the user and the write can go on without the check.
      if (f->device_gone || stop_requested()) return *f;
      // Its first sentence: the causes that follow are those of a module that answers nothing.
      why = "could not be read (" + f->text.substr(0, f->text.find(". ")) + ")";
    } else {
      code = std::get<VersionInfo>(version).freq_code;
      why = "is unknown (frequency band " + band_text(*code) + ")";
    }
    // Null both when the record could not be read and when its code names no known band. Bands are
    // compared by address below, so `asked` must be the table's own entry and not a copy.
    const BandEntry* module = code ? band_of_freq_code(*code) : nullptr;
    if (module != nullptr && module != &asked)
      return Failure{.status = BAD_INPUT,
                     .text = "the module's band is " + band_key(*module) + " (frequency band " +
                             band_text(*code) + "), not " + band_key(asked) +
                             " as the profile or --band gives. Nothing was written.",
                     .other_band = true};
    // The order of the tests matters: the flag is taken only when there is someone to warn and the
    // band is unknown. The exchange is atomic, so of several ports that get here at once just one
    // finds it false and speaks.
    if (module == nullptr && job_.warn && !job_.band_unchecked_said->exchange(true))
      job_.warn(as_it_is("the module's band " + why + ": the " + band_key(asked) +
                         " band's settings are written without a check of the band"));
    return std::nullopt;
  }

  std::chrono::milliseconds aux_took{0};

 private:
  SerialPort& port_;
  const Job& job_;
};

std::string band_name(const BandEntry* band) {
  return band != nullptr ? band_key(*band) : "unknown";
}

// The band is passed apart from the form, because a form must have some band even when the
// module's is unknown; the line then says \"unknown\" and not the band the form was filled with.
void profile_lines(const FormTexts& form, const BandEntry* band, std::vector<std::string>& lines) {
  for (const auto& [key, value] : form_profile(form))
    lines.push_back(std::string(key) + ": " +
                    (key == "band" ? band_name(band) : value_text(value)));
}

// An E32 model's record: its model and family, its own power, and its channel's frequency by
// its own plan.
Outcome model_read(const Model& model, const FormTexts& form, const ParamFrame& frame) {
  std::vector<std::string> lines{"model: " + std::string(model.name),
                                 "family: " + std::string(family_of(model).name)};
  for (const auto& [key, value] : model_form_profile(model, form))
    lines.push_back(std::string(key) + ": " + value_text(value));
  // A channel outside the model's plan has no frequency: the text then says \"unknown\" and the
  // JSON holds null. Otherwise 868125 kHz is given as 868.125 in the JSON.
  const auto khz = channel_khz(model, frame.chan);
  lines.push_back("frequency_mhz: " + (khz ? mhz_text(*khz) : std::string("unknown")));
  lines.push_back("frame: " + hex_text(frame.bytes()));
  QJsonObject json = model_profile_object(model, form);
  json.insert(QStringLiteral("frequency_mhz"),
              khz ? QJsonValue(static_cast<double>(*khz) / KHZ_PER_MHZ) : QJsonValue());
  json.insert(QStringLiteral("frame"), json_string(hex_text(frame.bytes())));
  Outcome out = done(json, lines);
  out.held = frame;
  return out;
}

// Reads the record and, when the request gives no band, the version record too, since the
// parameter record does not tell the band. If that second read fails, the whole job fails, though
// the record was read.
Outcome read_job(Session& s, const Request& r) {
  auto record = s.read_record();
  if (auto* f = std::get_if<Failure>(&record)) return failed(*f);
  const ParamFrame frame = std::get<ParamFrame>(record);
  const BandEntry* band = r.band ? band_of_key(*r.band) : nullptr;
  std::vector<std::string> lines;
  if (!r.band) {
    auto version = s.read_version();
    if (auto* f = std::get_if<Failure>(&version)) return failed(*f);
    band = band_of_freq_code(std::get<VersionInfo>(version).freq_code);
  }
  // An unknown band takes the defaults of the table's first one, just to have a whole form to lay
  // the frame over; `band` stays null, so that neither the band nor a frequency is reported from
  // it.
  FormTexts form = factory_defaults(band != nullptr ? *band : BAND_TABLE.front());
  apply_frame_to_form(frame, form);
  if (r.chosen != nullptr) return model_read(*r.chosen, form, frame);
  std::optional<int> freq;
  if (band != nullptr) freq = frequency_mhz(*band, frame.chan);
  profile_lines(form, band, lines);
  lines.push_back("frequency_mhz: " + (freq ? std::to_string(*freq) : std::string("unknown")));
  lines.push_back("frame: " + hex_text(frame.bytes()));
  QJsonObject json = profile_object(form, band != nullptr);
  json.insert(QStringLiteral("frame"), json_string(hex_text(frame.bytes())));
  json.insert(QStringLiteral("frequency_mhz"),
              freq.has_value() ? QJsonValue(freq.value()) : QJsonValue());
  Outcome out = done(json, lines);
  out.held = frame;
  return out;
}

// A band code that is not known is no failure here: the raw code is still printed, with
// \"unknown\" in the text and null in the JSON for the band.
Outcome version_job(Session& s) {
  auto version = s.read_version();
  if (auto* f = std::get_if<Failure>(&version)) return failed(*f);
  const VersionInfo info = std::get<VersionInfo>(version);
  const BandEntry* band = band_of_freq_code(info.freq_code);
  QJsonObject json{{QStringLiteral("frequency_band"), json_string(band_text(info.freq_code))},
                   {QStringLiteral("firmware"), json_string("0x" + hex_byte(info.firmware))},
                   {QStringLiteral("features"), json_string("0x" + hex_byte(info.features))},
                   {QStringLiteral("band"),
                    band != nullptr ? QJsonValue(json_string(band_key(*band))) : QJsonValue()}};
  return done(json, {english(version_line(info)), "band: " + band_name(band)});
}

Outcome reset_job(Session& s, const Request& r) {
  auto sent = s.ask(CMD_RESET, 0, "RESET");
  if (auto* f = std::get_if<Failure>(&sent)) return failed(*f);
  std::vector<std::string> lines{"reset sent"};
  QJsonObject json{{QStringLiteral("reset"), true}};
  if (r.wait_aux) {
    // The lines go along with the failure, so that \"reset sent\" is still shown when only the
    // wait for AUX failed.
    if (auto f = s.wait_aux(*r.wait_aux, lines)) return failed(*f, lines);
    json.insert(QStringLiteral("aux_ms"), static_cast<qint64>(s.aux_took.count()));
  }
  return done(json, lines);
}

// The settings that differ, as (key, old, new); the band and the save mode are no settings of
// the record.
// An E32 model's settings with its own power; a module without one as the form has them.
std::vector<std::pair<std::string_view, ProfileValue>> settings_of(const Model* model,
                                                                   const FormTexts& form) {
  return model != nullptr ? model_form_profile(*model, form) : form_profile(form);
}

// Adds a line for each setting that differs, or \"no changes\", and returns the same differences
// for the JSON. Both forms go through settings_of with the same model, so their values are
// compared in the same terms.
QJsonArray changes_between(const Model* model, const FormTexts& was, const FormTexts& now,
                           std::vector<std::string>& lines) {
  QJsonArray changes;
  const auto old_values = settings_of(model, was);
  const auto new_values = settings_of(model, now);
  for (std::size_t i = 0; i < old_values.size(); ++i) {
    // The lists are matched by position: settings_of must give its entries in the order of
    // PROFILE_FIELDS, or a value would be reported under another setting's key.
    const ProfileField& field = PROFILE_FIELDS[i];
    if (field.key == "band" || field.key == "save") continue;
    const ProfileValue& old_value = old_values[i].second;
    const ProfileValue& new_value = new_values[i].second;
    if (old_value == new_value) continue;
    lines.push_back(std::string(field.key) + ": " + value_text(old_value) + " -> " +
                    value_text(new_value));
    changes.append(QJsonObject{{QStringLiteral("field"), json_string(std::string(field.key))},
                               {QStringLiteral("old"), json_value(old_value)},
                               {QStringLiteral("new"), json_value(new_value)}});
  }
  if (changes.isEmpty()) lines.emplace_back("no changes");
  return changes;
}

// Reads the record, settles the band, lays the plan's settings over what the module holds, passes
// the gate, writes and reads back. Nothing that changes the module is sent before the gate is
// passed.
Outcome write_job(Session& s, const Request& r, const WritePlan& plan, GatePass& gate) {
  auto record = s.read_record();
  if (auto* f = std::get_if<Failure>(&record)) return failed(*f);
  const ParamFrame current = std::get<ParamFrame>(record);
  // Whatever becomes of the write, what the module was last seen to hold.
  const auto with_frames = [&](Outcome out, std::optional<ParamFrame> written,
                               std::optional<ParamFrame> held) {
    out.written = written;
    out.held = held.has_value() ? held : current;
    return out;
  };

  const BandEntry* band = nullptr;
  for (const auto& [field, value] : plan.settings) {
    // The loop has no break, so the last band in the plan counts, as it does when the settings are
    // applied in order below.
    if (field->key == "band") band = band_of_key(std::get<std::string>(value));
  }
  if (band != nullptr) {
    if (auto refused = s.check_band(*band)) {
      // Only a refusal of the input, here the other band, is reported to the gate as a refusal; a
      // module that failed is a failure of this port and not of what was asked.
      if (refused->status == BAD_INPUT) (void)gate.pass(true);
      return failed(*refused);
    }
  } else {
    auto version = s.read_version();
    // Unlike in check_band, a version that cannot be read ends the write: no band was given, so
    // there is nothing else to take it from.
    if (auto* f = std::get_if<Failure>(&version)) return failed(*f);
    const auto code = std::get<VersionInfo>(version).freq_code;
    band = band_of_freq_code(code);
    if (band == nullptr) {
      (void)gate.pass(true);
      return failed({BAD_INPUT, "the module's band is unknown (frequency band " + band_text(code) +
                                    "): give --band 400 or --band 900. Nothing was written."});
    }
  }

  FormTexts was = factory_defaults(*band);
  apply_frame_to_form(current, was);
  // The new form starts as a copy of the old one, so a setting the plan does not name keeps the
  // module's value.
  FormTexts asked = was;
  // Three steps, the later winning: saving is the default, a save mode among the plan's settings
  // replaces it, and a plan that is not to save overrides both.
  asked.save = value_to_label(SAVE_TABLE, HEAD_SAVE);
  for (const auto& [field, value] : plan.settings) (void)set_profile_value(*field, value, asked);
  if (!plan.save) asked.save = value_to_label(SAVE_TABLE, HEAD_NO_SAVE);
  const auto gathered = gather_param_frame(asked);
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered)) {
    (void)gate.pass(true);
    return failed({BAD_INPUT, english(invalid->text) + " Nothing was written."});
  }
  const ParamFrame frame = std::get<ParamFrame>(gathered);
  // Waits here until the other ports have had their say. A dry run passes too, so it reports the
  // same refusals as the real write would.
  if (!gate.pass(false)) {
    auto [status, why] = gate.held_back();
    return failed({status, std::move(why)});
  }

  std::vector<std::string> lines;
  QJsonObject json;
  const Model* model = r.chosen;
  if (model != nullptr) {
    lines.push_back("model: " + std::string(model->name));
    json.insert(QStringLiteral("model"), json_string(std::string(model->name)));
  }
  json.insert(QStringLiteral("changes"), changes_between(model, was, asked, lines));
  json.insert(QStringLiteral("frame"), json_string(hex_text(frame.bytes())));
  json.insert(QStringLiteral("saved"), frame.head == HEAD_SAVE);
  lines.push_back("frame: " + hex_text(frame.bytes()));
  json.insert(QStringLiteral("written"), !plan.dry_run);
  // A dry run has read the module but sends no frame. \"verified\" is null, which means not
  // checked, as opposed to a check that failed.
  if (plan.dry_run) {
    lines.emplace_back("dry run: nothing written");
    json.insert(QStringLiteral("verified"), QJsonValue());
    return done(json, lines);
  }

  const std::string mode = frame.head == HEAD_SAVE ? "SAVE" : "NO-SAVE";
  auto sent = s.ask(frame.bytes(), 0, "WRITE PARAMS (" + mode + ")");
  // The frame is not counted as written when sending it failed; `held` falls back to the record
  // read at the start.
  if (auto* f = std::get_if<Failure>(&sent)) return with_frames(failed(*f, lines), {}, {});
  lines.push_back("written (" + mode + ")");
  if (r.wait_aux) {
    // Here the frame did leave, so it counts as written, but nothing was read since: `held` is
    // still the old record.
    if (auto f = s.wait_aux(*r.wait_aux, lines)) return with_frames(failed(*f, lines), frame, {});
    json.insert(QStringLiteral("aux_ms"), static_cast<qint64>(s.aux_took.count()));
  }
  // Without a read back, the module is taken to hold what was sent, and \"verified\" is null.
  if (!plan.verify) {
    json.insert(QStringLiteral("verified"), QJsonValue());
    return with_frames(done(json, lines), frame, frame);
  }

  // A module busy applying the write may not answer, or answer its old record, for a while.
  // One that sends the written frame back late may have it taken for the answer to a read: a
  // read that holds the frame is read again at once, and only the two together are the record,
  // since after an echo comes the answer it stood in for.
  const auto holds = [&frame](const std::variant<ParamFrame, Failure>& read) {
    const auto* got = std::get_if<ParamFrame>(&read);
    return got != nullptr && record_holds(frame, *got);
  };
  std::variant<ParamFrame, Failure> back = Failure{MODULE_FAILED, {}};
  int reads = 0;
  // Say the first read gives the old record, and the next two give the frame: attempt 0 goes on,
  // attempt 1 reads twice and breaks, after 3 reads. If the second of a pair differs, the first
  // was perhaps an echo and the next attempt starts over. When the attempts run out, `back` is the
  // last read, whatever it gave.
  for (int attempt = 0; attempt < link::VERIFY_READS; ++attempt) {
    // A high AUX has already shown that the module is ready, so the first attempt skips the pause
    // if it was waited for; later attempts always pause.
    if (!r.wait_aux || attempt > 0) link::steady_clock().sleep(link::VERIFY_SETTLE);
    back = s.read_record();
    ++reads;
    if (!holds(back)) continue;
    back = s.read_record();
    ++reads;
    if (holds(back)) break;
  }
  if (auto* f = std::get_if<Failure>(&back))
    return with_frames(failed({f->status, "verify failed: " + f->text, f->device_gone}, lines),
                       frame, {});
  const ParamFrame got = std::get<ParamFrame>(back);
  if (!record_holds(frame, got)) {
    // Starting from the form that was asked keeps whatever the record does not carry equal on both
    // sides, so that only real differences are named.
    FormTexts held = asked;
    apply_frame_to_form(got, held);
    std::string differ;
    const auto held_values = settings_of(model, held);
    const auto asked_values = settings_of(model, asked);
    for (std::size_t i = 0; i < held_values.size(); ++i) {
      const ProfileField& field = PROFILE_FIELDS[i];
      if (field.key == "band" || field.key == "save") continue;
      const ProfileValue& held_value = held_values[i].second;
      const ProfileValue& asked_value = asked_values[i].second;
      if (held_value == asked_value) continue;
      differ += (differ.empty() ? "" : ", ") + std::string(field.key) + " " +
                value_text(held_value) + ", asked " + value_text(asked_value);
    }
    return with_frames(
        failed({MODULE_FAILED, "verify failed: after " + std::to_string(reads) +
                                   " reads the module holds " + hex_text(got.bytes()) + ", not " +
                                   hex_text(frame.bytes()) + " (" + differ + ")"},
               lines),
        frame, got);
  }
  lines.push_back("verified: the module holds " + hex_text(got.bytes()));
  json.insert(QStringLiteral("verified"), true);
  return with_frames(done(json, lines), frame, got);
}

}  // namespace

// Counts this port in and blocks until the last one has reported, then gives all of them the same
// answer. With three ports, of which the second refuses, left_ goes 3, 2, 1, 0 and all three get
// false. Each port must be counted exactly once, here or in never_comes: one left out would keep
// the others waiting for good.
bool WriteGate::all_accepted(bool refused) {
  std::unique_lock lock(mutex_);
  refused_ = refused_ || refused;
  if (--left_ == 0) all_said_.notify_all();
  all_said_.wait(lock, [this] { return left_ == 0; });
  return !refused_ && !missing_;
}

// Counts a port in without waiting, for one that will not report itself. It may be the last one
// awaited, so it has to wake the others as well.
void WriteGate::never_comes() {
  const std::lock_guard lock(mutex_);
  missing_ = true;
  if (--left_ == 0) all_said_.notify_all();
}

std::pair<int, std::string> WriteGate::held_back() const {
  const std::lock_guard lock(mutex_);
  // A port that is missing is named before a refusal when both happened, and the status differs: a
  // module failure, not bad input.
  if (missing_) return {MODULE_FAILED, "another port could not be started. Nothing was written."};
  return {BAD_INPUT, "the input for another port was refused. Nothing was written."};
}

namespace {

Outcome run_session(SerialPort& port, const Job& job, GatePass& gate);

// Closes the port as a stop asks: what was written whole is given the time to leave, what is
// still queued after that is thrown away, so that the close neither cuts a frame nor waits on it.
class ClosingPort {
 public:
  explicit ClosingPort(std::unique_ptr<SerialPort> port) : port_(std::move(port)) {}
  ClosingPort(const ClosingPort&) = delete;
  ClosingPort& operator=(const ClosingPort&) = delete;
  // The body runs before port_ is destroyed, so the port is still open here. Without a stop there
  // is nothing to do, since ask has already drained or discarded a command that has no answer.
  ~ClosingPort() {
    if (!stop_requested()) return;
    // Nothing may be thrown out of a destructor, as that would end the program, so even an
    // unexpected error only leads on to the discard.
    try {
      port_->drain(link::WRITE_WAIT + link::wire_time(PARAM_REPLY_LEN));
    } catch (...) {  // what did not leave is thrown away below
    }
    port_->discard_output();
  }
  SerialPort& operator*() const { return *port_; }

 private:
  std::unique_ptr<SerialPort> port_;
};

}  // namespace

Outcome done(QJsonValue result, std::vector<std::string> lines) {
  Outcome out;
  out.result = std::move(result);
  out.lines = std::move(lines);
  return out;
}

// `answered` is not carried into the Outcome; probe_record takes it from the Failure itself.
Outcome failed(Failure f, std::vector<std::string> lines) {
  Outcome out;
  out.status = f.status;
  out.error = std::move(f.text);
  out.lines = std::move(lines);
  out.device_gone = f.device_gone;
  out.other_band = f.other_band;
  return out;
}

// An entry has either \"result\" or \"error\", never both, and \"ok\" tells which.
QJsonObject port_entry(const std::string& port, const Outcome& o) {
  QJsonObject entry{{QStringLiteral("port"), json_string(port)},
                    {QStringLiteral("ok"), o.status == DONE}};
  if (o.status == DONE)
    entry.insert(QStringLiteral("result"), o.result);
  else
    entry.insert(QStringLiteral("error"), json_string(o.error));
  return entry;
}

Outcome not_started(const std::string& why) {
  return failed({MODULE_FAILED,
                 "could not start a thread for this port (" + why + "); nothing was sent to it"});
}

Outcome run_job(const Job& job) {
  GatePass gate(job.gate);
  if (stop_requested())
    return failed({MODULE_FAILED, "stopped by " + stop_cause() + " before the port was opened"});
  std::unique_ptr<SerialPort> opened;
  try {
    opened = job.serial->open({job.port, 9600, link::PortSettings{}.read_timeout, &stop_requested});
  } catch (const link::SerialError& e) {
    return failed({PORT_FAILED, std::string("cannot open the port: ") + e.what()});
  }
  // Made after the gate pass and so destroyed before it: the port is drained if a stop asks for
  // it, and closed, before the pass goes.
  const ClosingPort port(std::move(opened));
  return run_session(*port, job, gate);
}

// The port belongs to the caller, so no ClosingPort is used: draining it at a stop and closing it
// are left to the caller.
Outcome run_on_port(SerialPort& port, const Job& job) {
  GatePass gate(job.gate);
  return run_session(port, job, gate);
}

Probe probe_record(SerialPort& port, const Job& job) {
  const Model* model = job.request->chosen;
  if (model != nullptr && family_of(*model).registers != nullptr)
    return probe_registers(port, job, *model);
  Session session(port, job);
  auto record = session.read_record();
  if (const auto* frame = std::get_if<ParamFrame>(&record)) return {*frame, false, {}};
  const Failure& f = std::get<Failure>(record);
  // The text is given only when something answered, though not usably, such as with a short reply;
  // a silent module gives an empty text, which lets the caller tell the two apart.
  return {std::nullopt, f.device_gone, f.answered ? f.text : std::string()};
}

namespace {

Outcome run_session(SerialPort& port, const Job& job, GatePass& gate) {
  const Request& r = *job.request;
  // Identifying comes before the look at the model, so it runs the same way whether or not one was
  // chosen.
  if (r.command == Command::identify) return identify_on_port(port, job);
  // Models with registers have their own session; the E32 commands below would not suit them.
  if (r.chosen != nullptr && family_of(*r.chosen).registers != nullptr)
    return run_register_session(port, job, *r.chosen, gate);
  Session session(port, job);
  switch (r.command) {
    case Command::read:
      return read_job(session, r);
    case Command::write:
    case Command::provision:
      // The plan is dereferenced unchecked: a job for write or provision must come with one, while
      // the other commands do not use it.
      return write_job(session, r, *job.plan, gate);
    case Command::version:
      return version_job(session);
    case Command::reset:
      return reset_job(session, r);
    default:
      return failed({BAD_INPUT, "not a module command"});
  }
}

}  // namespace
}  // namespace e32::cli
