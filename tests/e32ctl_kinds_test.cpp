// e32ctl with --model of the E32's other kinds: each read, written and printed by its own power
// table, channels and frequency plan, and named; and identify, which tells the family of a
// module that answers, on virtual modules, on 'e32ctl emulate' and on a port with no module.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "tests/support/e32ctl_process.hpp"

namespace e32::testing {
namespace {

// Runs e32ctl against virtual and emulated modules of several kinds and checks that the model
// chosen decides the powers, channels and frequency shown or accepted. A table of kinds drives the
// read and defaults tests, while the write tests show the choice made by --model or by a profile's
// own "model" key. Refusals name a port that does not exist, so that exit status 2 proves the
// options were judged before the port was opened. The identify tests go the other way and learn
// the family from a module's answers.
struct Kind {
  const char* name;
  const char* band;
  const char* power;      // the factory power, its code 00
  const char* frequency;  // of the factory channel, in MHz
};

class EveryE32Kind : public ::testing::TestWithParam<Kind> {
 protected:
  [[nodiscard]] static QStringList on_module(const QStringList& args) {
    const QString name = QString::fromLatin1(GetParam().name);
    // The virtual module and --model get the same name, so the tool's idea of the model agrees
    // with the module it talks to.
    return QStringList{"--port", "virtual:" + name, "--model", name, "--auto-drive"} + args;
  }
};

TEST_P(EveryE32Kind, ReadNamesTheModelWithItsOwnPowerBandAndFrequency) {
  const Kind& kind = GetParam();
  const Outcome r = e32ctl(on_module({"read"}));
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("model: " + std::string(kind.name) + "\nfamily: E32\n")) << r.out;
  // The newline on either side makes this match a whole line, so a longer value that merely begins
  // with the expected one does not pass.
  EXPECT_NE(r.out.find("\nband: " + std::string(kind.band) + "\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\ntx_power_dbm: " + std::string(kind.power) + "\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nfrequency_mhz: " + std::string(kind.frequency) + "\n"), std::string::npos)
      << r.out;

  const Outcome j = e32ctl(on_module({"--json", "read"}));
  ASSERT_EQ(j.status, 0) << j.err;
  const QJsonObject o = json(j.out).toObject();
  EXPECT_EQ(o.value("model").toString(), kind.name);
  EXPECT_EQ(o.value("family").toString(), "E32");
  EXPECT_EQ(o.value("band").toString(), kind.band);
  EXPECT_EQ(o.value("tx_power_dbm").toInteger(), std::stoll(kind.power));
  // Both sides are doubles compared exactly; that works because 433 and 868 are whole numbers,
  // which a double holds without rounding.
  EXPECT_EQ(o.value("frequency_mhz").toDouble(), std::stod(kind.frequency));
}

TEST_P(EveryE32Kind, DefaultsAreTheModelsOwn) {
  const Kind& kind = GetParam();
  // No port is named, so these values come from the model's own table and not from a module.
  const Outcome r = e32ctl({"defaults", "--model", QString::fromLatin1(kind.name)});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("model: " + std::string(kind.name) + "\nfamily: E32\n")) << r.out;
  EXPECT_NE(r.out.find("\ntx_power_dbm: " + std::string(kind.power) + "\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nband: " + std::string(kind.band) + "\n"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryE32Kind,
                         ::testing::Values(Kind{"E32-433T20D", "400", "20", "433"},
                                           Kind{"E32-433T30D", "400", "30", "433"},
                                           Kind{"E32-900T30D", "900", "30", "868"}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // Test names may hold letters, digits and underscores, so the one
                           // hyphen goes: E32-433T20D becomes E32433T20D.
                           return name.erase(name.find('-'), 1);
                         });

// A 30 dBm kind is written by its own table, and its codes go out as the window's 20 dBm kinds'.
TEST(E32Kinds, AThirtyDbmKindIsWrittenAndVerifiedByItsOwnPowers) {
  // 24 is among the powers 30, 27, 24 and 21 but not among 20, 17, 14 and 10, so the write would
  // be refused if the 20 dBm table were used. The old value shown, 30, is the factory power of
  // this kind.
  const Outcome r = e32ctl({"--port", "virtual:E32-433T30D", "--model", "E32-433T30D",
                            "--auto-drive", "write", "--power", "24", "--channel", "31"});
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(r.out.starts_with("model: E32-433T30D\n")) << r.out;
  EXPECT_NE(r.out.find("\ntx_power_dbm: 30 -> 24\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nverified: the module holds "), std::string::npos) << r.out;
}

struct Refused {
  const char* model;
  QStringList options;
  const char* says;
};

// Refused before any port opens: the port named does not exist, and the status is still 2.
TEST(E32Kinds, OptionsOutsideTheModelAreRefusedBeforeAnyPortOpens) {
  // The first three rows ask for a power that belongs to another kind's table; the last asks for
  // channel 32, one above the highest allowed. Each message must list what the model does accept.
  for (const Refused& c : {Refused{"E32-433T30D", {"--power", "20"}, "30, 27, 24, 21, not 20"},
                           Refused{"E32-900T30D", {"--power", "17"}, "30, 27, 24, 21, not 17"},
                           Refused{"E32-433T20D", {"--power", "30"}, "20, 17, 14, 10, not 30"},
                           Refused{"E32-433T20D", {"--channel", "32"}, "channels 0-31, not 32"}}) {
    const Outcome r = e32ctl(
        QStringList{"--port", "/dev/no-such-e32-port", "--model", c.model, "write"} + c.options);
    // A port that cannot be opened gives status 3, as the last identify test shows, so 2 here
    // means that the port was not tried.
    EXPECT_EQ(r.status, 2) << c.model << " " << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
}

TEST(E32Kinds, AProfileThatNamesAKindIsReadByItsTable) {
  QTemporaryDir dir;
  const auto profile = [&](const char* name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The file is closed and its buffer written out when the QFile goes out of scope at this
    // return, before e32ctl is started on it.
    return file.fileName();
  };
  const QString good = profile("good.json", R"({"model": "E32-900T30D", "tx_power_dbm": 27})");
  // There is no --model here: the profile's own key has to choose the table, and 27 is a power
  // that the 20 dBm kinds lack.
  const Outcome r =
      e32ctl({"--port", "virtual:E32-900T30D", "--auto-drive", "write", good, "--dry-run"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("tx_power_dbm: 30 -> 27\n"), std::string::npos) << r.out;

  // 20 is a valid power for E32-433T20D but not for the kind this profile names, so accepting it
  // would mean that the wrong table was used.
  const QString bad = profile("bad.json", R"({"model": "E32-900T30D", "tx_power_dbm": 20})");
  const Outcome refused = e32ctl({"--port", "/dev/no-such-e32-port", "write", bad});
  EXPECT_EQ(refused.status, 2) << refused.err;
  EXPECT_NE(refused.err.find("30, 27, 24, 21"), std::string::npos) << refused.err;
}

struct Identified {
  const char* port;
  bool auto_drive;
  int status;
  const char* line;  // what the port's line starts with; none when nothing answered
};

// Each family told by its answers; an E22 sleeps at the pins a virtual port opens with.
TEST(Identify, TellsTheFamilyAndThePinsOfEachVirtualModule) {
  // The two E22 rows show what --auto-drive changes: without it the module stays silent and the
  // status is 1, with it the module answers in Mode 2. The E32 and E220 rows answer either way,
  // and driven they report Mode 3.
  for (const Identified& c : {
           Identified{"virtual:E32-433T30D", false, 0, "E32 at the pins as they are; "},
           Identified{"virtual:E32-900T30D", true, 0, "E32 at M0 high, M1 high (Mode 3); "},
           Identified{"virtual:E22-400T30", false, 1, nullptr},
           Identified{"virtual:E22-900T22", true, 0, "E22 at M0 low, M1 high (Mode 2); "},
           Identified{"virtual:E220-400T22", false, 0, "E220 at the pins as they are; "},
           Identified{"virtual:E220-900T30", true, 0, "E220 at M0 high, M1 high (Mode 3); "},
       }) {
    QStringList args{"--port", c.port, "identify"};
    if (c.auto_drive) args << "--auto-drive";
    const Outcome r = e32ctl(args);
    EXPECT_EQ(r.status, c.status) << c.port << " " << r.out << r.err;
    if (c.line != nullptr)
      EXPECT_TRUE(r.out.starts_with(std::string(c.port) + ": " + c.line)) << r.out;
    else
      EXPECT_NE(r.err.find("no module answered"), std::string::npos) << r.err;
  }
}

TEST(Identify, AnE32sVersionRecordAndChannelNarrowTheModels) {
  const Outcome r = e32ctl({"--port", "virtual:E32-900T30D", "--json", "identify"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The answer is an array even for a single port, and what was found lies under "result" in the
  // port's entry.
  const QJsonObject o = json(r.out).toArray().at(0).toObject().value("result").toObject();
  EXPECT_EQ(o.value("family").toString(), "E32");
  EXPECT_EQ(o.value("band").toString(), "900");
  EXPECT_EQ(o.value("frequency_band").toString(), "868MHz");
  // The answers narrow the choice to two models but cannot tell them apart, so both are listed
  // although the virtual module is the second.
  EXPECT_EQ(o.value("models").toArray(), (QJsonArray{"E32-900T20S", "E32-900T30D"}));
  // Without --auto-drive the pins are left as they are, so there is no mode to report.
  EXPECT_TRUE(o.value("mode").isNull());
}

TEST(Identify, AnEmulatedE22OnAPseudoTerminalAndASilentPortAndOneThatCannotOpen) {
  QTemporaryDir dir;
  // Both emulators are declared after dir and so are destroyed before it, while the folder that
  // holds their links still exists.
  Emulator e22;
  ASSERT_TRUE(e22.start(dir.filePath("e22"), {"--model", "E22-400T22"}));
  Emulator silent;
  ASSERT_TRUE(silent.start(dir.filePath("silent"), {"--fault", "silent"}));
  const QString e22_port = QString::fromStdString(e22.device);
  const QString silent_port = QString::fromStdString(silent.device);
  const Outcome r = e32ctl({"--port", e22_port, "--json", "identify"});
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject o = json(r.out).toArray().at(0).toObject().value("result").toObject();
  EXPECT_EQ(o.value("family").toString(), "E22");
  EXPECT_EQ(o.value("channel").toInt(), 0x17);
  // The E22's answer gives the family and the channel but leaves the band open, and this is
  // reported as null rather than guessed.
  EXPECT_TRUE(o.value("band").isNull());

  const Outcome none = e32ctl({"--port", silent_port, "--auto-drive", "identify"});
  // Status 1 means that the port opened but nothing answered; the port that does not exist,
  // further down, gives 3. Scripts can tell the two apart by this.
  EXPECT_EQ(none.status, 1) << none.out << none.err;
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no module answered at any family's configuration pins"),
            std::string::npos)
      << none.err;

  const Outcome closed = e32ctl({"--port", "/dev/no-such-e32-port", "identify"});
  EXPECT_EQ(closed.status, 3) << closed.err;
}

}  // namespace
}  // namespace e32::testing
