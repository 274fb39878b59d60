// Will these modules talk: e32ctl check over profiles and modules read off their ports, and
// e32ctl link-test, through the real e32ctl process; over the simulated air, every verdict of
// the check is what the air delivers.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <regex>

#include "tests/support/e32ctl_process.hpp"
#include "tests/support/pty_module.hpp"

namespace e32::testing {
namespace {

// A directory of profiles: the band's factory defaults with some keys changed.
class Profiles {
 public:
  // `json_keys` are extra "key": value pairs, as JSON text.
  QString write(const std::string& name, const std::string& json_keys = {},
                const std::string& band = "400") {
    // A second write under the same name replaces the first file and gives the same path.
    QString path = dir_.filePath(QString::fromStdString(name + ".json"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The comma goes in only with extra keys, or the text would not be JSON: none give {"band":
    // "400"}, and "fec": true gives {"band": "400", "fec": true}.
    const std::string text =
        "{\"band\": \"" + band + "\"" + (json_keys.empty() ? "" : ", " + json_keys) + "}";
    // The file is flushed and closed as it goes out of scope, so a process started with the
    // returned path finds the whole text.
    file.write(text.c_str());
    return path;
  }
  // Names a file without creating it, for a test that writes its own content there.
  [[nodiscard]] QString path(const std::string& name) const {
    return dir_.filePath(QString::fromStdString(name + ".json"));
  }

 private:
  // The directory and its files go when this object does, so a Profiles must outlive every process
  // that reads from it.
  QTemporaryDir dir_;
};

struct CheckCase {
  const char* name;
  std::string a;  // the keys of A and B over the defaults
  std::string b;
  // 0 when every ordered pair can talk, 1 when at least one cannot.
  int status;
  std::string out;  // the lines printed, {A} and {B} standing for the paths
};

class CheckProfiles : public ::testing::TestWithParam<CheckCase> {};

// The search goes on after the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, as that matches everywhere and the loop
// would not end.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The output is compared whole, so an extra line or another order of the pairs fails too. The
// error stream stays empty even with status 1, because a "no" is an answer and not an error.
TEST_P(CheckProfiles, EveryOrderedPairOneLineAndTheStatusSaysWhetherAllTalk) {
  const CheckCase& c = GetParam();
  Profiles profiles;
  const QString a = profiles.write("A", c.a);
  const QString b = profiles.write("B", c.b);
  const Outcome r = e32ctl({"check", a, b});
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.out, replaced(replaced(c.out, "{A}", a.toStdString()), "{B}", b.toStdString()));
  EXPECT_EQ(r.err, "");
}

// In fixed_sender the header is the receiver's address and channel in hexadecimal: 263 is 0x0107
// and channel 10 is 0x0A, hence 01 07 0A. The way back fails on channel and address, so one "yes"
// is not enough for status 0. In uart_only the notes leave the status at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckProfiles,
    ::testing::Values(
        CheckCase{"alike", "", "", 0, "{A} -> {B}: yes\n{B} -> {A}: yes\n"},
        CheckCase{"air_rates", "", "\"air_rate\": \"9.6k\"", 1,
                  "{A} -> {B}: no: the air rates differ (2.4k and 9.6k)\n"
                  "{B} -> {A}: no: the air rates differ (9.6k and 2.4k)\n"},
        CheckCase{"broadcast_one_way", "\"address\": 65535", "\"address\": 3", 0,
                  "{A} -> {B}: yes\n{B} -> {A}: yes\n"},
        CheckCase{"fixed_sender", "\"transmit_mode\": \"fixed-point\"",
                  "\"address\": 263, \"channel\": 10", 1,
                  "{A} -> {B}: yes\n  start each message with 01 07 0A\n"
                  "{B} -> {A}: no: the channels differ (10 and 60); the addresses differ (263 "
                  "(0x0107) and 0 (0x0000)) and neither is 65535 (0xFFFF)\n"},
        CheckCase{"uart_only", "", "\"uart_baud\": 115200, \"parity\": \"8E1\"", 0,
                  "{A} -> {B}: yes\n  note: the UARTs differ (9600 8N1 and 115200 8E1), which is "
                  "each host's own business, not the air's\n"
                  "{B} -> {A}: yes\n  note: the UARTs differ (115200 8E1 and 9600 8N1), which is "
                  "each host's own business, not the air's\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Three profiles make 3 x 2 = 6 ordered pairs. A and B talk one way only, and C differs from A in
// nothing but FEC, so its list of reasons can be compared whole.
TEST(Check, JsonGivesEveryOrderedPairOfThreeWithItsReasonsAndHeader) {
  Profiles profiles;
  const QString a = profiles.write("A", "\"transmit_mode\": \"fixed-point\"");
  const QString b = profiles.write("B", "\"address\": 7, \"channel\": 10");
  const QString c = profiles.write("C", "\"fec\": true");
  const Outcome r = e32ctl({"check", a, b, c, "--json"});
  EXPECT_EQ(r.status, 1);
  const QJsonArray pairs = json(r.out).toArray();
  ASSERT_EQ(pairs.size(), 6);
  // Keyed by sender and receiver, so that the checks below do not depend on the order of the
  // report.
  std::map<std::pair<QString, QString>, QJsonObject> by_pair;
  for (const auto& p : pairs) {
    const QJsonObject o = p.toObject();
    by_pair[{o["from"].toString(), o["to"].toString()}] = o;
    // A pair is fine exactly when it has no reasons; a "no" without a reason fails here, and so
    // does a "yes" with one.
    EXPECT_EQ(o["ok"].toBool(), o["reasons"].toArray().isEmpty());
  }
  const auto pair = [&](const QString& from, const QString& to) { return by_pair[{from, to}]; };
  // Address 7 is 00 07 and channel 10 is 0A. The other way has a null header, since B does not
  // send in fixed-point mode.
  EXPECT_EQ(pair(a, b)["header"].toString(), "00 07 0A");
  EXPECT_TRUE(pair(a, b)["ok"].toBool());
  EXPECT_TRUE(pair(b, a)["header"].isNull());
  // The sender's value comes first, so the same difference reads "off and on" one way and "on and
  // off" the other.
  EXPECT_EQ(pair(a, c)["reasons"].toArray(), QJsonArray{"FEC differs (off and on)"});
  EXPECT_EQ(pair(c, a)["reasons"].toArray(), QJsonArray{"FEC differs (on and off)"});
}

TEST(Check, BandsOfProfilesAndTheBandOption) {
  Profiles profiles;
  const QString a = profiles.write("A");
  const QString b = profiles.write("B", "", "900");
  const Outcome r = e32ctl({"check", a, b});
  EXPECT_EQ(r.status, 1);
  // Only the band's reason is looked for, as the defaults of the two bands differ in more than the
  // band.
  EXPECT_NE(r.out.find("the bands differ (400 MHz and 900 MHz)"), std::string::npos) << r.out;

  // A profile without a band is of --band: the 900 band's defaults, channel 6 and FEC on.
  QFile bare(profiles.path("bare"));
  ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
  bare.write("{}");
  // Closed by hand because the file object lives on to the end of the test; unflushed bytes would
  // be missing when e32ctl reads the file.
  bare.close();
  EXPECT_EQ(e32ctl({"check", b, profiles.path("bare"), "--band", "900"}).status, 0);
  // Without --band the same bare profile agrees with A, so it is now taken to be of the 400 band.
  EXPECT_EQ(e32ctl({"check", a, profiles.path("bare")}).status, 0);
}

struct RefusedCase {
  const char* name;
  QStringList args;  // "A" and "B" for two good profiles
  std::string error;
};

class CheckRefused : public ::testing::TestWithParam<RefusedCase> {};

// Status 2 is kept for bad input, apart from 1 for modules that cannot talk or do not answer and 3
// for a port that cannot be opened.
TEST_P(CheckRefused, IsBadInput) {
  Profiles profiles;
  QStringList args{"check"};
  // Only "A" and "B" turn into files; other arguments pass unchanged, so a path that does not
  // exist stays so.
  for (const QString& arg : GetParam().args)
    args << (arg == "A" || arg == "B" ? profiles.write(arg.toStdString()) : arg);
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

// Each case has one thing wrong and is otherwise complete, so that the error looked for is the one
// that stops it. The repeated port is refused as input, with status 2, not as a device that
// failed.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckRefused,
    ::testing::Values(RefusedCase{"one_module", {"A"}, "check takes two modules at least"},
                      RefusedCase{"missing_file", {"A", "/nonexistent.json"}, "cannot read"},
                      RefusedCase{"bad_band", {"A", "B", "--band", "433"}, "--band"},
                      RefusedCase{"same_port_twice",
                                  {"A", "--port", "/dev/null", "--port", "/dev/null"},
                                  "names a device given already"}),
    [](const auto& info) { return std::string(info.param.name); });

// Modules on pseudo-terminals, read as read does.
TEST(CheckPorts, ReadsEachModuleAndMixesThemWithProfiles) {
  // The fifth byte is the channel: 0x3C is 60 here, against 0x17, which is 23, in the other
  // module.
  ParamFrame other = *ParamFrame::from_bytes(Bytes{0xC0, 0x00, 0x00, 0x1C, 0x3C, 0x40});  // 9.6k
  PtyModule a;  // 400 band, C0 00 00 1A 17 44: channel 23, FEC on
  PtyModule b(emulator::Module(other, emulator::version_of(BAND_TABLE[0])));
  Profiles profiles;
  // These two keys bring the 400 band's defaults in line with module a, so the pair of a file and
  // a port gets a plain "yes".
  const QString p = profiles.write("P", "\"channel\": 23, \"fec\": true");
  const QString port_a = QString::fromStdString(a.port_name());
  const QString port_b = QString::fromStdString(b.port_name());
  const Outcome r = e32ctl({"check", p, "--port", port_a, "--port", port_b});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.out.find(p.toStdString() + " -> " + port_a.toStdString() + ": yes\n"),
            std::string::npos)
      << r.out;
  // All three differences must stand in one line, in this order, each with the sending module's
  // value first.
  EXPECT_NE(r.out.find(port_a.toStdString() + " -> " + port_b.toStdString() +
                       ": no: the channels differ (23 and 60); the air rates differ (2.4k and "
                       "9.6k); FEC differs (on and off)\n"),
            std::string::npos)
      << r.out;
  // Read as read does, and nothing else sent.
  EXPECT_EQ(settled(a), "C1 C1 C1 C3 C3 C3");
  // Three C1 bytes ask for the parameters and three C3 bytes for the version. The comparison is
  // exact, so a write to the module or a second read would show.
  EXPECT_EQ(settled(b), "C1 C1 C1 C3 C3 C3");
}

// Without both records there is nothing to judge, so the output stays empty in both halves. The
// status tells them apart: 1 for a module that is silent on an open port, 3 for a port that does
// not open.
TEST(CheckPorts, AModuleThatDoesNotAnswerOrAPortThatCannotOpenIsNoVerdict) {
  Profiles profiles;
  const QString p = profiles.write("P");
  // The port of this module opens like any other; it is the answer that never comes.
  PtyModule silent(emulator::Module::factory(BAND_TABLE[0], {emulator::Fault::Kind::silent}));
  const Outcome quiet = e32ctl({"check", p, "--port", QString::fromStdString(silent.port_name())});
  EXPECT_EQ(quiet.status, 1);
  EXPECT_EQ(quiet.out, "");
  EXPECT_NE(quiet.err.find("no answer to READ PARAMS"), std::string::npos) << quiet.err;

  const Outcome missing = e32ctl({"check", p, "--port", "/dev/no-such-adapter"});
  EXPECT_EQ(missing.status, 3);
  EXPECT_EQ(missing.out, "");
}

struct LinkRefusedCase {
  const char* name;
  QStringList args;  // beside link-test and two ports; "P" for a good profile
  std::string error;
};

class LinkTestRefused : public ::testing::TestWithParam<LinkRefusedCase> {};

// The arguments must be refused before the first byte goes out, which is why two working modules
// are attached: whatever was sent would show up in what they received.
TEST_P(LinkTestRefused, SendsNothing) {
  PtyModule a;
  PtyModule b;
  Profiles profiles;
  QStringList args{"link-test", "--port", QString::fromStdString(a.port_name())};
  // The name is a const char*, so one side is made a std::string to compare the text and not the
  // pointers.
  if (GetParam().name != std::string("one_port"))
    args << "--port" << QString::fromStdString(b.port_name());
  // A case that names "P" twice writes the same file twice and passes the same path both times,
  // which is enough for a refusal.
  for (const QString& arg : GetParam().args) args << (arg == "P" ? profiles.write("P") : arg);
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 2) << r.out;
  EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
  EXPECT_EQ(settled(a), "");
  EXPECT_EQ(settled(b), "");
}

// The test runs both ways unless told otherwise, so headers and profiles are wanted in twos.
// bad_header therefore gives two headers, to fail on channel 300, which does not fit the header's
// one byte, and not on their number. Size 9 and share 101 lie just outside their ranges.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkTestRefused,
    ::testing::Values(
        LinkRefusedCase{"one_port", {}, "link-test takes two ports"},
        LinkRefusedCase{"bad_header", {"--to", "7:300", "--to", "1:1"}, "--to takes ADDR:CHAN"},
        LinkRefusedCase{"one_header_both_ways", {"--to", "7:10"}, "--to is given twice"},
        LinkRefusedCase{"one_profile", {"--profile", "P"}, "--profile is given once for each"},
        LinkRefusedCase{"auto_drive_with_profiles",
                        {"--auto-drive", "--profile", "P", "--profile", "P"},
                        "--auto-drive reads both records"},
        LinkRefusedCase{"size", {"--size", "9"}, "--size takes a whole number from 10 to 255"},
        LinkRefusedCase{"min_success", {"--min-success", "101"}, "--min-success"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LinkTestAutoDrive, ModulesThatCannotTalkAreReadAndRefusedBeforeAProbeIsSent) {
  // Differs from the factory record C0 00 00 1A 17 44 in the fourth byte only, so the air rate is
  // the single reason to expect.
  ParamFrame other = *ParamFrame::from_bytes(Bytes{0xC0, 0x00, 0x00, 0x1C, 0x17, 0x44});  // 9.6k
  PtyModule a;
  PtyModule b(emulator::Module(other, emulator::version_of(BAND_TABLE[0])));
  const QString port_a = QString::fromStdString(a.port_name());
  const QString port_b = QString::fromStdString(b.port_name());
  const Outcome r = e32ctl({"link-test", "--auto-drive", "--port", port_a, "--port", port_b});
  EXPECT_EQ(r.status, 1);
  // The verdicts are worded as check words them, one line for each direction.
  EXPECT_EQ(r.out, port_a.toStdString() + " -> " + port_b.toStdString() +
                       ": no: the air rates differ (2.4k and 9.6k)\n" + port_b.toStdString() +
                       " -> " + port_a.toStdString() +
                       ": no: the air rates differ (9.6k and 2.4k)\n");
  EXPECT_NE(r.err.find("cannot hear each other"), std::string::npos) << r.err;
  // Both records have been read, but no byte of a probe follows.
  EXPECT_EQ(settled(a), "C1 C1 C1 C3 C3 C3");
  EXPECT_EQ(settled(b), "C1 C1 C1 C3 C3 C3");
}

// ---- Over the simulated air -------------------------------------------------------------------

struct AirCounts {
  // No real count is -1, so a field that was not parsed cannot pass for a true zero.
  long long sent = -1, delivered = -1, dropped = -1, corrupted = -1;
};

// All four numbers must be found. ADD_FAILURE marks the test as failed and lets the function
// return, which ASSERT could not do in a function with a result; fields that were not read keep
// their -1.
AirCounts parse_counts(const std::string& line) {
  AirCounts c;
  if (std::sscanf(line.c_str(), "air: sent %lld, delivered %lld, dropped %lld, corrupted %lld",
                  &c.sent, &c.delivered, &c.dropped, &c.corrupted) != 4)
    ADD_FAILURE() << "no counts in '" << line << "'";
  return c;
}

// Two virtual modules on one air in Mode 0, started from profiles A and B, and the link test
// between them.
class OnTheAir : public ::testing::Test {
 protected:
  // `a` and `b` are the keys of each over the defaults at `air_rate`.
  void start(const std::string& a, const std::string& b, QStringList air = {},
             const std::string& b_band = "400") {
    // The rate goes before the case's own keys. The air_rates case names air_rate a second time
    // and relies on the later value being the one taken.
    const std::string fast = "\"air_rate\": \"" + air_rate + "\"";
    pa = profiles.write("A", fast + (a.empty() ? "" : ", " + a));
    pb = profiles.write("B", fast + (b.empty() ? "" : ", " + b), b_band);
    // The order of the profiles numbers the modules: A becomes module 0 and B module 1, which
    // port() and link_test() count on.
    air << "--mode"
        << "normal"
        << "--profile" << pa << "--profile" << pb;
    // ASSERT_TRUE needs a function without a result, so start returns void.
    ASSERT_TRUE(emulator.start_many(links.filePath("m"), 2, air)) << emulator.out;
  }
  [[nodiscard]] QString port(int k) const { return links.filePath("m") + QString::number(k); }
  // Sends from A to B only. The profiles are passed in the order of the ports, and as pa and pb
  // stand at the time of the call, so a test can change them after start to tell the link test
  // something else than the modules run with.
  Outcome link_test(int count, const QStringList& extra = {}) {
    QStringList args{"link-test", "--one-way", "--json", "--count", QString::number(count),
                     "--port",    port(0),     "--port", port(1),   "--profile",
                     pa,          "--profile", pb};
    return e32ctl(args + extra);
  }
  // A's direction of the report.
  static QJsonObject report(const Outcome& r) {
    // With --one-way the first direction is A to B.
    return json(r.out).toObject()["directions"].toArray().at(0).toObject();
  }
  AirCounts counts() { return parse_counts(emulator.counts()); }

  // Members are destroyed in reverse order, so the emulator goes before the directories that hold
  // its links and profiles.
  Profiles profiles;
  QTemporaryDir links;
  Emulator emulator;
  QString pa, pb;
  // Read by start, so a test that wants another rate must set it before that call.
  std::string air_rate = "19.2k";  // so that a probe is quick
};

struct AirCase {
  const char* name;
  std::string a, b;
  std::string b_band;
  bool talk;
};

// OnTheAir is a ::testing::Test already, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class CheckOnTheAir : public OnTheAir, public ::testing::WithParamInterface<AirCase> {};

// Three accounts of one pair must agree: the verdict worked out from the profiles, the probes the
// link test counts, and the packets the air says it delivered.
TEST_P(CheckOnTheAir, WhatTheCheckSaysIsWhatTheAirDelivers) {
  const AirCase& c = GetParam();
  start(c.a, c.b, {}, c.b_band);
  const Outcome check = e32ctl({"check", pa, pb, "--json"});
  // Only bad input is ruled out here. Status 1 is possible even when A reaches B, as in
  // fixed_sender, where B does not reach A.
  ASSERT_NE(check.status, 2) << check.err;
  const QJsonObject a_to_b = json(check.out).toArray().at(0).toObject();
  // Makes sure that the first pair is the direction the link test measures.
  ASSERT_EQ(a_to_b["from"].toString(), pa);
  EXPECT_EQ(a_to_b["ok"].toBool(), c.talk) << check.out;

  const Outcome r = link_test(3);
  EXPECT_EQ(r.status, c.talk ? 0 : 1) << r.err;
  const QJsonObject d = report(r);
  EXPECT_EQ(d["sent"].toInt(), 3);
  EXPECT_EQ(d["received"].toInt(), c.talk ? 3 : 0) << r.out;
  EXPECT_EQ(d["lost"].toInt(), c.talk ? 0 : 3);
  // The settings given say why, as the check does.
  EXPECT_EQ(d["reasons"].toArray(), a_to_b["reasons"].toArray());
  const AirCounts air = counts();
  // Sent counts what left A, so it is 3 even where nobody takes the packets and delivered stays 0.
  EXPECT_EQ(air.sent, 3);
  EXPECT_EQ(air.delivered, c.talk ? 3 : 0);
}

// Each "no" comes from a single difference. In bands, channel and FEC are set alike on both sides
// because the defaults of the two bands differ there. broadcast and monitor put 65535 on the
// sending and on the receiving side in turn, and both get through.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckOnTheAir,
    ::testing::Values(AirCase{"alike", "", "", "400", true},
                      AirCase{"channels", "", "\"channel\": 61", "400", false},
                      AirCase{"air_rates", "", "\"air_rate\": \"9.6k\"", "400", false},
                      AirCase{"fec", "", "\"fec\": true", "400", false},
                      AirCase{"addresses", "\"address\": 1", "\"address\": 2", "400", false},
                      AirCase{"broadcast", "\"address\": 65535", "\"address\": 2", "400", true},
                      AirCase{"monitor", "\"address\": 1", "\"address\": 65535", "400", true},
                      AirCase{"fixed_sender", "\"transmit_mode\": \"fixed-point\"",
                              "\"address\": 7, \"channel\": 10", "400", true},
                      AirCase{"bands", "\"channel\": 6", "\"channel\": 6, \"fec\": false", "900",
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

// Two modules of the register families, or one of them and an E32, each from a profile of its
// own model on one air: what the check says of them is what the link test counts.
struct FamilyAirCase {
  const char* name;
  std::string a, b;  // whole profiles
  bool talk;
  std::string reason;  // the first, when they cannot talk
};

// Without this gtest would print a failing parameter as raw bytes. It is found by the type's
// namespace, so it has to stay beside the struct.
void PrintTo(const FamilyAirCase& c, std::ostream* os) { *os << c.name; }

class FamiliesOnTheAir : public ::testing::TestWithParam<FamilyAirCase> {};

// The same comparison as for the E32 pairs, with whole profiles, since the model decides which
// keys and rules apply.
TEST_P(FamiliesOnTheAir, TheLinkTestCountsWhatTheirFamilysRulesLetThrough) {
  const FamilyAirCase& c = GetParam();
  QTemporaryDir dir;
  // The file is flushed and closed when the lambda returns, before the emulator is started on it.
  // EXPECT is used because the lambda returns a value.
  const auto file = [&](const char* name, const std::string& text) {
    QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.c_str());
    return path;
  };
  const QString pa = file("a.json", c.a);
  const QString pb = file("b.json", c.b);
  Emulator emulator;
  ASSERT_TRUE(emulator.start_many(dir.filePath("m"), 2,
                                  {"--mode", "normal", "--profile", pa, "--profile", pb}))
      << emulator.out;
  const Outcome check = e32ctl({"check", pa, pb, "--json"});
  ASSERT_NE(check.status, 2) << check.err;
  const QJsonObject a_to_b = json(check.out).toArray().at(0).toObject();
  EXPECT_EQ(a_to_b["ok"].toBool(), c.talk) << check.out;

  const Outcome r =
      e32ctl({"link-test", "--one-way", "--json", "--count", "3", "--port", dir.filePath("m0"),
              "--port", dir.filePath("m1"), "--profile", pa, "--profile", pb});
  EXPECT_EQ(r.status, c.talk ? 0 : 1) << r.out << r.err;
  const QJsonObject d = json(r.out).toObject()["directions"].toArray().at(0).toObject();
  EXPECT_EQ(d["sent"].toInt(), 3);
  EXPECT_EQ(d["received"].toInt(), c.talk ? 3 : 0) << r.out;
  EXPECT_EQ(d["lost"].toInt(), c.talk ? 0 : 3);
  EXPECT_EQ(d["reasons"].toArray(), a_to_b["reasons"].toArray());
  if (!c.talk) {
    ASSERT_FALSE(d["reasons"].toArray().isEmpty()) << r.out;
    // A match at position 0 means that the reason begins with this text; the values that follow it
    // are left open.
    EXPECT_EQ(d["reasons"].toArray().at(0).toString().toStdString().rfind(c.reason, 0), 0U)
        << r.out;
  }
  // The air model at the family's own rate: 32 bytes are 5 ms on the air at 62.5k, beside some
  // 70 ms on the two UARTs at 9600 baud.
  if (c.talk) {
    // At 9600 baud 32 bytes of 10 bits take 33.3 ms, 66.7 ms for both UARTs, and with the 5 ms on
    // the air about 72 ms. At 2.4k the air alone would need 32 x 8 / 2400 = 107 ms, so a model
    // using that rate fails here.
    EXPECT_LT(d["expected_ms"].toDouble(), 80.0) << r.out;
  }
  // 4660 is the key in e22_alike and e22_keys; a report may say that keys differ, but not what
  // they are.
  EXPECT_EQ(r.out.find("4660"), std::string::npos) << "a key in " << r.out;
  const AirCounts air = parse_counts(emulator.counts());
  EXPECT_EQ(air.sent, 3);
  EXPECT_EQ(air.delivered, c.talk ? 3 : 0);
}

// The E22 and E220 pairs that talk include different models of one family. Address 772 is 0x0304,
// so both of its bytes count in the fixed-point header. Where the families differ, that has to be
// the first reason given.
INSTANTIATE_TEST_SUITE_P(
    Cases, FamiliesOnTheAir,
    ::testing::Values(
        FamilyAirCase{"e22_alike",
                      R"({"model": "E22-400T22", "air_rate": "62.5k", "net_id": 3, "key": 4660})",
                      R"({"model": "E22-400T30", "air_rate": "62.5k", "net_id": 3, "key": 4660})",
                      true, ""},
        FamilyAirCase{"e22_network_ids", R"({"model": "E22-400T22", "air_rate": "62.5k"})",
                      R"({"model": "E22-400T22", "air_rate": "62.5k", "net_id": 1})", false,
                      "the network ids differ"},
        FamilyAirCase{"e22_keys", R"({"model": "E22-900T22", "air_rate": "62.5k", "key": 4660})",
                      R"({"model": "E22-900T22", "air_rate": "62.5k"})", false, "the keys differ"},
        FamilyAirCase{"e22_fixed_sender",
                      R"({"model": "E22-400T22", "air_rate": "62.5k",
                          "transmit_mode": "fixed-point"})",
                      R"({"model": "E22-400T22", "air_rate": "62.5k", "address": 772,
                          "channel": 5})",
                      true, ""},
        FamilyAirCase{"e220_alike", R"({"model": "E220-900T22", "air_rate": "62.5k"})",
                      R"({"model": "E220-900T30", "air_rate": "62.5k"})", true, ""},
        FamilyAirCase{"e220_keys", R"({"model": "E220-400T22", "air_rate": "62.5k", "key": 1})",
                      R"({"model": "E220-400T22", "air_rate": "62.5k", "key": 2})", false,
                      "the keys differ"},
        FamilyAirCase{"e22_and_e32", R"({"model": "E22-400T22"})", R"({"band": "400"})", false,
                      "the families differ (E22 and E32)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The header's channel 10 is B's own, so the address is all that stands in the way, and the reason
// can be compared exactly.
TEST_F(OnTheAir, AFixedSenderWithAnotherAddressInItsHeaderReachesNobody) {
  start("\"transmit_mode\": \"fixed-point\"", "\"address\": 7, \"channel\": 10");
  const Outcome wrong = link_test(2, {"--to", "8:10"});
  EXPECT_EQ(wrong.status, 1);
  EXPECT_EQ(report(wrong)["received"].toInt(), 0);
  EXPECT_EQ(
      report(wrong)["reasons"].toArray(),
      QJsonArray{"the header is for address 8 (0x0008), the receiver's address is 7 (0x0007)"});
  const Outcome right = link_test(2, {"--to", "7:10"});
  EXPECT_EQ(right.status, 0) << right.err;
  EXPECT_EQ(report(right)["received"].toInt(), 2);
  // The emulator counts over both runs, so 2 also shows that none of the probes to address 8 was
  // delivered.
  EXPECT_EQ(counts().delivered, 2);
}

TEST_F(OnTheAir, LostProbesAreTheAirsDroppedPacketsExactly) {
  start("", "", {"--loss", "0.25", "--seed", "3"});
  const Outcome r = link_test(20, {"--min-success", "50"});
  const QJsonObject d = report(r);
  const AirCounts air = counts();
  // Without a single loss the comparisons below would hold trivially and prove nothing.
  EXPECT_GT(air.dropped, 0);
  EXPECT_EQ(d["lost"].toInt(), air.dropped);
  EXPECT_EQ(d["received"].toInt(), air.delivered);
  EXPECT_EQ(d["sent"].toInt(), air.sent);
  EXPECT_EQ(d["corrupted"].toInt(), 0);
  // Below a 100 % bar it fails, at its share it passes.
  const double share = 100.0 * d["received"].toDouble() / 20;
  // Worked out from the count, so the test does not hang on how many probes the seed drops: 15 of
  // 20 are 75 % and pass, 9 of 20 are 45 % and fail.
  EXPECT_EQ(r.status, share >= 50 ? 0 : 1);
}

TEST_F(OnTheAir, CorruptedProbesAreCountedAsCorruptedNeverAsReceived) {
  start("", "", {"--corrupt", "0.3", "--seed", "9"});
  // A bar of 0 keeps the status at 0 however many probes are spoilt, so only the counts are
  // tested.
  const Outcome r = link_test(20, {"--min-success", "0"});
  EXPECT_EQ(r.status, 0) << r.err;
  const QJsonObject d = report(r);
  const AirCounts air = counts();
  EXPECT_GT(air.corrupted, 0);
  EXPECT_EQ(d["corrupted"].toInt(), air.corrupted);
  // The air counts a corrupted packet as delivered too, so it is taken off: 20 delivered with 6
  // corrupted leave 14 received.
  EXPECT_EQ(d["received"].toInt(), air.delivered - air.corrupted);
  // A spoilt probe counts once, as corrupted, and not as lost as well.
  EXPECT_EQ(d["lost"].toInt(), 0);
  EXPECT_EQ(d["duplicated"].toInt(), 0);
}

TEST_F(OnTheAir, BothWaysAndTheHumanReportWithTheAirModelBesideTheLatencies) {
  start("", "");
  // Built by hand because link_test() adds --one-way and --json, and this test wants neither.
  const Outcome r = e32ctl({"link-test", "--count", "2", "--port", port(0), "--port", port(1),
                            "--profile", pa, "--profile", pb});
  EXPECT_EQ(r.status, 0) << r.err;
  // The times vary from run to run, so only their form is fixed. A dot does not match a line
  // break, which keeps each captured port name within its line.
  const std::regex line(
      "(.*) -> (.*): 2 sent, 2 received, 0 lost, 0 corrupted, 0 duplicated\n"
      "  latency ms: min [0-9.]+, median [0-9.]+, p95 [0-9.]+, max [0-9.]+ \\(air model "
      "[0-9.]+\\)\n");
  std::smatch m;
  std::string rest = r.out;
  std::vector<std::string> directions;
  while (std::regex_search(rest, m, line)) {
    // Copied out before rest is assigned, since the match refers to positions inside rest.
    directions.push_back(m[1].str() + " -> " + m[2].str());
    rest = m.suffix();
  }
  // Comparing the whole list demands exactly two reports, A to B first.
  EXPECT_EQ(directions,
            (std::vector<std::string>{port(0).toStdString() + " -> " + port(1).toStdString(),
                                      port(1).toStdString() + " -> " + port(0).toStdString()}))
      << r.out;
  // Two probes each way make four.
  EXPECT_EQ(counts().delivered, 4);
}

struct SlowReceiverCase {
  const char* name;
  const char* air_rate;
  int size;
  int count;
};

// A receiving UART slower than the air falls behind packet by packet: a probe of three or five
// packets takes its whole length at 1200 baud, past the air's time for it.
class SlowReceiver : public OnTheAir, public ::testing::WithParamInterface<SlowReceiverCase> {};

TEST_P(SlowReceiver, EveryProbeArrivesWithinItsWaitAndNoneIsCorrupted) {
  // Set before start, which writes the rate into both profiles.
  air_rate = GetParam().air_rate;
  // Only B's UART is slow. At 1200 baud 128 bytes take 1280 / 1200 = 1.07 s to come out and 255
  // bytes 2.1 s, while 128 bytes at 19.2k are some 53 ms on the air.
  start("", "\"uart_baud\": 1200");
  const int count = GetParam().count;
  const Outcome r = link_test(count, {"--size", QString::number(GetParam().size)});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const QJsonObject d = report(r);
  EXPECT_EQ(d["received"].toInt(), count) << r.out;
  EXPECT_EQ(d["corrupted"].toInt(), 0);
  EXPECT_EQ(d["lost"].toInt(), 0);
  // A probe that comes after its wait still counts as received, so this count is the one that
  // shows a wait too short.
  EXPECT_EQ(d["out_of_order"].toInt(), 0) << "the wait ended before the probe had come";
  const AirCounts air = counts();
  // Compared with each other and not with the number of probes, as a probe here is several
  // packets.
  EXPECT_EQ(air.delivered, air.sent);
  EXPECT_EQ(air.corrupted, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, SlowReceiver,
                         ::testing::Values(SlowReceiverCase{"three_packets", "19.2k", 128, 3},
                                           SlowReceiverCase{"five_packets", "9.6k", 255, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnTheAir, AProbeStillComingInAtItsTimeOutIsLateNotCorrupted) {
  start("", "\"uart_baud\": 1200");
  // Told that B's UART is as fast as A's, the test waits too little for each probe.
  pb = profiles.write("told", "\"air_rate\": \"19.2k\"");
  // The emulator started from the old pb and keeps B at 1200 baud; only the link test sees the new
  // profile.
  const Outcome r = link_test(2, {"--size", "128"});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const QJsonObject d = report(r);
  EXPECT_EQ(d["received"].toInt(), 2) << r.out;
  // Both probes are late, and each is counted here and as received, but not as lost, corrupted or
  // duplicated.
  EXPECT_EQ(d["out_of_order"].toInt(), 2);
  EXPECT_EQ(d["corrupted"].toInt(), 0);
  EXPECT_EQ(d["lost"].toInt(), 0);
  EXPECT_EQ(d["duplicated"].toInt(), 0);
}

TEST_F(OnTheAir, AModuleInMode3TakesNothingFromTheAir) {
  start("", "");
  ASSERT_TRUE(emulator.process.write("config 1\n") > 0);
  // Writing only hands the command over. Without waiting for the emulator's line, the probes could
  // reach module 1 before it has changed mode.
  ASSERT_TRUE(emulator.await_out("module 1: config"));
  const Outcome r = link_test(2);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(report(r)["received"].toInt(), 0);
  // The air's own count shows that the probes were not taken at all, rather than taken and then
  // not passed to the port.
  EXPECT_EQ(counts().delivered, 0);
}

}  // namespace
}  // namespace e32::testing
