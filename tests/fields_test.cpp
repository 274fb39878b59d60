/*
 * Exercises the two-way path between the texts of a settings form and the six-byte parameter
 * frame, with no window or port involved. Form texts go through gather_param_frame, which gives
 * either a frame or an InvalidInput carrying a message, and a frame goes back through
 * apply_frame_to_form, which leaves the form's band as it was. The tables pin down single fields
 * and limits; the round trips then load arbitrary bytes and build them again. The last part asks
 * the same of named models, whose own channel range takes the place of the band's. Messages and
 * labels are compared in their English wording.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <variant>

#include "protocol/fields.hpp"
#include "tests/support/forms.hpp"

namespace e32 {
namespace {

// The tests rely on the order of BAND_TABLE: row 0 has base 410 and channels up to 115, row 1 has
// base 862 and channels up to 69.
const BandEntry& band400 = BAND_TABLE[0];
const BandEntry& band900 = BAND_TABLE[1];

// ---- Live labels ---------------------------------------------------------------------------

struct LabelCase {
  const BandEntry* band;
  std::string chan;
  std::string freq_label;
};

class FreqLabel : public ::testing::TestWithParam<LabelCase> {};

// The labels come back in an optional, so it is asserted before use. The typed text is quoted in
// the failure message, which keeps an empty or padded channel visible.
TEST_P(FreqLabel, FollowsBandAndTypedChannel) {
  const auto labels = freq_labels(GetParam().band->label, GetParam().chan);
  ASSERT_TRUE(labels);
  EXPECT_EQ(english(labels->freq_label), GetParam().freq_label) << '"' << GetParam().chan << '"';
}

// Surrounding spaces and a plus sign are accepted, but a fraction, a hex prefix or a word is not
// an integer. A number that is an integer yet unusable gets the other message: -1 and fifty nines,
// too long for a built-in integer type, are both out of range, not invalid. 115 and 116 straddle
// the first band's limit, 69 and 70 the second's.
INSTANTIATE_TEST_SUITE_P(
    Cases, FreqLabel,
    ::testing::Values(
        LabelCase{&band400, "60", "Frequency: 470 MHz  (base 410 + CHAN 60)"},
        LabelCase{&band400, "0", "Frequency: 410 MHz  (base 410 + CHAN 0)"},
        LabelCase{&band400, "115", "Frequency: 525 MHz  (base 410 + CHAN 115)"},
        LabelCase{&band400, "116", "Frequency: channel out of range for this band (max 115)"},
        LabelCase{&band400, " 23 ", "Frequency: 433 MHz  (base 410 + CHAN 23)"},
        LabelCase{&band400, "+23", "Frequency: 433 MHz  (base 410 + CHAN 23)"},
        LabelCase{&band400, "-1", "Frequency: channel out of range for this band (max 115)"},
        LabelCase{&band400, std::string(50, '9'),
                  "Frequency: channel out of range for this band (max 115)"},
        LabelCase{&band400, "", "Frequency: invalid channel"},
        LabelCase{&band400, "1.0", "Frequency: invalid channel"},
        LabelCase{&band400, "0x10", "Frequency: invalid channel"},
        LabelCase{&band400, "ten", "Frequency: invalid channel"},
        LabelCase{&band900, "6", "Frequency: 868 MHz  (base 862 + CHAN 6)"},
        LabelCase{&band900, "69", "Frequency: 931 MHz  (base 862 + CHAN 69)"},
        LabelCase{&band900, "60", "Frequency: 922 MHz  (base 862 + CHAN 60)"},
        LabelCase{&band900, "70", "Frequency: channel out of range for this band (max 69)"}));

// The channel label depends on the band alone, so a half-typed channel must not blank it. The
// limits are shown in decimal and hex: 115 is 73H and 69 is 45H.
TEST(FreqLabelBand, ChannelLabelFollowsTheBandEvenForAnInvalidChannel) {
  EXPECT_EQ(english(freq_labels(band400.label, "x")->chan_label),
            "Channel (0-115 dec / 0x00-73H):");
  EXPECT_EQ(english(freq_labels(band900.label, "x")->chan_label), "Channel (0-69 dec / 0x00-45H):");
  // The band is looked up by its label, and a text that matches no band gives no labels at all.
  EXPECT_FALSE(freq_labels("433 MHz", "6"));
}

// ---- Building a frame from the form --------------------------------------------------------

std::string frame_hex(const FormTexts& form) {
  const auto gathered = gather_param_frame(form);
  if (const auto* invalid = std::get_if<InvalidInput>(&gathered))
    return "invalid: " + english(invalid->text);
  return hex_text(std::get<ParamFrame>(gathered).bytes());
}

TEST(GatherFrame, FactoryDefaultsAndTheWorkedFrame) {
  // The two defaults differ in channel, 3C being 60 and 06 being 6, and in the FEC bit 04 of the
  // last byte, which only the second band sets.
  EXPECT_EQ(frame_hex(factory_defaults(band400)), "C0 00 00 1A 3C 40");
  EXPECT_EQ(frame_hex(factory_defaults(band900)), "C0 00 00 1A 06 44");

  // Every byte differs from the defaults. 01 02 is address 258 and 17 is channel 23. BD is 10 111
  // 101: parity 8E1, 115200 baud, air rate 19.2k. BF is 1 0 111 1 11: fixed-point, open-drain,
  // wake-up 2000, FEC on, power 10.
  EXPECT_EQ(frame_hex(testing::kThirdFrameForm), "C2 01 02 BD 17 BF");
}

struct InvalidCase {
  const BandEntry* band;
  std::string addr;
  std::string chan;
  // Either the whole frame in hex or the refusal, in the form frame_hex gives them.
  std::string result;
};

class GatherValidation : public ::testing::TestWithParam<InvalidCase> {};

// The rest of the form keeps valid defaults, so address and channel alone decide the result. Where
// both are wrong, the expected message shows which check came first.
TEST_P(GatherValidation, ChecksIntegersThenAddressThenChannel) {
  FormTexts form = factory_defaults(*GetParam().band);
  form.addr = GetParam().addr;
  form.chan = GetParam().chan;
  EXPECT_EQ(frame_hex(form), GetParam().result) << GetParam().addr << " / " << GetParam().chan;
}

const std::string kIntegers = "invalid: Address and Channel must be integers.";
const std::string kAddress = "invalid: Address must be 0-65535.";

// The last three cases build frames at the edges: 65535 with channel 115 gives FF FF and 73, "
// +256 " gives the high address byte 01 and the low byte 00, and channel 69 gives 45. An address
// of fifty nines counts as out of range, not as a non-integer.
INSTANTIATE_TEST_SUITE_P(
    Cases, GatherValidation,
    ::testing::Values(
        InvalidCase{&band400, "abc", "10", kIntegers},
        InvalidCase{&band400, "abc", "999", kIntegers},  // integers before any range
        InvalidCase{&band400, "1", "", kIntegers}, InvalidCase{&band400, "0x10", "1", kIntegers},
        InvalidCase{&band400, "70000", "999", kAddress},  // address range before channel
        InvalidCase{&band400, "-1", "1", kAddress},
        InvalidCase{&band400, std::string(50, '9'), "1", kAddress},
        InvalidCase{&band400, "65535", "116",
                    "invalid: Channel must be 0-115 for the selected band."},
        InvalidCase{&band400, "0", "-1", "invalid: Channel must be 0-115 for the selected band."},
        InvalidCase{&band900, "0", "70", "invalid: Channel must be 0-69 for the selected band."},
        InvalidCase{&band400, "65535", "115", "C0 FF FF 1A 73 40"},
        InvalidCase{&band400, " +256 ", "0", "C0 01 00 1A 00 40"},
        InvalidCase{&band900, "255", "69", "C0 00 FF 1A 45 44"}));

TEST(GatherFrame, SaveModeChoosesTheHead) {
  FormTexts form = factory_defaults(band400);
  form.save = "No Save (0xC2)";
  EXPECT_EQ(frame_hex(form).substr(0, 2), "C2");
  form.save = "Save (0xC0)";
  EXPECT_EQ(frame_hex(form).substr(0, 2), "C0");
}

// Every two-valued setting and one text of each table, from the 400 MHz defaults
// C0 00 00 1A 3C 40: the frame built, and the same text loaded back from it.
struct ChoiceCase {
  // A pointer to member lets one test body set and read back whichever field the case names.
  std::string FormTexts::*field;
  std::string text;
  std::string frame;
};

class EveryChoice : public ::testing::TestWithParam<ChoiceCase> {};

// The frame is loaded into a form that starts from the other band's defaults. For FEC "Off" this
// matters: that form starts with FEC on, so "Off" can only have come from the frame.
TEST_P(EveryChoice, BuildsItsCodeAndLoadsBackAsItself) {
  FormTexts form = factory_defaults(band400);
  form.*GetParam().field = GetParam().text;
  EXPECT_EQ(frame_hex(form), GetParam().frame) << GetParam().text;
  FormTexts loaded = factory_defaults(band900);
  const auto gathered = gather_param_frame(form);
  ASSERT_TRUE(std::holds_alternative<ParamFrame>(gathered));
  apply_frame_to_form(std::get<ParamFrame>(gathered), loaded);
  EXPECT_EQ(loaded.*GetParam().field, GetParam().text);
}

// Each frame differs from the default in the bits of one field. Byte 1A is 00 011 010: parity,
// baud code 3, air code 2. So 1200 baud (code 0) gives 02, 115200 (code 7) gives 3A, 8O1 (code 1)
// gives 5A and 19.2k (code 5) gives 1D. Byte 40 has the drive bit set: open-drain clears it to 00,
// fixed-point adds 80, FEC adds 04, power takes the low two bits and wake-up the three bits from
// 08, so 2000 (code 7) gives 78.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveryChoice,
    ::testing::Values(ChoiceCase{&FormTexts::save, "Save (0xC0)", "C0 00 00 1A 3C 40"},
                      ChoiceCase{&FormTexts::save, "No Save (0xC2)", "C2 00 00 1A 3C 40"},
                      ChoiceCase{&FormTexts::txmode, "Transparent", "C0 00 00 1A 3C 40"},
                      ChoiceCase{&FormTexts::txmode, "Fixed-point", "C0 00 00 1A 3C C0"},
                      ChoiceCase{&FormTexts::io, "Push-pull (default)", "C0 00 00 1A 3C 40"},
                      ChoiceCase{&FormTexts::io, "Open-drain", "C0 00 00 1A 3C 00"},
                      ChoiceCase{&FormTexts::fec, "Off", "C0 00 00 1A 3C 40"},
                      ChoiceCase{&FormTexts::fec, "On (default)", "C0 00 00 1A 3C 44"},
                      ChoiceCase{&FormTexts::baud, "1200", "C0 00 00 02 3C 40"},
                      ChoiceCase{&FormTexts::baud, "115200", "C0 00 00 3A 3C 40"},
                      ChoiceCase{&FormTexts::parity, "8O1", "C0 00 00 5A 3C 40"},
                      ChoiceCase{&FormTexts::parity, "8E1", "C0 00 00 9A 3C 40"},
                      ChoiceCase{&FormTexts::airrate, "0.3k", "C0 00 00 18 3C 40"},
                      ChoiceCase{&FormTexts::airrate, "19.2k", "C0 00 00 1D 3C 40"},
                      ChoiceCase{&FormTexts::power, "17", "C0 00 00 1A 3C 41"},
                      ChoiceCase{&FormTexts::power, "10", "C0 00 00 1A 3C 43"},
                      ChoiceCase{&FormTexts::wake, "500", "C0 00 00 1A 3C 48"},
                      ChoiceCase{&FormTexts::wake, "2000", "C0 00 00 1A 3C 78"}));

TEST(FormFieldTable, OneRowPerFieldInLayoutOrderWithItsCaption) {
  // Sized beforehand because std::transform writes through begin() and does not grow the vector.
  std::vector<std::string> captions(FORM_FIELDS.size());
  std::transform(FORM_FIELDS.begin(), FORM_FIELDS.end(), captions.begin(),
                 [](const FormField& field) { return std::string(field.caption.english()); });
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Frequency Band:", "Save Mode:", "Module Address (0-65535):", "Channel:",
                          "UART Baud Rate:", "Serial Parity:", "Air Rate:", "TX Power (dBm):",
                          "Transmit Mode:", "IO Drive:", "FEC:", "WOR Wake-up Time (ms):"}));
  for (const FormField& field : FORM_FIELDS) {
    // The look-up must return this very row. Two rows naming the same form member could not both
    // pass, so this also proves that no field is listed twice.
    EXPECT_EQ(find_field(field.text), &field);
    // A setting built into the frame by table is also loaded by it, and offers a list.
    EXPECT_EQ(field.code_of != nullptr, field.text_of != nullptr) << field.caption.english();
    if (field.code_of != nullptr) {
      EXPECT_NE(field.choices, nullptr) << field.caption.english();
    }
  }
}

// ---- Loading a reply into the form ---------------------------------------------------------

TEST(ApplyFrame, LoadsEveryFieldButTheBand) {
  FormTexts form = factory_defaults(band900);
  // C6 is 11 000 110: parity code 3, baud code 0, air code 6. 47 is 0 1 000 1 11: transparent,
  // push-pull, shortest wake-up, FEC on, power code 3. Address 01 02 is 1 * 256 + 2 = 258.
  const Bytes reply{0xC0, 0x01, 0x02, 0xC6, 0x0A, 0x47};
  apply_frame_to_form(*ParamFrame::from_bytes(reply), form);
  EXPECT_EQ(form.band, std::string(band900.label));
  EXPECT_EQ(form.addr, "258");
  EXPECT_EQ(form.chan, "10");
  EXPECT_EQ(form.parity, "8N1");  // parity code 3
  EXPECT_EQ(form.baud, "1200");
  EXPECT_EQ(form.airrate, "19.2k");  // air code 6
  EXPECT_EQ(form.txmode, "Transparent");
  EXPECT_EQ(form.io, "Push-pull (default)");
  EXPECT_EQ(form.wake, "250");
  EXPECT_EQ(form.fec, "On (default)");
  EXPECT_EQ(form.power, "10");
  EXPECT_EQ(form.save, "Save (0xC0)");
}

TEST(ApplyFrame, EveryHeadButC0ReadsAsNotSaved) {
  // The counter is an int because an eight-bit one would wrap from 255 to 0 and the loop would not
  // end.
  for (int head = 0; head < 256; ++head) {
    FormTexts form = factory_defaults(band400);
    const Bytes reply{static_cast<std::uint8_t>(head), 0, 0, 0x1A, 0x3C, 0x40};
    apply_frame_to_form(*ParamFrame::from_bytes(reply), form);
    EXPECT_EQ(form.save, head == 0xC0 ? "Save (0xC0)" : "No Save (0xC2)") << head;
  }
}

// Loads a frame into a form and builds it again. An ASSERT that fails here returns from this
// helper only, so the caller's loop goes on to its next frame; the hex in each message tells which
// one failed.
void expect_round_trip(const BandEntry& band, const Bytes& frame) {
  FormTexts form = factory_defaults(band);
  apply_frame_to_form(*ParamFrame::from_bytes(frame), form);
  const auto gathered = gather_param_frame(form);
  // Loading takes any channel byte, and the limit is enforced when the form is gathered. Byte 46,
  // channel 70, is thus refused on the 862 base band but rebuilt on the 410 one.
  if (frame[4] > band.max_chan) {
    ASSERT_TRUE(std::holds_alternative<InvalidInput>(gathered)) << hex_text(frame);
    EXPECT_EQ(english(std::get<InvalidInput>(gathered).text),
              "Channel must be 0-" + std::to_string(band.max_chan) + " for the selected band.");
    return;
  }
  ASSERT_TRUE(std::holds_alternative<ParamFrame>(gathered)) << hex_text(frame);
  const auto rebuilt = std::get<ParamFrame>(gathered).bytes();
  // The rebuilt frame need not equal the original, since several codes load as one text. Air code
  // 6 loads as 19.2k, which is built as code 5, and head C1 loads as not saved, which is built as
  // C2. The expected side is therefore normalised first.
  EXPECT_EQ(hex_text(rebuilt),
            hex_text(round_trip_normalised(*ParamFrame::from_bytes(frame)).bytes()))
      << "from " << hex_text(frame);
}

// Sweeps one byte at a time over all 256 values while the others stay valid, on both bands. The
// fourth call sweeps the channel too, so it also reaches the refusal branch of expect_round_trip.
TEST(RoundTrip, EveryHeadSpedAndOptionValue) {
  for (const BandEntry& band : BAND_TABLE) {
    for (int v = 0; v < 256; ++v) {
      const auto b = static_cast<std::uint8_t>(v);
      expect_round_trip(band, {b, 0x12, 0x34, 0x1A, 0x05, 0x44});
      expect_round_trip(band, {0xC0, 0x12, 0x34, b, 0x05, 0x44});
      expect_round_trip(band, {0xC2, 0x12, 0x34, 0x1A, 0x05, b});
      expect_round_trip(band, {0xC0, 0x00, 0x00, 0x1A, b, 0x44});
    }
  }
}

TEST(RoundTrip, RandomFrames) {
  // The fixed seed makes a failing frame come up again on the next run with the same standard
  // library.
  std::mt19937 rng(20261215);
  // Drawn as int because the distribution is not defined for eight-bit types; the values are
  // narrowed afterwards.
  std::uniform_int_distribution<int> byte(0, 255);
  for (int i = 0; i < 20000; ++i) {
    Bytes frame(6);
    for (auto& b : frame) b = static_cast<std::uint8_t>(byte(rng));
    // Even rounds use the first band and odd rounds the second, 10000 frames each.
    expect_round_trip(BAND_TABLE[static_cast<std::size_t>(i % 2)], frame);
  }
}

}  // namespace
}  // namespace e32

// ---- The E32's other kinds -----------------------------------------------------------------

namespace e32 {
namespace {

// The name must be one find_model knows, as the result is dereferenced unchecked.
const Model& model(std::string_view name) { return *find_model(name); }

struct ModelLabelCase {
  // A view is enough because the cases name models by string literals, which live as long as the
  // program.
  std::string_view model;
  std::string chan;
  std::string chan_label;
  std::string freq_label;
};

class ModelFreqLabel : public ::testing::TestWithParam<ModelLabelCase> {};

TEST_P(ModelFreqLabel, FollowsTheModelsOwnRange) {
  const ModelLabelCase& c = GetParam();
  const FreqLabels labels = model_freq_labels(model(c.model), c.chan);
  EXPECT_EQ(english(labels.chan_label), c.chan_label);
  EXPECT_EQ(english(labels.freq_label), c.freq_label) << c.model << " \"" << c.chan << '"';
}

// The 433 models share base 410 with the first band but stop at channel 31, which is 410 + 31 =
// 441 MHz. Channel 32 is therefore out of range here, though the band itself would allow it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelFreqLabel,
    ::testing::Values(ModelLabelCase{"E32-433T30D", "23", "Channel (0-31 dec / 0x00-1FH):",
                                     "Frequency: 433 MHz  (base 410 + CHAN 23)"},
                      ModelLabelCase{"E32-433T20D", "31", "Channel (0-31 dec / 0x00-1FH):",
                                     "Frequency: 441 MHz  (base 410 + CHAN 31)"},
                      ModelLabelCase{"E32-433T30D", "32", "Channel (0-31 dec / 0x00-1FH):",
                                     "Frequency: channel out of range for this band (max 31)"},
                      ModelLabelCase{"E32-433T30D", "-1", "Channel (0-31 dec / 0x00-1FH):",
                                     "Frequency: channel out of range for this band (max 31)"},
                      ModelLabelCase{"E32-900T30D", "69", "Channel (0-69 dec / 0x00-45H):",
                                     "Frequency: 931 MHz  (base 862 + CHAN 69)"},
                      ModelLabelCase{"E32-900T30D", "x", "Channel (0-69 dec / 0x00-45H):",
                                     "Frequency: invalid channel"},
                      // The two T20S give what their band's labels give.
                      ModelLabelCase{"E32-400T20S", "115", "Channel (0-115 dec / 0x00-73H):",
                                     "Frequency: 525 MHz  (base 410 + CHAN 115)"}));

TEST(ModelFreqLabel, TheT20SAgreeWithTheirBands) {
  for (const auto& [name, band] : {std::pair{"E32-400T20S", &band400}, {"E32-900T20S", &band900}}) {
    // 69 and 70 straddle one band's limit, 115 and 116 the other's, and "z" covers the invalid
    // text, so each kind of label is compared on both sides.
    for (const std::string chan : {"0", "6", "60", "69", "70", "115", "116", "z"}) {
      const auto by_band = freq_labels(band->label, chan);
      const FreqLabels by_model = model_freq_labels(model(name), chan);
      EXPECT_EQ(english(by_band->chan_label), english(by_model.chan_label)) << name << chan;
      EXPECT_EQ(english(by_band->freq_label), english(by_model.freq_label)) << name << chan;
    }
  }
}

TEST(ModelBandLabel, IsWrittenAsTheBandsLabelsAre) {
  // The upper frequency comes from the model's last channel, 31, not from the band's 115.
  EXPECT_EQ(model_band_label(model("E32-433T30D")), "433 MHz (410-441MHz)");
  EXPECT_EQ(model_band_label(model("E32-433T20D")), "433 MHz (410-441MHz)");
  EXPECT_EQ(model_band_label(model("E32-900T30D")), band900.label);
  EXPECT_EQ(model_band_label(model("E32-400T20S")), band400.label);
  EXPECT_EQ(model_band_label(model("E32-900T20S")), band900.label);
}

// The position in the list stands for the code, and the model decides what that code means in dBm:
// the second item reads 17 on a T20 and 27 on a T30. For the E32-400T20S the words must equal the
// form's own power choices.
TEST(ModelPowerWords, TheModelsDbmOfEachItemsCode) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(model_power_words(model("E32-433T30D")), (Words{"30", "27", "24", "21"}));
  EXPECT_EQ(model_power_words(model("E32-900T30D")), (Words{"30", "27", "24", "21"}));
  EXPECT_EQ(model_power_words(model("E32-433T20D")), (Words{"20", "17", "14", "10"}));
  EXPECT_EQ(model_power_words(model("E32-400T20S")), find_field(&FormTexts::power)->choices());
}

TEST(GatherModelFrame, RefusesAChannelOutsideTheModelsRange) {
  // The default channel, 60, is itself past this model's limit, so the tests below set the channel
  // each time.
  FormTexts form = factory_defaults(band400);
  form.chan = "32";
  const auto refused = gather_model_param_frame(model("E32-433T30D"), form);
  ASSERT_TRUE(std::holds_alternative<InvalidInput>(refused));
  EXPECT_EQ(english(std::get<InvalidInput>(refused).text),
            "Channel must be 0-31 for the selected band.");
  // Past the 400 band's range too, the model's range is the one named.
  form.chan = "116";
  // std::get throws if a frame was built after all, which fails the test.
  EXPECT_EQ(
      english(std::get<InvalidInput>(gather_model_param_frame(model("E32-433T20D"), form)).text),
      "Channel must be 0-31 for the selected band.");
  // The last channel inside the range must still build.
  form.chan = "31";
  const auto built = gather_model_param_frame(model("E32-433T30D"), form);
  ASSERT_TRUE(std::holds_alternative<ParamFrame>(built));
  EXPECT_EQ(std::get<ParamFrame>(built).chan, 31);
  // The address and the whole numbers are judged first, as on the band.
  form.addr = "x";
  // The channel is still a valid 31 here, so the message can only come from the address.
  EXPECT_EQ(
      english(std::get<InvalidInput>(gather_model_param_frame(model("E32-433T30D"), form)).text),
      "Address and Channel must be integers.");
}

TEST(GatherModelFrame, TheT20SBuildWhatTheirBandsBuild) {
  for (const BandEntry* band : {&band400, &band900}) {
    FormTexts form = factory_defaults(*band);
    const Model& m = model(band == &band400 ? "E32-400T20S" : "E32-900T20S");
    // 70 and 115 are accepted on the first band and refused on the second, 0 and 69 pass on both,
    // and 116 fails on both.
    for (const std::string chan : {"0", "69", "70", "115", "116"}) {
      form.chan = chan;
      const auto a = gather_param_frame(form);
      const auto b = gather_model_param_frame(m, form);
      // Both results must be of the same kind before their contents are compared, otherwise the
      // std::get on b below would throw.
      ASSERT_EQ(a.index(), b.index()) << chan;
      if (const auto* frame = std::get_if<ParamFrame>(&a))
        EXPECT_EQ(frame->bytes(), std::get<ParamFrame>(b).bytes());
      else
        EXPECT_EQ(english(std::get<InvalidInput>(a).text), english(std::get<InvalidInput>(b).text));
    }
  }
}

}  // namespace
}  // namespace e32
