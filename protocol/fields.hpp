// The settings of the parameter form, declared once in FORM_FIELDS, and the mapping between
// the form's texts and the parameter frame. Plain data and pure functions, shared by every
// front end.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "protocol/code_tables.hpp"
#include "protocol/frames.hpp"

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
  std::string_view caption;
  int width;  // characters
  // The drop-down's texts in list order; none for a typed entry.
  std::vector<std::string> (*choices)();
  // The code of a text; falls back to the first row of the setting's table.
  int (*code_of)(std::string_view text);
  // The text a code read from a module loads as; covers every value the field's bits can hold.
  std::string (*text_of)(int code);
  FramePlace place;
  std::string (*factory)(const BandEntry& band);
};

// In the order the form is laid out; also the order of the profile keys a front end prints.
extern const std::array<FormField, 12> FORM_FIELDS;

// The row of a form member, or nullptr for a member that no row names.
const FormField* find_field(std::string FormTexts::*text);

// The factory defaults of a band, which are also the form of a fresh window for the first band.
FormTexts factory_defaults(const BandEntry& band);

struct FreqLabels {
  std::string chan_label;
  std::string freq_label;
};

// The channel and frequency labels for a band label and a typed channel; none when the band
// label names no band.
std::optional<FreqLabels> freq_labels(std::string_view band_label, std::string_view chan_text);

std::uint8_t gather_sped_byte(const FormTexts& form);
std::uint8_t gather_option_byte(const FormTexts& form);

// The text of the "Invalid input" box that refused the form.
struct InvalidInput {
  std::string text;
};

// A validated parameter frame built from the form, or why the form was refused.
std::variant<ParamFrame, InvalidInput> gather_param_frame(const FormTexts& form);

// Loads a parameter frame into every field but the band.
void apply_frame_to_form(const ParamFrame& frame, FormTexts& form);

}  // namespace e32
