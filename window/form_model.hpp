// The parameter form as plain texts, and the mapping between it and the parameter frame.
// Free of widgets so that it can be checked and fuzzed on its own; the window binds it.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "protocol/code_tables.hpp"
#include "protocol/frames.hpp"

namespace e32 {

inline constexpr std::string_view SAVE_TEXT = "Save (0xC0)";
inline constexpr std::string_view NO_SAVE_TEXT = "No Save (0xC2)";
inline constexpr std::string_view TRANSPARENT_TEXT = "Transparent";
inline constexpr std::string_view FIXED_TEXT = "Fixed-point";
inline constexpr std::string_view PUSH_PULL_TEXT = "Push-pull (default)";
inline constexpr std::string_view OPEN_DRAIN_TEXT = "Open-drain";
inline constexpr std::string_view FEC_ON_TEXT = "On (default)";
inline constexpr std::string_view FEC_OFF_TEXT = "Off";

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
