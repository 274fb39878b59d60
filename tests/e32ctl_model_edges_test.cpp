// e32ctl with --model off its plain path: a profile that names no model, a module that holds a
// channel outside the model's plan, an E32 model's band given again, a mistyped key, a write
// answered with other registers than were sent, and the help of the settings each family spells
// its own way.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <regex>

#include "tests/support/e32ctl_process.hpp"
#include "tests/support/pty_module.hpp"

namespace e32::testing {
namespace {

const QStringList kOnE22 = {"--port", "virtual:E22-900T22", "--model", "E22-900T22",
                            "--auto-drive"};

// Profiles in the current directory, so that each fault names a file as it was given.
class InDirectory : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(QDir::setCurrent(dir.path())); }
  void profile(const QString& name, const QByteArray& text) const {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  QTemporaryDir dir;
};

struct UnnamedCase {
  const char* name;
  QStringList args;
  int status;
  std::string out;  // standard output, as a regular expression
  std::string err;  // standard error, as a regular expression
};

class ProfileWithoutModel : public InDirectory,
                            public ::testing::WithParamInterface<UnnamedCase> {};

// A profile that names no model, read under --model of a register family, is that model's: its
// shared keys are taken, an E32's own keys are faults of the profile, for every command alike.
TEST_P(ProfileWithoutModel, IsReadByTheKeysOfTheModel) {
  const UnnamedCase& c = GetParam();
  profile("e32p.json", R"({"channel": 4, "air_rate": "9.6k", "fec": true, "band": "400"})");
  profile("c4.json", R"({"channel": 4, "air_rate": "9.6k"})");
  profile("n3.json", R"({"channel": 4, "air_rate": "9.6k", "net_id": 3})");
  const Outcome r = e32ctl(c.args);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
  EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
}

const std::string kE32KeysRefused =
    "e32ctl: e32p.json: the E22-900T22 has no setting \"fec\"\n"
    "e32ctl: e32p.json: the E22-900T22 has no setting \"band\"\n";

INSTANTIATE_TEST_SUITE_P(
    Commands, ProfileWithoutModel,
    ::testing::Values(
        UnnamedCase{"write_refuses_an_e32s_keys", QStringList{"write", "e32p.json"} + kOnE22, 2, "",
                    kE32KeysRefused},
        UnnamedCase{"provision_refuses_an_e32s_keys",
                    QStringList{"provision", "e32p.json", "--count", "1"} + kOnE22, 2, "",
                    kE32KeysRefused},
        UnnamedCase{"check_refuses_an_e32s_keys",
                    {"check", "e32p.json", "c4.json", "--model", "E22-900T22"},
                    2,
                    "",
                    kE32KeysRefused},
        UnnamedCase{"write_takes_the_shared_keys", QStringList{"write", "c4.json"} + kOnE22, 0,
                    "channel: 18 -> 4\nair_rate: 2\\.4k -> 9\\.6k\nframe: C0 00 07 [^\n]*\n"
                    "written \\(SAVE\\)\nverified: the module holds C1 00 09 [^\n]*\n",
                    ""},
        UnnamedCase{"check_judges_by_the_family",
                    {"check", "c4.json", "n3.json", "--model", "E22-900T22"},
                    1,
                    "c4\\.json -> n3\\.json: no: the network ids differ \\(0 and 3\\)\n"
                    "n3\\.json -> c4\\.json: no: the network ids differ \\(3 and 0\\)\n",
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Two emulated E22 of the 400 band on one air, the first set to channel 83, which no 900 model
// has: read as an E22-900T22, it is a module the model cannot be.
class ChannelOutsideThePlan : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(emulator.start_many(dir.filePath("cc"), 2, {"--model", "E22-400T22"}))
        << emulator.out;
    const Outcome set =
        e32ctl({"--port", first, "--model", "E22-400T22", "write", "--channel", "83"});
    ASSERT_EQ(set.status, 0) << set.out << set.err;
  }
  QTemporaryDir dir;
  Emulator emulator;
  const QString first = dir.filePath("cc0");
  const QString second = dir.filePath("cc1");
  const std::string held = "e32ctl: " + first.toStdString() +
                           ": the module holds channel 83, outside 0-80 for the E22-900T22";
};

TEST_F(ChannelOutsideThePlan, CheckSaysWhichPortAndEndsAsForAnInvalidModule) {
  for (const QStringList& json : {QStringList{}, QStringList{"--json"}}) {
    const Outcome r =
        e32ctl(QStringList{"--port", first, "--port", second, "--model", "E22-900T22"} + json +
               QStringList{"check"});
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, held + ": is it of another model than --model gives?\n");
  }
}

TEST_F(ChannelOutsideThePlan, AWriteAsksForAChannelOfThePlanAndTakesOne) {
  const QStringList on_first = {"--port", first, "--model", "E22-900T22", "write"};
  const Outcome refused = e32ctl(on_first + QStringList{"--net-id", "1"});
  EXPECT_EQ(refused.status, 2) << refused.out << refused.err;
  EXPECT_EQ(refused.err, held + ": give --channel. Nothing was written.\n");
  const Outcome mended = e32ctl(on_first + QStringList{"--net-id", "1", "--channel", "5"});
  EXPECT_EQ(mended.status, 0) << mended.out << mended.err;
  EXPECT_NE(mended.out.find("channel: 83 -> 5\n"), std::string::npos) << mended.out;
}

struct RefusedCase {
  const char* name;
  QStringList args;
  QByteArray profile;  // p.json, where the arguments name it
  std::string err;     // the whole of standard error
  std::string hidden;  // what must be nowhere in the output
};

class Refused : public InDirectory, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(Refused, WithStatus2AndNothingSent) {
  const RefusedCase& c = GetParam();
  profile("p.json", c.profile);
  const Outcome r = e32ctl(QStringList{"--trace"} + c.args);
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, c.err);
  if (!c.hidden.empty()) {
    EXPECT_EQ(r.err.find(c.hidden), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find(c.hidden), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(
        RefusedCase{"band_against_an_e32_model",
                    {"--port", "virtual:900", "--model", "E32-433T20D", "write", "--band", "900",
                     "--channel", "3"},
                    {},
                    "e32ctl: --band 900 and --model E32-433T20D, a model of the 400 band, "
                    "disagree. See 'e32ctl write --help'.\n",
                    {}},
        RefusedCase{"key_as_a_text", QStringList{"write", "p.json"} + kOnE22,
                    R"({"model": "E22-900T22", "key": "4660"})",
                    "e32ctl: p.json: \"key\" must be a whole number from 0 to 65535\n", "4660"},
        RefusedCase{"key_with_a_fraction", QStringList{"write", "p.json"} + kOnE22,
                    R"({"model": "E22-900T22", "key": 4660.5})",
                    "e32ctl: p.json: \"key\" must be a whole number from 0 to 65535\n", "4660"},
        RefusedCase{"key_beyond_its_range", QStringList{"write", "p.json"} + kOnE22,
                    R"({"model": "E22-900T22", "key": 74660})",
                    "e32ctl: p.json: \"key\" must be a whole number from 0 to 65535\n", "74660"},
        RefusedCase{"key_option_in_hex",
                    QStringList{"write", "--key", "0x1234"} + kOnE22,
                    {},
                    "e32ctl: --key must be a whole number from 0 to 65535\n",
                    "1234"},
        RefusedCase{"key_option_beyond_its_range",
                    QStringList{"write", "--key", "74660"} + kOnE22,
                    {},
                    "e32ctl: --key must be a whole number from 0 to 65535\n",
                    "74660"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AnE32Model, TakesTheBandItIsOf) {
  const Outcome r = e32ctl({"--port", "virtual", "--model", "E32-433T20D", "write", "--band", "400",
                            "--channel", "3", "--dry-run"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// An E22 that answers a write with the registers it was sent but the channel, which it answers
// as 9, and its key as 0. The pseudo-terminal's own module is an E32, which cuts frames its own
// way: a write is gathered here, and the record it starts from is scripted.
class AnswersChannel9 {
 public:
  std::optional<PtyModule::Answer> operator()(const Bytes& frame) const {
    if (writing_->empty() && frame == Bytes{0xC1, 0x00, 0x09})
      return PtyModule::Answer{
          {0xC1, 0x00, 0x09, 0x00, 0x00, 0x00, 0x62, 0x00, 0x12, 0x03, 0x00, 0x00}};
    if (writing_->empty() && frame[0] != 0xC0) return std::nullopt;
    writing_->insert(writing_->end(), frame.begin(), frame.end());
    if (writing_->size() < 3 || writing_->size() < 3U + (*writing_)[2]) return PtyModule::Answer{};
    Bytes reply = *writing_;
    writing_->clear();
    reply[0] = 0xC1;
    reply[3 + 5] = 9;
    for (std::size_t i = 3 + 7; i < reply.size(); ++i) reply[i] = 0;
    return PtyModule::Answer{reply};
  }

 private:
  std::shared_ptr<Bytes> writing_ = std::make_shared<Bytes>();
};

TEST(NoVerify, AWriteAnsweredWithOtherRegistersFailsAsAVerifyDoes) {
  PtyModule module;
  module.set_responder(AnswersChannel9());
  const QStringList on_module = {"--port",  QString::fromStdString(module.port_name()),
                                 "--model", "E22-900T22",
                                 "write",   "--no-verify",
                                 "--key",   "4660"};
  const Outcome other = e32ctl(on_module + QStringList{"--channel", "7"});
  EXPECT_EQ(other.status, 1) << other.out << other.err;
  EXPECT_NE(other.err.find("verify failed: the module answered WRITE REGISTERS (SAVE) with C1 00 "
                           "09 00 00 00 62 00 09 03 ** **, not the registers written"),
            std::string::npos)
      << other.err;
  // The key reads 0 in the answer as in a read: it is not compared.
  const Outcome same = e32ctl(on_module + QStringList{"--channel", "9"});
  EXPECT_EQ(same.status, 0) << same.out << same.err;
}

TEST(WriteHelp, ListsEachFamilysValuesOfTheSettingsThatDiffer) {
  std::string help = e32ctl({"write", "--help"}).out;
  help = std::regex_replace(help, std::regex("\\s+"), " ");
  for (const char* said :
       {"--power <N> Set 'tx_power_dbm': 20|17|14|10; E22, E220: 22|17|13|10 or 30|27|24|21.",
        "--air-rate <VALUE> Set 'air_rate': 0.3k|1.2k|2.4k|4.8k|9.6k|19.2k; E22: "
        "0.3k|1.2k|2.4k|4.8k|9.6k|19.2k|38.4k|62.5k; E220: 2.4k|4.8k|9.6k|19.2k|38.4k|62.5k.",
        "--sub-packet <N> Set 'sub_packet_bytes' (E22, E220): E22: 240|128|64|32; E220: "
        "200|128|64|32.",
        "--no-verify Do not read it back; a register model's answer to the write must still "
        "hold what was sent."})
    EXPECT_NE(help.find(said), std::string::npos) << said << "\n" << help;
}

}  // namespace
}  // namespace e32::testing
