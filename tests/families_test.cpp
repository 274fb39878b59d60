/*
 * Checks the tables and frame functions for three module families against figures written out by
 * hand. A name is looked up as a model, the model leads to its family, band, power steps and
 * defaults, and settings built from those defaults are encoded, compared as hex text and decoded
 * again. Later tests take the frames themselves: reads, writes, answers, refusals, key masking and
 * signal figures. The small helpers at the top turn models, results and hex text into forms that
 * tables can hold, so most tests are one short body run over many rows. Nothing is shared between
 * tests except constant tables.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "protocol/families.hpp"
#include "protocol/frames.hpp"
#include "protocol/registers.hpp"

// The figures below are the manuals' own, written out: none is computed from the tables under
// test.

namespace e32 {
namespace {

// Looks up a model that a test takes for granted. A misspelt name in a table throws with that name
// in the message, where a null pointer would be dereferenced further on.
const Model& model(std::string_view name) {
  const Model* found = find_model(name);
  if (found == nullptr) throw std::invalid_argument(std::string(name));
  return *found;
}

// Turns either outcome of a build into one string, so tables can state a frame or a refusal in the
// same column. A refusal without a field concerns the model as a whole and reads "refused model";
// otherwise the field's name follows, as in "refused channel".
std::string hex_of(const std::variant<Bytes, RecordRefused>& built) {
  if (const auto* refused = std::get_if<RecordRefused>(&built)) {
    return "refused " +
           (refused->field ? std::string(field_name(*refused->field)) : std::string("model"));
  }
  return hex_text(std::get<Bytes>(built));
}

// Reads pairs of hex digits with one character between them, in the form hex_text prints. The
// index moves by three: for "C1 05 01" it takes the pairs at 0, 3 and 6. An empty text gives no
// bytes, and a pair that does not start with a hex digit makes std::stoi throw.
Bytes frame_from_hex(const std::string& text) {
  Bytes out;
  for (std::size_t i = 0; i < text.size(); i += 3) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
  }
  return out;
}

// ---- Model names ---------------------------------------------------------------------------

struct NameCase {
  // The name as a person would enter it, with any mixture of cases and package letters.
  std::string typed;
  std::string_view model;  // empty: unknown
};

class ModelName : public ::testing::TestWithParam<NameCase> {};

// Several names lead to one entry, and what comes back is the entry's own spelling: E32-433T20S
// and E32-433T20DC both give E32-433T20D, and E22-400T22S gives E22-400T22. A caller who wants to
// show the model should therefore print found->name and not the typed text.
TEST_P(ModelName, IgnoresCaseAndPackageLettersAndNothingElse) {
  const Model* found = find_model(GetParam().typed);
  // An empty model in the row means that the lookup must return null. The name after << is read
  // only when the expectation fails, and then the pointer is not null.
  if (GetParam().model.empty()) {
    EXPECT_EQ(found, nullptr) << found->name;
  } else {
    // Fatal, since the next line dereferences the pointer.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, GetParam().model);
  }
}

// The unknown names come close on purpose: a digit too many or too few, a band or power from
// another family, a letter after a valid suffix, a hyphen before the package letter, and a space
// at either end, which is not trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelName,
    ::testing::Values(
        NameCase{"E32-400T20S", "E32-400T20S"}, NameCase{"E32-900T20S", "E32-900T20S"},
        NameCase{"E32-433T20D", "E32-433T20D"}, NameCase{"E32-433T20S", "E32-433T20D"},
        NameCase{"e32-433t30d", "E32-433T30D"}, NameCase{"E32-900t30D", "E32-900T30D"},
        NameCase{"E32-433T20DC", "E32-433T20D"}, NameCase{"E32-433T20", "E32-433T20D"},
        NameCase{"E22-400T22S", "E22-400T22"}, NameCase{"e22-400t30d", "E22-400T30"},
        NameCase{"E22-900T22", "E22-900T22"}, NameCase{"E22-900T30DC", "E22-900T30"},
        NameCase{"E220-400T22S", "E220-400T22"}, NameCase{"e220-400t30d", "E220-400T30"},
        NameCase{"E220-900T22D", "E220-900T22"}, NameCase{"E220-900T30S", "E220-900T30"},
        // Unknown: another band or power, another family, a suffix that is not a package.
        NameCase{"E32-868T20D", ""}, NameCase{"E32-433T27D", ""}, NameCase{"E22-400T20S", ""},
        NameCase{"E22-230T22S", ""}, NameCase{"E2-400T22", ""}, NameCase{"E220-900T22S(JP)", ""},
        NameCase{"E22-400T22S1", ""}, NameCase{"E22-400T221", ""}, NameCase{"E22-400T2", ""},
        NameCase{"E32-433T", ""}, NameCase{"E32", ""}, NameCase{"SDC", ""}, NameCase{"", ""},
        NameCase{" E32-433T20D", ""}, NameCase{"E32-433T20D ", ""}, NameCase{"E32-433T20-D", ""}));

// ---- Families ------------------------------------------------------------------------------

struct FamilyCase {
  // A family is reached through a model, so the rows take models of both bands to show that the
  // band has no influence on it.
  std::string_view model;
  std::string_view family;
  // The levels of the two mode pins that put the module into configuration. The families differ
  // here: the E22 wants M0 low and M1 high, where the E32 and E220 want both high, so one family's
  // levels cannot be used for another.
  bool m0;
  bool m1;
  CommandSet commands;
};

class FamilyOfModel : public ::testing::TestWithParam<FamilyCase> {};

// Goes from model to family and checks what must be known before the first byte is sent: pin
// levels, line speed and which set of commands to speak.
TEST_P(FamilyOfModel, SaysItsConfigurationPinsAndCommands) {
  const Family& f = family_of(model(GetParam().model));
  EXPECT_EQ(f.name, GetParam().family);
  // The extra parentheses keep the comma inside the braces from being read by the macro as one
  // more argument.
  EXPECT_EQ(f.configuration, (ModePins{GetParam().m0, GetParam().m1}));
  EXPECT_EQ(f.commands, GetParam().commands);
  // The same for every row: configuration is spoken at 9600 baud, whatever speed the module's
  // settings give for normal use.
  EXPECT_EQ(f.configuration_baud, 9600);
  // The register layout is null exactly for the six-byte families, so code that uses it has to
  // look at commands, or at the pointer, first.
  EXPECT_EQ(f.registers == nullptr, GetParam().commands == CommandSet::six_byte_record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FamilyOfModel,
    ::testing::Values(FamilyCase{"E32-400T20S", "E32", true, true, CommandSet::six_byte_record},
                      FamilyCase{"E32-433T30D", "E32", true, true, CommandSet::six_byte_record},
                      FamilyCase{"E22-400T22", "E22", false, true, CommandSet::registers},
                      FamilyCase{"E22-900T30", "E22", false, true, CommandSet::registers},
                      FamilyCase{"E220-400T22", "E220", true, true, CommandSet::registers},
                      FamilyCase{"E220-900T30", "E220", true, true, CommandSet::registers}));

// ---- Bands and power -----------------------------------------------------------------------

struct BandCase {
  std::string_view model;
  // Frequencies are whole kilohertz, because the E22 and E220 channels sit 125 kHz above a full
  // megahertz.
  long long first_khz;
  // The highest valid channel number, not the count of channels: 83 means 84 channels, from 0 to
  // 83.
  int last_channel;
  long long last_khz;
  long long default_khz;
};

class ModelBand : public ::testing::TestWithParam<BandCase> {};

// Channels lie 1 MHz apart, so three points settle the line. For the E22-400T22, channel 0 is
// 410125 kHz, channel 83 is 410125 + 83000 = 493125, and the default, 23, is 433125. One step
// outside either end has to give no frequency at all, not a calculated one.
TEST_P(ModelBand, FirstLastAndDefaultChannelsAndNoneBeyond) {
  const Model& m = model(GetParam().model);
  EXPECT_EQ(channel_khz(m, 0), GetParam().first_khz);
  EXPECT_EQ(channel_khz(m, GetParam().last_channel), GetParam().last_khz);
  EXPECT_EQ(channel_khz(m, m.default_channel), GetParam().default_khz);
  EXPECT_EQ(channel_khz(m, GetParam().last_channel + 1), std::nullopt);
  EXPECT_EQ(channel_khz(m, -1), std::nullopt);
}

// Models that start at the same frequency can still end differently: the E32-400T20S goes up to
// channel 115 while the E32-433T20D stops at 31, both from 410 MHz. A range check needs the model,
// not just the band.
INSTANTIATE_TEST_SUITE_P(Cases, ModelBand,
                         ::testing::Values(BandCase{"E32-400T20S", 410000, 115, 525000, 470000},
                                           BandCase{"E32-900T20S", 862000, 69, 931000, 868000},
                                           BandCase{"E32-433T20D", 410000, 31, 441000, 433000},
                                           BandCase{"E32-433T30D", 410000, 31, 441000, 433000},
                                           BandCase{"E32-900T30D", 862000, 69, 931000, 868000},
                                           BandCase{"E22-400T22", 410125, 83, 493125, 433125},
                                           BandCase{"E22-400T30", 410125, 83, 493125, 433125},
                                           BandCase{"E22-900T22", 850125, 80, 930125, 868125},
                                           BandCase{"E22-900T30", 850125, 80, 930125, 868125},
                                           BandCase{"E220-400T22", 410125, 83, 493125, 433125},
                                           BandCase{"E220-400T30", 410125, 83, 493125, 433125},
                                           BandCase{"E220-900T22", 850125, 80, 930125, 868125},
                                           BandCase{"E220-900T30", 850125, 80, 930125, 868125}));

struct PowerCase {
  std::string_view model;
  // The position is the code that goes into the register or record, so the order of the figures
  // matters.
  std::array<long long, 4> dbm_by_code;
};

class ModelPower : public ::testing::TestWithParam<PowerCase> {};

// Follows the table both ways, code to dBm and dBm to code. The second direction also shows that
// no two codes of a model have the same power, since a duplicate would lead back to the first of
// them.
TEST_P(ModelPower, EachCodeItsPowerHighestFirst) {
  const Model& m = model(GetParam().model);
  // Fatal, because the loop relies on there being a row for each of the codes 0 to 3, which fill
  // the two bits of the field.
  ASSERT_EQ(m.power.size(), 4U);
  for (int code = 0; code < 4; ++code) {
    EXPECT_EQ(value_to_label(m.power, code), GetParam().dbm_by_code[code]) << "code " << code;
    EXPECT_EQ(label_to_code(m.power, GetParam().dbm_by_code[code]), code);
  }
}

// The same code means different powers from model to model: code 2 is 14 dBm on the E32-433T20D,
// 13 on the E22-400T22 and 24 on the T30 models. A code copied from one module to another may
// therefore change its power.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelPower,
    ::testing::Values(
        PowerCase{"E32-400T20S", {20, 17, 14, 10}}, PowerCase{"E32-900T20S", {20, 17, 14, 10}},
        PowerCase{"E32-433T20D", {20, 17, 14, 10}}, PowerCase{"E32-433T30D", {30, 27, 24, 21}},
        PowerCase{"E32-900T30D", {30, 27, 24, 21}}, PowerCase{"E22-400T22", {22, 17, 13, 10}},
        PowerCase{"E22-400T30", {30, 27, 24, 21}}, PowerCase{"E22-900T22", {22, 17, 13, 10}},
        PowerCase{"E22-900T30", {30, 27, 24, 21}}, PowerCase{"E220-400T22", {22, 17, 13, 10}},
        PowerCase{"E220-400T30", {30, 27, 24, 21}}, PowerCase{"E220-900T22", {22, 17, 13, 10}},
        PowerCase{"E220-900T30", {30, 27, 24, 21}}));

// ---- Defaults ------------------------------------------------------------------------------

struct DefaultCase {
  // Register models only, because model_defaults has nothing to give for the six-byte ones and the
  // test would stop there.
  std::string_view model;
  std::string frame;  // written kept, with the key 0
};

class ModelDefaults : public ::testing::TestWithParam<DefaultCase> {};

// Encodes the untouched defaults as a full write. For the E22-400T22 the frame is C0, start 00,
// count 09 and nine registers, with channel 23 as 17; the 900 models have 12, which is channel 18.
// The E220 has one register less, so its count is 08.
TEST_P(ModelDefaults, WriteAsTheManualsDefaultFrame) {
  auto defaults = model_defaults(model(GetParam().model));
  ASSERT_TRUE(defaults);
  // The defaults hold no key, and a write without one leaves the key registers out. Setting it to
  // 0 brings the last two bytes into the frame.
  defaults->key = 0;
  EXPECT_EQ(hex_of(write_record_frame(model(GetParam().model), *defaults, Persistence::kept)),
            GetParam().frame);
}

// The T22 and T30 models share the same frame although their default powers differ, because both
// defaults are code 0, the highest step of each table.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModelDefaults,
    ::testing::Values(DefaultCase{"E22-400T22", "C0 00 09 00 00 00 62 00 17 03 00 00"},
                      DefaultCase{"E22-400T30", "C0 00 09 00 00 00 62 00 17 03 00 00"},
                      DefaultCase{"E22-900T22", "C0 00 09 00 00 00 62 00 12 03 00 00"},
                      DefaultCase{"E22-900T30", "C0 00 09 00 00 00 62 00 12 03 00 00"},
                      DefaultCase{"E220-400T22", "C0 00 08 00 00 62 00 17 03 00 00"},
                      DefaultCase{"E220-400T30", "C0 00 08 00 00 62 00 17 03 00 00"},
                      DefaultCase{"E220-900T22", "C0 00 08 00 00 62 00 12 03 00 00"},
                      DefaultCase{"E220-900T30", "C0 00 08 00 00 62 00 12 03 00 00"}));

// The same defaults as values and not as bytes, which the frames alone cannot show: code 0 for the
// sub-packet stands for 240 bytes on the E22 and 200 on the E220.
TEST(ModelDefaults, AreTheManualsValues) {
  const auto e22 = model_defaults(model("E22-900T30"));
  ASSERT_TRUE(e22);
  EXPECT_EQ(e22->uart_baud, 9600);
  EXPECT_EQ(e22->parity, "8N1");
  EXPECT_EQ(e22->air_rate, "2.4k");
  EXPECT_EQ(e22->tx_power_dbm, 30);
  EXPECT_EQ(e22->sub_packet_bytes, 240);
  EXPECT_EQ(e22->wor_cycle_ms, 2000);
  EXPECT_EQ(e22->wor_role, "receiver");
  EXPECT_EQ(e22->channel, 18);
  // No key is not the same as key 0: without one a write leaves the module's key registers alone,
  // while 0 would overwrite them.
  EXPECT_EQ(e22->key, std::nullopt);
  const auto e220 = model_defaults(model("E220-400T22"));
  ASSERT_TRUE(e220);
  EXPECT_EQ(e220->sub_packet_bytes, 200);
  EXPECT_EQ(e220->tx_power_dbm, 22);
  EXPECT_EQ(e220->channel, 23);
  // The six-byte record's models keep their defaults as the window's bands do.
  EXPECT_EQ(model_defaults(model("E32-433T20D")), std::nullopt);
  // For these models the default channel and FEC setting are read from the model entry. Channel 60
  // with a first channel at 410 MHz gives 470 MHz, and channel 6 from 862 MHz gives 868 MHz.
  EXPECT_EQ(model("E32-400T20S").default_channel, 60);
  EXPECT_FALSE(model("E32-400T20S").default_fec_on);
  EXPECT_EQ(model("E32-900T20S").default_channel, 6);
  EXPECT_TRUE(model("E32-900T20S").default_fec_on);
}

// ---- Each field's codes --------------------------------------------------------------------

struct FieldCase {
  std::string_view model;
  // Shown when the case fails, as the rows have no names of their own and the change is a function
  // that cannot be printed.
  std::string what;
  // Applied to the model's defaults in place. Each row sets at most one field, so a wrong bit in
  // the result can be laid to that field.
  std::function<void(RegisterSettings&)> change;
  std::string record;  // registers 00H up, from the model's defaults with the one change
};

class RegisterFieldCodes : public ::testing::TestWithParam<FieldCase> {};

// Starts from the defaults, makes the one change, encodes, compares the registers and decodes them
// again. Comparing bytes as well as the round trip matters: an encoder and decoder with the same
// two bits swapped would agree with each other and still send the wrong settings.
TEST_P(RegisterFieldCodes, EncodeToTheirBitsAndDecodeBack) {
  const Model& m = model(GetParam().model);
  // Dereferenced without a check, so the rows must name register models.
  RegisterSettings settings = *model_defaults(m);
  GetParam().change(settings);
  const auto record = encode_record(m, settings);
  // Fatal, since std::get below would throw if the settings had been refused and no bytes were
  // there.
  ASSERT_EQ(hex_of(record), GetParam().record) << GetParam().what;
  const auto decoded = decode_record(m, std::get<Bytes>(record));
  ASSERT_TRUE(decoded);
  settings.key.reset();  // never decoded
  // Compares every field, which also catches a change that spilled into a neighbouring field of
  // the same register.
  EXPECT_EQ(*decoded, settings) << GetParam().what;
}

// Register 03H packs three fields: baud in bits 7 to 5, parity in 4 and 3, air rate in 2 to 0. The
// default 62 is 011 00 010, for 9600, 8N1 and 2.4k; 8O1 makes it 011 01 010, or 6A, and 115200
// makes it 111 00 010, or E2. In 06H the cycle takes the low three bits in steps of 500 ms, so
// 2000 ms is 3 and 4000 ms is 7, and sender adds 08 to the 03, giving 0B.
INSTANTIATE_TEST_SUITE_P(
    E22, RegisterFieldCodes,
    ::testing::Values(
        FieldCase{"E22-400T22", "defaults", [](RegisterSettings&) {}, "00 00 00 62 00 17 03 00 00"},
        FieldCase{"E22-400T22", "address", [](RegisterSettings& s) { s.address = 0x1234; },
                  "12 34 00 62 00 17 03 00 00"},
        FieldCase{"E22-400T22", "monitor address", [](RegisterSettings& s) { s.address = 65535; },
                  "FF FF 00 62 00 17 03 00 00"},
        FieldCase{"E22-400T22", "net_id", [](RegisterSettings& s) { s.net_id = 255; },
                  "00 00 FF 62 00 17 03 00 00"},
        FieldCase{"E22-400T22", "baud 1200", [](RegisterSettings& s) { s.uart_baud = 1200; },
                  "00 00 00 02 00 17 03 00 00"},
        FieldCase{"E22-400T22", "baud 115200", [](RegisterSettings& s) { s.uart_baud = 115200; },
                  "00 00 00 E2 00 17 03 00 00"},
        FieldCase{"E22-400T22", "baud 57600", [](RegisterSettings& s) { s.uart_baud = 57600; },
                  "00 00 00 C2 00 17 03 00 00"},
        FieldCase{"E22-400T22", "8O1", [](RegisterSettings& s) { s.parity = "8O1"; },
                  "00 00 00 6A 00 17 03 00 00"},
        FieldCase{"E22-400T22", "8E1", [](RegisterSettings& s) { s.parity = "8E1"; },
                  "00 00 00 72 00 17 03 00 00"},
        FieldCase{"E22-400T22", "0.3k", [](RegisterSettings& s) { s.air_rate = "0.3k"; },
                  "00 00 00 60 00 17 03 00 00"},
        FieldCase{"E22-400T22", "1.2k", [](RegisterSettings& s) { s.air_rate = "1.2k"; },
                  "00 00 00 61 00 17 03 00 00"},
        FieldCase{"E22-400T22", "38.4k", [](RegisterSettings& s) { s.air_rate = "38.4k"; },
                  "00 00 00 66 00 17 03 00 00"},
        FieldCase{"E22-400T22", "62.5k", [](RegisterSettings& s) { s.air_rate = "62.5k"; },
                  "00 00 00 67 00 17 03 00 00"},
        FieldCase{"E22-400T22", "128 bytes", [](RegisterSettings& s) { s.sub_packet_bytes = 128; },
                  "00 00 00 62 40 17 03 00 00"},
        FieldCase{"E22-400T22", "32 bytes", [](RegisterSettings& s) { s.sub_packet_bytes = 32; },
                  "00 00 00 62 C0 17 03 00 00"},
        FieldCase{"E22-400T22", "ambient rssi", [](RegisterSettings& s) { s.ambient_rssi = true; },
                  "00 00 00 62 20 17 03 00 00"},
        FieldCase{"E22-400T22", "17 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 17; },
                  "00 00 00 62 01 17 03 00 00"},
        FieldCase{"E22-400T22", "10 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 10; },
                  "00 00 00 62 03 17 03 00 00"},
        FieldCase{"E22-400T30", "24 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 24; },
                  "00 00 00 62 02 17 03 00 00"},
        FieldCase{"E22-400T22", "last channel", [](RegisterSettings& s) { s.channel = 83; },
                  "00 00 00 62 00 53 03 00 00"},
        FieldCase{"E22-900T22", "last channel", [](RegisterSettings& s) { s.channel = 80; },
                  "00 00 00 62 00 50 03 00 00"},
        FieldCase{"E22-400T22", "rssi byte", [](RegisterSettings& s) { s.rssi_byte = true; },
                  "00 00 00 62 00 17 83 00 00"},
        FieldCase{"E22-400T22", "fixed-point",
                  [](RegisterSettings& s) { s.transmit_mode = "Fixed-point"; },
                  "00 00 00 62 00 17 43 00 00"},
        FieldCase{"E22-400T22", "relay", [](RegisterSettings& s) { s.relay = true; },
                  "00 00 00 62 00 17 23 00 00"},
        FieldCase{"E22-400T22", "lbt", [](RegisterSettings& s) { s.lbt = true; },
                  "00 00 00 62 00 17 13 00 00"},
        FieldCase{"E22-400T22", "sender", [](RegisterSettings& s) { s.wor_role = "sender"; },
                  "00 00 00 62 00 17 0B 00 00"},
        FieldCase{"E22-400T22", "500 ms", [](RegisterSettings& s) { s.wor_cycle_ms = 500; },
                  "00 00 00 62 00 17 00 00 00"},
        FieldCase{"E22-400T22", "4000 ms", [](RegisterSettings& s) { s.wor_cycle_ms = 4000; },
                  "00 00 00 62 00 17 07 00 00"},
        FieldCase{"E22-400T22", "1500 ms", [](RegisterSettings& s) { s.wor_cycle_ms = 1500; },
                  "00 00 00 62 00 17 02 00 00"},
        FieldCase{"E22-400T22", "key", [](RegisterSettings& s) { s.key = 0xABCD; },
                  "00 00 00 62 00 17 03 AB CD"}));

// The E220 has no net_id register, so everything after the address sits one place earlier than on
// the E22: the 62 is at 02H and the key at 06H and 07H. The bits within the shared registers are
// the same, as 8E1 giving 72 and LBT giving 13 show.
INSTANTIATE_TEST_SUITE_P(
    E220, RegisterFieldCodes,
    ::testing::Values(
        FieldCase{"E220-400T22", "defaults", [](RegisterSettings&) {}, "00 00 62 00 17 03 00 00"},
        FieldCase{"E220-400T22", "address", [](RegisterSettings& s) { s.address = 0x0102; },
                  "01 02 62 00 17 03 00 00"},
        FieldCase{"E220-400T22", "baud 115200", [](RegisterSettings& s) { s.uart_baud = 115200; },
                  "00 00 E2 00 17 03 00 00"},
        FieldCase{"E220-400T22", "8E1", [](RegisterSettings& s) { s.parity = "8E1"; },
                  "00 00 72 00 17 03 00 00"},
        FieldCase{"E220-400T22", "4.8k", [](RegisterSettings& s) { s.air_rate = "4.8k"; },
                  "00 00 63 00 17 03 00 00"},
        FieldCase{"E220-400T22", "62.5k", [](RegisterSettings& s) { s.air_rate = "62.5k"; },
                  "00 00 67 00 17 03 00 00"},
        FieldCase{"E220-400T22", "64 bytes", [](RegisterSettings& s) { s.sub_packet_bytes = 64; },
                  "00 00 62 80 17 03 00 00"},
        FieldCase{"E220-400T22", "ambient rssi", [](RegisterSettings& s) { s.ambient_rssi = true; },
                  "00 00 62 20 17 03 00 00"},
        FieldCase{"E220-400T22", "13 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 13; },
                  "00 00 62 02 17 03 00 00"},
        FieldCase{"E220-900T30", "21 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 21; },
                  "00 00 62 03 12 03 00 00"},
        FieldCase{"E220-400T22", "last channel", [](RegisterSettings& s) { s.channel = 83; },
                  "00 00 62 00 53 03 00 00"},
        FieldCase{"E220-400T22", "rssi byte", [](RegisterSettings& s) { s.rssi_byte = true; },
                  "00 00 62 00 17 83 00 00"},
        FieldCase{"E220-400T22", "fixed-point",
                  [](RegisterSettings& s) { s.transmit_mode = "Fixed-point"; },
                  "00 00 62 00 17 43 00 00"},
        FieldCase{"E220-400T22", "lbt", [](RegisterSettings& s) { s.lbt = true; },
                  "00 00 62 00 17 13 00 00"},
        FieldCase{"E220-400T22", "4000 ms", [](RegisterSettings& s) { s.wor_cycle_ms = 4000; },
                  "00 00 62 00 17 07 00 00"},
        FieldCase{"E220-400T22", "key", [](RegisterSettings& s) { s.key = 0x0102; },
                  "00 00 62 00 17 03 01 02"}));

// ---- Reading what a module holds -----------------------------------------------------------

TEST(DecodeRecord, CodesWithoutARowReadAsTheManualSays) {
  // E220 air codes 000 and 001 are 2.4k, written back as 010; parity 11 is 8N1 on both.
  const auto e220 = decode_record(model("E220-400T22"), Bytes{0, 0, 0x78, 0, 0x17, 0x03, 0, 0});
  // The 78 is 011 11 000: 9600 baud, parity code 11 and air code 000. The last two have no row of
  // their own, yet the record must still decode, or a module holding them could not be read at
  // all.
  ASSERT_TRUE(e220);
  EXPECT_EQ(e220->air_rate, "2.4k");
  EXPECT_EQ(e220->parity, "8N1");
  // Reading and writing back is therefore not always the identity: 78 comes back as 62, with the
  // same meaning but the usual codes.
  EXPECT_EQ(hex_of(encode_record(model("E220-400T22"), *e220)), "00 00 62 00 17 03 00 00");
  // Here the register is 61, or 011 00 001, to cover the second of the two air codes.
  const auto e220_one = decode_record(model("E220-400T22"), Bytes{0, 0, 0x61, 0, 0, 0, 0, 0});
  ASSERT_TRUE(e220_one);
  EXPECT_EQ(e220_one->air_rate, "2.4k");
  // The 79 is 000-based differently only in the air code, 001, which is a rate of its own on the
  // E22: 1.2k, where the E220 reads 2.4k. The decoder has to choose its rates by family.
  const auto e22 = decode_record(model("E22-400T22"), Bytes{0, 0, 0, 0x79, 0, 0, 0, 0, 0});
  ASSERT_TRUE(e22);
  EXPECT_EQ(e22->parity, "8N1");
  EXPECT_EQ(e22->air_rate, "1.2k");
}

TEST(DecodeRecord, NeverGivesAKeyAndIgnoresReservedBits) {
  // Key bytes 12 34 and every reserved bit set.
  const auto e22 =
      decode_record(model("E22-400T22"), Bytes{0, 0, 0, 0x62, 0x1C, 0x17, 0x03, 0x12, 0x34});
  // The 1C in register 04H sets bits 4 to 2, which no field uses. Passing them on or refusing the
  // record would both be wrong; they are left out of the result.
  ASSERT_TRUE(e22);
  // The module answers its key registers with 0, so a decoded value could be mistaken for a real
  // key. Even when the bytes are 12 34, as here, the field stays empty.
  EXPECT_EQ(e22->key, std::nullopt);
  EXPECT_EQ(*e22, *model_defaults(model("E22-400T22")));
  const auto e220 =
      decode_record(model("E220-400T22"), Bytes{0, 0, 0x62, 0x1C, 0x17, 0x2B, 0x12, 0x34});
  // On the E220 the 2B in 05H is the default 03 with bits 5 and 3 added. Those are relay and WOR
  // role on the E22, so this also shows that E22 fields are not read out of an E220 record.
  ASSERT_TRUE(e220);
  EXPECT_EQ(e220->key, std::nullopt);
  EXPECT_EQ(*e220, *model_defaults(model("E220-400T22")));
}

// One byte short gives nothing, not a partly filled result: eight bytes for the nine of the E22,
// seven for the eight of the E220. The E32 row has bytes enough, but the model has no registers to
// decode them by.
TEST(DecodeRecord, NeedsTheWholeRecordOfARegisterModel) {
  EXPECT_EQ(decode_record(model("E22-400T22"), Bytes{0, 0, 0, 0x62, 0, 0x17, 0x03, 0}),
            std::nullopt);
  EXPECT_EQ(decode_record(model("E220-400T22"), Bytes{0, 0, 0x62, 0, 0x17, 0x03, 0}), std::nullopt);
  EXPECT_EQ(decode_record(model("E32-433T20D"), Bytes{0, 0, 0, 0x62, 0, 0x17, 0x03, 0, 0}),
            std::nullopt);
  // A longer read holds the record at its start.
  EXPECT_TRUE(decode_record(model("E220-400T22"), Bytes{0, 0, 0x62, 0, 0x17, 0x03, 0, 0, 0x55}));
}

// ---- Values a model cannot hold ------------------------------------------------------------

struct RefusalCase {
  std::string_view model;
  std::string what;
  // Puts in a value that the model cannot hold; the row for the six-byte model changes nothing, as
  // there the model alone is reason enough.
  std::function<void(RegisterSettings&)> change;
  // In the words of hex_of: "refused " and the name of the field, so the test fails if the right
  // record is refused for the wrong field.
  std::string refused;
};

class RecordRefusal : public ::testing::TestWithParam<RefusalCase> {};

// Passes the same settings to the bare record and to the write frame, which must refuse alike.
// Otherwise a value turned down in one place could still reach a module through the other.
TEST_P(RecordRefusal, NamesTheField) {
  const Model& m = model(GetParam().model);
  // The E32 row has no defaults to start from, so it falls back to empty settings instead of
  // dereferencing nothing.
  RegisterSettings settings = model_defaults(m).value_or(RegisterSettings{});
  GetParam().change(settings);
  EXPECT_EQ(hex_of(encode_record(m, settings)), GetParam().refused) << GetParam().what;
  EXPECT_EQ(hex_of(write_record_frame(m, settings, Persistence::kept)), GetParam().refused);
}

// Numbers are tried one past their limits, such as channel 84 after 83 and address 65536 after
// 65535. Texts must match exactly: 19.2K, 8n1 and Fixed are refused. Some values are fine for one
// family and not for another, such as 240 bytes on the E22 but not the E220. Fields that the E220
// lacks, such as relay or net_id, are refused when set and not silently dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordRefusal,
    ::testing::Values(
        RefusalCase{"E220-400T22", "0.3k", [](RegisterSettings& s) { s.air_rate = "0.3k"; },
                    "refused air_rate"},
        RefusalCase{"E220-400T22", "1.2k", [](RegisterSettings& s) { s.air_rate = "1.2k"; },
                    "refused air_rate"},
        RefusalCase{"E22-400T22", "19.2K", [](RegisterSettings& s) { s.air_rate = "19.2K"; },
                    "refused air_rate"},
        RefusalCase{"E220-400T22", "relay", [](RegisterSettings& s) { s.relay = true; },
                    "refused relay"},
        RefusalCase{"E220-900T22", "net id", [](RegisterSettings& s) { s.net_id = 5; },
                    "refused net_id"},
        RefusalCase{"E220-400T30", "sender", [](RegisterSettings& s) { s.wor_role = "sender"; },
                    "refused wor_role"},
        RefusalCase{"E22-400T22", "no role", [](RegisterSettings& s) { s.wor_role = "Sender"; },
                    "refused wor_role"},
        RefusalCase{"E22-400T22", "channel 84", [](RegisterSettings& s) { s.channel = 84; },
                    "refused channel"},
        RefusalCase{"E22-900T22", "channel 81", [](RegisterSettings& s) { s.channel = 81; },
                    "refused channel"},
        RefusalCase{"E220-400T22", "channel -1", [](RegisterSettings& s) { s.channel = -1; },
                    "refused channel"},
        RefusalCase{"E22-400T22", "20 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 20; },
                    "refused tx_power_dbm"},
        RefusalCase{"E22-400T30", "22 dBm", [](RegisterSettings& s) { s.tx_power_dbm = 22; },
                    "refused tx_power_dbm"},
        RefusalCase{"E22-400T22", "address", [](RegisterSettings& s) { s.address = 65536; },
                    "refused address"},
        RefusalCase{"E220-400T22", "address", [](RegisterSettings& s) { s.address = -1; },
                    "refused address"},
        RefusalCase{"E22-400T22", "net id", [](RegisterSettings& s) { s.net_id = 256; },
                    "refused net_id"},
        RefusalCase{"E22-400T22", "key", [](RegisterSettings& s) { s.key = 65536; }, "refused key"},
        RefusalCase{"E220-400T22", "240 bytes",
                    [](RegisterSettings& s) { s.sub_packet_bytes = 240; },
                    "refused sub_packet_bytes"},
        RefusalCase{"E22-400T22", "200 bytes",
                    [](RegisterSettings& s) { s.sub_packet_bytes = 200; },
                    "refused sub_packet_bytes"},
        RefusalCase{"E22-400T22", "9600 8n1", [](RegisterSettings& s) { s.parity = "8n1"; },
                    "refused parity"},
        RefusalCase{"E22-400T22", "300 baud", [](RegisterSettings& s) { s.uart_baud = 300; },
                    "refused uart_baud"},
        RefusalCase{"E220-400T22", "250 ms", [](RegisterSettings& s) { s.wor_cycle_ms = 250; },
                    "refused wor_cycle_ms"},
        RefusalCase{"E22-400T22", "mode", [](RegisterSettings& s) { s.transmit_mode = "Fixed"; },
                    "refused transmit_mode"},
        RefusalCase{"E32-433T20D", "six-byte model", [](RegisterSettings&) {}, "refused model"}));

// ---- Command frames ------------------------------------------------------------------------

TEST(RegisterFrames, ReadWriteAndTemporaryWrite) {
  // Each register command is a HEAD, the first register and the count, so C1 05 01 reads one
  // register from 05H.
  EXPECT_EQ(hex_text(read_registers_frame(0x05, 1)), "C1 05 01");
  // The count comes from the layout: nine registers for the E22 and eight for the E220, key
  // included.
  EXPECT_EQ(hex_text(read_record_frame(E22_LAYOUT)), "C1 00 09");
  EXPECT_EQ(hex_text(read_record_frame(E220_LAYOUT)), "C1 00 08");
  const Bytes data{0x12, 0x34};
  // The count in a write is taken from the data, two bytes here, and the data follows unchanged.
  // The HEAD alone separates a write that is kept, C0, from one that lasts until power-down, C2.
  EXPECT_EQ(hex_text(write_registers_frame(0x02, data, Persistence::kept)), "C0 02 02 12 34");
  EXPECT_EQ(hex_text(write_registers_frame(0x02, data, Persistence::until_power_down)),
            "C2 02 02 12 34");
  // This command starts with C0 like a kept write, but its next bytes are not a register and a
  // count. Code that sorts frames by their first byte has to allow for it.
  EXPECT_EQ(hex_text(CMD_READ_RSSI), "C0 C1 C2 C3 00 02");
}

TEST(RegisterFrames, ProductInformationOnlyWhereTheManualsGiveIt) {
  // Product information is read like registers, seven bytes from 80H, well above the settings. The
  // E220 gives no frame at all, so a caller has to check before sending.
  const auto e22 = read_product_info_frame(E22_LAYOUT);
  ASSERT_TRUE(e22);
  EXPECT_EQ(hex_text(*e22), "C1 80 07");
  EXPECT_EQ(read_product_info_frame(E220_LAYOUT), std::nullopt);
}

// A write's answer, the key's registers aside, which a module answers 0.
TEST(WriteAnswer, HoldsTheRegistersWrittenButTheKey) {
  // One write and one answer to be judged together.
  struct Case {
    const RegisterLayout* layout;
    // The whole write as sent, with its HEAD, start and count, from which the comparison learns
    // which registers the answer stands for.
    std::string frame;
    // The registers alone, without the three bytes that come before them in a reply.
    std::string answered;
    bool holds;
  };
  const Case cases[] = {
      {&E22_LAYOUT, "C0 00 09 00 01 02 62 00 17 03 12 34", "00 01 02 62 00 17 03 00 00", true},
      {&E22_LAYOUT, "C0 00 09 00 01 02 62 00 17 03 12 34", "00 01 02 62 00 17 03 12 34", true},
      // One register other than the key's differs.
      {&E22_LAYOUT, "C0 00 09 00 01 02 62 00 17 03 12 34", "00 01 02 62 00 18 03 00 00", false},
      // The E220's key is 06H and 07H: its 05H is no key.
      {&E220_LAYOUT, "C2 00 08 00 01 62 00 17 03 AB CD", "00 01 62 00 17 03 00 00", true},
      {&E220_LAYOUT, "C2 00 08 00 01 62 00 17 03 AB CD", "00 01 62 00 17 04 00 00", false},
      // A write without the key: every register it wrote compared.
      {&E22_LAYOUT, "C0 00 07 00 01 02 62 00 17 03", "00 01 02 62 00 17 03", true},
      // Fewer or more registers than written.
      {&E22_LAYOUT, "C0 00 07 00 01 02 62 00 17 03", "00 01 02 62 00 17", false},
      {&E22_LAYOUT, "C0 00 07 00 01 02 62 00 17 03", "00 01 02 62 00 17 03 00", false},
      // A write from 07H is the key alone.
      {&E22_LAYOUT, "C0 07 02 12 34", "00 00", true},
  };
  for (const Case& c : cases) {
    // Compares byte by byte from the register where the write began, passing over the key. In the
    // first row the start is 00H, so bytes 7 and 8 of the answer are the key and may be 00 00
    // though 12 34 was written. In the last row the start is 07H and nothing but the key was
    // written, so only the number of bytes is left to compare.
    EXPECT_EQ(write_answer_holds(*c.layout, frame_from_hex(c.frame), frame_from_hex(c.answered)),
              c.holds)
        << c.frame << " / " << c.answered;
  }
}

// The three FF bytes must be at the very start, while bytes after them do not matter. Two are not
// enough, an FF run further on is ordinary data, and an empty answer is no refusal.
TEST(RegisterRefusal, IsAnAnswerThatStartsFfFfFf) {
  EXPECT_TRUE(register_refusal(frame_from_hex("FF FF FF")));
  EXPECT_TRUE(register_refusal(frame_from_hex("FF FF FF 00 00 00")));
  EXPECT_FALSE(register_refusal(frame_from_hex("FF FF")));
  EXPECT_FALSE(register_refusal(frame_from_hex("C0 FF FF FF 00 00")));
  EXPECT_FALSE(register_refusal(Bytes{}));
}

// The key's registers as "**" wherever a frame puts them, and nothing else touched.
struct MaskCase {
  // Decides which registers are the key; the same bytes would be masked in different places with
  // the other layout.
  const RegisterLayout* layout;
  std::string frame;
  std::string shown;
};

class KeyMasking : public ::testing::TestWithParam<MaskCase> {};

// Each data byte's register is the start plus its position in the data. In C0 06 01 03 12 34 the
// start is 06H, so 03 is shown, while 12 and 34 fall on 07H and 08H and become ** although the
// count covers one byte only.
TEST_P(KeyMasking, ShowsNoKeyByte) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(masked_hex_text(frame_from_hex(c.frame), *c.layout), c.shown);
}

// The mask is needed wherever frames are shown, so the rows include input that is not neatly cut:
// stray bytes in front, a refusal followed by a reply, and a second command after a first. In C1
// 00 01 00 C0 06 02 12 34 the key belongs to the second frame, which starts at the fifth byte.
// Frames that do not reach the key stay as they are, and so does C0 07, which ends before any
// data.
INSTANTIATE_TEST_SUITE_P(
    Frames, KeyMasking,
    ::testing::Values(
        // E22: the key is registers 07H and 08H
        MaskCase{&E22_LAYOUT, "C0 00 09 00 00 00 62 00 17 03 12 34",
                 "C0 00 09 00 00 00 62 00 17 03 ** **"},
        MaskCase{&E22_LAYOUT, "C2 07 02 AB CD", "C2 07 02 ** **"},
        MaskCase{&E22_LAYOUT, "C0 08 01 CD", "C0 08 01 **"},
        MaskCase{&E22_LAYOUT, "C1 00 09 00 00 00 62 00 17 03 00 00",
                 "C1 00 09 00 00 00 62 00 17 03 ** **"},
        // a frame longer than its LEN still hides what lands in the key
        MaskCase{&E22_LAYOUT, "C0 06 01 03 12 34", "C0 06 01 03 ** **"},
        MaskCase{&E22_LAYOUT, "C0 00 07 00 00 00 62 00 17 03", "C0 00 07 00 00 00 62 00 17 03"},
        // E220: one register earlier
        MaskCase{&E220_LAYOUT, "C0 00 08 00 00 62 00 17 03 12 34",
                 "C0 00 08 00 00 62 00 17 03 ** **"},
        MaskCase{&E220_LAYOUT, "C0 07 01 34", "C0 07 01 **"},
        // a reply after stray bytes, or two frames in one read
        MaskCase{&E22_LAYOUT, "00 C1 00 09 00 00 00 62 00 03 03 12 34",
                 "00 C1 00 09 00 00 00 62 00 03 03 ** **"},
        MaskCase{&E22_LAYOUT, "FF FF FF C1 07 02 12 34", "FF FF FF C1 07 02 ** **"},
        MaskCase{&E220_LAYOUT, "C1 00 01 00 C0 06 02 12 34", "C1 00 01 00 C0 06 02 ** **"},
        // no register command: as it is
        MaskCase{&E22_LAYOUT, "C0 C1 C2 C3 00 02", "C0 C1 C2 C3 00 02"},
        MaskCase{&E22_LAYOUT, "C3 C3 C3", "C3 C3 C3"},
        MaskCase{&E22_LAYOUT, "FF FF FF", "FF FF FF"}, MaskCase{&E22_LAYOUT, "C0 07", "C0 07"}));

struct WriteCase {
  std::string_view model;
  // Whether the settings carry a key, which decides the length of the frame as well as its
  // content.
  bool with_key;
  Persistence persistence;
  std::string frame;
};

class WriteRecordFrame : public ::testing::TestWithParam<WriteCase> {};

// Without a key the write covers only the registers before it, so the count falls from 09 to 07 on
// the E22 and from 08 to 06 on the E220. Sending 00 00 in their place would wipe a key that the
// module holds and does not reveal.
TEST_P(WriteRecordFrame, StopsBeforeTheKeyUnlessOneIsGiven) {
  const Model& m = model(GetParam().model);
  RegisterSettings settings = *model_defaults(m);
  // All four bytes of address and key differ, 0A 0B and 0C 0D, so bytes in the wrong order or
  // place are seen at once.
  settings.address = 0x0A0B;
  if (GetParam().with_key) settings.key = 0x0C0D;
  EXPECT_EQ(hex_of(write_record_frame(m, settings, GetParam().persistence)), GetParam().frame);
}

// Key and persistence are independent: the choice between C0 and C2 changes the first byte alone,
// and the key changes the count and the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteRecordFrame,
    ::testing::Values(
        WriteCase{"E22-400T22", true, Persistence::kept, "C0 00 09 0A 0B 00 62 00 17 03 0C 0D"},
        WriteCase{"E22-400T22", false, Persistence::kept, "C0 00 07 0A 0B 00 62 00 17 03"},
        WriteCase{"E22-900T30", true, Persistence::until_power_down,
                  "C2 00 09 0A 0B 00 62 00 12 03 0C 0D"},
        WriteCase{"E22-900T30", false, Persistence::until_power_down,
                  "C2 00 07 0A 0B 00 62 00 12 03"},
        WriteCase{"E220-400T22", true, Persistence::kept, "C0 00 08 0A 0B 62 00 17 03 0C 0D"},
        WriteCase{"E220-400T22", false, Persistence::kept, "C0 00 06 0A 0B 62 00 17 03"},
        WriteCase{"E220-900T22", false, Persistence::until_power_down,
                  "C2 00 06 0A 0B 62 00 12 03"}));

// ---- Replies -------------------------------------------------------------------------------

struct ReplyCase {
  std::string what;
  Bytes reply;
  // The first register that was asked for. A reply has to repeat it, along with the count, to be
  // taken as the answer to this question.
  std::uint8_t addr;
  std::uint8_t len;
  ReplyKind kind;
  // Empty unless the reply is answered, so data from a rejected reply cannot be used by mistake.
  Bytes data;
};

class RegisterReplyParsing : public ::testing::TestWithParam<ReplyCase> {};

// Sorts a reply by comparing it with the question, then checks that data was kept only where it
// should be. The data is compared as hex text, so that a failure shows readable bytes.
TEST_P(RegisterReplyParsing, SaysWhatCame) {
  const RegisterReply parsed =
      parse_register_reply(GetParam().reply, GetParam().addr, GetParam().len);
  EXPECT_EQ(parsed.kind, GetParam().kind) << GetParam().what;
  EXPECT_EQ(hex_text(parsed.data), hex_text(GetParam().data));
}

// The rows also settle which finding comes first. FF FF FF is a refusal whatever was asked, but FF
// FF is merely short. From three bytes on, a wrong echo outweighs missing data: C0 00 00 1A 17 44
// has fewer than the twelve bytes expected for nine registers, yet it is wrong_echo. A right echo
// with too little data is short_reply, and bytes beyond the count are dropped from an answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterReplyParsing,
    ::testing::Values(
        ReplyCase{"record",
                  {0xC1, 0x00, 0x09, 0, 0, 0, 0x62, 0, 0x17, 0x03, 0, 0},
                  0x00,
                  9,
                  ReplyKind::answered,
                  {0, 0, 0, 0x62, 0, 0x17, 0x03, 0, 0}},
        ReplyCase{"one register", {0xC1, 0x05, 0x01, 0x17}, 0x05, 1, ReplyKind::answered, {0x17}},
        ReplyCase{"product information",
                  {0xC1, 0x80, 0x07, 0x00, 0x22, 0x40, 0x0B, 0x00, 0x00, 0x00},
                  0x80,
                  7,
                  ReplyKind::answered,
                  {0x00, 0x22, 0x40, 0x0B, 0x00, 0x00, 0x00}},
        ReplyCase{
            "trailing bytes", {0xC1, 0x05, 0x01, 0x17, 0x99}, 0x05, 1, ReplyKind::answered, {0x17}},
        ReplyCase{"malformed command", {0xFF, 0xFF, 0xFF}, 0x00, 9, ReplyKind::refused, {}},
        ReplyCase{"malformed command", {0xFF, 0xFF, 0xFF}, 0x80, 7, ReplyKind::refused, {}},
        ReplyCase{"nothing", {}, 0x00, 9, ReplyKind::no_reply, {}},
        ReplyCase{"two bytes", {0xC1, 0x00}, 0x00, 9, ReplyKind::short_reply, {}},
        ReplyCase{"two bytes of FF", {0xFF, 0xFF}, 0x00, 9, ReplyKind::short_reply, {}},
        ReplyCase{
            "data cut", {0xC1, 0x00, 0x09, 0, 0, 0, 0x62}, 0x00, 9, ReplyKind::short_reply, {}},
        ReplyCase{"echo only", {0xC1, 0x05, 0x01}, 0x05, 1, ReplyKind::short_reply, {}},
        ReplyCase{"echo of a temporary write",
                  {0xC2, 0x05, 0x01, 0x17},
                  0x05,
                  1,
                  ReplyKind::wrong_echo,
                  {}},
        ReplyCase{
            "echo of a kept write", {0xC0, 0x05, 0x01, 0x17}, 0x05, 1, ReplyKind::wrong_echo, {}},
        ReplyCase{"other address", {0xC1, 0x04, 0x01, 0x17}, 0x05, 1, ReplyKind::wrong_echo, {}},
        ReplyCase{"other length",
                  {0xC1, 0x00, 0x08, 0, 0, 0x62, 0, 0x17, 0x03, 0, 0, 0},
                  0x00,
                  9,
                  ReplyKind::wrong_echo,
                  {}},
        ReplyCase{"six-byte record",
                  {0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44},
                  0x00,
                  9,
                  ReplyKind::wrong_echo,
                  {}},
        ReplyCase{"a refusal begins it only whole",
                  {0xFF, 0xFF, 0xFE, 0x00},
                  0x05,
                  1,
                  ReplyKind::wrong_echo,
                  {}}));

// ---- RSSI ----------------------------------------------------------------------------------

TEST(Rssi, FiguresAreMinusTwoFiftySixLessTheValue) {
  // The figure is the byte less 256: FF is 255 - 256 = -1, and A0 is 160 - 256 = -96. All results
  // are negative, from -256 to -1, so they do not fit a signed byte.
  EXPECT_EQ(rssi_dbm(0xFF), -1);
  EXPECT_EQ(rssi_dbm(0xA0), -96);
  EXPECT_EQ(rssi_dbm(0x80), -128);
  EXPECT_EQ(rssi_dbm(0x00), -256);
  // After the echo C1 00 02 come two values: A0 gives -96, and C8, which is 200, gives -56.
  EXPECT_EQ(rssi_figures(Bytes{0xC1, 0x00, 0x02, 0xA0, 0xC8}), (RssiFigures{-96, -56}));
  // Neither a refusal, a reply with its second value missing, nor one whose count is 1 in spite of
  // two values gives any figures; a single value is not passed on by itself.
  EXPECT_EQ(rssi_figures(Bytes{0xFF, 0xFF, 0xFF}), std::nullopt);
  EXPECT_EQ(rssi_figures(Bytes{0xC1, 0x00, 0x02, 0xA0}), std::nullopt);
  EXPECT_EQ(rssi_figures(Bytes{0xC1, 0x00, 0x01, 0xA0, 0xC8}), std::nullopt);
}

}  // namespace
}  // namespace e32
