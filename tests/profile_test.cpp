// Profiles: the keys over the form's fields, their typed values and refusals, the band of a
// version record, the plausibility of replies and what a verified write compares.
#include <gtest/gtest.h>

#include <map>

#include "protocol/profile.hpp"
#include "protocol/replies.hpp"

namespace e32 {
namespace {

using Values = std::map<std::string, ProfileValue>;

// Copies each key into a string the map owns, so two profiles compare by key whatever the order of
// their fields. The order itself is checked in the next test.
Values as_map(const FormTexts& form) {
  Values out;
  for (const auto& [key, value] : form_profile(form)) out.emplace(std::string(key), value);
  return out;
}

TEST(Profile, EveryFormFieldHasOneKeyInTheFormsOrder) {
  // This must stop the test on a mismatch, because the loop uses one index for both tables.
  ASSERT_EQ(PROFILE_FIELDS.size(), FORM_FIELDS.size());
  for (std::size_t i = 0; i < FORM_FIELDS.size(); ++i) {
    EXPECT_EQ(PROFILE_FIELDS[i].text, FORM_FIELDS[i].text) << PROFILE_FIELDS[i].key;
    // Both lookups are compared by address, not by content. Two fields sharing a key or an option
    // would fail here, since one lookup can return only one of them.
    EXPECT_EQ(find_profile_key(PROFILE_FIELDS[i].key), &PROFILE_FIELDS[i]);
    EXPECT_EQ(find_profile_option(PROFILE_FIELDS[i].option), &PROFILE_FIELDS[i]);
  }
}

TEST(Profile, FactoryDefaultsReadAsTheDocumentedProfiles) {
  // Numbers are written as LL and texts as std::string so that each value has the kind its setting
  // expects. Kinds are not interchangeable: the refusals below include 1LL for save and the text
  // 9600 for uart_baud.
  const Values band400{{"band", std::string("400")},
                       {"save", true},
                       {"address", 0LL},
                       {"channel", 60LL},
                       {"uart_baud", 9600LL},
                       {"parity", std::string("8N1")},
                       {"air_rate", std::string("2.4k")},
                       {"tx_power_dbm", 20LL},
                       {"transmit_mode", std::string("transparent")},
                       {"io_drive", std::string("push-pull")},
                       {"fec", false},
                       {"wake_up_ms", 250LL}};
  EXPECT_EQ(as_map(factory_defaults(BAND_TABLE[0])), band400);
  // The two bands' defaults differ in these three keys only; everything else must match the 400
  // profile.
  Values band900 = band400;
  band900["band"] = std::string("900");
  band900["channel"] = 6LL;
  band900["fec"] = true;
  EXPECT_EQ(as_map(factory_defaults(BAND_TABLE[1])), band900);
}

// Every value a listed setting offers goes into the form and reads back as itself, and builds
// the same frame as the form's own text: no choice is lost or misspelt on the way.
TEST(Profile, EveryChoiceRoundTripsThroughTheForm) {
  for (const ProfileField& field : PROFILE_FIELDS) {
    const auto choices = profile_choices(field);
    // The form is built afresh for each choice, so a value left by the previous one can't make a
    // failed set look right. A setting without a list, such as channel, gives no choices and
    // passes through without a check.
    for (const ProfileValue& choice : choices) {
      FormTexts form = factory_defaults(BAND_TABLE[0]);
      ASSERT_FALSE(set_profile_value(field, choice, form)) << field.key << value_text(choice);
      EXPECT_EQ(profile_value(field, form), choice) << field.key;
    }
  }
  const auto air = profile_choices(*find_profile_key("air_rate"));
  EXPECT_EQ(air.size(), 6U) << "codes 6 and 7 are never offered";
  EXPECT_EQ(profile_choices(*find_profile_key("io_drive")),
            (std::vector<ProfileValue>{std::string("push-pull"), std::string("open-drain")}));
  // An empty list marks a setting that has a range instead of choices. Its limits are checked
  // later, when the frame is built from the form.
  EXPECT_TRUE(profile_choices(*find_profile_key("channel")).empty());
}

TEST(Profile, ValuesSetTheFormTextsTheWindowShows) {
  // The setter returns nothing on success and the reason on refusal, hence EXPECT_FALSE for an
  // accepted value. The band is set last, and the texts set before it must still be there
  // afterwards.
  FormTexts form = factory_defaults(BAND_TABLE[0]);
  EXPECT_FALSE(set_profile_value(*find_profile_key("fec"), true, form));
  EXPECT_FALSE(set_profile_value(*find_profile_key("save"), false, form));
  EXPECT_FALSE(
      set_profile_value(*find_profile_key("transmit_mode"), std::string("fixed-point"), form));
  EXPECT_FALSE(set_profile_value(*find_profile_key("band"), std::string("900"), form));
  EXPECT_EQ(form.fec, "On (default)");
  EXPECT_EQ(form.save, "No Save (0xC2)");
  EXPECT_EQ(form.txmode, "Fixed-point");
  EXPECT_EQ(form.band, "900 MHz (862-931MHz)");
}

// One value that its setting must refuse; text is the English reason alone, without the name of
// the setting.
struct Refusal {
  std::string key;
  ProfileValue value;
  std::string text;
};

class ProfileRefusal : public ::testing::TestWithParam<Refusal> {};

TEST_P(ProfileRefusal, SaysWhatIsWrong) {
  FormTexts form = factory_defaults(BAND_TABLE[0]);
  const FormTexts before = form;
  const auto invalid = set_profile_value(*find_profile_key(GetParam().key), GetParam().value, form);
  ASSERT_TRUE(invalid);
  EXPECT_EQ(english(must_be(*invalid)), GetParam().text);
  EXPECT_EQ(form, before) << "a refused value leaves the form alone";
}

// Two sorts of refusal are covered: a value of the wrong kind, even if it looks right (the number
// 400 for band, true for channel), and one of the right kind that is not offered. Texts must match
// exactly, so 8n1 and Transparent fail on letter case alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileRefusal,
    ::testing::Values(Refusal{"uart_baud", 9601LL,
                              "must be one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200"},
                      Refusal{"uart_baud", std::string("9600"), "must be a whole number"},
                      Refusal{"parity", std::string("8n1"), "must be one of 8N1, 8O1, 8E1"},
                      Refusal{"air_rate", std::string("38.4k"),
                              "must be one of 0.3k, 1.2k, 2.4k, 4.8k, 9.6k, 19.2k"},
                      Refusal{"tx_power_dbm", 21LL, "must be one of 20, 17, 14, 10"},
                      Refusal{"transmit_mode", std::string("Transparent"),
                              "must be one of transparent, fixed-point"},
                      Refusal{"fec", std::string("on"), "must be true or false"},
                      Refusal{"save", 1LL, "must be true or false"},
                      Refusal{"channel", true, "must be a whole number"},
                      Refusal{"band", std::string("433"), "must be one of 400, 900"},
                      Refusal{"band", 400LL, "must be a text"}));

// Setting a number checks only its kind: channel 70 and address 65536 both enter the form, and
// gather_param_frame is what refuses them. The channel limit depends on the band, 69 being the
// highest for this one.
TEST(Profile, RangesAreTheWindowsOnceTheFormIsBuilt) {
  FormTexts form = factory_defaults(BAND_TABLE[1]);
  ASSERT_FALSE(set_profile_value(*find_profile_key("channel"), 70LL, form));
  auto built = gather_param_frame(form);
  ASSERT_TRUE(std::holds_alternative<InvalidInput>(built));
  EXPECT_EQ(english(std::get<InvalidInput>(built).text),
            "Channel must be 0-69 for the selected band.");
  // The form still holds channel 70 at this point, so getting the address message also shows that
  // the address is reported ahead of the channel.
  ASSERT_FALSE(set_profile_value(*find_profile_key("address"), 65536LL, form));
  built = gather_param_frame(form);
  EXPECT_EQ(english(std::get<InvalidInput>(built).text), "Address must be 0-65535.");
}

// Here values arrive as text and become typed ones. Switches take on and off, not the true and
// false of a profile, and numbers are decimal only, so 0x10 is refused. std::get throws if the
// result is the other alternative, which fails the test.
TEST(Profile, OptionTextsByKind) {
  const auto value = [](const char* key, const char* text) {
    return option_value(*find_profile_key(key), text);
  };
  EXPECT_EQ(std::get<ProfileValue>(value("channel", "10")), ProfileValue{10LL});
  EXPECT_EQ(std::get<ProfileValue>(value("fec", "on")), ProfileValue{true});
  EXPECT_EQ(std::get<ProfileValue>(value("fec", "off")), ProfileValue{false});
  EXPECT_EQ(std::get<ProfileValue>(value("parity", "8E1")), ProfileValue{std::string("8E1")});
  EXPECT_EQ(english(std::get<InvalidInput>(value("channel", "0x10")).text),
            "must be a whole number");
  EXPECT_EQ(english(std::get<InvalidInput>(value("fec", "yes")).text), "must be on or off");
}

// Lookups return a pointer into BAND_TABLE, or null for a code or key that belongs to no band. The
// carrier is the band's base plus the channel in MHz: 410 + 60 = 470 and 862 + 69 = 931. One
// channel past the last gives no frequency.
TEST(Band, OfTheVersionRecordAndTheCarrier) {
  EXPECT_EQ(band_of_freq_code(0x32), &BAND_TABLE[0]);  // 433
  EXPECT_EQ(band_of_freq_code(0x38), &BAND_TABLE[0]);  // 470
  EXPECT_EQ(band_of_freq_code(0x45), &BAND_TABLE[1]);  // 868
  EXPECT_EQ(band_of_freq_code(0x44), &BAND_TABLE[1]);  // 915
  EXPECT_EQ(band_of_freq_code(0x46), nullptr);         // 170
  EXPECT_EQ(band_of_freq_code(0x00), nullptr);
  EXPECT_EQ(band_of_key("900"), &BAND_TABLE[1]);
  EXPECT_EQ(band_of_key("900 MHz"), nullptr);
  EXPECT_EQ(frequency_mhz(BAND_TABLE[0], 60), 470);
  EXPECT_EQ(frequency_mhz(BAND_TABLE[0], 115), 525);
  EXPECT_EQ(frequency_mhz(BAND_TABLE[0], 116), std::nullopt);
  EXPECT_EQ(frequency_mhz(BAND_TABLE[1], 69), 931);
  EXPECT_EQ(frequency_mhz(BAND_TABLE[1], 70), std::nullopt);
}

// One reply judged both as a parameter record and as a version record. An empty text means the
// bytes could be that record.
struct Doubt {
  Bytes reply;
  std::optional<std::string> param, version;
};

class ReplyDoubt : public ::testing::TestWithParam<Doubt> {};

TEST_P(ReplyDoubt, NamesWhyBytesCannotBeARecord) {
  // Turns the optional message into optional text, so that a missing doubt and a worded one can be
  // compared in one step.
  const auto in_english = [](const std::optional<Message>& doubt) {
    return doubt ? std::optional<std::string>(english(*doubt)) : std::nullopt;
  };
  EXPECT_EQ(in_english(param_reply_doubt(GetParam().reply)), GetParam().param);
  EXPECT_EQ(in_english(version_reply_doubt(GetParam().reply)), GetParam().version);
}

// All zeros is reported before the first byte is looked at, otherwise the first case would
// complain about HEAD 0x00. Zeros after a valid HEAD raise no parameter doubt, as the 0xC2 case
// shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplyDoubt,
    ::testing::Values(
        Doubt{{0, 0, 0, 0, 0, 0}, "all bytes are zero", "all bytes are zero"},
        Doubt{{0xC0, 0, 0, 0x1A, 0x3C, 0x40}, std::nullopt, "byte 0 is 0xC0, not 0xC3"},
        Doubt{{0xC2, 0, 0, 0, 0, 0}, std::nullopt, "byte 0 is 0xC2, not 0xC3"},
        Doubt{{0xC1, 0, 0, 0x1A, 0x3C, 0x40},
              "HEAD 0xC1 is neither 0xC0 nor 0xC2",
              "byte 0 is 0xC1, not 0xC3"},
        Doubt{{0xC3, 0x32, 0x27, 0x30}, "HEAD 0xC3 is neither 0xC0 nor 0xC2", std::nullopt},
        Doubt{{0xFF, 0xFF, 0xFF, 0xFF},
              "HEAD 0xFF is neither 0xC0 nor 0xC2",
              "byte 0 is 0xFF, not 0xC3"}));

TEST(Verify, ComparesAsARoundTripLeavesTheRecord) {
  const ParamFrame asked = *ParamFrame::from_bytes(Bytes{0xC2, 0x01, 0x02, 0x3D, 0x17, 0xBF});
  // The module reports a saving HEAD for a record written without saving.
  EXPECT_TRUE(
      record_holds(asked, *ParamFrame::from_bytes(Bytes{0xC0, 0x01, 0x02, 0x3D, 0x17, 0xBF})));
  // Parity code 3 reads as 8N1, air codes 6 and 7 as 19.2k.
  const ParamFrame plain = *ParamFrame::from_bytes(Bytes{0xC0, 0, 0, 0x1D, 0x17, 0x44});
  EXPECT_TRUE(record_holds(plain, *ParamFrame::from_bytes(Bytes{0xC0, 0, 0, 0xDD, 0x17, 0x44})));
  EXPECT_TRUE(record_holds(plain, *ParamFrame::from_bytes(Bytes{0xC0, 0, 0, 0x1F, 0x17, 0x44})));
  // Every other byte counts.
  for (std::size_t i = 1; i < PARAM_REPLY_LEN; ++i) {
    // The loop starts at 1 because HEAD is allowed to differ. Each round flips the lowest bit of
    // one byte in a fresh copy; in byte 3 that turns 0x3D into 0x3C, air code 5 into 4, which is a
    // real change and not another spelling of the same rate.
    auto bytes = asked.bytes();
    bytes[i] ^= 0x01;
    EXPECT_FALSE(record_holds(asked, *ParamFrame::from_bytes(bytes))) << "byte " << i;
  }
}

}  // namespace
}  // namespace e32
