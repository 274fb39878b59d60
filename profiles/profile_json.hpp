// Profiles as JSON files, the same for every program that reads or writes them, through
// QJsonDocument; the mapping itself is protocol/profile.hpp.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/air.hpp"
#include "protocol/profile.hpp"

namespace e32 {

using Settings = std::vector<std::pair<const ProfileField*, ProfileValue>>;

struct ProfileInput {
  Settings settings;
  std::vector<std::string> errors;  // each says which key and what is wrong
};

// The settings a JSON profile gives; `source` names it in the errors.
ProfileInput read_profile(const QByteArray& text, const std::string& source);

// The settings of a profile file, or of standard input for "-", as a command line names it.
ProfileInput read_profile_file(const std::string& path);

// The form the settings make of `form`, the band first, so that a channel is judged in the band
// it will stand in; or each key at fault, in read_profile's words. The address and the channel
// a profile gives must pass the checks of a write, as every other value does.
std::variant<FormTexts, std::vector<std::string>> lay_profile(const Settings& settings,
                                                              FormTexts form,
                                                              const std::string& source);

// The module a profile file describes: its band's factory defaults (the profile's band, else
// `band`) with the profile laid over them; or each error, in read_profile's words.
std::variant<Station, std::vector<std::string>> station_of_profile_file(const std::string& path,
                                                                        const BandEntry& band);

QJsonValue json_value(const ProfileValue& value);

// The profile of a form; "band" is null when `band_known` is false.
QJsonObject profile_object(const FormTexts& form, bool band_known);

}  // namespace e32
