// A profile: the module's settings under stable keys, the same for every front end that reads
// or writes them. Each key names one row of FORM_FIELDS; the value is typed, never a form text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "protocol/code_tables.hpp"
#include "protocol/fields.hpp"

namespace e32 {

// A whole number, a yes/no or a text: what a profile value can be, whatever carries it.
using ProfileValue = std::variant<long long, bool, std::string>;

enum class ValueKind { number, boolean, text };

struct ProfileField {
  std::string_view key;     // "uart_baud"
  std::string_view option;  // the command-line option that sets it: "baud"
  ValueKind kind;
  std::string FormTexts::*text;  // the FORM_FIELDS row it stands for
  // Text kinds: how a form text is spelt in a profile; none keeps the form's text.
  std::string (*spell)(std::string_view form_text) = nullptr;
  // Yes/no kinds: the code that reads as true.
  int true_code = 0;
};

// One per row of FORM_FIELDS, in the same order.
extern const std::array<ProfileField, 12> PROFILE_FIELDS;

// Keys a read prints beside the settings; a profile may carry them and they are ignored.
inline constexpr std::array<std::string_view, 2> PROFILE_INFO_KEYS{"frame", "frequency_mhz"};

const ProfileField* find_profile_key(std::string_view key);
const ProfileField* find_profile_option(std::string_view option);

// "a whole number", "true or false", "a text".
std::string_view kind_name(ValueKind kind);

// The values a listed setting takes, as a profile writes them; empty for the address and the
// channel, which are free numbers.
std::vector<ProfileValue> profile_choices(const ProfileField& field);

// A value as a person types it: 9600, true, 8N1.
std::string value_text(const ProfileValue& value);

// The value of a form text.
ProfileValue profile_value(const ProfileField& field, const FormTexts& form);

// Puts a value into the form, or says why it cannot stand there ("must be one of 8N1, 8O1,
// 8E1"). Ranges that depend on other settings (the channel's) are left to gather_param_frame.
std::optional<InvalidInput> set_profile_value(const ProfileField& field, const ProfileValue& value,
                                              FormTexts& form);

// The value a command-line option's text gives: a whole number, on/off, or the text itself.
std::variant<ProfileValue, InvalidInput> option_value(const ProfileField& field,
                                                      std::string_view text);

// Every setting of a form, in PROFILE_FIELDS order.
std::vector<std::pair<std::string_view, ProfileValue>> form_profile(const FormTexts& form);

// "400" and "900".
std::string band_key(const BandEntry& band);
const BandEntry* band_of_key(std::string_view key);
// The band of a module's frequency code: 433 and 470 MHz are the 400 band, 868 and 915 MHz the
// 900 band; nullptr for the others.
const BandEntry* band_of_freq_code(std::uint8_t freq_code);
// The carrier of a channel; none when the channel is outside the band.
std::optional<int> frequency_mhz(const BandEntry& band, int chan);

}  // namespace e32
