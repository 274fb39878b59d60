#include "protocol/profile.hpp"

#include <cctype>

#include "protocol/whole_number.hpp"

namespace e32 {
namespace {

// "Push-pull (default)" is "push-pull": what a script writes, without the form's remarks.
std::string plain_words(std::string_view form_text) {
  std::string out(form_text.substr(0, form_text.find(" (")));
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string first_word(std::string_view form_text) {
  return std::string(form_text.substr(0, form_text.find(' ')));
}

const FormField& form_field(const ProfileField& field) { return *find_field(field.text); }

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

const ProfileField* find_profile_key(std::string_view key) {
  for (const auto& field : PROFILE_FIELDS) {
    if (field.key == key) return &field;
  }
  return nullptr;
}

const ProfileField* find_profile_option(std::string_view option) {
  for (const auto& field : PROFILE_FIELDS) {
    if (field.option == option) return &field;
  }
  return nullptr;
}

Message must_be(const Refusal& refusal) {
  if (refusal.listed) return Message(MUST_BE_ONE_OF, *refusal.listed);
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

std::vector<ProfileValue> profile_choices(const ProfileField& field) {
  std::vector<ProfileValue> out;
  const FormField& row = form_field(field);
  if (row.choices == nullptr) return out;
  for (const std::string& text : row.choices()) out.push_back(value_of_text(field, text));
  return out;
}

std::string value_text(const ProfileValue& value) {
  if (const auto* n = std::get_if<long long>(&value)) return std::to_string(*n);
  if (const auto* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
  return std::get<std::string>(value);
}

ProfileValue profile_value(const ProfileField& field, const FormTexts& form) {
  return value_of_text(field, form.*field.text);
}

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
    const ProfileValue choice = value_of_text(field, text);
    if (choice == value) {
      form.*field.text = text;
      return std::nullopt;
    }
    listed += (listed.empty() ? "" : ", ") + value_text(choice);
  }
  return Refusal{field.kind, listed};
}

std::variant<ProfileValue, InvalidInput> option_value(const ProfileField& field,
                                                      std::string_view text) {
  switch (field.kind) {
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

std::vector<std::pair<std::string_view, ProfileValue>> form_profile(const FormTexts& form) {
  std::vector<std::pair<std::string_view, ProfileValue>> out;
  out.reserve(PROFILE_FIELDS.size());
  for (const auto& field : PROFILE_FIELDS) out.emplace_back(field.key, profile_value(field, form));
  return out;
}

std::string band_key(const BandEntry& band) { return first_word(band.label); }

const BandEntry* band_of_key(std::string_view key) {
  for (const auto& band : BAND_TABLE) {
    if (band_key(band) == key) return &band;
  }
  return nullptr;
}

// The band whose range holds the frequency the code's text names ("433MHz").
const BandEntry* band_of_freq_code(std::uint8_t freq_code) {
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

std::optional<int> frequency_mhz(const BandEntry& band, int chan) {
  if (chan < 0 || chan > band.max_chan) return std::nullopt;
  return band.base + chan;
}

}  // namespace e32
