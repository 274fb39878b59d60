// e32ctl with --model: the E22 and E220 read, written and verified through the e32ctl process,
// on virtual modules within it, on 'e32ctl emulate' and on a scripted pseudo-terminal; their
// profiles' faults, the pair check's family rules, and a key that no output ever holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <memory>
#include <regex>

#include "protocol/families.hpp"
#include "protocol/registers.hpp"
#include "tests/support/e32ctl_process.hpp"
#include "tests/support/pty_module.hpp"

namespace e32::testing {
namespace {

// The key written in these tests, and every way an output could spell it.
constexpr int kKey = 0xA5C3;
// The key in the forms an output might use: its two bytes as a traced frame prints them,
// hexadecimal in either case, and the decimal 42435 (0xA5 * 256 + 0xC3) that options and profiles
// take. If kKey changes, these texts and the literal 42435 in the cases below must change with it,
// or the searches look for a key nobody wrote.
const std::vector<std::string> kKeyTexts{"A5 C3", "A5C3", "a5c3", "42435"};

// Searches both streams, because results go to standard output while traced frames and refusals go
// to standard error. The whole text is printed on a failure, to show where the key came out.
void expect_no_key(const Outcome& r) {
  for (const std::string& text : kKeyTexts) {
    EXPECT_EQ(r.out.find(text), std::string::npos) << text << " in\n" << r.out;
    EXPECT_EQ(r.err.find(text), std::string::npos) << text << " in\n" << r.err;
  }
}

// Returns the path, so it can only use EXPECT: gtest's ASSERT macros need a function that returns
// void. If the file can't be opened, the test is marked failed but runs on. The QFile closes, and
// so flushes, when it goes out of scope here, before any e32ctl process reads the path.
QString write_file(const QTemporaryDir& dir, const QString& name, const QByteArray& text) {
  QString path = dir.filePath(name);
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(text);
  return path;
}

// Takes from MODELS those whose family has a register table. The E32 has none, so its models are
// left out, and a register model added to MODELS joins the tests without a change here.
QStringList register_model_names() {
  QStringList names;
  for (const Model& model : MODELS) {
    // The name is converted by its data and size, so nothing here relies on a terminating zero.
    if (family_of(model).registers != nullptr)
      names << QString::fromUtf8(model.name.data(), static_cast<qsizetype>(model.name.size()));
  }
  return names;
}

// Each test of this fixture runs once for each name in register_model_names(). The virtual module
// lives inside the e32ctl process, so every e32ctl call starts with a fresh one at its defaults; a
// test that must see an earlier write again needs the emulator instead.
class EveryRegisterModel : public ::testing::TestWithParam<QString> {
 protected:
  // A virtual module of the model, in its configuration mode through RTS/DTR.
  [[nodiscard]] QStringList on_module(const QStringList& args) const {
    // The connection options come first and the command with its own options after them.
    return QStringList{"--port", "virtual:" + GetParam(), "--model", GetParam(), "--auto-drive"} +
           args;
  }
  // The parameter comes from MODELS itself, so the lookup finds it and the result can be
  // dereferenced without a check.
  [[nodiscard]] const Model& model() const { return *find_model(GetParam().toStdString()); }
};

// Reads the same defaults twice, as text and then as JSON, and holds both against the model table
// instead of fixed figures.
TEST_P(EveryRegisterModel, ReadsItsRecordWithItsModelFamilyAndFrequency) {
  const Model& m = model();
  const Outcome r = e32ctl(on_module({"read"}));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string family(family_of(m).name);
  const long long khz = *channel_khz(m, m.default_channel);
  // The division drops the kHz below a whole MHz and ".125" is set in their place, so 868125 gives
  // "868.125". This holds only while the default channel of every register model lies 125 kHz
  // above a whole MHz.
  const std::string mhz = std::to_string(khz / 1000) + ".125";
  EXPECT_TRUE(r.out.starts_with("model: " + std::string(m.name) + "\nfamily: " + family + "\n"))
      << r.out;
  EXPECT_NE(r.out.find("\nchannel: " + std::to_string(m.default_channel) + "\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nfrequency_mhz: " + mhz + "\n"), std::string::npos) << r.out;
  // Compares two truths, so it fails both when an E22 lacks net_id and when a model of another
  // family shows it.
  EXPECT_EQ(r.out.find("net_id") != std::string::npos, m.family == FamilyId::e22) << r.out;
  EXPECT_EQ(r.out.find("key"), std::string::npos) << "read shows nothing of the key\n" << r.out;
  // The record closes the output, and its last two registers, the key's, are printed as asterisks.
  EXPECT_TRUE(r.out.ends_with(" ** **\n")) << r.out;

  const Outcome json = e32ctl(on_module({"--json", "read"}));
  ASSERT_EQ(json.status, 0) << json.err;
  const QJsonObject o = testing::json(json.out).toObject();
  EXPECT_EQ(o.value("model").toString().toStdString(), std::string(m.name));
  EXPECT_EQ(o.value("family").toString().toStdString(), family);
  // The JSON figure is a number in MHz, so it is compared as a double and not by its text.
  EXPECT_DOUBLE_EQ(o.value("frequency_mhz").toDouble(), static_cast<double>(khz) / 1000);
  EXPECT_FALSE(o.contains("key"));
}

// Uses --trace so that the written frame, which does carry the key, is printed too: the key must
// be masked there as well as in the changes and the verified record. Address 258 is 0x0102, which
// puts a nonzero value in both address bytes.
TEST_P(EveryRegisterModel, WritesVerifiesAndNeverShowsTheKey) {
  const Outcome r = e32ctl(on_module({"--trace", "write", "--channel", "7", "--address", "258",
                                      "--key", QString::number(kKey), "--lbt", "on"}));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("channel: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("address: 0 -> 258\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("lbt: false -> true\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nwritten (SAVE)\nverified: the module holds C1 00 "), std::string::npos)
      << r.out;
  EXPECT_NE(r.err.find("TX [WRITE REGISTERS (SAVE)]: C0 00 "), std::string::npos) << r.err;
  // Asks for the mask itself, so the test can't pass merely because the key's registers were left
  // out of the write.
  EXPECT_NE(r.err.find(" ** **\n"), std::string::npos) << r.err;
  expect_no_key(r);
}

// Feeds the output of read --json back to write as a profile, so every key that read prints must
// be one that write accepts. "no changes" is expected because the second process starts its own
// virtual module from the same defaults as the first.
TEST_P(EveryRegisterModel, ASavedReadIsAProfileOfTheModelWithoutAKey) {
  QTemporaryDir dir;
  const Outcome read = e32ctl(on_module({"--json", "read"}));
  ASSERT_EQ(read.status, 0) << read.err;
  const QString saved = write_file(dir, "saved.json", QByteArray::fromStdString(read.out));
  const Outcome again = e32ctl(on_module({"write", saved, "--dry-run"}));
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_TRUE(again.out.starts_with("no changes\nframe: C0 00 ")) << again.out;
  // Without a key the write stops before the key's registers, which the module keeps.
  EXPECT_EQ(again.out.find("**"), std::string::npos) << again.out;
}

// The model is given in lower case and must come back in its listed spelling, so names are matched
// without regard to case. No port is given: defaults has to work from the model table alone.
TEST_P(EveryRegisterModel, PrintsItsDefaultsWithoutAModule) {
  const Outcome r = e32ctl({"defaults", "--model", GetParam().toLower()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("model: " + GetParam().toStdString() + "\n")) << r.out;
  EXPECT_NE(r.out.find("\nchannel: " + std::to_string(model().default_channel) + "\n"),
            std::string::npos)
      << r.out;
}

INSTANTIATE_TEST_SUITE_P(Models, EveryRegisterModel, ::testing::ValuesIn(register_model_names()),
                         [](const auto& info) {
                           // A gtest parameter name may hold only letters, digits and underscores,
                           // so the hyphen goes: E22-900T22 becomes E22900T22. Each model name
                           // must have a hyphen: without one indexOf gives -1, which erase takes
                           // as a position far beyond the end and throws.
                           return info.param.toStdString().erase(info.param.indexOf('-'), 1);
                         });

// Here the module lives in the emulate process and outlasts each e32ctl call, so the second call
// reads what the first one wrote. There is no --auto-drive, since a pseudo-terminal has no lines
// to drive and the module already sits in configuration. The power of 30 dBm shows that the record
// is that of the T30 model.
TEST(RegisterModels, AnEmulatedModuleOnAPseudoTerminalIsWrittenAndVerified) {
  QTemporaryDir dir;
  Emulator emulator;
  ASSERT_TRUE(emulator.start(dir.filePath("e22"), {"--model", "E22-400T30"}));
  const QString port = QString::fromStdString(emulator.device);
  const Outcome write = e32ctl({"--port", port, "--model", "e22-400t30", "--trace", "write",
                                "--net-id", "9", "--key", QString::number(kKey)});
  ASSERT_EQ(write.status, 0) << write.out << write.err;
  EXPECT_NE(write.out.find("net_id: 0 -> 9\n"), std::string::npos) << write.out;
  expect_no_key(write);
  const Outcome read = e32ctl({"--port", port, "--model", "E22-400T30", "read"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\nnet_id: 9\n"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("\ntx_power_dbm: 30\n"), std::string::npos) << read.out;
}

// Every model, each family's own, through the real serial stack: an emulate process on a
// pseudo-terminal, written, verified and read back by the e32ctl process.
class EveryModelOnAPseudoTerminal : public ::testing::TestWithParam<QString> {};

// Runs the E32 models as well as the register models, so whatever only one kind has must depend on
// the family. Each run gets its own directory and emulator, and the read back is a separate
// process that knows nothing of the write.
TEST_P(EveryModelOnAPseudoTerminal, IsWrittenVerifiedAndReadBack) {
  const Model& model = *find_model(GetParam().toStdString());
  const bool registers = family_of(model).registers != nullptr;
  QTemporaryDir dir;
  Emulator emulator;
  ASSERT_TRUE(emulator.start(dir.filePath("m"), {"--model", GetParam()}));
  const QString port = QString::fromStdString(emulator.device);
  QStringList write{"--port", port, "--model", GetParam(), "--trace", "write", "--channel", "5"};
  // An E32 has no key setting and would refuse the option, so only register models get one. For an
  // E32 the searches for the key below then have nothing to find.
  if (registers) write << "--key" << QString::number(kKey);
  const Outcome written = e32ctl(write);
  ASSERT_EQ(written.status, 0) << written.out << written.err;
  expect_no_key(written);
  const Outcome read = e32ctl({"--port", port, "--model", GetParam(), "read", "--json"});
  ASSERT_EQ(read.status, 0) << read.err;
  EXPECT_NE(read.out.find("\"channel\": 5,"), std::string::npos) << read.out;
  EXPECT_NE(read.out.find("\"model\": \"" + std::string(model.name) + "\""), std::string::npos)
      << read.out;
  const auto khz = channel_khz(model, 5);
  ASSERT_TRUE(khz);
  // Builds the frequency as JSON prints a number, without trailing zeros: 855125 kHz gives
  // "855.125" and stays so, while 415000 gives "415.000", from which the pattern cuts ".000" to
  // leave "415".
  const std::string mhz = QString::number(static_cast<double>(*khz) / 1000, 'f', 3)
                              .remove(QRegularExpression("\\.?0+$"))
                              .toStdString();
  EXPECT_NE(read.out.find("\"frequency_mhz\": " + mhz), std::string::npos) << read.out;
  expect_no_key(read);
}

// The list is built by a lambda called on the spot from the whole of MODELS, without the family
// filter of register_model_names().
INSTANTIATE_TEST_SUITE_P(Models, EveryModelOnAPseudoTerminal, ::testing::ValuesIn([] {
                           QStringList names;
                           for (const Model& model : MODELS)
                             names << QString::fromUtf8(model.name.data(),
                                                        static_cast<qsizetype>(model.name.size()));
                           return names;
                         }()),
                         [](const auto& info) {
                           return info.param.toStdString().erase(info.param.indexOf('-'), 1);
                         });

// With no --model the module is taken for an E32 and gets an E32's read command, which a register
// family answers with FF FF FF. The status is 1 and not 2, because the arguments were valid and
// only the module's answer showed the mismatch.
TEST(RegisterModels, AnE32ReadAnsweredAsARegisterFamilyAsksForTheModel) {
  const Outcome r = e32ctl({"--port", "virtual:E220-400T22", "read"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("with FF FF FF, as an E22 or E220 answers a command it cannot take: this "
                       "looks like an E22 or E220, not an E32; give --model ("),
            std::string::npos)
      << r.err;
}

// An E22 board of the newer kind: what it is written it keeps, but a low air rate, which it
// keeps as 2.4k. Its writes come in pieces, as the pseudo-terminal cuts frames the E32's way:
// whole only for a write of the whole record, the key's registers included.
class LowRateBoard {
 public:
  // Starts from a whole record of nine registers: the fourth, 0x62, has 2 in its low three bits,
  // which is 2.4k, the sixth is channel 18 and the last two are the key.
  LowRateBoard() : registers_(std::make_shared<Bytes>(9, 0)), writing_(std::make_shared<Bytes>()) {
    *registers_ = {0x00, 0x00, 0x00, 0x62, 0x00, 0x12, 0x03, 0x00, 0x00};
  }
  // Handles a read of the whole record at once and gathers a write until it is complete. While a
  // write is being gathered, every frame is taken as its next piece, whatever it starts with, so
  // the tests for a new command apply only when writing_ is empty.
  std::optional<PtyModule::Answer> operator()(const Bytes& frame) const {
    if (writing_->empty() && frame == Bytes{0xC1, 0x00, 0x09}) return answer(*registers_);
    // Declines a frame that neither continues a write nor begins one. The first byte is read
    // without a size check, so frames must not be empty.
    if (writing_->empty() && frame[0] != 0xC0) return std::nullopt;
    writing_->insert(writing_->end(), frame.begin(), frame.end());
    // The third byte counts the registers that follow the three header bytes, so a write of the
    // whole record is complete at 3 + 9 = 12 bytes. Until then the answer holds no bytes.
    if (writing_->size() < 3 || writing_->size() < 3U + (*writing_)[2]) return PtyModule::Answer{};
    // The start address in the header is not looked at: the data is stored from register 0 on.
    // This fits only writes that start there and hold at least the four registers up to the air
    // rate and at most nine.
    Bytes data(writing_->begin() + 3, writing_->end());
    writing_->clear();
    // The copy is taken before the rate is changed, so the board confirms exactly what it was
    // sent. The answer to the write therefore looks right, and only reading the record back shows
    // that the rate was not kept.
    const Bytes answered = data;
    // The low three bits hold the air rate, and 0 and 1 are the rates below 2.4k. Those become 2
    // and the upper bits stay: 0x60 and 0x61 are both stored as 0x62, while 0x63 is left alone.
    if ((data[3] & 7U) < 2) data[3] = static_cast<std::uint8_t>((data[3] & ~7U) | 2U);
    std::copy(data.begin(), data.end(), registers_->begin());
    return answer(answered);
  }

 private:
  static PtyModule::Answer answer(Bytes data) {
    // Works on a copy of the data, so the key is blanked in the answer only and the stored
    // registers keep it.
    for (std::size_t i = 7; i < data.size(); ++i) data[i] = 0;  // the key reads 0
    Bytes reply{0xC1, 0x00, static_cast<std::uint8_t>(data.size())};
    reply.insert(reply.end(), data.begin(), data.end());
    return PtyModule::Answer{reply};
  }
  // Both members are shared pointers because operator() is const yet must change the state, and
  // because every copy of the board then works on the same record.
  std::shared_ptr<Bytes> registers_;
  // The bytes of a write not yet complete. It is empty between commands and must be cleared once a
  // write is answered, or the next read would be taken for more of that write.
  std::shared_ptr<Bytes> writing_;
};

struct RateCase {
  const char* name;
  const char* rate;
  int status;
  std::string said;  // on standard error, or on standard output for a write that held
};

class LowRates : public ::testing::TestWithParam<RateCase> {};

// Writes one rate to a fresh board. The key is given so that the write reaches to the end of the
// record, the form LowRateBoard gathers.
TEST_P(LowRates, AnE22ThatKeeps24kIsSaidNotToTakeThem) {
  const RateCase& c = GetParam();
  PtyModule module;
  module.set_responder(LowRateBoard());
  const Outcome r =
      e32ctl({"--port", QString::fromStdString(module.port_name()), "--model", "E22-900T22",
              "write", "--air-rate", c.rate, "--key", QString::number(kKey)});
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // A refusal is explained on standard error and a change that held is listed on standard output,
  // so the expected status picks the stream to search.
  EXPECT_NE((c.status == 0 ? r.out : r.err).find(c.said), std::string::npos) << r.out << r.err;
  expect_no_key(r);
}

// The two low rates must fail at the read back, each named in the message. 4.8k is the
// counterpart: the board stores it as sent, so the same path has to succeed.
INSTANTIATE_TEST_SUITE_P(
    Rates, LowRates,
    ::testing::Values(
        RateCase{"rate_03k", "0.3k", 1,
                 "verify failed: the module holds air rate 2.4k, not 0.3k: this board does not "
                 "take the low rates 0.3k and 1.2k (newer E22 boards keep 2.4k)"},
        RateCase{"rate_12k", "1.2k", 1, "not 1.2k: this board does not take the low rates"},
        RateCase{"rate_48k", "4.8k", 0, "air_rate: 2.4k -> 4.8k\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  QStringList args;
  QByteArray profile;  // written to a file named p.json, given where args say "PROFILE"
  std::string err;     // standard error as a regular expression
};

class RefusedInput : public ::testing::TestWithParam<RefusedCase> {};

// Each case must end with status 2, which stands for input refused, as against 1 for a fault found
// with a module. The profile is written for every case, even one whose arguments do not name it.
TEST_P(RefusedInput, IsRefusedWithStatus2AndNothingSent) {
  const RefusedCase& c = GetParam();
  QTemporaryDir dir;
  const QString profile = write_file(dir, "p.json", c.profile);
  QStringList args = c.args;
  args.replaceInStrings("PROFILE", profile);
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 2) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  std::string err = r.err;
  const std::string path = profile.toStdString();
  // Puts "P" for the temporary path, so the patterns need neither its changing name nor escapes
  // for it. Each search restarts at the beginning, which ends because "P" can't contain the longer
  // path.
  for (auto at = err.find(path); at != std::string::npos; at = err.find(path))
    err.replace(at, path.size(), "P");
  // The whole of standard error has to match, so a missing, additional or reordered message fails
  // the case.
  EXPECT_TRUE(std::regex_match(err, std::regex(c.err))) << err;
  expect_no_key(r);
}

const QStringList kE22 = {"--port", "virtual:E22-900T22", "--model", "E22-900T22"};

// Cases with several faults expect all of them in one run, and their order counts: --fec is given
// before --air-rate, yet the message for --air-rate comes first. A wrong value is repeated, as in
// "not 81", except for the key, whose message gives only the range. Cases that carry 42435 give
// the search for the key something it could find.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedInput,
    ::testing::Values(
        RefusedCase{"unknown_model",
                    {"--model", "E32-170T30", "read"},
                    {},
                    "e32ctl: --model E32-170T30 is no model this program knows; the models are "
                    "E32-400T20S, [^\n]*, E220-900T30\\. See 'e32ctl read --help'\\.\n"},
        RefusedCase{"band_of_another_model",
                    {"--model", "E220-400T22", "--band", "900", "defaults"},
                    {},
                    "e32ctl: --band 900 and --model E220-400T22, a model of the 400 band, "
                    "disagree\\.[^\n]*\n"},
        RefusedCase{"reset_of_a_register_family",
                    QStringList{"reset"} + kE22,
                    {},
                    "e32ctl: the E22 has no reset command; power it off and on\n"},
        RefusedCase{"settings_the_e220_lacks",
                    {"--port", "virtual:E220-400T22", "write", "PROFILE"},
                    R"({"model": "e220-400t22", "net_id": 1, "fec": true, "relay": false,
                        "wor_role": "sender", "channel": 3, "colour": "red"})",
                    "e32ctl: P: the E220-400T22 has no setting \"net_id\"\n"
                    "e32ctl: P: the E220-400T22 has no setting \"fec\"\n"
                    "e32ctl: P: the E220-400T22 has no setting \"relay\"\n"
                    "e32ctl: P: the E220-400T22 has no setting \"wor_role\"\n"
                    "e32ctl: P: unknown key \"colour\"\n"},
        RefusedCase{"values_the_e22_cannot_hold", QStringList{"write", "PROFILE"} + kE22,
                    QByteArray(R"({"model": "E22-900T22", "channel": 81, "key": 65536,
                        "wor_role": "master", "sub_packet_bytes": 200, "lbt": "on",
                        "tx_power_dbm": 30})"),
                    "e32ctl: P: \"channel\" must be a whole number from 0 to 80, not 81\n"
                    "e32ctl: P: \"key\" must be a whole number from 0 to 65535\n"
                    "e32ctl: P: \"wor_role\" must be one of receiver, sender, not master\n"
                    "e32ctl: P: \"sub_packet_bytes\" must be one of 240, 128, 64, 32, not 200\n"
                    "e32ctl: P: \"lbt\" must be true or false, not on\n"
                    "e32ctl: P: \"tx_power_dbm\" must be one of 22, 17, 13, 10, not 30\n"},
        RefusedCase{
            "options_the_model_lacks_or_refuses",
            QStringList{"write", "--fec", "on", "--net-id", "256", "--air-rate", "1k"} + kE22,
            {},
            "e32ctl: --air-rate must be one of 0\\.3k, 1\\.2k, 2\\.4k, 4\\.8k, 9\\.6k, "
            "19\\.2k, 38\\.4k, 62\\.5k, not 1k\n"
            "e32ctl: --fec is no setting of the E22-900T22\n"
            "e32ctl: --net-id must be a whole number from 0 to 255, not 256\n"},
        RefusedCase{"no_low_rate_offered_on_the_e220",
                    {"--model", "E220-900T22", "--port", "virtual:E220-900T22", "write",
                     "--air-rate", "0.3k"},
                    {},
                    "e32ctl: --air-rate must be one of 2\\.4k, 4\\.8k, 9\\.6k, 19\\.2k, 38\\.4k, "
                    "62\\.5k, not 0\\.3k\n"},
        RefusedCase{"a_register_option_on_an_e32",
                    {"--port", "virtual", "write", "--key", "42435"},
                    {},
                    "e32ctl: --key is no setting of the E32: give --model for a module of "
                    "another family\n"},
        RefusedCase{"profile_and_option_disagree",
                    QStringList{"write", "PROFILE", "--model", "E220-900T22", "--port",
                                "virtual:E220-900T22"},
                    R"({"model": "E22-900T22", "key": 42435})",
                    "e32ctl: the profile names the E22-900T22, --model the E220-900T22: they "
                    "disagree\\. Nothing was written\\.\n"},
        RefusedCase{"a_model_no_one_makes", QStringList{"write", "PROFILE", "--port", "virtual"},
                    R"({"model": "E99-900T22"})",
                    "e32ctl: P: \"model\" must be one of E32-400T20S, [^\n]*, E220-900T30, not "
                    "E99-900T22\n"},
        RefusedCase{"rssi_of_an_e32",
                    {"--port", "virtual", "--model", "E32-400T20S", "rssi"},
                    {},
                    "e32ctl: rssi is an E22's or E220's command: give --model of one; an E32 has "
                    "no such command\n"},
        RefusedCase{"rssi_without_a_model",
                    {"--port", "virtual:E22-400T22", "rssi"},
                    {},
                    "e32ctl: rssi is an E22's or E220's command[^\n]*\n"},
        RefusedCase{"emulated_from_a_profile_of_another_model",
                    {"emulate", "--model", "E220-400T22", "--profile", "PROFILE"},
                    R"({"model": "E22-400T22"})",
                    "e32ctl: P: the profile is of the E22-400T22, --model gives the "
                    "E220-400T22\n"},
        RefusedCase{"emulated_from_an_e32_profile",
                    {"emulate", "--model", "E22-900T22", "--profile", "PROFILE"},
                    R"({"band": "900"})",
                    "e32ctl: P: the profile is of an E32, --model gives the E22-900T22\n"},
        RefusedCase{"a_family_of_another_model",
                    QStringList{"write", "PROFILE", "--port", "virtual:E22-400T22"},
                    R"({"model": "E22-400T22", "family": "E220"})",
                    "e32ctl: P: \"family\" must be E22 for the E22-400T22, not E220\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct PairCase {
  const char* name;
  QByteArray a;
  QByteArray b;
  int status;
  std::string out;  // the whole of standard output, as a regular expression
};

class FamilyRules : public ::testing::TestWithParam<PairCase> {};

// Makes the temporary directory current and passes bare names, so the output says a.json and
// b.json and the patterns need no path. This relies on the e32ctl process starting in the
// directory of the test.
TEST_P(FamilyRules, DecideWhetherTwoProfilesHearEachOther) {
  const PairCase& c = GetParam();
  QTemporaryDir dir;
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  write_file(dir, "a.json", c.a);
  write_file(dir, "b.json", c.b);
  const Outcome r = e32ctl({"check", "a.json", "b.json"});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
  expect_no_key(r);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FamilyRules,
    ::testing::Values(
        PairCase{"e22_alike", R"({"model": "E22-400T22", "net_id": 4, "key": 42435})",
                 R"({"model": "E22-400T30", "net_id": 4, "key": 42435, "tx_power_dbm": 30})", 0,
                 "a\\.json -> b\\.json: yes\n  note: the TX powers differ \\(22 and 30 dBm\\)"
                 "[^\n]*\nb\\.json -> a\\.json: yes\n  note: [^\n]*\n"},
        PairCase{"e22_network_ids_and_keys",
                 R"({"model": "E22-900T22", "net_id": 1, "key": 42435})",
                 R"({"model": "E22-900T22", "net_id": 2, "key": 42436})", 1,
                 "a\\.json -> b\\.json: no: the network ids differ \\(1 and 2\\); the keys "
                 "differ\n[\\s\\S]*"},
        PairCase{"e220_channel_and_rate",
                 R"({"model": "E220-900T22", "channel": 1, "air_rate": "9.6k"})",
                 R"({"model": "E220-900T22", "channel": 2})", 1,
                 "a\\.json -> b\\.json: no: the channels differ \\(1 and 2\\); the air rates "
                 "differ \\(9\\.6k and 2\\.4k\\)\n[\\s\\S]*"},
        PairCase{"e220_fixed_point_header",
                 R"({"model": "E220-400T22", "transmit_mode": "fixed-point"})",
                 R"({"model": "E220-400T22", "address": 772})", 1,
                 "a\\.json -> b\\.json: yes\n  start each message with 03 04 17\n"
                 "b\\.json -> a\\.json: no: the addresses differ[^\n]*\n"},
        PairCase{"two_families", R"({"model": "E22-400T22"})", R"({"model": "E220-400T22"})", 1,
                 "a\\.json -> b\\.json: no: the families differ \\(E22 and E220\\), whose radios "
                 "do not hear each other\n[\\s\\S]*"},
        PairCase{"an_e32_and_an_e220", R"({"band": "400"})", R"({"model": "E220-400T22"})", 1,
                 "a\\.json -> b\\.json: no: the families differ \\(E32 and E220\\)[^\n]*\n"
                 "b\\.json -> a\\.json: no: the families differ \\(E220 and E32\\)[^\n]*\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Two virtual modules of each register family, read in configuration and tested in Mode 0.
TEST_P(EveryRegisterModel, TwoOfItHearEachOtherInTheLinkTest) {
  // The suffixes :1 and :2 make two separate modules of one model inside the same process, where
  // they can hear each other.
  const QString a = "virtual:" + GetParam() + ":1";
  const QString b = "virtual:" + GetParam() + ":2";
  const Outcome r = e32ctl({"--model", GetParam(), "--auto-drive", "--port", a, "--port", b,
                            "link-test", "--count", "2", "--json"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const QJsonArray directions = json(r.out).toObject()["directions"].toArray();
  ASSERT_EQ(directions.size(), 2);
  for (const QJsonValue d : directions) {
    EXPECT_EQ(d["received"].toInt(), 2) << r.out;
    // At the family's factory 2.4k and 9600 baud, as the air of an E32 of those: a record the
    // air model misread would give it the rates of code 0.
    EXPECT_NEAR(d["expected_ms"].toDouble(), 203.1, 0.5) << r.out;
  }
}

// The in-process modules start with ambient RSSI off and sit in their configuration mode.
struct RssiCase {
  const char* name;
  QStringList args;
  int status;
  std::string err;  // standard error, traced lines and all, as a regular expression
};

void PrintTo(const RssiCase& c, std::ostream* os) { *os << c.name; }

class RssiOfAVirtualModule : public ::testing::TestWithParam<RssiCase> {};

// Both cases end with status 1 and print no figures. The traced lines are part of the match, so it
// also settles which commands were sent and that no others followed.
TEST_P(RssiOfAVirtualModule, SaysWhyItGotNoFigures) {
  const RssiCase& c = GetParam();
  const Outcome r = e32ctl(
      QStringList{"--model", "E22-400T22", "--port", "virtual:E22-400T22", "--trace", "rssi"} +
      c.args);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
}

// With --auto-drive the record is read first, and ambient RSSI found off ends the run before READ
// RSSI is sent. Without it READ RSSI goes out at once to a module still in configuration, which
// gives no answer. The record was not read then, so the message can only list likely causes, the
// mode and the setting among them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RssiOfAVirtualModule,
    ::testing::Values(
        // Read first: the command would go over the air as data from a module that takes it not.
        RssiCase{"ambient_rssi_off",
                 {"--auto-drive"},
                 1,
                 "\\[[0-9:]+\\] TX \\[READ REGISTERS\\]: C1 00 09\n"
                 "\\[[0-9:]+\\] RX \\[READ REGISTERS\\]: C1 00 09 00 00 00 62 00 17 03 \\*\\* "
                 "\\*\\*\n"
                 "e32ctl: virtual:E22-400T22: ambient RSSI is off in its record, so it reports "
                 "none: turn it on with 'e32ctl --model E22-400T22 write --ambient-rssi on'\n"},
        RssiCase{"not_in_mode_0",
                 {},
                 1,
                 "\\[[0-9:]+\\] TX \\[READ RSSI\\]: C0 C1 C2 C3 00 02\n"
                 "\\[[0-9:]+\\] RX \\[READ RSSI\\]: \\(no response / timeout\\)\n"
                 "e32ctl: virtual:E22-400T22: no answer to READ RSSI\\. Likely causes: the "
                 "module is not in transmission mode \\(Mode 0: M0 and M1 low; [^\n]*ambient "
                 "RSSI is off in its record \\(turn it on with 'e32ctl --model E22-400T22 write "
                 "--ambient-rssi on'\\)[^\n]*\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Emulated modules in Mode 0 with ambient RSSI on, from a profile: the noise given, and a last
// message's strength once one came.
class RssiOnTheAir : public ::testing::TestWithParam<const char*> {};

// The order matters: the receiver is asked before any message has come, then one message goes from
// a to b, and then both are asked again. The modules are started in Mode 0, where READ RSSI is
// answered, because a pseudo-terminal has no lines to switch them with.
TEST_P(RssiOnTheAir, GivesTheNoiseAndTheLastMessageInDbm) {
  const QString model = QLatin1String(GetParam());
  QTemporaryDir dir;
  const QString profile =
      write_file(dir, "p.json", R"({"model": ")" + model.toUtf8() + R"(", "ambient_rssi": true})");
  Emulator emulator;
  ASSERT_TRUE(emulator.start_many(
      dir.filePath("m"), 2,
      {"--model", model, "--mode", "normal", "--noise-dbm", "-97", "--profile", profile}))
      << emulator.out;
  const QString a = dir.filePath("m0");
  const QString b = dir.filePath("m1");
  const Outcome first = e32ctl({"--model", model, "--port", b, "--trace", "rssi"});
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.out, "ambient noise: -97 dBm\nlast message: none received yet\n");
  // A figure is sent as 256 plus its dBm: -97 is 159, or 0x9F. The last message's 0 would be -256
  // dBm and stands for none yet. The dot does not match a line break, so the answer must be on the
  // line right after the command.
  EXPECT_TRUE(
      std::regex_search(first.err, std::regex("TX \\[READ RSSI\\]: C0 C1 C2 C3 00 02\n.*RX \\[READ "
                                              "RSSI\\]: C1 00 02 9F 00\n")))
      << first.err;

  // With --one-way only the first port sends, so b gets a last message and a stays without one.
  const Outcome sent = e32ctl(
      {"--model", model, "link-test", "--port", a, "--port", b, "--one-way", "--count", "1"});
  ASSERT_EQ(sent.status, 0) << sent.out << sent.err;
  const Outcome after = e32ctl({"--model", model, "--port", b, "--json", "rssi"});
  EXPECT_EQ(after.status, 0) << after.err;
  const QJsonObject figures = json(after.out).toObject();
  EXPECT_EQ(figures["ambient_noise_dbm"].toInt(), -97) << after.out;
  EXPECT_EQ(figures["last_message_dbm"].toInt(), -60) << after.out;
  // The sender has heard nothing: no figure, not -256 dBm.
  const Outcome quiet = e32ctl({"--model", model, "--port", a, "--json", "rssi"});
  // The JSON must hold null here, which a reader can't mistake for a measured strength.
  EXPECT_TRUE(json(quiet.out).toObject()["last_message_dbm"].isNull()) << quiet.out;
}

// One model of each register family, since both have the command.
INSTANTIATE_TEST_SUITE_P(Models, RssiOnTheAir, ::testing::Values("E22-400T22", "E220-900T30"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.erase(name.find('-'), 1);
                         });

// Both records are read from modules, where the key can't be seen. The pair must still pass with
// status 0, and a note has to say that the keys were left out of the comparison.
TEST(RegisterModels, CheckSaysThatAKeyReadOffAModuleIsNotCompared) {
  const Outcome r = e32ctl({"--model", "E22-900T22", "--auto-drive", "--port",
                            "virtual:E22-900T22:1", "--port", "virtual:E22-900T22:2", "check"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("virtual:E22-900T22:1 -> virtual:E22-900T22:2: yes\n  note: the key cannot "
                       "be read from a module, so it is not compared"),
            std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace e32::testing
