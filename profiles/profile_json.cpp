#include "profiles/profile_json.hpp"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

namespace e32 {
namespace {

std::string quoted(const QString& key) { return "\"" + key.toStdString() + "\""; }

std::string json_type(const QJsonValue& v) {
  switch (v.type()) {
    case QJsonValue::Null:
      return "null";
    case QJsonValue::Bool:
      return std::string(kind_name(ValueKind::boolean));
    case QJsonValue::Double:
      return QString::number(v.toDouble()).toStdString();
    case QJsonValue::String:
      return std::string(kind_name(ValueKind::text));
    case QJsonValue::Array:
      return "an array";
    case QJsonValue::Object:
      return "an object";
    case QJsonValue::Undefined:
      break;
  }
  return "nothing";
}

// A JSON number is a whole number only when it has no fraction and fits.
std::optional<ProfileValue> to_value(const QJsonValue& v) {
  if (v.isBool()) return ProfileValue{v.toBool()};
  if (v.isString()) return ProfileValue{v.toString().toStdString()};
  if (v.isDouble()) {
    const double d = v.toDouble();
    if (std::trunc(d) == d && std::fabs(d) < 9.0e15) return ProfileValue{static_cast<long long>(d)};
  }
  return std::nullopt;
}

}  // namespace

ProfileInput read_profile(const QByteArray& text, const std::string& source) {
  ProfileInput input;
  QJsonParseError error{};
  const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
  if (error.error != QJsonParseError::NoError) {
    input.errors.push_back(source + " is not JSON: " + error.errorString().toStdString() +
                           " at offset " + std::to_string(error.offset));
    return input;
  }
  if (!doc.isObject()) {
    input.errors.push_back(source + " must hold one JSON object");
    return input;
  }
  const QJsonObject object = doc.object();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string key = it.key().toStdString();
    const ProfileField* field = find_profile_key(key);
    if (field == nullptr) {
      if (std::find(PROFILE_INFO_KEYS.begin(), PROFILE_INFO_KEYS.end(), key) !=
          PROFILE_INFO_KEYS.end())
        continue;
      input.errors.push_back(source + ": unknown key " + quoted(it.key()));
      continue;
    }
    // As a read prints a module of unknown band: not given.
    if (field->key == "band" && it.value().isNull()) continue;
    const auto value = to_value(it.value());
    FormTexts probe;
    const auto invalid = value ? set_profile_value(*field, *value, probe)
                               : std::optional<InvalidInput>(InvalidInput{
                                     "must be " + std::string(kind_name(field->kind))});
    if (invalid) {
      input.errors.push_back(source + ": " + quoted(it.key()) + " " + invalid->text + ", not " +
                             (value ? value_text(*value) : json_type(it.value())));
      continue;
    }
    input.settings.emplace_back(field, *value);
  }
  // In the order of the table, whatever the order of the file.
  std::sort(input.settings.begin(), input.settings.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  return input;
}

ProfileInput read_profile_file(const std::string& path) {
  QFile file;
  const bool from_stdin = path == "-";
  const std::string source = from_stdin ? "standard input" : path;
  const bool opened =
      from_stdin ? file.open(stdin, QIODevice::ReadOnly)
                 : (file.setFileName(QString::fromStdString(path)), file.open(QIODevice::ReadOnly));
  if (!opened) {
    ProfileInput input;
    input.errors.push_back("cannot read " + source + ": " + file.errorString().toStdString());
    return input;
  }
  return read_profile(file.readAll(), source);
}

std::variant<FormTexts, std::vector<std::string>> lay_profile(const Settings& settings,
                                                              FormTexts form,
                                                              const std::string& source) {
  for (const auto& [field, value] : settings) (void)set_profile_value(*field, value, form);
  const BandEntry* band = find_band(form.band);
  std::vector<std::string> errors;
  for (const auto& [field, value] : settings) {
    if (find_field(field->text)->choices != nullptr) continue;
    // A free number alone in a form that is valid elsewhere: a refusal is this key's own.
    FormTexts probe = factory_defaults(band != nullptr ? *band : BAND_TABLE.front());
    probe.*field->text = form.*field->text;
    const auto gathered = gather_param_frame(probe);
    if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
      errors.push_back(source + ": \"" + std::string(field->key) + "\" is " + value_text(value) +
                       ": " + invalid->text);
  }
  if (!errors.empty()) return errors;
  return form;
}

std::variant<Station, std::vector<std::string>> station_of_profile_file(const std::string& path,
                                                                        const BandEntry& band) {
  ProfileInput input = read_profile_file(path);
  if (!input.errors.empty()) return input.errors;
  // Keys the profile leaves out are its own band's defaults.
  const BandEntry* own = &band;
  for (const auto& [field, value] : input.settings)
    if (field->key == "band") own = band_of_key(std::get<std::string>(value));
  auto laid = lay_profile(input.settings, factory_defaults(own != nullptr ? *own : band), path);
  if (auto* errors = std::get_if<std::vector<std::string>>(&laid)) return std::move(*errors);
  const FormTexts& form = std::get<FormTexts>(laid);
  const auto gathered = gather_param_frame(form);
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
    return std::vector<std::string>{path + ": " + invalid->text};
  return Station{find_band(form.band), std::get<ParamFrame>(gathered)};
}

QJsonValue json_value(const ProfileValue& value) {
  if (const auto* n = std::get_if<long long>(&value)) return QJsonValue(static_cast<qint64>(*n));
  if (const auto* b = std::get_if<bool>(&value)) return QJsonValue(*b);
  return QJsonValue(QString::fromStdString(std::get<std::string>(value)));
}

QJsonObject profile_object(const FormTexts& form, bool band_known) {
  QJsonObject object;
  for (const auto& [key, value] : form_profile(form))
    object.insert(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())),
                  json_value(value));
  if (!band_known) object.insert(QStringLiteral("band"), QJsonValue::Null);
  return object;
}

}  // namespace e32
