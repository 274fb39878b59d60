/*
 * Turns the parameter form's texts into the module's parameter frame and back, and makes the texts
 * of a fresh form and of the live labels. Going out, gather_param_frame checks address and
 * channel, then has the two byte builders turn labels into codes and pack them. Coming in,
 * apply_frame_to_form unpacks the same bytes and looks up the label of each code. Nothing is kept
 * between calls, so each result depends only on the arguments and the constant tables.
 */
#include "window/form_model.hpp"

#include "protocol/whole_number.hpp"

namespace e32 {
namespace {

// substr cuts at the end of a shorter text, so a text shorter than the prefix compares unequal
// instead of throwing.
bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The drop-downs only offer whole numbers, so the table fallback never decides in practice.
long long number_or_zero(std::string_view text) { return read_whole_number(text).value_or(0); }

// Takes the lowest four bits each round and puts their digit in front: 31 gives F, then 1, so
// "1F". The loop runs once even for 0, which the padding then makes "00".
std::string hex_at_least_two(int value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  std::string out;
  auto v = static_cast<unsigned>(value);
  do {
    out.insert(out.begin(), digits[v & 0x0FU]);
    v >>= 4U;
  } while (v != 0);
  if (out.size() < 2) out.insert(out.begin(), '0');
  return out;
}

}  // namespace

FormTexts factory_defaults(const BandEntry& band) {
  return FormTexts{
      .band = std::string(band.label),
      .save = std::string(SAVE_TEXT),
      .addr = "0",
      .chan = std::to_string(band.default_chan),
      .baud = "9600",
      .parity = "8N1",
      .airrate = "2.4k",
      .power = "20",
      .txmode = std::string(TRANSPARENT_TEXT),
      .io = std::string(PUSH_PULL_TEXT),
      .fec = std::string(band.default_fec_on ? FEC_ON_TEXT : FEC_OFF_TEXT),
      .wake = "250",
  };
}

// The channel label depends on the band alone, so it is filled in even when the typed channel is
// refused.
std::optional<FreqLabels> freq_labels(std::string_view band_label, std::string_view chan_text) {
  const BandEntry* band = find_band(band_label);
  if (band == nullptr) return std::nullopt;
  FreqLabels labels;
  labels.chan_label = "Channel (0-" + std::to_string(band->max_chan) + " dec / 0x00-" +
                      hex_at_least_two(band->max_chan) + "H):";
  const auto chan = read_whole_number(chan_text);
  if (!chan) {
    labels.freq_label = "Frequency: invalid channel";
  } else if (*chan < 0 || *chan > band->max_chan) {
    labels.freq_label = "Frequency: channel out of range for this band (max " +
                        std::to_string(band->max_chan) + ")";
  } else {
    // The channel counts whole MHz above the band's base: base 410 and channel 23 would show 433
    // MHz.
    labels.freq_label = "Frequency: " + std::to_string(band->base + *chan) + " MHz  (base " +
                        std::to_string(band->base) + " + CHAN " + std::to_string(*chan) + ")";
  }
  return labels;
}

std::uint8_t gather_sped_byte(const FormTexts& form) {
  return pack_sped({
      .parity_code = label_to_code(PARITY_TABLE, std::string_view(form.parity)),
      .baud_code = label_to_code(BAUD_TABLE, number_or_zero(form.baud)),
      .air_code = label_to_code(AIRRATE_TABLE, std::string_view(form.airrate)),
  });
}

// Drive and FEC are told by how their text begins, the mode by its whole text; a text that matches
// neither way packs as 0.
std::uint8_t gather_option_byte(const FormTexts& form) {
  return pack_option({
      .fixed = form.txmode == FIXED_TEXT ? 1 : 0,
      .io_drive = starts_with(form.io, "Push") ? 1 : 0,
      .wake_code = label_to_code(WAKEUP_TABLE, number_or_zero(form.wake)),
      .fec = starts_with(form.fec, "On") ? 1 : 0,
      .power_code = label_to_code(POWER_TABLE, number_or_zero(form.power)),
  });
}

// Stops at the first fault, so one message is returned even when both numbers are wrong.
std::variant<ParamFrame, InvalidInput> gather_param_frame(const FormTexts& form) {
  const auto address = read_whole_number(form.addr);
  const auto chan = read_whole_number(form.chan);
  if (!address || !chan) return InvalidInput{"Address and Channel must be integers."};
  if (*address < 0 || *address > 65535) return InvalidInput{"Address must be 0-65535."};
  // The band drop-down offers only known bands; the first band stands in should it not.
  const BandEntry* band = find_band(form.band);
  const int max_chan = (band != nullptr ? *band : BAND_TABLE.front()).max_chan;
  if (*chan < 0 || *chan > max_chan) {
    return InvalidInput{"Channel must be 0-" + std::to_string(max_chan) +
                        " for the selected band."};
  }
  // The range checks above must come first, as the casts below would silently cut larger numbers
  // down.
  ParamFrame frame;
  frame.set_address(static_cast<int>(*address));
  frame.sped = gather_sped_byte(form);
  frame.chan = static_cast<std::uint8_t>(*chan);
  frame.option = gather_option_byte(form);
  frame.head = starts_with(form.save, "Save") ? HEAD_SAVE : HEAD_NO_SAVE;
  return frame;
}

// The channel is taken as it comes, without a check against the form's band; gather_param_frame
// makes that check when the form is next sent.
void apply_frame_to_form(const ParamFrame& frame, FormTexts& form) {
  form.addr = std::to_string(frame.address());
  form.chan = std::to_string(frame.chan);

  const SpedFields sped = unpack_sped(frame.sped);
  // Code 3 is shown as 8N1 without a table lookup. The form keeps only the label, so a later write
  // packs the code the table gives for 8N1.
  form.parity =
      sped.parity_code == 3 ? "8N1" : std::string(value_to_label(PARITY_TABLE, sped.parity_code));
  form.baud = std::to_string(value_to_label(BAUD_TABLE, sped.baud_code));
  form.airrate = std::string(airrate_label_for_raw(sped.air_code));

  const OptionFields option = unpack_option(frame.option);
  form.txmode = std::string(option.fixed == 1 ? FIXED_TEXT : TRANSPARENT_TEXT);
  form.io = std::string(option.io_drive == 1 ? PUSH_PULL_TEXT : OPEN_DRAIN_TEXT);
  form.wake = std::to_string(value_to_label(WAKEUP_TABLE, option.wake_code));
  form.fec = std::string(option.fec == 1 ? FEC_ON_TEXT : FEC_OFF_TEXT);
  form.power = std::to_string(value_to_label(POWER_TABLE, option.power_code));
  form.save = std::string(frame.head == HEAD_SAVE ? SAVE_TEXT : NO_SAVE_TEXT);
}

}  // namespace e32
