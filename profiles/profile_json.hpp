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

struct ProfileInput {
  Settings settings;  // in PROFILE_FIELDS order
  // Each says which key and what is wrong, in the order of the keys in the file.
  std::vector<std::string> errors;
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
std::variant<FormTexts, std::vector<std::string>> lay_profile(const ProfileInput& input,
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
