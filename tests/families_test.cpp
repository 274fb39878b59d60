#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>

#include "protocol/families.hpp"
#include "protocol/frames.hpp"

// The figures below are the manuals' own, written out: none is computed from the tables under
// test.

namespace e32 {
namespace {

const Model& model(std::string_view name) {
  const Model* found = find_model(name);
  if (found == nullptr) throw std::invalid_argument(std::string(name));
  return *found;
}

// ---- Model names ---------------------------------------------------------------------------

struct NameCase {
  std::string typed;
  std::string_view model;  // empty: unknown
};

class ModelName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ModelName, IgnoresCaseAndPackageLettersAndNothingElse) {
  const Model* found = find_model(GetParam().typed);
  if (GetParam().model.empty()) {
    EXPECT_EQ(found, nullptr) << found->name;
  } else {
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, GetParam().model);
  }
}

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
  std::string_view model;
  std::string_view family;
  bool m0;
  bool m1;
  CommandSet commands;
};

class FamilyOfModel : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyOfModel, SaysItsConfigurationPinsAndCommands) {
  const Family& f = family_of(model(GetParam().model));
  EXPECT_EQ(f.name, GetParam().family);
  EXPECT_EQ(f.configuration, (ModePins{GetParam().m0, GetParam().m1}));
  EXPECT_EQ(f.commands, GetParam().commands);
  EXPECT_EQ(f.configuration_baud, 9600);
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
  long long first_khz;
  int last_channel;
  long long last_khz;
  long long default_khz;
};

class ModelBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(ModelBand, FirstLastAndDefaultChannelsAndNoneBeyond) {
  const Model& m = model(GetParam().model);
  EXPECT_EQ(channel_khz(m, 0), GetParam().first_khz);
  EXPECT_EQ(channel_khz(m, GetParam().last_channel), GetParam().last_khz);
  EXPECT_EQ(channel_khz(m, m.default_channel), GetParam().default_khz);
  EXPECT_EQ(channel_khz(m, GetParam().last_channel + 1), std::nullopt);
  EXPECT_EQ(channel_khz(m, -1), std::nullopt);
}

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
  std::array<long long, 4> dbm_by_code;
};

class ModelPower : public ::testing::TestWithParam<PowerCase> {};

TEST_P(ModelPower, EachCodeItsPowerHighestFirst) {
  const Model& m = model(GetParam().model);
  ASSERT_EQ(m.power.size(), 4U);
  for (int code = 0; code < 4; ++code) {
    EXPECT_EQ(value_to_label(m.power, code), GetParam().dbm_by_code[code]) << "code " << code;
    EXPECT_EQ(label_to_code(m.power, GetParam().dbm_by_code[code]), code);
  }
}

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

}  // namespace
}  // namespace e32
