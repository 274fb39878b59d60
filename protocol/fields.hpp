// The settings of the parameter form, declared once in FORM_FIELDS, and the mapping between
// the form's texts and the parameter frame. Plain data and pure functions, shared by every
// front end.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/code_tables.hpp"
#include "protocol/families.hpp"
#include "protocol/frames.hpp"
#include "protocol/message.hpp"

namespace e32 {

// Exactly what each widget of the form shows.
struct FormTexts {
  std::string band;
  std::string save;
  std::string addr;
  std::string chan;
  std::string baud;
  std::string parity;
  std::string airrate;
  std::string power;
  std::string txmode;
  std::string io;
  std::string fec;
  std::string wake;
  friend bool operator==(const FormTexts&, const FormTexts&) = default;
};

// Where a setting's code sits in the frame.
struct FramePlace {
  std::size_t byte;  // index in the six bytes
  BitField bits;
};

// One setting of the form. Settings with a code (code_of set) are built into the frame and
// loaded from it by table; the address, the channel and the band have rules of their own.
struct FormField {
  std::string FormTexts::*text;
  TextId caption;
  int width;  // characters
  // The drop-down's texts in list order; none for a typed entry.
  std::vector<std::string> (*choices)();
  // The code of a text; falls back to the first row of the setting's table.
  int (*code_of)(std::string_view text);
  // The text a code read from a module loads as; covers every value the field's bits can hold.
  std::string (*text_of)(int code);
  FramePlace place;
  std::string (*factory)(const BandEntry& band);
  // The drop-down's words as the window shows them, in the order of choices(); none where the
  // choices are numbers and codes, the same in every language.
  std::span<const TextId> words{};
};

// In the order the form is laid out; also the order of the profile keys a front end prints.
extern const std::array<FormField, 12> FORM_FIELDS;

// The row of a form member, or nullptr for a member that no row names.
const FormField* find_field(std::string FormTexts::*text);

// The factory defaults of a band, which are also the form of a fresh window for the first band.
FormTexts factory_defaults(const BandEntry& band);

//: Caption of the channel entry. %1: the band's highest channel in decimal, %2: the same
//: in hexadecimal (H marks hexadecimal). Keep it short: it sits left of a narrow entry
inline constexpr TextId CHANNEL_CAPTION = E32_TEXT("e32::Form", "Channel (0-%1 dec / 0x00-%2H):");
//: The frequency label when the channel typed is no whole number
inline constexpr TextId FREQUENCY_OF_NO_CHANNEL =
    E32_TEXT("e32::Form", "Frequency: invalid channel");
//: The frequency label when the channel typed is outside the band; %1: its highest channel
inline constexpr TextId FREQUENCY_OUT_OF_BAND =
    E32_TEXT("e32::Form", "Frequency: channel out of range for this band (max %1)");
//: The frequency label: %1 the carrier in MHz, %2 the band's channel 0 in MHz, %3 the
//: channel. CHAN is the module's register: keep it. Two blanks before the parenthesis
inline constexpr TextId FREQUENCY = E32_TEXT("e32::Form", "Frequency: %1 MHz  (base %2 + CHAN %3)");

struct FreqLabels {
  Message chan_label;
  Message freq_label;
};

// The channel and frequency labels for a band label and a typed channel; none when the band
// label names no band.
std::optional<FreqLabels> freq_labels(std::string_view band_label, std::string_view chan_text);

// An E32 model's own factory channel and FEC over its band's defaults in `form`.
void lay_model_defaults(const Model& model, FormTexts& form);

// The same for a model: its own channel range and frequencies, whatever the band label.
FreqLabels model_freq_labels(const Model& model, std::string_view chan_text);

// The Frequency Band drop-down's text of an E32 model, as BAND_TABLE's labels are written:
// "433 MHz (410-441MHz)" for the 433 kinds; a T20S's is its band's label.
std::string model_band_label(const Model& model);

// The power drop-down's words on an E32 model, in the order of the form's power choices: the
// model's dBm of each item's code ("30" where the form's item is "20" on a 30 dBm kind).
std::vector<std::string> model_power_words(const Model& model);

std::uint8_t gather_sped_byte(const FormTexts& form);
std::uint8_t gather_option_byte(const FormTexts& form);

//: Text of the "Invalid input" box
inline constexpr TextId NOT_WHOLE_NUMBERS =
    E32_TEXT("e32::Messages", "Address and Channel must be integers.");
//: Text of the "Invalid input" box
inline constexpr TextId ADDRESS_OUT_OF_RANGE =
    E32_TEXT("e32::Messages", "Address must be 0-65535.");
//: Text of the "Invalid input" box; %1: the band's highest channel
inline constexpr TextId CHANNEL_OUT_OF_RANGE =
    E32_TEXT("e32::Messages", "Channel must be 0-%1 for the selected band.");

// The text of the "Invalid input" box that refused the form.
struct InvalidInput {
  Message text;
};

// A validated parameter frame built from the form, or why the form was refused.
std::variant<ParamFrame, InvalidInput> gather_param_frame(const FormTexts& form);

// The same for an E32 model: a channel outside the model's range is refused with that range.
std::variant<ParamFrame, InvalidInput> gather_model_param_frame(const Model& model,
                                                                const FormTexts& form);

// Loads a parameter frame into every field but the band.
void apply_frame_to_form(const ParamFrame& frame, FormTexts& form);

}  // namespace e32
