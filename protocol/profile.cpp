/*
 * Turns settings into typed profile values and back, and says why a value is refused. The work is
 * split in two: PROFILE_FIELDS drives the functions that read and write the strings of a
 * FormTexts, REGISTER_PROFILE_FIELDS those that work on a RegisterSettings. In both, a key or
 * option finds its row, option_value() can turn a written word into a ProfileValue, and a setter
 * checks that value's kind and limits before it stores it. A refused value leaves the target as it
 * was and comes back as a Refusal, which must_be() words as a Message. The tables are constant, so
 * what changes is the form, settings or save flag the caller passes in.
 */
#include "protocol/profile.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "protocol/whole_number.hpp"

namespace e32 {
namespace {

// "Push-pull (default)" is "push-pull": what a script writes, without the form's remarks.
std::string plain_words(std::string_view form_text) {
  // Without " (" find() gives npos and substr() takes the whole text. The cast to unsigned char in
  // the loop matters: tolower() is undefined for a negative char.
  std::string out(form_text.substr(0, form_text.find(" (")));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// A text without a space is returned whole, so a key that is already short stays the same.
std::string first_word(std::string_view form_text) {
  return std::string(form_text.substr(0, form_text.find(' ')));
}

// The result of find_field() is dereferenced unchecked, so a row of PROFILE_FIELDS must point to a
// member that has a FormField.
const FormField& form_field(const ProfileField& field) { return *find_field(field.text); }

// Reads a form's text as the field's kind. A text that gives no whole number counts as 0, and a
// boolean is true when the text's code equals the row's true_code: HEAD_SAVE for "save", 1 for
// "fec".
ProfileValue value_of_text(const ProfileField& field, std::string_view text) {
  switch (field.kind) {
    case ValueKind::number:
      return read_whole_number(text).value_or(0);
    case ValueKind::boolean:
      return form_field(field).code_of(text) == field.true_code;
    case ValueKind::text:
      break;
  }
  return field.spell != nullptr ? field.spell(text) : std::string(text);
}

// The match is strict and converts nothing: a bool is refused for a number field, and so is the
// string "5". The setters rely on this before they call std::get.
bool has_kind(const ProfileValue& value, ValueKind kind) {
  switch (kind) {
    case ValueKind::number:
      return std::holds_alternative<long long>(value);
    case ValueKind::boolean:
      return std::holds_alternative<bool>(value);
    case ValueKind::text:
      return std::holds_alternative<std::string>(value);
  }
  return false;
}

}  // namespace

// The order of the rows is the order in which form_profile() lists the values. Each row gives the
// profile key, the option's name, the kind, the form's member, the function that spells a text,
// and the code that means true; the nullptr in "save" and "fec" only holds the spelling function's
// place.
const std::array<ProfileField, 12> PROFILE_FIELDS{{
    {"band", "band", ValueKind::text, &FormTexts::band, &first_word},
    {"save", "save", ValueKind::boolean, &FormTexts::save, nullptr, HEAD_SAVE},
    {"address", "address", ValueKind::number, &FormTexts::addr},
    {"channel", "channel", ValueKind::number, &FormTexts::chan},
    {"uart_baud", "baud", ValueKind::number, &FormTexts::baud},
    {"parity", "parity", ValueKind::text, &FormTexts::parity},
    {"air_rate", "air-rate", ValueKind::text, &FormTexts::airrate},
    {"tx_power_dbm", "power", ValueKind::number, &FormTexts::power},
    {"transmit_mode", "mode", ValueKind::text, &FormTexts::txmode, &plain_words},
    {"io_drive", "io", ValueKind::text, &FormTexts::io, &plain_words},
    {"fec", "fec", ValueKind::boolean, &FormTexts::fec, nullptr, 1},
    {"wake_up_ms", "wake-up", ValueKind::number, &FormTexts::wake},
}};

// Compares exactly, case included. The pointer leads into the constant table, so it stays valid
// and the caller owns nothing; an unknown key gives null.
const ProfileField* find_profile_key(std::string_view key) {
  for (const auto& field : PROFILE_FIELDS) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

// Options and keys are separate names for the same row: "baud" finds here what "uart_baud" finds
// by key.
const ProfileField* find_profile_option(std::string_view option) {
  for (const auto& field : PROFILE_FIELDS) {
    if (field.option == option) return &field;
  }
  return nullptr;
}

// The most specific reason wins: a list of choices, then a range, then the bare kind. A net_id of
// 256, refused with the range 0 to 255, is therefore answered with those two limits and not with
// "a whole number".
Message must_be(const Refusal& refusal) {
  if (refusal.listed) return Message(MUST_BE_ONE_OF, *refusal.listed);
  if (refusal.range) return Message(MUST_BE_FROM_TO, refusal.range->first, refusal.range->second);
  switch (refusal.kind) {
    case ValueKind::number:
      return Message(MUST_BE_WHOLE_NUMBER);
    case ValueKind::boolean:
      return Message(MUST_BE_TRUE_OR_FALSE);
    case ValueKind::text:
      break;
  }
  return Message(MUST_BE_TEXT);
}

// An empty result means that the form has no fixed choices for the field. The values are spelt as
// a profile has them, in the form's order.
std::vector<ProfileValue> profile_choices(const ProfileField& field) {
  std::vector<ProfileValue> out;
  const FormField& row = form_field(field);
  if (row.choices == nullptr) return out;
  for (const std::string& text : row.choices()) out.push_back(value_of_text(field, text));
  return out;
}

// Booleans become "true" and "false", two words that option_value() reads back. With the number
// and the boolean ruled out, the string is what is left for std::get.
std::string value_text(const ProfileValue& value) {
  if (const auto* n = std::get_if<long long>(&value)) return std::to_string(*n);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return std::get<std::string>(value);
}

// The row's member pointer picks the string out of the form, so one function serves all the
// fields.
ProfileValue profile_value(const ProfileField& field, const FormTexts& form) {
  return value_of_text(field, form.*field.text);
}

// Checks the kind first, then looks for the value among the form's choices. A field without
// choices takes any value of its kind and no range is tested here.
std::optional<Refusal> set_profile_value(const ProfileField& field, const ProfileValue& value,
                                         FormTexts& form) {
  if (!has_kind(value, field.kind)) return Refusal{field.kind, std::nullopt};
  const FormField& row = form_field(field);
  if (row.choices == nullptr) {
    form.*field.text = value_text(value);
    return std::nullopt;
  }
  std::string listed;
  for (const std::string& text : row.choices()) {
    // The comparison is made in the profile's spelling, but the form's own text is stored:
    // "push-pull" matches "Push-pull (default)" and the form receives the latter, remark included.
    const ProfileValue choice = value_of_text(field, text);
    if (choice == value) {
      form.*field.text = text;
      return std::nullopt;
    }
    // Grows while the search goes on, so that after a search without a match it holds all the
    // choices for the refusal.
    listed += (listed.empty() ? "" : ", ") + value_text(choice);
  }
  return Refusal{field.kind, listed};
}

std::variant<ProfileValue, InvalidInput> option_value(const ProfileField& field,
                                                      std::string_view text) {
  return option_value(field.kind, text);
}

// Only the form of the word is checked here. A text passes unchanged, and a number may still be
// out of range; the setters compare both with the field's choices or limits. Besides on and off, a
// boolean may be written true or false, as value_text() prints it.
std::variant<ProfileValue, InvalidInput> option_value(ValueKind kind, std::string_view text) {
  switch (kind) {
    case ValueKind::number:
      if (const auto n = read_whole_number(text)) return ProfileValue{*n};
      return InvalidInput{must_be({ValueKind::number, std::nullopt})};
    case ValueKind::boolean:
      if (text == "on" || text == "true") return ProfileValue{true};
      if (text == "off" || text == "false") return ProfileValue{false};
      return InvalidInput{Message(MUST_BE_ON_OR_OFF)};
    case ValueKind::text:
      break;
  }
  return ProfileValue{std::string(text)};
}

// The keys are views of the constant table's names and need no copy; the values are independent of
// the form once they are returned.
std::vector<std::pair<std::string_view, ProfileValue>> form_profile(const FormTexts& form) {
  std::vector<std::pair<std::string_view, ProfileValue>> out;
  out.reserve(PROFILE_FIELDS.size());
  for (const auto& field : PROFILE_FIELDS) out.emplace_back(field.key, profile_value(field, form));
  return out;
}

namespace {

// Compares the member pointer and not the key, so renaming the key in the table does not disturb
// it.
bool is_power(const ProfileField& field) { return field.text == &FormTexts::power; }

}  // namespace

// Power needs its own path because the same code can stand for different dBm on different models.
// The value is looked up among the model's labels, and the form gets POWER_TABLE's label for that
// row's code: if the model's 30 has the code that POWER_TABLE calls 20, a value of 30 stores "20".
// Other fields, and a power that is no number, go to set_profile_value().
std::optional<Refusal> set_model_value(const Model& model, const ProfileField& field,
                                       const ProfileValue& value, FormTexts& form) {
  const auto* dbm = std::get_if<long long>(&value);
  if (!is_power(field) || dbm == nullptr) return set_profile_value(field, value, form);
  std::string listed;
  for (const NumberRow& row : model.power) {
    if (row.label == *dbm) {
      form.power = std::to_string(value_to_label(POWER_TABLE, row.code));
      return std::nullopt;
    }
    listed += (listed.empty() ? "" : ", ") + std::to_string(row.label);
  }
  return Refusal{field.kind, listed};
}

// The way back from set_model_value(): POWER_TABLE gives the code for the form's label, and the
// model's table gives the dBm for that code, so a stored "20" reads as 30 again in the example
// there. The band is taken from the model and not from the form.
std::vector<std::pair<std::string_view, ProfileValue>> model_form_profile(const Model& model,
                                                                          const FormTexts& form) {
  auto out = form_profile(form);
  const std::string band = band_key(band_of_model(model));
  for (auto& [key, value] : out) {
    // Never null here, since each key came from PROFILE_FIELDS through form_profile().
    const ProfileField& field = *find_profile_key(key);
    if (is_power(field))
      value = value_to_label(model.power, label_to_code(POWER_TABLE, std::get<long long>(value)));
    else if (key == "band")
      value = band;
  }
  return out;
}

// Cuts the label as the "band" row of PROFILE_FIELDS does, so keys from either place can be
// compared.
std::string band_key(const BandEntry& band) { return first_word(band.label); }

const BandEntry* band_of_key(std::string_view key) {
  for (const auto& band : BAND_TABLE) {
    if (band_key(band) == key) return &band;
  }
  return nullptr;
}

// The band whose range holds the frequency the code's text names ("433MHz").
const BandEntry* band_of_freq_code(std::uint8_t freq_code) {
  // "433MHz" loses its last three characters and is read as 433, which lies in a band when base <=
  // 433 <= base + max_chan. A text that gives no number matches no band. Where ranges overlap, the
  // first band in the table is taken.
  for (const FreqCode& entry : freq_code_map) {
    if (entry.code != freq_code) continue;
    std::string_view text = entry.text;
    text.remove_suffix(text.ends_with("MHz") ? 3 : 0);
    const auto mhz = read_whole_number(text);
    for (const BandEntry& band : BAND_TABLE) {
      if (mhz && *mhz >= band.base && *mhz <= band.base + band.max_chan) return &band;
    }
  }
  return nullptr;
}

// Channels are 1 MHz apart, counted from the band's base: with a base of 410, channel 23 is 433
// MHz. A channel below 0 or above the band's last gives none.
std::optional<int> frequency_mhz(const BandEntry& band, int chan) {
  if (chan < 0 || chan > band.max_chan) return std::nullopt;
  return band.base + chan;
}

// ---- Register families ---------------------------------------------------------------------

const std::array<RegisterProfileField, 17> REGISTER_PROFILE_FIELDS{{
    {"save", "save", ValueKind::boolean, std::nullopt},
    {"address", "address", ValueKind::number, RegisterField::address},
    {"net_id", "net-id", ValueKind::number, RegisterField::net_id},
    {"channel", "channel", ValueKind::number, RegisterField::channel},
    {"uart_baud", "baud", ValueKind::number, RegisterField::uart_baud},
    {"parity", "parity", ValueKind::text, RegisterField::parity},
    {"air_rate", "air-rate", ValueKind::text, RegisterField::air_rate},
    {"tx_power_dbm", "power", ValueKind::number, RegisterField::tx_power_dbm},
    {"transmit_mode", "mode", ValueKind::text, RegisterField::transmit_mode},
    {"sub_packet_bytes", "sub-packet", ValueKind::number, RegisterField::sub_packet_bytes},
    {"ambient_rssi", "ambient-rssi", ValueKind::boolean, RegisterField::ambient_rssi},
    {"rssi_byte", "rssi-byte", ValueKind::boolean, RegisterField::rssi_byte},
    {"relay", "relay", ValueKind::boolean, RegisterField::relay},
    {"lbt", "lbt", ValueKind::boolean, RegisterField::lbt},
    {"wor_role", "wor-role", ValueKind::text, RegisterField::wor_role},
    {"wor_cycle_ms", "wor-cycle", ValueKind::number, RegisterField::wor_cycle_ms},
    {"key", "key", ValueKind::number, RegisterField::key},
}};

namespace {

// Widens the labels to long long, the type a ProfileValue holds for numbers; the choices can then
// be compared with a value directly.
template <typename Table>
std::vector<ProfileValue> numbers_of(const Table& table) {
  std::vector<ProfileValue> out;
  out.reserve(table.size());
  for (const auto& row : table) out.emplace_back(static_cast<long long>(row.label));
  return out;
}

// Spells before it looks for duplicates, so two labels that differ only in what the spelling drops
// become one choice, at the place of the first.
template <typename Table>
std::vector<ProfileValue> texts_of(const Table& table, std::string (*spell)(std::string_view)) {
  std::vector<ProfileValue> out;
  for (const auto& row : table) {
    ProfileValue value{spell != nullptr ? spell(row.label) : std::string(row.label)};
    // The E220's three codes of 2.4k are one value.
    if (std::find(out.begin(), out.end(), value) == out.end()) out.push_back(std::move(value));
  }
  return out;
}

}  // namespace

// The channel's is the model's band.
std::optional<std::pair<long long, long long>> register_range(const Model& model,
                                                              RegisterField field) {
  constexpr long long MOST_ADDRESS = 0xFFFF;
  constexpr long long MOST_NET_ID = 0xFF;
  switch (field) {
    case RegisterField::address:
    case RegisterField::key:
      return std::pair{0LL, MOST_ADDRESS};
    case RegisterField::net_id:
      return std::pair{0LL, MOST_NET_ID};
    case RegisterField::channel:
      return std::pair{0LL, static_cast<long long>(model.band.max_channel)};
    // No range means that the field is a flag or is limited by register_choices() instead.
    default:
      return std::nullopt;
  }
}

namespace {

// The members of a record's settings, each where its value lives.
struct Member {
  // At most one of the three is set, and it tells the field's type: callers test number, then
  // flag, and otherwise use text.
  int RegisterSettings::*number = nullptr;
  bool RegisterSettings::*flag = nullptr;
  std::string RegisterSettings::*text = nullptr;
};

// The braces fill number, flag and text in that order, hence the leading nullptrs. The key gets an
// empty Member because its setting is optional and fits none of the three pointer types; callers
// must deal with it before they use the result.
Member member_of(RegisterField field) {
  switch (field) {
    case RegisterField::address:
      return {&RegisterSettings::address};
    case RegisterField::net_id:
      return {&RegisterSettings::net_id};
    case RegisterField::uart_baud:
      return {&RegisterSettings::uart_baud};
    case RegisterField::parity:
      return {nullptr, nullptr, &RegisterSettings::parity};
    case RegisterField::air_rate:
      return {nullptr, nullptr, &RegisterSettings::air_rate};
    case RegisterField::sub_packet_bytes:
      return {&RegisterSettings::sub_packet_bytes};
    case RegisterField::ambient_rssi:
      return {nullptr, &RegisterSettings::ambient_rssi};
    case RegisterField::tx_power_dbm:
      return {&RegisterSettings::tx_power_dbm};
    case RegisterField::channel:
      return {&RegisterSettings::channel};
    case RegisterField::rssi_byte:
      return {nullptr, &RegisterSettings::rssi_byte};
    case RegisterField::transmit_mode:
      return {nullptr, nullptr, &RegisterSettings::transmit_mode};
    case RegisterField::relay:
      return {nullptr, &RegisterSettings::relay};
    case RegisterField::lbt:
      return {nullptr, &RegisterSettings::lbt};
    case RegisterField::wor_role:
      return {nullptr, nullptr, &RegisterSettings::wor_role};
    case RegisterField::wor_cycle_ms:
      return {&RegisterSettings::wor_cycle_ms};
    case RegisterField::key:
      break;
  }
  return {};
}

// The transmission mode as every profile spells it: "transparent", "fixed".
bool spelt_mode(RegisterField field) { return field == RegisterField::transmit_mode; }

}  // namespace

const RegisterProfileField* find_register_profile_key(std::string_view key) {
  for (const auto& field : REGISTER_PROFILE_FIELDS) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

const RegisterProfileField* find_register_profile_option(std::string_view option) {
  for (const auto& field : REGISTER_PROFILE_FIELDS) {
    if (field.option == option) return &field;
  }
  return nullptr;
}

// A field belongs to a model when the register layout of its family has a place for it. "save" has
// no register and so goes with any model whose family has a layout; a family without one has none
// of these fields.
bool model_has(const Model& model, const RegisterProfileField& field) {
  const RegisterLayout* layout = family_of(model).registers;
  if (layout == nullptr) return false;
  if (!field.field) return true;
  return std::any_of(layout->places.begin(), layout->places.end(),
                     [&](const RegisterPlace& place) { return place.field == *field.field; });
}

// Air rates and sub-packets come from the family's layout, power from the model, the rest from
// common tables. An empty result means there is no list to check against, as for flags and for the
// fields that register_range() limits.
std::vector<ProfileValue> register_choices(const Model& model, const RegisterProfileField& field) {
  const RegisterLayout* layout = family_of(model).registers;
  if (layout == nullptr || !field.field) return {};
  switch (*field.field) {
    case RegisterField::uart_baud:
      return numbers_of(BAUD_TABLE);
    case RegisterField::parity:
      return texts_of(PARITY_TABLE, nullptr);
    case RegisterField::air_rate:
      return texts_of(layout->air_rates, nullptr);
    case RegisterField::sub_packet_bytes:
      return numbers_of(layout->sub_packets);
    case RegisterField::tx_power_dbm:
      return numbers_of(model.power);
    case RegisterField::transmit_mode:
      return texts_of(TXMODE_TABLE, &plain_words);
    case RegisterField::wor_role:
      return texts_of(WOR_ROLE_TABLE, nullptr);
    case RegisterField::wor_cycle_ms:
      return numbers_of(WOR_CYCLE_TABLE);
    default:
      return {};
  }
}

// "save" is handed in separately because it is not part of the settings.
ProfileValue register_value(const RegisterProfileField& field, const RegisterSettings& settings,
                            bool save) {
  if (!field.field) return save;
  // Must come before member_of(), which has no pointer for the key. A key that is not set reads as
  // 0, the same as a key of 0.
  if (*field.field == RegisterField::key) return static_cast<long long>(settings.key.value_or(0));
  const Member member = member_of(*field.field);
  if (member.number != nullptr) return static_cast<long long>(settings.*member.number);
  if (member.flag != nullptr) return settings.*member.flag;
  const std::string& text = settings.*member.text;
  return spelt_mode(*field.field) ? plain_words(text) : text;
}

// The checks run from kind to choices to range, and nothing is stored until they have passed. Each
// field takes one route: "save" goes to its own flag, booleans straight to their member, and the
// rest through the limits.
std::optional<Refusal> set_register_value(const Model& model, const RegisterProfileField& field,
                                          const ProfileValue& value, RegisterSettings& settings,
                                          bool& save) {
  if (!has_kind(value, field.kind)) return Refusal{field.kind, std::nullopt};
  if (!field.field) {
    save = std::get<bool>(value);
    return std::nullopt;
  }
  if (field.kind == ValueKind::boolean) {
    settings.*member_of(*field.field).flag = std::get<bool>(value);
    return std::nullopt;
  }
  // Values are compared as register_choices() spells them, so a transmission mode is expected as
  // "fixed" and not as the table's label.
  const std::vector<ProfileValue> choices = register_choices(model, field);
  if (!choices.empty() && std::find(choices.begin(), choices.end(), value) == choices.end()) {
    std::string listed;
    for (const ProfileValue& choice : choices)
      listed += (listed.empty() ? "" : ", ") + value_text(choice);
    return Refusal{field.kind, listed};
  }
  // Tested as long long, before the value is narrowed to int: 4294967297 would turn into 1 in a
  // 32-bit int and pass as an address, but here it exceeds 65535 and is refused.
  if (const auto range = register_range(model, *field.field)) {
    const long long n = std::get<long long>(value);
    if (n < range->first || n > range->second) return Refusal{field.kind, std::nullopt, range};
  }
  if (*field.field == RegisterField::key) {
    settings.key = static_cast<int>(std::get<long long>(value));
    return std::nullopt;
  }
  const Member member = member_of(*field.field);
  if (member.number != nullptr) {
    settings.*member.number = static_cast<int>(std::get<long long>(value));
  } else if (spelt_mode(*field.field)) {
    // The settings keep the table's own label, so the plain word is traced back to the row it came
    // from. register_value() makes the plain word of it again.
    for (const TextRow& row : TXMODE_TABLE) {
      if (plain_words(row.label) == std::get<std::string>(value))
        settings.transmit_mode = row.label;
    }
  } else {
    settings.*member.text = std::get<std::string>(value);
  }
  return std::nullopt;
}

// Lists what the settings hold for this model, in the table's order. "save" is left out, being no
// part of the settings, and so is the key, which would show as 0 when none is set.
std::vector<std::pair<std::string_view, ProfileValue>> register_profile(
    const Model& model, const RegisterSettings& settings) {
  std::vector<std::pair<std::string_view, ProfileValue>> out;
  for (const auto& field : REGISTER_PROFILE_FIELDS) {
    if (!field.field || field.field == RegisterField::key || !model_has(model, field)) continue;
    out.emplace_back(field.key, register_value(field, settings));
  }
  return out;
}

// Picks the band whose base is nearest to the model's. Both are compared in kHz: a model that
// starts at 410125 is 125 away from a base of 410 MHz and 439875 from one of 850. On a tie the
// earlier row stays, as the comparison is strict. BAND_TABLE must not be empty.
const BandEntry& band_of_model(const Model& model) {
  const BandEntry* nearest = &BAND_TABLE.front();
  const auto distance = [&](const BandEntry& band) {
    return std::llabs(band.base * KHZ_PER_MHZ - model.band.base_khz);
  };
  for (const BandEntry& band : BAND_TABLE) {
    if (distance(band) < distance(*nearest)) nearest = &band;
  }
  return *nearest;
}

// Joins the names with ", " in the order of MODELS, with no separator before the first.
std::string model_names() {
  std::string out;
  for (const Model& model : MODELS) out += (out.empty() ? "" : ", ") + std::string(model.name);
  return out;
}

}  // namespace e32
