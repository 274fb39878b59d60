// Profiles as JSON files, the same for every program that reads or writes them, through
// QJsonDocument; the mapping itself is protocol/profile.hpp.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <cstddef>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/air.hpp"
#include "protocol/profile.hpp"

namespace e32 {

using Settings = std::vector<std::pair<const ProfileField*, ProfileValue>>;

// A profile is a few hundred bytes: a file much larger is none, and is not read whole.
inline constexpr std::size_t MOST_PROFILE_BYTES = std::size_t{1} << 20;

// What is wrong with a profile, each fault a sentence of its own.
//: %1: the file's path; %2: Qt's description of the JSON error; %3: a position in bytes
inline constexpr TextId NOT_JSON = E32_TEXT("e32::Messages", "%1 is not JSON: %2 at offset %3");
//: %1: the file's path. A JSON object is {...}: the file holds something else
inline constexpr TextId NOT_AN_OBJECT = E32_TEXT("e32::Messages", "%1 must hold one JSON object");
//: %1: the file's path; %2: the key as the file spells it
inline constexpr TextId UNKNOWN_KEY = E32_TEXT("e32::Messages", "%1: unknown key \"%2\"");
//: %1: the file's path; %2: the key ("parity"); %3: the values it takes, as the file spells
//: them ("8N1, 8O1, 8E1"); %4: the value the file gives
inline constexpr TextId NOT_LISTED =
    E32_TEXT("e32::Messages", "%1: \"%2\" must be one of %3, not %4");
// The sentences of a value refused for its kind, one for each kind the value must be and each
// it is instead, so that every language can word each combination its own way.
struct KindSentences {
  TextId not_value;  // %3: the value as the file writes it
  TextId not_array;
  TextId not_object;
};

// In the order of ValueKind.
inline constexpr KindSentences KIND_SENTENCES[] = {
    {//: %1: the file's path; %2: the key ("channel"); %3: the value the file gives ("x", 1.5)
     E32_TEXT("e32::Messages", "%1: \"%2\" must be a whole number, not %3"),
     //: %1: the file's path; %2: the key ("channel"). A JSON array is [...]
     E32_TEXT("e32::Messages", "%1: \"%2\" must be a whole number, not an array"),
     //: %1: the file's path; %2: the key ("channel"). A JSON object is {...}
     E32_TEXT("e32::Messages", "%1: \"%2\" must be a whole number, not an object")},
    {//: %1: the file's path; %2: the key ("fec"); %3: the value the file gives ("on", 1).
     //: true and false are JSON's words: keep them
     E32_TEXT("e32::Messages", "%1: \"%2\" must be true or false, not %3"),
     //: %1: the file's path; %2: the key ("fec"). true and false are JSON's words: keep them.
     //: A JSON array is [...]
     E32_TEXT("e32::Messages", "%1: \"%2\" must be true or false, not an array"),
     //: %1: the file's path; %2: the key ("fec"). true and false are JSON's words: keep them.
     //: A JSON object is {...}
     E32_TEXT("e32::Messages", "%1: \"%2\" must be true or false, not an object")},
    {//: %1: the file's path; %2: the key ("parity"); %3: the value the file gives (1, true). A
     //: text is a JSON string, "..."
     E32_TEXT("e32::Messages", "%1: \"%2\" must be a text, not %3"),
     //: %1: the file's path; %2: the key ("parity"). A JSON array is [...]
     E32_TEXT("e32::Messages", "%1: \"%2\" must be a text, not an array"),
     //: %1: the file's path; %2: the key ("parity"). A JSON object is {...}
     E32_TEXT("e32::Messages", "%1: \"%2\" must be a text, not an object")},
};

//: %1: the file's path; %2: the key ("channel"); %3: the value the file gives; %4: why
//: the form cannot take it ("Channel must be 0-115 for the selected band.")
inline constexpr TextId FORM_REFUSES = E32_TEXT("e32::Messages", "%1: \"%2\" is %3: %4");
//: %1: the file's path; %2: the key ("channel"); %3: the lowest value it takes; %4: the
//: highest; %5: the value the file gives
inline constexpr TextId NOT_WITHIN =
    E32_TEXT("e32::Messages", "%1: \"%2\" must be a whole number from %3 to %4, not %5");
//: %1: the file's path; %2: the key ("key"); %3: the lowest value it takes; %4: the highest. The
//: value the file gives is a secret and is not repeated
inline constexpr TextId SECRET_NOT_WITHIN =
    E32_TEXT("e32::Messages", "%1: \"%2\" must be a whole number from %3 to %4");
//: %1: the file's path; %2: the model the profile names ("E220-400T22"); %3: a key of another
//: kind of module that this one does not have ("net_id")
inline constexpr TextId NOT_OF_MODEL =
    E32_TEXT("e32::Messages", "%1: the %2 has no setting \"%3\"");
//: %1: the file's path; %2: the key ("band", "family"); %3: the value the model has ("900",
//: "E22"); %4: the model the profile names; %5: the value the file gives
inline constexpr TextId MUST_MATCH_MODEL =
    E32_TEXT("e32::Messages", "%1: \"%2\" must be %3 for the %4, not %5");
//: %1: the file's path; %2: the system's reason
inline constexpr TextId CANNOT_READ = E32_TEXT("e32::Messages", "cannot read %1: %2");
//: %1: the file's path; %2: the most a profile may have, in MiB. Such a file is not read
inline constexpr TextId TOO_LARGE =
    E32_TEXT("e32::Messages", "%1 is larger than %2 MiB: no profile");
//: %1: the file's path; %2: why the module it describes cannot be, a sentence of its own
inline constexpr TextId NO_MODULE = E32_TEXT("e32::Messages", "%1: %2");

struct ProfileInput {
  Settings settings;  // in PROFILE_FIELDS order
  // Each says which key and what is wrong, in the order of the keys in the file.
  std::vector<Message> errors;
  // Where each error's key and each setting's key stand among the file's keys, so that the
  // faults found when the settings are laid fall into line.
  std::vector<std::size_t> error_places;
  std::vector<std::size_t> setting_places;
};

// The settings a JSON profile gives; `source` names it in the errors.
ProfileInput read_profile(const QByteArray& text, const std::string& source);

// The settings of a profile file, or of standard input for "-", as a command line names it: the
// path's bytes as they are. Refused unread: what is not a regular file, or is larger than
// MOST_PROFILE_BYTES.
ProfileInput read_profile_file(const std::string& path);

// The form the settings make of `form`, the band first, so that a channel is judged in the band
// it will stand in; or every fault of the profile, read_profile's and each key's own here, in
// the order of the keys in the file. The address and the channel a profile gives must pass the
// checks of a write, as every other value does.
std::variant<FormTexts, std::vector<Message>> lay_profile(const ProfileInput& input, FormTexts form,
                                                          const std::string& source);

// The module a profile file describes: its band's factory defaults (the profile's band, else
// `band`) with the profile laid over them; or each error, in read_profile's words.
std::variant<Station, std::vector<Message>> station_of_profile_file(const std::string& path,
                                                                    const BandEntry& band);

// ---- Profiles that name a model --------------------------------------------------------------

using RegisterSettingList = std::vector<std::pair<const RegisterProfileField*, ProfileValue>>;

// A profile of any module: one without "model" is an E32 profile, read as read_profile reads it,
// unless the model it is read for (--model) is given and keeps registers.
struct ModuleProfile {
  const Model* model = nullptr;  // the model it names, when it names one
  // An E32's settings, and the faults of every kind of profile, in the order of their keys.
  ProfileInput input;
  RegisterSettingList registers;  // a register model's, in REGISTER_PROFILE_FIELDS order
};

// `assumed`: the model a profile that names none is read by, when that model keeps registers.
ModuleProfile read_module_profile(const QByteArray& text, const std::string& source,
                                  const Model* assumed = nullptr);
// As read_profile_file, for a profile of any module.
ModuleProfile read_module_profile_file(const std::string& path, const Model* assumed = nullptr);

// The settings laid over `settings`; `save` takes the profile's "save".
void lay_register_settings(const Model& model, const RegisterSettingList& list,
                           RegisterSettings& settings, bool& save);

// The profile of a register record, never its key, with its model and family.
QJsonObject register_profile_object(const Model& model, const RegisterSettings& settings);

// The module a profile of any kind describes: an E32's as station_of_profile_file gives it, a
// register model's from its factory defaults with the profile laid over them, its key included.
std::variant<Station, std::vector<Message>> station_of_module_profile_file(
    const std::string& path, const BandEntry& band, const Model* assumed = nullptr);

QJsonValue json_value(const ProfileValue& value);

// The profile of a form; "band" is null when `band_known` is false.
QJsonObject profile_object(const FormTexts& form, bool band_known);

// The profile of an E32 model's form, with its model and family, its band and power its own.
QJsonObject model_profile_object(const Model& model, const FormTexts& form);

}  // namespace e32
