/*
 * Reads JSON profiles into settings and faults, lays them over a form or a register record, and
 * writes profiles back as JSON objects. Text comes in through profile_text; read_module_profile
 * sends it to read_e32_profile, or checks the keys itself when the model keeps registers. Reading
 * only tries values on a probe; the station functions then start from factory defaults and lay the
 * accepted ones over them. Faults of single keys are gathered, each with its key's place in the
 * file, and sorted by that place, so that a person sees them all at once and in file order.
 */
#include "profiles/profile_json.hpp"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "profiles/file_names.hpp"

namespace e32 {
namespace {

// A value the key `key` of `source` refuses: `value` where the JSON gives one, else `json`.
Message value_refused(const std::string& source, const std::string& key, const Refusal& refusal,
                      const std::optional<ProfileValue>& value, const QJsonValue& json) {
  // A list of allowed values says more than the kind does, so it comes first. A caller whose JSON
  // gives no profile value must pass a text for it, or the sentence ends in an empty one.
  if (refusal.listed) {
    return Message(NOT_LISTED, source, key, *refusal.listed,
                   value ? value_text(*value) : std::string());
  }
  // Only a value that was read can be out of range; an array or a fraction falls through to the
  // sentences about kinds.
  if (refusal.range && value) {
    return Message(NOT_WITHIN, source, key, refusal.range->first, refusal.range->second,
                   value_text(*value));
  }
  // The table is indexed by the number of the kind, so its rows must stay in the order of
  // ValueKind.
  const KindSentences& sentences = KIND_SENTENCES[static_cast<int>(refusal.kind)];
  if (json.isArray()) return Message::of(sentences.not_array, {source, key});
  if (json.isObject()) return Message::of(sentences.not_object, {source, key});
  // What no profile value is: a number with a fraction, or null.
  const std::string given = value             ? value_text(*value)
                            : json.isDouble() ? QString::number(json.toDouble()).toStdString()
                                              : std::string("null");
  return Message::of(sentences.not_value, {source, key, given});
}

// A string_view need not end in a zero, so its length goes along with it.
QString text_of(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A JSON value that is no profile value, as a person reads it in a fault.
std::string value_text_of_json(const QJsonValue& json) {
  if (json.isArray() || json.isObject())
    return QJsonDocument::fromVariant(json.toVariant())
        .toJson(QJsonDocument::Compact)
        .toStdString();
  if (json.isDouble()) return QString::number(json.toDouble()).toStdString();
  // Callers try to_value first, which takes booleans and strings, so what is left here is null.
  return "null";
}

// A JSON number is a whole number only when it has no fraction and fits.
std::optional<ProfileValue> to_value(const QJsonValue& v) {
  if (v.isBool()) return ProfileValue{v.toBool()};
  if (v.isString()) return ProfileValue{v.toString().toStdString()};
  if (v.isDouble()) {
    const double d = v.toDouble();
    // Below 9.0e15 a double still holds each whole number exactly, and the cast to long long
    // cannot overflow. 7 and 7.0 both give 7; 1.5 and 1e16 give nothing, and the caller reports a
    // wrong kind.
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15) return ProfileValue{static_cast<long long>(d)};
  }
  return std::nullopt;
}

template <typename T>
using Placed = std::pair<std::size_t, T>;  // a key's place among the file's keys, and what of it

template <typename T>
bool by_place(const Placed<T>& a, const Placed<T>& b) {
  // Looks at the place alone. The faults are sorted with stable_sort, so two faults of one key
  // stay in the order they were found.
  return a.first < b.first;
}

using Setting = Settings::value_type;

// Skips a JSON string that starts at `at`; gives where it ends, past its closing quote.
qsizetype past_string(const QByteArray& text, qsizetype at) {
  for (++at; at < text.size(); ++at) {
    // The character after a backslash is passed over unseen: in "a\"b" the middle quote does not
    // end the string, and in "a\\" the second backslash does not hide the closing quote.
    if (text[at] == '\\')
      ++at;
    else if (text[at] == '"')
      return at + 1;
  }
  return at;
}

// The keys of the top-level object of a text known to be one, in their order in the text: a
// QJsonObject keeps them sorted. Each key once, where it first stands.
QStringList keys_in_order(const QByteArray& text) {
  // Walks the text once, counting brackets, and takes a string as a key only at depth 1 and only
  // where a key is due. For {"a":[{"b":1}],"c":"d"} it gives a and c: b stands at depth 3, and d
  // comes when no key is due. The text must have parsed as an object before, as nothing here
  // checks the grammar.
  QStringList keys;
  int depth = 0;
  bool key_next = false;
  for (qsizetype at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '"') {
      // Strings are jumped over whole, values too, so that a brace or a comma inside one does not
      // upset the depth.
      const qsizetype end = past_string(text, at);
      if (depth == 1 && key_next) {
        // The key's escapes, as the parser reads them.
        const QJsonDocument one = QJsonDocument::fromJson("[" + text.mid(at, end - at) + "]");
        const QString key = one.array().at(0).toString();
        if (!keys.contains(key)) keys.push_back(key);
        key_next = false;
      }
      at = end;
      continue;
    }
    if (c == '{' || c == '[') {
      ++depth;
      // Only the opening of the outermost object makes a key due; after a nested value, the next
      // comma at depth 1 does.
      key_next = depth == 1;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == ',' && depth == 1) {
      key_next = true;
    }
    ++at;
  }
  return keys;
}

}  // namespace

namespace {

// `model`, when the profile names one: the keys that name it are no E32 settings, and are left
// to the caller; its values are the model's, held as the form holds them.
ProfileInput read_e32_profile(const QByteArray& text, const std::string& source,
                              const Model* model) {
  ProfileInput input;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) {
    // With no keys to go by, the fault gets place 0, so that errors and error_places keep the same
    // length. Every path that adds an error has to add its place too.
    input.errors.push_back(
        Message(NOT_JSON, source, error.errorString().toStdString(), error.offset));
    input.error_places.push_back(0);
    return input;
  }
  if (!doc.isObject()) {
    input.errors.push_back(Message(NOT_AN_OBJECT, source));
    input.error_places.push_back(0);
    return input;
  }
  const QStringList order = keys_in_order(text);
  const auto place_of = [&](const QString& key) {
    // A key that is not found gives -1, which is raised to 0 before the cast; unsigned, it would
    // become a huge place.
    return static_cast<std::size_t>(std::max<qsizetype>(order.indexOf(key), 0));
  };
  std::vector<Placed<Message>> errors;
  std::vector<Placed<Setting>> settings;
  const QJsonObject object = doc.object();
  // The object gives its keys sorted by name, not as written, hence the place stored with each
  // fault and setting and the sorts after the loop.
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = it.key().toStdString();
    const std::size_t place = place_of(it.key());
    const ProfileField* field = find_profile_key(key);
    // Passed over before the look-up, so that the keys that name the model do not come out as
    // unknown; read_module_profile checks them itself.
    if (model != nullptr && (key == MODEL_KEY || key == FAMILY_KEY)) continue;
    if (field == nullptr) {
      if (std::find(PROFILE_INFO_KEYS.begin(), PROFILE_INFO_KEYS.end(), key) !=
          PROFILE_INFO_KEYS.end())
        continue;
      errors.push_back({place, Message(UNKNOWN_KEY, source, key)});
      continue;
    }
    // As a read prints a module of unknown band: not given.
    if (field->key == "band" && it.value().isNull()) continue;
    const auto value = to_value(it.value());
    // New for each key, so a value is judged without the others. What depends on the band as well,
    // such as the channel, is judged later by lay_profile.
    FormTexts probe;
    // Begins as a refusal of the kind, which stands when the JSON value is no profile value at
    // all; otherwise the setter's answer replaces it.
    std::optional<Refusal> refusal = Refusal{field->kind, std::nullopt};
    if (value)
      refusal = model != nullptr ? set_model_value(*model, *field, *value, probe)
                                 : set_profile_value(*field, *value, probe);
    if (refusal) {
      errors.push_back({place, value_refused(source, key, *refusal, value, it.value())});
      continue;
    }
    // For a model the power is read back from the probe, so the setting holds the power as the
    // form took it, which need not be the number in the file.
    settings.push_back(
        {place,
         {field, model != nullptr && field->key == "tx_power_dbm" ? profile_value(*field, probe)
                                                                  : *value}});
  }
  std::stable_sort(errors.begin(), errors.end(), by_place<Message>);
  for (auto& [place, text] : errors) {
    input.errors.push_back(std::move(text));
    input.error_places.push_back(place);
  }
  // In the order of the table, whatever the order of the file.
  std::sort(settings.begin(), settings.end(),
            [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  for (auto& [place, setting] : settings) {
    input.settings.push_back(std::move(setting));
    input.setting_places.push_back(place);
  }
  return input;
}

}  // namespace

ProfileInput read_profile(const QByteArray& text, const std::string& source) {
  return read_e32_profile(text, source, nullptr);
}

namespace {

// The text of a profile file, or of standard input for "-"; or why there is none.
std::variant<QByteArray, Message> profile_text(const std::string& path) {
  const bool from_stdin = path == "-";
  const std::string source = from_stdin ? "standard input" : path;
  const auto refused = [](Message why) { return why; };
  const Message too_large(TOO_LARGE, source, MOST_PROFILE_BYTES >> 20);
  std::FILE* stream = stdin;
  // Stays null for standard input, so that stdin is read but not closed on return; a file opened
  // below is closed on every way out.
  FileHandle owned(nullptr, &std::fclose);
  if (!from_stdin) {
    // Looked at before it is opened: opening a FIFO would wait for a writer, and a device
    // such as /dev/zero never ends.
    std::error_code error;
    const std::filesystem::path name = file_path(path);
    const auto status = std::filesystem::status(name, error);
    if (error) return refused(Message(CANNOT_READ, source, error.message()));
    if (!std::filesystem::is_regular_file(status)) return refused(not_a_regular_file(source));
    // A failure to get the size is let pass: the bounded read below applies the same limit to what
    // is really there.
    const auto size = std::filesystem::file_size(name, error);
    if (!error && size > MOST_PROFILE_BYTES) return refused(too_large);
    owned = open_file(path, "rb");
    if (!owned) return refused(Message(CANNOT_READ, source, std::strerror(errno)));
    stream = owned.get();
  }
  // At most one byte more than a profile may have: standard input or a growing file.
  std::string text(MOST_PROFILE_BYTES + 1, '\0');
  // The buffer holds 1048577 bytes, one above the limit. A profile of exactly 1048576 passes, and
  // a count of 1048577 shows there is too much without reading the rest.
  const std::size_t got = std::fread(text.data(), 1, text.size(), stream);
  // Asked before the count is used: a short read is also how a file simply ends, and only ferror
  // tells the two apart.
  if (std::ferror(stream) != 0) return refused(Message(CANNOT_READ, source, std::strerror(errno)));
  if (got > MOST_PROFILE_BYTES) return refused(too_large);
  return QByteArray(text.data(), static_cast<qsizetype>(got));
}

std::string source_of(const std::string& path) { return path == "-" ? "standard input" : path; }

ProfileInput refused_input(Message why) {
  ProfileInput input;
  input.errors.push_back(std::move(why));
  input.error_places.push_back(0);
  return input;
}

}  // namespace

ProfileInput read_profile_file(const std::string& path) {
  auto text = profile_text(path);
  if (auto* why = std::get_if<Message>(&text)) return refused_input(std::move(*why));
  return read_profile(std::get<QByteArray>(text), source_of(path));
}

ModuleProfile read_module_profile_file(const std::string& path, const Model* assumed) {
  auto text = profile_text(path);
  // The null model sends station_of_module_profile_file down the E32 way, where lay_profile hands
  // this fault back.
  if (auto* why = std::get_if<Message>(&text)) return {nullptr, refused_input(std::move(*why)), {}};
  return read_module_profile(std::get<QByteArray>(text), source_of(path), assumed);
}

ModuleProfile read_module_profile(const QByteArray& text, const std::string& source,
                                  const Model* assumed) {
  // The error is not looked at here: text that does not parse, or holds no object, names no model
  // and goes to read_profile, which words the fault.
  const QJsonDocument doc = QJsonDocument::fromJson(text);
  const QString model_key = text_of(MODEL_KEY);
  const bool names_one = doc.isObject() && doc.object().contains(model_key);
  // An E32's keys would be dropped unread by a register model: read by its keys, they are faults.
  const bool by_assumed = !names_one && doc.isObject() && assumed != nullptr &&
                          family_of(*assumed).registers != nullptr;
  // The plain E32 way. An assumed model without registers comes here too, and is then not used for
  // reading.
  if (!names_one && !by_assumed) return {nullptr, read_profile(text, source), {}};
  const QJsonObject object = doc.object();
  const QStringList order = keys_in_order(text);
  const auto place_of = [&](const QString& key) {
    return static_cast<std::size_t>(std::max<qsizetype>(order.indexOf(key), 0));
  };
  const QJsonValue named = object.value(model_key);
  // A "model" that is a number, null or an array finds no model and is refused below like an
  // unknown name. The assumed model is used only when the key is absent altogether.
  const Model* model = by_assumed         ? assumed
                       : named.isString() ? find_model(named.toString().toStdString())
                                          : nullptr;
  if (model == nullptr) {
    // An array, an object, null or a fraction gives no profile value; its JSON text stands in, so
    // that the sentence can still show what was given beside the list of models.
    const auto value = to_value(named);
    const Refusal refusal{ValueKind::text, model_names()};
    return {
        nullptr,
        refused_input(value_refused(
            source, std::string(MODEL_KEY), refusal,
            value ? value : std::optional<ProfileValue>(ProfileValue{value_text_of_json(named)}),
            named)),
        {}};
  }
  ModuleProfile profile{model, {}, {}};
  std::vector<Placed<Message>> errors;
  const std::string name(model->name);
  // The family a read prints: another is a profile of another module.
  const QString family_key = text_of(FAMILY_KEY);
  const std::string family_name(family_of(*model).name);
  // A family that is no string compares as an empty text. It is a fault of its own and does not
  // end the reading, so the other keys are still checked for the model.
  if (object.contains(family_key) &&
      object.value(family_key).toString().toStdString() != family_name) {
    const auto given = to_value(object.value(family_key));
    errors.push_back(
        {place_of(family_key),
         Message(MUST_MATCH_MODEL, source, std::string(FAMILY_KEY), family_name, name,
                 given ? value_text(*given) : value_text_of_json(object.value(family_key)))});
  }
  if (family_of(*model).registers == nullptr) {
    // Comes back with its own faults already sorted; they are mixed with the family's and the
    // band's here, then sorted again. With a bad channel at place 1, a wrong band at 2 and a wrong
    // family at 3, they come out in that order.
    ProfileInput input = read_e32_profile(text, source, model);
    for (std::size_t i = 0; i < input.errors.size(); ++i)
      errors.push_back({input.error_places[i], input.errors[i]});
    const std::string band = band_key(band_of_model(*model));
    for (std::size_t i = 0; i < input.settings.size(); ++i) {
      const auto& [field, value] = input.settings[i];
      // A null band was dropped by the reader and so is not compared: it agrees with any model.
      if (field->key != "band" || std::get<std::string>(value) == band) continue;
      errors.push_back(
          {input.setting_places[i], Message(MUST_MATCH_MODEL, source, std::string(field->key), band,
                                            name, value_text(value))});
    }
    std::stable_sort(errors.begin(), errors.end(), by_place<Message>);
    input.errors.clear();
    input.error_places.clear();
    for (auto& [place, message] : errors) {
      input.errors.push_back(std::move(message));
      input.error_places.push_back(place);
    }
    profile.input = std::move(input);
    return profile;
  }
  std::vector<Placed<std::pair<const RegisterProfileField*, ProfileValue>>> settings;
  // Takes the values only to learn whether each is refused, and is then thrown away, as is `save`.
  // The accepted values are kept in `settings` and laid over real defaults later.
  RegisterSettings probe;
  bool save = true;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = it.key().toStdString();
    const std::size_t place = place_of(it.key());
    if (key == MODEL_KEY || key == FAMILY_KEY ||
        std::find(PROFILE_INFO_KEYS.begin(), PROFILE_INFO_KEYS.end(), key) !=
            PROFILE_INFO_KEYS.end())
      continue;
    const RegisterProfileField* field = find_register_profile_key(key);
    if (field == nullptr || !model_has(*model, *field)) {
      // A setting of another kind of module, or none of any.
      const bool elsewhere = field != nullptr || find_profile_key(key) != nullptr;
      errors.push_back({place, elsewhere ? Message(NOT_OF_MODEL, source, name, key)
                                         : Message(UNKNOWN_KEY, source, key)});
      continue;
    }
    const auto value = to_value(it.value());
    const auto refusal = value ? set_register_value(*model, *field, *value, probe, save)
                               : std::optional<Refusal>(Refusal{field->kind, std::nullopt});
    // Comes before the general refusal, which would print the value. A text, a fraction or an
    // array given as the key gets this same sentence, with the range but without what was written.
    if (refusal && field->field == RegisterField::key) {
      // Not even a mistyped key is repeated.
      const auto range = *register_range(*model, RegisterField::key);
      errors.push_back({place, Message(SECRET_NOT_WITHIN, source, key, range.first, range.second)});
      continue;
    }
    if (refusal) {
      errors.push_back({place, value_refused(source, key, *refusal, value, it.value())});
      continue;
    }
    settings.push_back({place, {field, *value}});
  }
  std::stable_sort(errors.begin(), errors.end(), by_place<Message>);
  for (auto& [place, message] : errors) {
    profile.input.errors.push_back(std::move(message));
    profile.input.error_places.push_back(place);
  }
  // Table order again, by the address of the field. The places are dropped after this, as every
  // fault of a register profile is found in this function.
  std::sort(settings.begin(), settings.end(),
            [](const auto& a, const auto& b) { return a.second.first < b.second.first; });
  for (auto& [place, setting] : settings) profile.registers.push_back(std::move(setting));
  return profile;
}

void lay_register_settings(const Model& model, const RegisterSettingList& list,
                           RegisterSettings& settings, bool& save) {
  // Refusals are dropped, so the list must come from read_module_profile for this same model,
  // which tried each value already. An empty list leaves `settings` and `save` as they came.
  for (const auto& [field, value] : list)
    (void)set_register_value(model, *field, value, settings, save);
}

QJsonObject register_profile_object(const Model& model, const RegisterSettings& settings) {
  // Both names come from the model itself, so the object passes the family check when
  // read_module_profile reads it back.
  QJsonObject object{{text_of(MODEL_KEY), text_of(model.name)},
                     {text_of(FAMILY_KEY), text_of(family_of(model).name)}};
  for (const auto& [key, value] : register_profile(model, settings))
    object.insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                  json_value(value));
  return object;
}

std::variant<FormTexts, std::vector<Message>> lay_profile(const ProfileInput& input, FormTexts form,
                                                          const std::string& source) {
  std::vector<Placed<Message>> errors;
  // The faults of the reading do not stop the laying: the form's own faults are added, and the
  // caller gets them all in one list. An input without places has its faults at 0.
  for (std::size_t i = 0; i < input.errors.size(); ++i)
    errors.push_back({i < input.error_places.size() ? input.error_places[i] : 0, input.errors[i]});
  for (const auto& [field, value] : input.settings) (void)set_profile_value(*field, value, form);
  // Looked up only after every setting is laid, so that it is the profile's band and not the one
  // the form came with.
  const BandEntry* band = find_band(form.band);
  for (std::size_t i = 0; i < input.settings.size(); ++i) {
    const auto& [field, value] = input.settings[i];
    // A setting chosen from a list was held to it when it was read; only free numbers and texts
    // can still be refused by the form.
    if (find_field(field->text)->choices != nullptr) continue;
    // A free number alone in a form that is valid elsewhere: a refusal is this key's own.
    FormTexts probe = factory_defaults(band != nullptr ? *band : BAND_TABLE.front());
    // One text under test among valid defaults. Were the whole form gathered instead, a bad
    // address could be reported as the fault of the channel.
    probe.*field->text = form.*field->text;
    const auto gathered = gather_param_frame(probe);
    if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
      errors.push_back(
          {i < input.setting_places.size() ? input.setting_places[i] : 0,
           Message(FORM_REFUSES, source, field->key, value_text(value), invalid->text)});
  }
  if (errors.empty()) return form;
  std::stable_sort(errors.begin(), errors.end(), by_place<Message>);
  std::vector<Message> texts;
  texts.reserve(errors.size());
  for (auto& placed : errors) texts.push_back(std::move(placed.second));
  return texts;
}

namespace {

std::variant<Station, std::vector<Message>> station_of_input(const ProfileInput& input,
                                                             const std::string& path,
                                                             const BandEntry& band) {
  // Keys the profile leaves out are its own band's defaults.
  const BandEntry* own = &band;
  // The band is needed before the laying, because the defaults depend on it: laid over another
  // band's defaults, a profile that gives only its band would keep that band's channel. A band
  // that is not found falls back to the caller's.
  for (const auto& [field, value] : input.settings)
    if (field->key == "band") own = band_of_key(std::get<std::string>(value));
  auto laid = lay_profile(input, factory_defaults(own != nullptr ? *own : band), path);
  if (auto* errors = std::get_if<std::vector<Message>>(&laid)) return std::move(*errors);
  const FormTexts& form = std::get<FormTexts>(laid);
  // lay_profile tried the free fields one at a time; this gathers the finished form as a whole,
  // and a refusal here belongs to the file, not to one key.
  const auto gathered = gather_param_frame(form);
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
    return std::vector<Message>{Message(NO_MODULE, path, invalid->text)};
  return Station{find_band(form.band), std::get<ParamFrame>(gathered)};
}

}  // namespace

std::variant<Station, std::vector<Message>> station_of_profile_file(const std::string& path,
                                                                    const BandEntry& band) {
  return station_of_input(read_profile_file(path), path, band);
}

std::variant<Station, std::vector<Message>> station_of_module_profile_file(const std::string& path,
                                                                           const BandEntry& band,
                                                                           const Model* assumed) {
  const ModuleProfile profile = read_module_profile_file(path, assumed);
  // No model, or one without registers: both end as a form and a parameter frame. Faults are
  // passed on inside the input, and lay_profile returns them.
  if (profile.model == nullptr || family_of(*profile.model).registers == nullptr) {
    ProfileInput input = profile.input;
    // An E32 model's band, where the profile gives none.
    if (profile.model != nullptr)
      return station_of_input(input, path, band_of_model(*profile.model));
    return station_of_input(input, path, band);
  }
  // Must come before the laying, which ignores refusals: a profile with one bad key would
  // otherwise give a module that silently keeps the default there.
  if (!profile.input.errors.empty()) return profile.input.errors;
  // A copy of the model's defaults, so that keys the profile leaves out have the factory's values
  // and the defaults themselves are not changed.
  RegisterSettings settings = *model_defaults(*profile.model);
  bool save = true;
  lay_register_settings(*profile.model, profile.registers, settings, save);
  auto record = encode_record(*profile.model, settings);
  if (const auto* refused = std::get_if<RecordRefused>(&record)) {
    // The encoder may refuse without naming a field; the sentence then has an empty one.
    const std::string field = refused->field ? std::string(field_name(*refused->field)) : "";
    return std::vector<Message>{
        Message(NOT_OF_MODEL, path, std::string(profile.model->name), field)};
  }
  // The parameter frame stays empty here, and the model and its record are filled in instead; a
  // station made from a form is the other way round.
  return Station{&band_of_model(*profile.model), {}, profile.model, std::get<Bytes>(record)};
}

QJsonValue json_value(const ProfileValue& value) {
  if (const auto* n = std::get_if<long long>(&value)) return QJsonValue(static_cast<qint64>(*n));
  if (const auto* b = std::get_if<bool>(&value)) return QJsonValue(*b);
  // Whatever is neither a number nor a boolean must be a text: std::get throws on any other kind,
  // so a kind added to ProfileValue needs its own line above.
  return QJsonValue(QString::fromStdString(std::get<std::string>(value)));
}

QJsonObject profile_object(const FormTexts& form, bool band_known) {
  QJsonObject object;
  for (const auto& [key, value] : form_profile(form))
    object.insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                  json_value(value));
  // After the loop, since insert replaces the band the form gave. The null reads back as no band
  // given, and the reader of the profile then uses its own.
  if (!band_known) object.insert(QStringLiteral("band"), QJsonValue::Null);
  return object;
}

QJsonObject model_profile_object(const Model& model, const FormTexts& form) {
  QJsonObject object{{text_of(MODEL_KEY), text_of(model.name)},
                     {text_of(FAMILY_KEY), text_of(family_of(model).name)}};
  // These are the keys read_e32_profile takes when it is given a model; it passes over the two
  // names above.
  for (const auto& [key, value] : model_form_profile(model, form))
    object.insert(text_of(key), json_value(value));
  return object;
}

}  // namespace e32
