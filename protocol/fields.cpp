#include "protocol/fields.hpp"

#include <type_traits>

#include "protocol/whole_number.hpp"

namespace e32 {
namespace {

template <typename Table>
constexpr bool has_number_labels = std::is_same_v<decltype(Table{}.front().label), long long>;

template <const auto& Table>
std::vector<std::string> choices_of() {
  std::vector<std::string> out;
  out.reserve(Table.size());
  for (const auto& row : Table) {
    if constexpr (has_number_labels<std::remove_cvref_t<decltype(Table)>>)
      out.push_back(std::to_string(row.label));
    else
      out.emplace_back(row.label);
  }
  return out;
}

// Whole-number labels are looked up by the number the text reads as; the drop-downs only
// offer whole numbers, so the table's fallback never decides in practice.
template <const auto& Table>
int code_of(std::string_view text) {
  if constexpr (has_number_labels<std::remove_cvref_t<decltype(Table)>>)
    return label_to_code(Table, read_whole_number(text).value_or(0));
  else
    return label_to_code(Table, text);
}

// Every code outside the table loads as its first row: parity code 3 reads as 8N1.
template <const auto& Table>
std::string text_of(int code) {
  if constexpr (has_number_labels<std::remove_cvref_t<decltype(Table)>>)
    return std::to_string(value_to_label(Table, code));
  else
    return std::string(value_to_label(Table, code));
}

// Codes 6 and 7 are not in the table yet read as 19.2k.
std::string airrate_text_of(int code) { return std::string(airrate_label_for_raw(code)); }

// Any HEAD but the saving one applied without saving.
std::string save_text_of(int head) {
  return std::string(value_to_label(SAVE_TABLE, head == HEAD_SAVE ? HEAD_SAVE : HEAD_NO_SAVE));
}

std::vector<std::string> band_choices() {
  std::vector<std::string> out;
  out.reserve(BAND_TABLE.size());
  for (const auto& band : BAND_TABLE) out.emplace_back(band.label);
  return out;
}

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

constexpr std::size_t HEAD_BYTE = 0;
constexpr std::size_t SPED_BYTE = 3;
constexpr std::size_t OPTION_BYTE = 5;
// The whole HEAD is the save mode's code.
constexpr BitField whole_byte{0, 8};
// The address, the channel and the band are not coded by table.
constexpr FramePlace not_coded{0, {0, 0}};

template <const auto& Table>
constexpr FormField coded(std::string FormTexts::*text, TextId caption, int width, FramePlace place,
                          std::string (*factory)(const BandEntry&),
                          std::span<const TextId> words = {}) {
  return {text,  caption, width, &choices_of<Table>, &code_of<Table>, &text_of<Table>,
          place, factory, words};
}

}  // namespace

// Constant-initialised: other start-up code may build a form before main. Numbers and codes
// (9600, 8N1, 2.4k, the bands) are the same in every language and have no words.
constinit const std::array<FormField, 12> FORM_FIELDS{{
    {&FormTexts::band,
     //: Caption of the drop-down of the module's frequency band
     E32_TEXT("e32::Form", "Frequency Band:"), 34, &band_choices, nullptr, nullptr, not_coded,
     [](const BandEntry& b) { return std::string(b.label); }},
    {&FormTexts::save,
     //: Caption of the drop-down: whether a write is kept across power-down
     E32_TEXT("e32::Form", "Save Mode:"),
     20,
     &choices_of<SAVE_TABLE>,
     &code_of<SAVE_TABLE>,
     &save_text_of,
     {HEAD_BYTE, whole_byte},
     [](const BandEntry&) { return text_of<SAVE_TABLE>(HEAD_SAVE); },
     SAVE_WORDS},
    {&FormTexts::addr,
     //: Caption of the entry of the module's address
     E32_TEXT("e32::Form", "Module Address (0-65535):"), 10, nullptr, nullptr, nullptr, not_coded,
     [](const BandEntry&) { return std::string("0"); }},
    {&FormTexts::chan,
     //: Caption of the channel entry; at once replaced by the one with the band's range
     E32_TEXT("e32::Form", "Channel:"), 10, nullptr, nullptr, nullptr, not_coded,
     [](const BandEntry& b) { return std::to_string(b.default_chan); }},
    coded<BAUD_TABLE>(&FormTexts::baud,
                      //: Caption of the drop-down of the module's serial speed in normal use
                      //: (UART: keep the name)
                      E32_TEXT("e32::Form", "UART Baud Rate:"), 10, {SPED_BYTE, sped_field::baud},
                      [](const BandEntry&) { return std::string("9600"); }),
    coded<PARITY_TABLE>(&FormTexts::parity,
                        //: Caption of the drop-down of data bits, parity and stop bits (8N1, 8O1,
                        //: 8E1)
                        E32_TEXT("e32::Form", "Serial Parity:"), 10,
                        {SPED_BYTE, sped_field::parity},
                        [](const BandEntry&) { return std::string("8N1"); }),
    {&FormTexts::airrate,
     //: Caption of the drop-down of the radio's data rate over the air (0.3k to 19.2k bit/s)
     E32_TEXT("e32::Form", "Air Rate:"),
     10,
     &choices_of<AIRRATE_TABLE>,
     &code_of<AIRRATE_TABLE>,
     &airrate_text_of,
     {SPED_BYTE, sped_field::air},
     [](const BandEntry&) { return std::string("2.4k"); }},
    coded<POWER_TABLE>(&FormTexts::power,
                       //: Caption of the drop-down of the radio's transmit power (TX: transmit;
                       //: dBm: keep)
                       E32_TEXT("e32::Form", "TX Power (dBm):"), 10,
                       {OPTION_BYTE, option_field::power},
                       [](const BandEntry&) { return std::string("20"); }),
    coded<TXMODE_TABLE>(
        &FormTexts::txmode,
        //: Caption of the drop-down: transparent or fixed-point (addressed)
        //: transmission
        E32_TEXT("e32::Form", "Transmit Mode:"), 16, {OPTION_BYTE, option_field::fixed},
        [](const BandEntry&) { return std::string("Transparent"); }, TXMODE_WORDS),
    coded<IO_TABLE>(
        &FormTexts::io,
        //: Caption of the drop-down of how the module drives its TXD and AUX pins
        //: (IO: keep)
        E32_TEXT("e32::Form", "IO Drive:"), 20, {OPTION_BYTE, option_field::io_drive},
        [](const BandEntry&) { return std::string("Push-pull (default)"); }, IO_WORDS),
    coded<FEC_TABLE>(
        &FormTexts::fec,
        //: Caption of the drop-down of forward error correction over the air (FEC: keep the
        //: name)
        E32_TEXT("e32::Form", "FEC:"), 16, {OPTION_BYTE, option_field::fec},
        [](const BandEntry& b) { return text_of<FEC_TABLE>(b.default_fec_on ? 1 : 0); }, FEC_WORDS),
    coded<WAKEUP_TABLE>(&FormTexts::wake,
                        //: Caption of the drop-down of the wake-on-radio interval in milliseconds
                        //: (WOR: keep)
                        E32_TEXT("e32::Form", "WOR Wake-up Time (ms):"), 10,
                        {OPTION_BYTE, option_field::wake},
                        [](const BandEntry&) { return std::string("250"); }),
}};

const FormField* find_field(std::string FormTexts::*text) {
  for (const FormField& field : FORM_FIELDS) {
    if (field.text == text) return &field;
  }
  return nullptr;
}

FormTexts factory_defaults(const BandEntry& band) {
  FormTexts form;
  for (const FormField& field : FORM_FIELDS) form.*field.text = field.factory(band);
  return form;
}

namespace {

bool chan_in_range(long long chan, int max_chan) { return chan >= 0 && chan <= max_chan; }

}  // namespace

std::optional<FreqLabels> freq_labels(std::string_view band_label, std::string_view chan_text) {
  const BandEntry* band = find_band(band_label);
  if (band == nullptr) return std::nullopt;
  Message chan_label(CHANNEL_CAPTION, band->max_chan, hex_at_least_two(band->max_chan));
  const auto chan = read_whole_number(chan_text);
  if (!chan) return FreqLabels{chan_label, Message(FREQUENCY_OF_NO_CHANNEL)};
  if (*chan < 0 || *chan > band->max_chan)
    return FreqLabels{chan_label, Message(FREQUENCY_OUT_OF_BAND, band->max_chan)};
  return FreqLabels{chan_label, Message(FREQUENCY, band->base + *chan, band->base, *chan)};
}

FreqLabels model_freq_labels(const Model& model, std::string_view chan_text) {
  const int max_chan = model.band.max_channel;
  Message chan_label(CHANNEL_CAPTION, max_chan, hex_at_least_two(max_chan));
  const auto chan = read_whole_number(chan_text);
  if (!chan) return FreqLabels{chan_label, Message(FREQUENCY_OF_NO_CHANNEL)};
  const auto khz =
      chan_in_range(*chan, max_chan) ? channel_khz(model, static_cast<int>(*chan)) : std::nullopt;
  if (!khz) return FreqLabels{chan_label, Message(FREQUENCY_OUT_OF_BAND, max_chan)};
  // The E32 kinds' channels are whole MHz apart from a whole MHz, shown as the T20S's are; the
  // register models' start at a fraction of one (410.125).
  if (model.band.base_khz % KHZ_PER_MHZ == 0 && model.band.step_khz % KHZ_PER_MHZ == 0) {
    const long long base = model.band.base_khz / KHZ_PER_MHZ;
    return FreqLabels{chan_label, Message(FREQUENCY, *khz / KHZ_PER_MHZ, base, *chan)};
  }
  return FreqLabels{chan_label,
                    Message(FREQUENCY, mhz_text(*khz), mhz_text(model.band.base_khz), *chan)};
}

std::string model_band_label(const Model& model) {
  // The band the name gives, between its family and the T of its power: E32-433T30D.
  const std::string_view name = model.name;
  const std::size_t dash = name.find('-');
  const std::size_t t = name.find('T', dash);
  const std::string figure(name.substr(dash + 1, t - dash - 1));
  const long long lowest = model.band.base_khz / KHZ_PER_MHZ;
  const long long highest =
      (model.band.base_khz + model.band.step_khz * model.band.max_channel) / KHZ_PER_MHZ;
  return figure + " MHz (" + std::to_string(lowest) + "-" + std::to_string(highest) + "MHz)";
}

void lay_model_defaults(const Model& model, FormTexts& form) {
  form.chan = std::to_string(model.default_channel);
  form.fec = text_of<FEC_TABLE>(model.default_fec_on ? 1 : 0);
}

std::vector<std::string> model_power_words(const Model& model) {
  std::vector<std::string> out;
  out.reserve(POWER_TABLE.size());
  for (const NumberRow& row : POWER_TABLE)
    out.push_back(std::to_string(value_to_label(model.power, row.code)));
  return out;
}

namespace {

// The byte at `index` as the coded settings of the form build it.
std::uint8_t gather_byte(const FormTexts& form, std::size_t index) {
  unsigned byte = 0;
  for (const FormField& field : FORM_FIELDS) {
    if (field.code_of != nullptr && field.place.byte == index)
      byte |= field.place.bits.place(field.code_of(form.*field.text));
  }
  return static_cast<std::uint8_t>(byte);
}

}  // namespace

std::uint8_t gather_sped_byte(const FormTexts& form) { return gather_byte(form, SPED_BYTE); }

std::uint8_t gather_option_byte(const FormTexts& form) { return gather_byte(form, OPTION_BYTE); }

namespace {

std::variant<ParamFrame, InvalidInput> gather_within(const FormTexts& form, int max_chan) {
  const auto address = read_whole_number(form.addr);
  const auto chan = read_whole_number(form.chan);
  if (!address || !chan) return InvalidInput{Message(NOT_WHOLE_NUMBERS)};
  if (*address < 0 || *address > 65535) return InvalidInput{Message(ADDRESS_OUT_OF_RANGE)};
  if (*chan < 0 || *chan > max_chan) {
    return InvalidInput{Message(CHANNEL_OUT_OF_RANGE, max_chan)};
  }
  ParamFrame frame;
  frame.set_address(static_cast<int>(*address));
  frame.sped = gather_sped_byte(form);
  frame.chan = static_cast<std::uint8_t>(*chan);
  frame.option = gather_option_byte(form);
  frame.head = gather_byte(form, HEAD_BYTE);
  return frame;
}

}  // namespace

std::variant<ParamFrame, InvalidInput> gather_param_frame(const FormTexts& form) {
  // The band drop-down offers only known bands; the first band stands in should it not.
  const BandEntry* band = find_band(form.band);
  return gather_within(form, (band != nullptr ? *band : BAND_TABLE.front()).max_chan);
}

std::variant<ParamFrame, InvalidInput> gather_model_param_frame(const Model& model,
                                                                const FormTexts& form) {
  return gather_within(form, model.band.max_channel);
}

void apply_frame_to_form(const ParamFrame& frame, FormTexts& form) {
  form.addr = std::to_string(frame.address());
  form.chan = std::to_string(frame.chan);
  const auto bytes = frame.bytes();
  for (const FormField& field : FORM_FIELDS) {
    if (field.text_of != nullptr)
      form.*field.text = field.text_of(field.place.bits.extract(bytes[field.place.byte]));
  }
}

}  // namespace e32
