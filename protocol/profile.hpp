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
#include "protocol/families.hpp"
#include "protocol/fields.hpp"
#include "protocol/registers.hpp"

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

// The values a listed setting takes, as a profile writes them; empty for the address and the
// channel, which are free numbers.
std::vector<ProfileValue> profile_choices(const ProfileField& field);

// A value as a person types it: 9600, true, 8N1.
std::string value_text(const ProfileValue& value);

// The value of a form text.
ProfileValue profile_value(const ProfileField& field, const FormTexts& form);

// Why a value cannot stand in a setting: it is not of the setting's kind, or it is but the
// setting lists the values it takes and this is none of them.
struct Refusal {
  ValueKind kind;  // the setting's
  // The values the setting takes, as a person types them ("8N1, 8O1, 8E1"), for a value of its
  // kind; none for a value of another kind.
  std::optional<std::string> listed;
  // A whole number outside the range the setting takes, as (lowest, highest).
  std::optional<std::pair<long long, long long>> range = std::nullopt;
};

//: What a setting's value must be, after what it is for (e32ctl: "--parity must be one of
//: ..., not 7N1"); %1: the values it takes, as they are typed
inline constexpr TextId MUST_BE_ONE_OF = E32_TEXT("e32::Messages", "must be one of %1");
//: What a setting's value must be, after what it is for
inline constexpr TextId MUST_BE_WHOLE_NUMBER = E32_TEXT("e32::Messages", "must be a whole number");
//: What a setting's value must be: the JSON words true or false, which stay as they are
inline constexpr TextId MUST_BE_TRUE_OR_FALSE = E32_TEXT("e32::Messages", "must be true or false");
//: What a setting's value must be, after what it is for (e32ctl: "--channel must be a whole
//: number from 0 to 80, not 99"); %1: the lowest; %2: the highest
inline constexpr TextId MUST_BE_FROM_TO =
    E32_TEXT("e32::Messages", "must be a whole number from %1 to %2");
//: What a setting's value must be: a JSON string
inline constexpr TextId MUST_BE_TEXT = E32_TEXT("e32::Messages", "must be a text");
//: What an option's value must be (e32ctl: "--fec must be on or off, not yes"): the words on
//: and off, which stay as they are
inline constexpr TextId MUST_BE_ON_OR_OFF = E32_TEXT("e32::Messages", "must be on or off");

// What the value must be, as said after what it is for: "must be a whole number", "must be one
// of 8N1, 8O1, 8E1".
Message must_be(const Refusal& refusal);

// Puts a value into the form, or says why it cannot stand there. Ranges that depend on other
// settings (the channel's) are left to gather_param_frame.
std::optional<Refusal> set_profile_value(const ProfileField& field, const ProfileValue& value,
                                         FormTexts& form);

// The value a command-line option's text gives: a whole number, on/off, or the text itself; or
// what the text must be ("must be on or off").
std::variant<ProfileValue, InvalidInput> option_value(const ProfileField& field,
                                                      std::string_view text);
// The same for a setting of that kind.
std::variant<ProfileValue, InvalidInput> option_value(ValueKind kind, std::string_view text);

// Every setting of a form, in PROFILE_FIELDS order.
std::vector<std::pair<std::string_view, ProfileValue>> form_profile(const FormTexts& form);

// ---- The E32's other kinds -------------------------------------------------------------------

// An E32 model's value of a setting as the form holds it: its power is the form's power of the
// same code (30 dBm on a 30 dBm kind is the form's 20), and a power the model lacks is refused
// with the model's powers. Every other setting as set_profile_value takes it.
std::optional<Refusal> set_model_value(const Model& model, const ProfileField& field,
                                       const ProfileValue& value, FormTexts& form);

// Every setting of an E32 model's form, as form_profile gives them, its power the model's own.
std::vector<std::pair<std::string_view, ProfileValue>> model_form_profile(const Model& model,
                                                                          const FormTexts& form);

// "400" and "900".
std::string band_key(const BandEntry& band);
const BandEntry* band_of_key(std::string_view key);
// The band of a module's frequency code: 433 and 470 MHz are the 400 band, 868 and 915 MHz the
// 900 band; nullptr for the others.
const BandEntry* band_of_freq_code(std::uint8_t freq_code);
// The carrier of a channel; none when the channel is outside the band.
std::optional<int> frequency_mhz(const BandEntry& band, int chan);

// ---- The profiles of the register families (E22, E220) ---------------------------------------

// A profile that names a model is of that model; one without is an E32 profile as above.
inline constexpr std::string_view MODEL_KEY = "model";
// Printed by a read beside the model; a profile may carry it, and it must be the model's.
inline constexpr std::string_view FAMILY_KEY = "family";

struct RegisterProfileField {
  std::string_view key;     // "net_id"
  std::string_view option;  // "net-id"
  ValueKind kind;
  // None for "save": how the record is written, not a register.
  std::optional<RegisterField> field;
};

// Every setting a register model can have, in the order a read prints them; the key last, which
// is written and never printed.
extern const std::array<RegisterProfileField, 17> REGISTER_PROFILE_FIELDS;

const RegisterProfileField* find_register_profile_key(std::string_view key);
const RegisterProfileField* find_register_profile_option(std::string_view option);

// Whether the model's record has the setting ("save" on every register model).
bool model_has(const Model& model, const RegisterProfileField& field);

// The range of a free number of the model's record (address, net_id, channel, key); none for
// the other settings.
std::optional<std::pair<long long, long long>> register_range(const Model& model,
                                                              RegisterField field);

// The values a listed setting takes on the model, as a profile writes them; empty for the free
// numbers (address, net_id, channel, key) and the yes/no settings.
std::vector<ProfileValue> register_choices(const Model& model, const RegisterProfileField& field);

// The value of a setting of `settings`; "save" is `save`.
ProfileValue register_value(const RegisterProfileField& field, const RegisterSettings& settings,
                            bool save = true);

// Puts a value into the settings ("save" into `save`), or says why the model cannot take it.
std::optional<Refusal> set_register_value(const Model& model, const RegisterProfileField& field,
                                          const ProfileValue& value, RegisterSettings& settings,
                                          bool& save);

// The settings of a record as a profile prints them: every one the model has but "save" and the
// key, in REGISTER_PROFILE_FIELDS order.
std::vector<std::pair<std::string_view, ProfileValue>> register_profile(
    const Model& model, const RegisterSettings& settings);

// The band whose plan the model's frequencies are nearest: 433 and 400 MHz kinds the 400 band,
// 868 and 900 MHz kinds the 900 band.
const BandEntry& band_of_model(const Model& model);

// The names of every model, as printed, ", " between two.
std::string model_names();

}  // namespace e32
