// The real e32ctl process against the emulator on pseudo-terminals: each command, both output
// forms, every exit status, refused input that sends nothing, faults, many modules at once.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <regex>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "link/serial_port.hpp"
#include "tests/support/e32ctl_process.hpp"
#include "tests/support/pty_module.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;

// Each test gets a fresh module of the first band in BAND_TABLE on a port of its own, so what the
// module has received at the end came from that test's commands alone. The fault argument has a
// default because the test framework builds the fixture without arguments.
class E32ctl : public ::testing::Test {
 protected:
  explicit E32ctl(emulator::Fault fault = {})
      : module(emulator::Module::factory(BAND_TABLE[0], fault)) {}
  // Runs e32ctl with the port of this test's module put after the given arguments, so a test names
  // just the command and its options. `input` is for commands that take a profile from standard
  // input with `-`.
  Outcome on_module(QStringList args, const QByteArray& input = {}) {
    args << QStringLiteral("--port") << QString::fromStdString(module.port_name());
    return e32ctl(args, input);
  }
  // The bytes the module has taken so far, as hex text. They add up over several runs within one
  // test, and an empty string means that no command reached the module.
  std::string received() const { return settled(module); }
  PtyModule module;
};

// Two commands go out: C1 three times asks for the parameters, C3 three times for the version
// record. The channel byte 3C is 60, and the 400 band starts at 410 MHz, so the frequency shown is
// 410 + 60 = 470.
TEST_F(E32ctl, ReadShowsTheProfileTheFrameAndTheFrequency) {
  const Outcome r = on_module({"read"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "band: 400\nsave: true\naddress: 0\nchannel: 60\nuart_baud: 9600\nparity: 8N1\n"
            "air_rate: 2.4k\ntx_power_dbm: 20\ntransmit_mode: transparent\nio_drive: push-pull\n"
            "fec: false\nwake_up_ms: 250\nfrequency_mhz: 470\nframe: C0 00 00 1A 3C 40\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3") << "the band comes from the version record";
}

// Both runs read the same unchanged module, so comparing the two outputs byte for byte shows that
// --json counts alike before and after the command.
TEST_F(E32ctl, ReadJsonIsTheSameWhereverTheOptionsStand) {
  const Outcome after = on_module({"read", "--json"});
  const Outcome before = on_module({"--json", "read"});
  ASSERT_EQ(after.status, 0) << after.err;
  EXPECT_EQ(after.out, before.out);
  const QJsonObject o = json(after.out).toObject();
  EXPECT_EQ(o["frame"].toString(), "C0 00 00 1A 3C 40");
  EXPECT_EQ(o["frequency_mhz"].toInt(), 470);
  EXPECT_EQ(o["band"].toString(), "400");
  EXPECT_EQ(o["channel"].toInt(), 60);
  // toBool is given true as its fallback, so a missing "fec" key fails here instead of passing for
  // false.
  EXPECT_EQ(o["fec"].toBool(true), false);
  EXPECT_EQ(o["io_drive"].toString(), "push-pull");
  // Twelve settings that a profile can hold, from band to wake_up_ms, plus the derived
  // frequency_mhz and frame. A key added to the JSON or dropped from it changes this count.
  EXPECT_EQ(o.size(), 14);
}

TEST(E32ctlBand, ABandGivenSkipsTheVersionAndAChannelOutsideItHasNoFrequency) {
  // The module holds channel 100, which fits the 400 band (0-115) but not the 900 band (0-69),
  // while its version record says 400. The same bytes therefore have a frequency under one band
  // and none under the other.
  PtyModule module(emulator::Module(*ParamFrame::from_bytes(Bytes{0xC0, 0, 0, 0x1A, 100, 0x44}),
                                    emulator::version_of(BAND_TABLE[0])));
  const QString port = QString::fromStdString(module.port_name());
  const Outcome r = e32ctl({"read", "--json", "--band", "900", "--port", port});
  ASSERT_EQ(r.status, 0) << r.err;
  // Checked before the second read below, since that one gives no band, asks for the version too
  // and would add C3 C3 C3 to what the module received.
  EXPECT_EQ(hex_text(module.received()), "C1 C1 C1");
  EXPECT_TRUE(json(r.out).toObject()["frequency_mhz"].isNull()) << r.out;
  // Without --band the version record decides for 400, and channel 100 gives 410 + 100 = 510 MHz.
  EXPECT_EQ(json(e32ctl({"read", "--json", "--port", port}).out).toObject()["frequency_mhz"], 510);
}

// The band line is derived: the record names 433MHz, which belongs to the band e32ctl calls 400.
// The JSON comparison covers the whole object, so an extra key fails as well as a wrong value.
TEST_F(E32ctl, VersionInBothForms) {
  const Outcome human = on_module({"version"});
  EXPECT_EQ(human.status, 0);
  EXPECT_EQ(human.out,
            "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30\nband: 400\n");
  const Outcome machine = on_module({"version", "--json"});
  EXPECT_EQ(json(machine.out).toObject(), (QJsonObject{{"frequency_band", "433MHz"},
                                                       {"firmware", "0x27"},
                                                       {"features", "0x30"},
                                                       {"band", "400"}}));
}

// A write starts with a read, because the frame carries all the settings at once: the five that
// are not asked to change must be copied from the module. Here just the channel byte moves, 3C
// (60) to 0A (10), and address, speed byte and option byte stay as they were.
TEST_F(E32ctl, WriteChangesOneFieldVerifiesAndKeepsTheRest) {
  const Outcome r = on_module({"write", "--channel", "10"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "channel: 60 -> 10\nframe: C0 00 00 1A 0A 40\nwritten (SAVE)\n"
            "verified: the module holds C0 00 00 1A 0A 40\n");
  EXPECT_EQ(hex_text(module.params()), "C0 00 00 1A 0A 40");
  // The order matters: parameters, version, the write, then the verify. One read is C1 three
  // times, so the six C1 after the frame are two reads that both returned the new record.
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3 C0 00 00 1A 0A 40 C1 C1 C1 C1 C1 C1")
      << "read back twice";
}

TEST_F(E32ctl, WriteAProfileFromStandardInputNotSavedAsJson) {
  // The profile asks for 17 dBm and the command line for 10, so the last byte shows which won.
  // From 40 it becomes 47: 04 for fec on and 03 for 10 dBm. Channel 23 is 17 in hex. "frame" and
  // "frequency_mhz" are accepted and ignored, as read prints them but they are derived values.
  const Outcome r = on_module({"write", "-", "--no-save", "--json", "--power", "10"},
                              R"({"channel": 23, "fec": true, "tx_power_dbm": 17, "band": "400",
                              "frame": "ignored", "frequency_mhz": 1})");
  ASSERT_EQ(r.status, 0) << r.err;
  const QJsonObject o = json(r.out).toObject();
  // The head C2 in place of C0 is what --no-save changes in the frame; the other bytes are built
  // in the same way.
  EXPECT_EQ(o["frame"].toString(), "C2 00 00 1A 17 47") << "the option is laid over the profile";
  EXPECT_EQ(o["saved"].toBool(true), false);
  EXPECT_EQ(o["verified"].toBool(), true);
  // Channel, fec and tx_power_dbm. The band in the profile equals the module's own, so it is no
  // change.
  EXPECT_EQ(o["changes"].toArray().size(), 3);
  EXPECT_EQ(o["changes"].toArray()[0].toObject(),
            (QJsonObject{{"field", "channel"}, {"old", 60}, {"new", 23}}));
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3 C2 00 00 1A 17 47 C1 C1 C1 C1 C1 C1")
      << "the band given is checked against the version record";
}

// The profile that read prints holds more than settings, namely the frame and the frequency, and
// write has to accept it whole. With nothing to change the output starts with "no changes" and a
// line end, 11 characters.
TEST_F(E32ctl, ReadJsonIsAProfileWriteTakesBack) {
  const Outcome read = on_module({"read", "--json"});
  QTemporaryDir dir;
  QFile file(dir.filePath("p.json"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QByteArray::fromStdString(read.out));
  // QFile buffers what is written, so the file is closed before e32ctl starts; otherwise the child
  // could find it empty or cut short.
  file.close();
  const Outcome r = on_module({"write", file.fileName()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 11), "no changes\n");
}

// The module is still read, since the old values and the bytes that are kept come from it. The
// option byte goes from 40 to C4: 80 for fixed-point and 04 for fec. The absence of a C0 frame
// among the received bytes is the proof that nothing was written.
TEST_F(E32ctl, DryRunShowsTheChangeAndWritesNothing) {
  const Outcome r = on_module({"write", "--dry-run", "--fec", "on", "--mode", "fixed-point"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "transmit_mode: transparent -> fixed-point\nfec: false -> true\n"
            "frame: C0 00 00 1A 3C C4\ndry run: nothing written\n");
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3");
  EXPECT_EQ(hex_text(module.params()), "C0 00 00 1A 3C 40");
}

// One command line, with its standard input, that must be refused before the port is used.
struct BadInput {
  QStringList args;
  QByteArray input;
  std::string error;  // the first line of standard error
};

// Built on the fixture with a module, although no command should reach it: only a module that is
// there and listening can show that nothing was sent.
class RefusedInput : public E32ctl, public ::testing::WithParamInterface<BadInput> {};

TEST_P(RefusedInput, SendsNothingAndSaysWhatIsWrong) {
  const Outcome r = on_module(GetParam().args, GetParam().input);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Only the first line is compared, so more text may follow it. If there is no line end at all,
  // find returns npos and substr yields the whole text.
  EXPECT_EQ(r.err.substr(0, r.err.find('\n')), GetParam().error);
  EXPECT_EQ(received(), "") << "nothing reached the module";
}

// The numbers lie just past their limits: address 65536 after 65535, channel 116 after 115 for the
// 400 band and 70 after 69 for the 900 band. The offset 13 in the JSON error is the length of the
// unfinished text, counted from the brace to the digit 3. Channel 116 is refused without a band
// given, since no band reaches that far.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedInput,
    ::testing::Values(
        BadInput{
            {"write", "-"}, R"({"chanel": 3})", "e32ctl: standard input: unknown key \"chanel\""},
        BadInput{{"write", "-"},
                 R"({"channel": "3"})",
                 "e32ctl: standard input: \"channel\" must be a whole number, not 3"},
        BadInput{{"write", "-"},
                 R"({"address": 1.5})",
                 "e32ctl: standard input: \"address\" must be a whole number, not 1.5"},
        BadInput{{"write", "-"},
                 R"({"parity": "8X1"})",
                 "e32ctl: standard input: \"parity\" must be one of 8N1, 8O1, 8E1, not 8X1"},
        BadInput{{"write", "-"},
                 R"({"channel": 3)",
                 "e32ctl: standard input is not JSON: invalid termination by number at offset 13"},
        BadInput{{"write", "-"}, R"([1, 2])", "e32ctl: standard input must hold one JSON object"},
        BadInput{{"write", "/nonexistent/p.json"},
                 {},
                 "e32ctl: cannot read /nonexistent/p.json: No such file or directory"},
        BadInput{{"write", "--address", "65536"}, {}, "e32ctl: Address must be 0-65535."},
        BadInput{{"write", "--channel", "116"},
                 {},
                 "e32ctl: Channel must be 0-115 for the selected band."},
        BadInput{{"write", "--band", "900", "--channel", "70"},
                 {},
                 "e32ctl: Channel must be 0-69 for the selected band."},
        BadInput{{"write", "--baud", "9601"},
                 {},
                 "e32ctl: --baud must be one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
                 "115200, not 9601"},
        BadInput{{"write", "--fec", "maybe"}, {}, "e32ctl: --fec must be on or off, not maybe"},
        BadInput{{"write", "--wait-aux", "rts"},
                 {},
                 "e32ctl: --wait-aux must be cts or dsr, not 'rts'."},
        BadInput{{"read", "--channel", "3"},
                 {},
                 "e32ctl: --channel is not an option of read. See 'e32ctl read --help'."},
        BadInput{{"read", "--band", "433"}, {}, "e32ctl: --band must be one of 400, 900, not 433"},
        BadInput{{"read", "extra"},
                 {},
                 "e32ctl: read takes no arguments, not 'extra'. See 'e32ctl read --help'."},
        BadInput{
            {"frobnicate"}, {}, "e32ctl: unknown command 'frobnicate'. See 'e32ctl --help'."}));

// Which channels are allowed depends on the band, so a write without a known band cannot be
// checked and is refused. Compare WriteUnchecked, where --band settles the question and the write
// goes on.
TEST_F(E32ctl, AModuleOfAnUnknownBandIsNotWrittenWithoutTheBand) {
  // Only the version answer is replaced, with one whose second byte, 46, stands for 170MHz.
  // Returning nullopt leaves the other commands to the emulated module, so the read before it
  // works as usual.
  module.set_responder([](const Bytes& frame) -> std::optional<PtyModule::Answer> {
    if (frame[0] == 0xC3) return PtyModule::Answer{{0xC3, 0x46, 0x27, 0x30}};
    return std::nullopt;
  });
  const Outcome r = on_module({"write", "--channel", "10"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("the module's band is unknown (frequency band 170MHz): give --band 400 or "
                       "--band 900. Nothing was written."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3");
}

// A profile of one band, or --band, is not written to a module of the other: its version record
// is read first.
struct OtherBand {
  const char* name;
  std::size_t module_band;  // of BAND_TABLE
  QStringList args;         // PROFILE stands for the factory profile of `profile_band`
  // The band handed to `defaults --band` to make the profile file. The file is written for every
  // case, also for the dry run, whose arguments do not name it.
  const char* profile_band;
  std::string error;
};

// The test framework finds this overload by the argument's type and uses it in failure messages;
// without it a case would be shown as a dump of its raw bytes.
void PrintTo(const OtherBand& c, std::ostream* os) { *os << c.name; }

class WriteOfAnotherBand : public ::testing::TestWithParam<OtherBand> {};

// The comparison of the parameters before and after backs up the one of received bytes: neither a
// write frame nor a changed record may be seen.
TEST_P(WriteOfAnotherBand, IsRefusedWithBothBandsAndNothingWritten) {
  const OtherBand& c = GetParam();
  PtyModule module(emulator::Module::factory(BAND_TABLE[c.module_band]));
  const std::string before = hex_text(module.params());
  QTemporaryDir dir;
  const QString profile = dir.filePath("b.json");
  // The stream is a temporary that is destroyed at the end of this statement, which flushes and
  // closes the file. The command below therefore reads a complete profile.
  std::ofstream(profile.toStdString())
      << e32ctl({"defaults", "--band", c.profile_band, "--json"}).out;
  QStringList args;
  // The cases are built before any test runs, when the temporary folder does not exist yet, so
  // they carry the word PROFILE and the real path is put in here.
  for (const QString& arg : c.args) args << (arg == "PROFILE" ? profile : arg);
  args << "--port" << QString::fromStdString(module.port_name());
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // The whole of standard error is compared, so the refusal must be a single line that starts with
  // the port's name.
  EXPECT_EQ(r.err, "e32ctl: " + module.port_name() + ": " + c.error + "\n");
  EXPECT_EQ(settled(module), "C1 C1 C1 C3 C3 C3") << "read, and not written";
  EXPECT_EQ(hex_text(module.params()), before);
}

// Channel 5 is valid in both bands, so the cases that use it can be refused for the band alone.
// BandOptionOver400Profile has a profile that fits the module: the refusal shows that --band
// counts over the band in the profile. DryRun shows that the band is checked even where nothing
// would be written.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteOfAnotherBand,
    ::testing::Values(
        OtherBand{"ProfileOf900On400",
                  0,
                  {"write", "PROFILE"},
                  "900",
                  "the module's band is 400 (frequency band 433MHz), not 900 as the profile or "
                  "--band gives. Nothing was written."},
        OtherBand{"ProfileOf400On900",
                  1,
                  {"write", "PROFILE", "--channel", "5"},
                  "400",
                  "the module's band is 900 (frequency band 868MHz), not 400 as the profile or "
                  "--band gives. Nothing was written."},
        OtherBand{"BandOptionOver400Profile",
                  0,
                  {"write", "PROFILE", "--band", "900"},
                  "400",
                  "the module's band is 400 (frequency band 433MHz), not 900 as the profile or "
                  "--band gives. Nothing was written."},
        OtherBand{"DryRun",
                  0,
                  {"write", "--dry-run", "--band", "900", "--channel", "5"},
                  "900",
                  "the module's band is 400 (frequency band 433MHz), not 900 as the profile or "
                  "--band gives. Nothing was written."}),
    [](const auto& info) { return std::string(info.param.name); });

// A band asked for is written where the version record cannot tell the module's, and the user
// hears that it was not checked.
struct Unchecked {
  const char* name;
  Bytes version;  // the answer to C3 C3 C3
  std::string note;
};

void PrintTo(const Unchecked& c, std::ostream* os) { *os << c.name; }

class WriteUnchecked : public ::testing::TestWithParam<Unchecked> {};

TEST_P(WriteUnchecked, GoesOnAndSaysSo) {
  // The module really is one of the 900 band, at its factory channel 6, so the write asked for is
  // right and just the check of the band is out of reach.
  PtyModule module(emulator::Module::factory(BAND_TABLE[1]));
  module.set_responder(
      [version = GetParam().version](const Bytes& frame) -> std::optional<PtyModule::Answer> {
        if (frame[0] == 0xC3) return PtyModule::Answer{version};
        return std::nullopt;
      });
  const Outcome r = e32ctl({"write", "--band", "900", "--channel", "5", "--port",
                            QString::fromStdString(module.port_name())});
  EXPECT_EQ(r.status, 0) << r.err;
  // The note about the missing check must be on standard error alone: standard output is the same
  // as for a checked write, and the status stays 0.
  EXPECT_EQ(r.out,
            "channel: 6 -> 5\nframe: C0 00 00 1A 05 44\nwritten (SAVE)\n"
            "verified: the module holds C0 00 00 1A 05 44\n");
  EXPECT_EQ(r.err, "e32ctl: " + GetParam().note + "\n");
}

// Two different reasons to end up without a band: a well-formed record with a frequency that
// belongs to neither band, and a reply of zeros that is rejected as a record at all. The note
// gives the user that reason in either case.
INSTANTIATE_TEST_SUITE_P(
    Cases, WriteUnchecked,
    ::testing::Values(
        Unchecked{"UnknownBand",
                  {0xC3, 0x46, 0x27, 0x30},
                  "the module's band is unknown (frequency band 170MHz): the 900 band's settings "
                  "are written without a check of the band"},
        Unchecked{"NoVersionRecord",
                  {0x00, 0x00, 0x00, 0x00},
                  "the module's band could not be read (implausible reply to READ VERSION: 00 00 "
                  "00 00 (all bytes are zero)): the 900 band's settings are written without a "
                  "check of the band"}),
    [](const auto& info) { return std::string(info.param.name); });

// A module busy applying the write answers its old record for a while: the verify reads again
// rather than report a mismatch.
TEST_F(E32ctl, AModuleStillBusyAfterTheWriteIsReadAgainUntilItHoldsTheRecord) {
  // The counters are shared with the responder, which is kept by the fixture's module and so
  // outlives the locals of this test body. They are atomic because the module answers while the
  // test is still waiting inside on_module.
  auto stale_answers = std::make_shared<std::atomic<int>>(0);
  auto written = std::make_shared<std::atomic<bool>>(false);
  module.set_responder(
      [stale_answers, written](const Bytes& frame) -> std::optional<PtyModule::Answer> {
        // Set when the write arrives, so the read that comes before it gets the true record and is
        // not counted as stale. The write itself falls through to nullopt and is applied by the
        // emulated module.
        if (frame[0] == 0xC0 || frame[0] == 0xC2) *written = true;
        if (frame[0] == 0xC1 && *written && *stale_answers < 2) {
          ++*stale_answers;
          return PtyModule::Answer{{0xC0, 0x00, 0x00, 0x1A, 0x3C, 0x40}};
        }
        return std::nullopt;
      });
  const Outcome r = on_module({"write", "--band", "400", "--channel", "10"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("verified: the module holds C0 00 00 1A 0A 40"), std::string::npos) << r.out;
  EXPECT_EQ(stale_answers->load(), 2);
  // The twelve C1 after the frame are four reads: two answered with the old record, then the two
  // agreeing ones that a verify wants.
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3 C0 00 00 1A 0A 40 C1 C1 C1 C1 C1 C1 C1 C1 C1 C1 C1 C1");
}

// A module that does not apply a write but sends the frame back late: the echo comes while the
// verify waits for its read, and is not the record.
TEST(E32ctlVerify, ALateEchoOfTheWriteIsNoRecordThatHoldsIt) {
  // parse_fault returns a variant; std::get throws if the text was not understood, so a misspelt
  // fault fails the test rather than running it against a healthy module.
  PtyModule module(emulator::Module::factory(
      BAND_TABLE[0], std::get<emulator::Fault>(emulator::parse_fault("late-echo:150"))));
  const Outcome r =
      e32ctl({"write", "--channel", "10", "--port", QString::fromStdString(module.port_name())});
  EXPECT_EQ(r.status, 1) << r.out;
  // "written (SAVE)" is printed because the frame did go out. It makes no claim about the module's
  // record, which is why the "verified" line must be absent and the status is 1.
  EXPECT_EQ(r.out, "channel: 60 -> 10\nframe: C0 00 00 1A 0A 40\nwritten (SAVE)\n");
  // The number of reads is left open in the pattern because it depends on when the echo falls
  // among them. What must hold is the record named at the end: the old one, with channel 60.
  EXPECT_TRUE(std::regex_search(
      r.err, std::regex("verify failed: after [0-9]+ reads the module holds C0 00 00 1A 3C 40, "
                        "not C0 00 00 1A 0A 40 \\(channel 60, asked 10\\)")))
      << r.err;
  EXPECT_EQ(hex_text(module.params()), "C0 00 00 1A 3C 40");
}

// The machine's own ports, as the serial library lists them in this process too.
TEST(E32ctlPorts, ListsTheSystemsPortsAndRefusesToGuessAmongMany) {
  // Asked of the library in this process to get the expected list, since which ports exist differs
  // from machine to machine. The test has to hold on one with no port, one port or many.
  const auto found = link::make_system_serial()->list_ports();
  const Outcome listed = e32ctl({"ports", "--json"});
  EXPECT_EQ(listed.status, 0) << listed.err;
  QStringList devices;
  const QJsonArray ports = json(listed.out).toArray();
  for (const QJsonValue port : ports) {
    devices << port["device"].toString();
    // Only the key's presence is checked: a port that is not a USB adapter still has the entry,
    // whatever its value.
    EXPECT_TRUE(port.toObject().contains("usb_id"));
  }
  QStringList expected;
  for (const auto& port : found) expected << QString::fromStdString(port.device);
  EXPECT_EQ(devices, expected);
  // Only where exactly one port is there does a command go to it unasked; not tried here, as
  // it would talk to a real device.
  if (found.size() == 1) return;
  // No --port is given. With no port or with several, e32ctl must refuse with status 2 rather than
  // choose, and the message differs between the two.
  const Outcome read = e32ctl({"read", "--band", "400"});
  EXPECT_EQ(read.status, 2);
  EXPECT_NE(read.err.find(found.empty() ? "no serial port found" : "serial ports found"),
            std::string::npos)
      << read.err;
  // With several ports the message has to name every one of them, so that the user can pick. With
  // none the loop does nothing.
  for (const auto& port : found) EXPECT_NE(read.err.find(port.device), std::string::npos);
}

// The name does not exist, so the open fails with the system's ENOENT text. Status 3 is for ports
// that cannot be opened, apart from 1 for trouble with a module and 2 for refused input.
TEST(E32ctlPort, APortThatCannotBeOpenedIsStatusThreeWithTheLibrarysText) {
  const Outcome r = e32ctl({"read", "--port", "/dev/ttyE32-none"});
  EXPECT_EQ(r.status, 3);
  EXPECT_EQ(r.err, "e32ctl: /dev/ttyE32-none: cannot open the port: No such file or directory\n");
}

// Another program holds the port: whatever name each uses for the device, the second is told
// that the port is busy and by whom, not sent to look for a permission, and nothing is sent.
TEST(E32ctlPort, APortHeldUnderAnyNameIsBusyWithItsHoldersProcessId) {
  PtyModule module(emulator::Module::factory(BAND_TABLE[0]));
  QTemporaryDir dir;
  const QString device = QString::fromStdString(module.port_name());
  const QString link = dir.filePath("module");
  const QString link_to_link = dir.filePath("again");
  ASSERT_TRUE(QFile::link(device, link));
  ASSERT_TRUE(QFile::link(link, link_to_link));
  // The holder is opened inside this test process further down, so the process id that e32ctl must
  // report is our own.
  const std::string busy = "cannot open the port: The port is busy: process " +
                           std::to_string(::getpid()) + " has it open\n";
  // Held by the device and asked for by a link, the other way round, and held through a link to a
  // link. A lock or a comparison that went by the name given would miss these.
  for (const auto& [held_by, asked_by] :
       {std::pair{device, link}, std::pair{link, device}, std::pair{link_to_link, link}}) {
    // The local variable named link does not get in the way here: a name before :: is looked up
    // among namespaces and types only.
    link::PortSettings held;
    held.name = held_by.toStdString();
    // The holder lives until the end of the loop body, so each pair starts with the port released
    // again. It has to outlast the run of e32ctl below it.
    const auto holder = link::make_system_serial()->open(held);
    const Outcome r = e32ctl({"read", "--port", asked_by});
    EXPECT_EQ(r.status, 3) << held_by.toStdString() << " then " << asked_by.toStdString();
    // The message uses the name the user asked for, not the device it leads to nor the name the
    // holder used.
    EXPECT_EQ(r.err, "e32ctl: " + asked_by.toStdString() + ": " + busy);
    EXPECT_EQ(r.out, "");
  }
  // Checked before the last read, which does get through and sends its commands.
  EXPECT_EQ(settled(module), "");
  // Once the holder has let go, the port is free under every name.
  EXPECT_EQ(e32ctl({"read", "--port", link}).status, 0);
}

// One fault of the emulated module, the command that meets it, and a piece of the message it must
// lead to.
struct FaultRun {
  std::string fault;
  QStringList args;
  std::string error;  // found in standard error
};

class FaultyModule : public ::testing::TestWithParam<FaultRun> {};

TEST_P(FaultyModule, ExitsOneAndNamesTheTrouble) {
  PtyModule module(emulator::Module::factory(
      BAND_TABLE[0], std::get<emulator::Fault>(emulator::parse_fault(GetParam().fault))));
  QStringList args = GetParam().args;
  args << "--port" << QString::fromStdString(module.port_name());
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
  // A write is left out because it has printed its change and its frame before the verify finds
  // out that the module did not take them.
  if (GetParam().args.front() != "write") {
    EXPECT_EQ(r.out, "") << "nothing is loaded from a reply that cannot be used";
  }
  if (GetParam().args.front() == "read") {
    // A good read would go on to ask for the version with C3. After an unusable reply it must
    // stop, so one command of three bytes is what the module has seen.
    EXPECT_EQ(hex_text(module.received()), "C1 C1 C1") << "no further command after a bad reply";
  }
}

// "partial:3" cuts the six-byte record after C0 00 00, and the message must quote both the count
// and the bytes. The "zeros" fault appears twice because the parameters are six bytes and the
// version four, and the text names the command concerned. "ignore-write" answers reads properly
// but keeps channel 60, so just the verify can notice it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FaultyModule,
    ::testing::Values(
        FaultRun{"silent",
                 {"read"},
                 "no answer to READ PARAMS. Likely causes: the module is not in Mode 3 (M0 and M1 "
                 "must be high"},
        FaultRun{"zeros",
                 {"read"},
                 "implausible reply to READ PARAMS: 00 00 00 00 00 00 (all bytes are zero). Likely "
                 "causes: the module is starved of current"},
        FaultRun{"partial:3", {"read"}, "short reply to READ PARAMS: 3 of 6 bytes (C0 00 00)."},
        FaultRun{"zeros",
                 {"version"},
                 "implausible reply to READ VERSION: 00 00 00 00 (all bytes are zero)."},
        FaultRun{"ignore-write",
                 {"write", "--band", "400", "--channel", "5"},
                 "verify failed: after 3 reads the module holds C0 00 00 1A 3C 40, not C0 00 00 1A "
                 "05 40 (channel 60, asked 5)"}));

// A pseudo-terminal refuses RTS and DTR: the user hears of it without asking for the trace.
TEST_F(E32ctl, ARefusedModeLineIsAWarningEvenWithoutTheTrace) {
  const Outcome r = on_module({"read", "--auto-drive", "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  // rfind with position 0 can match at the very start only, so this asks whether standard error
  // begins with the warning.
  EXPECT_EQ(r.err.rfind("e32ctl: Warning: could not toggle RTS/DTR: ", 0), 0U) << r.err;
  // The output still parses as JSON, which shows that the warning did not get into standard output
  // and that the read went on without the mode lines.
  EXPECT_EQ(json(r.out).toObject()["channel"].toInt(), 60);
}

// What read --json prints for a module of unknown band goes back in as "band not given".
TEST_F(E32ctl, ANullBandInAProfileIsNoBandGiven) {
  // The null must not be refused as a wrong type. The band then comes from the version record, as
  // if the key was not there, and the channel is written: 07 in the fifth byte.
  const Outcome r = on_module({"write", "-"}, R"({"band": null, "channel": 7})");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(hex_text(module.params()), "C0 00 00 1A 07 40");
}

TEST_F(E32ctl, TraceLinesAreTheWindowsLogLinesOnStandardError) {
  const Outcome r = on_module({"--trace", "version"});
  ASSERT_EQ(r.status, 0);
  // regex_match has to cover the whole text, so standard error holds exactly these two lines, sent
  // before received. The digits of the clock are left open.
  const std::regex both(R"(\[\d\d:\d\d:\d\d\] TX \[READ VERSION\]: C3 C3 C3\n)"
                        R"(\[\d\d:\d\d:\d\d\] RX \[READ VERSION\]: C3 32 27 30\n)");
  EXPECT_TRUE(std::regex_match(r.err, both)) << r.err;
  EXPECT_EQ(r.out.find('['), std::string::npos) << "no trace on standard output";
}

// C4 three times is the reset command. The second run fails as the pseudo-terminal has no DSR line
// to read, yet the six C4 show that its command went out as well: status 1 here does not mean that
// nothing was sent.
TEST_F(E32ctl, ResetSendsTheCommandAndAPortWithoutModemLinesCannotWaitForAux) {
  const Outcome plain = on_module({"reset"});
  EXPECT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(plain.out, "reset sent\n");
  const Outcome aux = on_module({"reset", "--wait-aux", "dsr"});
  EXPECT_EQ(aux.status, 1);
  EXPECT_NE(aux.err.find("could not read AUX on DSR: "), std::string::npos) << aux.err;
  EXPECT_EQ(received(), "C4 C4 C4 C4 C4 C4");
}

// Each module holds its answer until every module has been asked: were the ports served one
// after another, the first would wait in vain and its read would fail.
class Rendezvous {
 public:
  // `parties` is how many callers have to arrive before any of them is let go. The count is not
  // reset, so an object serves for one meeting.
  explicit Rendezvous(int parties) : parties_(parties) {}
  // Whether all the parties arrived while this one waited.
  bool arrive() {
    // The wait gives up the mutex while it sleeps, which lets the other parties in. The last one
    // to arrive finds the condition true at once and has already woken the rest. After 3 s without
    // enough arrivals wait_for returns the condition's value, false, so a missing party cannot
    // hang the test.
    std::unique_lock lock(mutex_);
    ++arrived_;
    all_.notify_all();
    return all_.wait_for(lock, 3s, [this] { return arrived_ >= parties_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable all_;
  int parties_;
  int arrived_ = 0;
};

TEST(E32ctlMany, ThreeModulesAreAskedAtOnce) {
  constexpr int kModules = 3;
  // The rendezvous and the flags are declared before the modules and are thus destroyed after
  // them, because the modules' responders refer to both.
  Rendezvous rendezvous(kModules);
  std::array<std::atomic<bool>, kModules> met{};
  std::vector<std::unique_ptr<PtyModule>> modules;
  for (std::size_t i = 0; i < kModules; ++i) {
    modules.push_back(std::make_unique<PtyModule>());
    modules.back()->set_responder(
        [&rendezvous, &met, i](const Bytes&) -> std::optional<PtyModule::Answer> {
          // exchange returns the old value, so the first frame of a module finds false and joins
          // the meeting; its result is then stored as the flag. Once the meeting has succeeded,
          // further frames pass straight through.
          if (!met[i].exchange(true)) met[i] = rendezvous.arrive();
          return std::nullopt;  // then answered as the module itself would
        });
  }
  // With --band given a read is a single command for each module, which leaves the version out of
  // the meeting.
  QStringList all{"read", "--band", "400", "--json"};
  for (const auto& m : modules) all << "--port" << QString::fromStdString(m->port_name());
  const Outcome three = e32ctl(all);
  ASSERT_EQ(three.status, 0) << three.err;
  const QJsonArray results = json(three.out).toArray();
  ASSERT_EQ(results.size(), kModules);
  for (std::size_t i = 0; i < kModules; ++i) {
    // The results must stand in the order of the --port options, whichever module answered first.
    // The frame is the one a PtyModule holds when it is made without arguments, with channel 17 in
    // hex, which is 23.
    const QJsonObject entry = results[static_cast<qsizetype>(i)].toObject();
    EXPECT_EQ(entry["port"].toString().toStdString(), modules[i]->port_name());
    EXPECT_TRUE(entry["ok"].toBool());
    EXPECT_EQ(entry["result"].toObject()["frame"].toString(), "C0 00 00 1A 17 44");
    EXPECT_TRUE(met[i]) << "module " << i << " answered before every module was asked";
  }
}

// A channel that one module's band refuses: no module is written, so that status 2 holds.
TEST(E32ctlMany, AWriteRefusedForOnePortWritesNoneOfThem) {
  // Channel 100 lies within 0-115 for the first module and outside 0-69 for the second. The first
  // could be written on its own, so its being left alone shows that the refusal covers the whole
  // command.
  PtyModule low(emulator::Module::factory(BAND_TABLE[0]));
  PtyModule high(emulator::Module::factory(BAND_TABLE[1]));
  const Outcome r =
      e32ctl({"write", "--channel", "100", "--port", QString::fromStdString(low.port_name()),
              "--port", QString::fromStdString(high.port_name())});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("Channel must be 0-69 for the selected band."), std::string::npos) << r.err;
  // The module that was not at fault gets a message too, so its user learns why it was not
  // written.
  EXPECT_NE(r.err.find("the input for another port was refused"), std::string::npos) << r.err;
  // Each was only read: its record, and its version for its band.
  EXPECT_EQ(settled(low), "C1 C1 C1 C3 C3 C3");
  EXPECT_EQ(settled(high), "C1 C1 C1 C3 C3 C3");

  // The same pair with a channel that both bands allow. The first module holds 60 already; the
  // second goes from 06 to 3C and keeps its own option byte 44.
  const Outcome both =
      e32ctl({"write", "--channel", "60", "--port", QString::fromStdString(low.port_name()),
              "--port", QString::fromStdString(high.port_name())});
  EXPECT_EQ(both.status, 0) << both.err;
  EXPECT_EQ(hex_text(low.params()), "C0 00 00 1A 3C 40");
  EXPECT_EQ(hex_text(high.params()), "C0 00 00 1A 3C 44");
}

TEST(E32ctlMany, OneDeviceNamedTwiceIsRefusedBeforeAnythingIsSent) {
  PtyModule module(emulator::Module::factory(BAND_TABLE[0]));
  QTemporaryDir dir;
  // Comparing the texts of the two --port options would not find this: the link has another path
  // and leads to the same device. The message names the second one, the link, as it was typed.
  const QString link = dir.filePath("module");
  ASSERT_TRUE(QFile::link(QString::fromStdString(module.port_name()), link));
  const Outcome r =
      e32ctl({"read", "--port", QString::fromStdString(module.port_name()), "--port", link});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "e32ctl: --port " + link.toStdString() + " names a device given already\n");
  EXPECT_EQ(settled(module), "");
}

// The three ports end with 0, 1 and 3, and the highest becomes the status of the command. The good
// port's result is printed all the same.
TEST(E32ctlMany, TheWorstStatusWinsAndEachPortSaysItsOwn) {
  PtyModule good(emulator::Module::factory(BAND_TABLE[0]));
  PtyModule silent(emulator::Module::factory(
      BAND_TABLE[0], std::get<emulator::Fault>(emulator::parse_fault("silent"))));
  const QString g = QString::fromStdString(good.port_name());
  const QString s = QString::fromStdString(silent.port_name());
  const Outcome human = e32ctl({"version", "--port", g, "--port", s, "--port", "/dev/ttyE32-none"});
  EXPECT_EQ(human.status, 3);
  // With several ports every line of human output is prefixed with its port, also the second line
  // of the version text.
  EXPECT_EQ(human.out, g.toStdString() +
                           ": Frequency band: 433MHz, Firmware version: 0x27, raw "
                           "features byte: 0x30\n" +
                           g.toStdString() + ": band: 400\n");
  EXPECT_NE(human.err.find("e32ctl: " + s.toStdString() + ": no answer to READ VERSION."),
            std::string::npos);
  // Without the port that cannot be opened the worst status is 1. In JSON both ports have an entry
  // in the order given, with "result" for the one that answered and "error" for the other.
  const Outcome machine = e32ctl({"--json", "version", "--port", g, "--port", s});
  EXPECT_EQ(machine.status, 1);
  const QJsonArray results = json(machine.out).toArray();
  ASSERT_EQ(results.size(), 2);
  EXPECT_TRUE(results[0].toObject()["ok"].toBool());
  EXPECT_EQ(results[0].toObject()["result"].toObject()["band"].toString(), "400");
  // The fallback true makes a missing "ok" fail, where a plain toBool would turn it into false and
  // pass.
  EXPECT_FALSE(results[1].toObject()["ok"].toBool(true));
  EXPECT_TRUE(results[1].toObject()["error"].toString().startsWith("no answer to READ VERSION."));
}

// None of these runs is given a port, so they must work on a machine without an adapter.
TEST(E32ctlAlone, DefaultsHelpAndVersionNeedNoModule) {
  const Outcome d = e32ctl({"defaults", "--band", "900", "--json"});
  EXPECT_EQ(d.status, 0);
  const QJsonObject o = json(d.out).toObject();
  EXPECT_EQ(o["channel"].toInt(), 6);
  EXPECT_EQ(o["fec"].toBool(), true);
  // The twelve settings without the frequency and the frame, which read adds to make fourteen.
  EXPECT_EQ(o.size(), 12);
  EXPECT_EQ(e32ctl({"--version"}).out, "e32ctl " E32_VERSION "\n");
  for (const char* command :
       {"ports", "read", "write", "version", "reset", "defaults", "emulate"}) {
    const Outcome help = e32ctl({command, "--help"});
    EXPECT_EQ(help.status, 0) << command;
    // The usage line must be the first thing printed and name the command asked about, so the
    // general help in its place would fail.
    EXPECT_EQ(help.out.rfind(std::string("Usage: e32ctl [options] ") + command, 0), 0U) << help.out;
    EXPECT_NE(help.out.find("Exit status: 0 done;"), std::string::npos);
  }
  // The pair shows that each command's help lists its own options: --air-rate belongs to write and
  // must not turn up under read.
  EXPECT_NE(e32ctl({"write", "--help"}).out.find("--air-rate"), std::string::npos);
  EXPECT_EQ(e32ctl({"read", "--help"}).out.find("--air-rate"), std::string::npos);
  EXPECT_NE(e32ctl({"emulate", "--help"}).out.find("emulate [--band 400|900]"), std::string::npos);
}

// ---- The virtual module as a user runs it ----------------------------------------------------

class VirtualModule : public ::testing::TestWithParam<int> {};

// The parameter is the signal sent at the end. Until then the process serves several runs of
// e32ctl one after another, so opening and closing the port must not end it, and a write must last
// from one run to the next.
TEST_P(VirtualModule, ServesItsBandUntilSignalledAndRemovesItsLink) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  QProcess emu;
  emu.start(QStringLiteral(E32CTL), {"emulate", "--band", "900", "--link", link});
  // The first line doubles as the sign that the module is ready: the link is followed right after
  // it, so it must exist by the time the line is printed.
  ASSERT_TRUE(emu.waitForReadyRead(5000));
  const std::string first = emu.readLine().toStdString();
  EXPECT_TRUE(std::regex_match(first, std::regex("Virtual module on /dev/pts/[0-9]+\n"))) << first;
  // What is left of the line behind its prefix is the device and the line end, and the link has to
  // point to exactly that device.
  EXPECT_EQ(std::filesystem::read_symlink(link.toStdString()).string() + "\n",
            first.substr(std::string("Virtual module on ").size()));

  const Outcome read = e32ctl({"read", "--port", link, "--json"});
  EXPECT_EQ(read.status, 0) << read.err;
  const QJsonObject o = json(read.out).toObject();
  EXPECT_EQ(o["frame"].toString(), "C0 00 00 1A 06 44");
  EXPECT_EQ(o["band"].toString(), "900");
  // The 900 band starts at 862 MHz, so the factory channel 6 gives 862 + 6 = 868. Channel 69 below
  // is the last one this band has.
  EXPECT_EQ(o["frequency_mhz"].toInt(), 868);
  EXPECT_EQ(e32ctl({"write", "--port", link, "--channel", "69"}).status, 0);
  EXPECT_EQ(json(e32ctl({"read", "--port", link, "--json"}).out).toObject()["channel"].toInt(), 69);

  ::kill(static_cast<pid_t>(emu.processId()), GetParam());
  ASSERT_TRUE(emu.waitForFinished(5000));
  // NormalExit with code 0 means that the process handled the signal and ended by itself. Dying
  // from the signal would be reported as a crash and leave the link behind.
  EXPECT_EQ(emu.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(emu.exitCode(), 0);
  // is_symlink looks at the link itself and does not follow it, so a link left pointing at a
  // device that is gone would still be seen.
  EXPECT_FALSE(std::filesystem::is_symlink(link.toStdString())) << "the link is removed";
}

INSTANTIATE_TEST_SUITE_P(Signals, VirtualModule, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// --link replaces only an earlier virtual module's link: never a file, nor a link elsewhere.
TEST(VirtualModuleLink, WhatIsNotAVirtualModulesLinkIsLeftAlone) {
  // Two things that must survive: a plain file with content, and a symbolic link to a device that
  // is no virtual module.
  QTemporaryDir dir;
  const std::string file = dir.filePath("notes").toStdString();
  std::ofstream(file) << "keep me";
  const std::string other = dir.filePath("by-id").toStdString();
  std::filesystem::create_symlink("/dev/null", other);
  for (const std::string& taken : {file, other}) {
    const Outcome r = e32ctl({"emulate", "--link", QString::fromStdString(taken)});
    EXPECT_NE(r.status, 0) << taken;
    EXPECT_NE(r.err.find("exists and is not a link this module may replace"), std::string::npos)
        << r.err;
  }
  // The content is compared as well as the existence, since a file replaced or emptied by the
  // command would still be there.
  EXPECT_EQ((std::stringstream() << std::ifstream(file).rdbuf()).str(), "keep me");
  EXPECT_EQ(std::filesystem::read_symlink(other), "/dev/null");
}

TEST(VirtualModuleFaults, AFaultTheUserAsksForShapesTheAnswers) {
  QProcess emu;
  emu.start(QStringLiteral(E32CTL), {"emulate", "--fault", "zeros"});
  ASSERT_TRUE(emu.waitForReadyRead(5000));
  // "Virtual module on " is 18 characters long, so what follows is the device path; trimmed has
  // taken off the line end.
  const std::string device = emu.readLine().trimmed().toStdString().substr(18);
  const Outcome r = e32ctl({"read", "--port", QString::fromStdString(device)});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("implausible reply"), std::string::npos) << r.err;
  emu.terminate();
  EXPECT_TRUE(emu.waitForFinished(5000));
  // A fault name that is not known is refused input, status 2, and the command returns rather than
  // starting a healthy module.
  EXPECT_EQ(e32ctl({"emulate", "--fault", "loud"}).status, 2);
}

// The virtual module's late echo, as emulate gives it to try the verify.
TEST(VirtualModuleFaults, ALateEchoIsNoVerifiedWrite) {
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--fault", "late-echo:150"}));
  const Outcome r = e32ctl({"write", "--channel", "10", "--port", link});
  EXPECT_EQ(r.status, 1) << r.out;
  // Neither the change nor the frame contains the word "verified", so finding it anywhere in the
  // output would mean that the echo was taken for the record.
  EXPECT_EQ(r.out.find("verified"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("verify failed: "), std::string::npos) << r.err;
  // A separate read after the failure confirms that the verify was right: the channel is still 60.
  EXPECT_EQ(json(e32ctl({"read", "--json", "--port", link}).out).toObject()["channel"].toInt(), 60);
}

// ---- Stopped in the middle, and threads that cannot start --------------------------------------

// The modem lines as the shim saw them in the e32ctl process: (time, line, asserted).
struct LineChange {
  // Set against signalled_at, which is a steady_clock count. On Linux that clock is the same for
  // all processes, which is what lets a time noted in e32ctl be compared with one noted here.
  std::int64_t at_ns;
  std::string line;
  int asserted;
};

// Runs e32ctl with a preloaded shim that stands in for the modem lines a pseudo-terminal lacks and
// notes their changes in a file. A test arms the module with signal_at, starts the command with
// run, and then reads from the file whether the lines were released and when.
class Stopped : public ::testing::Test {
 protected:
  Stopped() : module(emulator::Module::factory(BAND_TABLE[0])) {
    env.insert("LD_PRELOAD", E32_MODEM_SHIM);
    env.insert("E32_SHIM_REMOTE", "1");
    // The file's path goes to the child in its environment. It lies in this test's temporary
    // folder, so one test cannot read the notes of another.
    env.insert("E32_SHIM_TRACE", trace_file());
  }
  QString trace_file() const { return dir.filePath("lines"); }
  std::string received() const { return settled(module); }
  // Reads the shim's file anew at each call, so it is meant for after the process has ended.
  std::vector<LineChange> changes() const {
    std::vector<LineChange> out;
    std::ifstream in(trace_file().toStdString());
    std::string at;
    std::string what;
    while (in >> at >> what) {
      // A flush entry consists of the time and the word alone. Going on to read two more fields
      // would swallow the start of the next entry.
      if (what == "flush") continue;
      // The error number that follows the state has to be read to stay in step with the fields,
      // but is not kept.
      LineChange c{std::stoll(at), what, 0};
      int error = 0;
      in >> c.asserted >> error;
      out.push_back(c);
    }
    return out;
  }
  std::size_t flushes() const {
    std::ifstream in(trace_file().toStdString());
    std::size_t n = 0;
    // Counts the lines that end in the word flush; the bool adds 1 or 0.
    for (std::string line; std::getline(in, line);) n += line.ends_with(" flush");
    return n;
  }
  // Both lines were asserted, and the last change of each, after `after`, released it.
  void expect_released_after(std::int64_t after) const {
    // One pass for each line keeps its last change and whether it was ever asserted. Without the
    // second check a command that never touched the lines would look as if it had released them.
    const auto all = changes();
    for (const std::string line : {"RTS", "DTR"}) {
      const LineChange* last = nullptr;
      bool asserted = false;
      for (const LineChange& c : all) {
        if (c.line != line) continue;
        asserted = asserted || c.asserted == 1;
        last = &c;
      }
      // An assertion in a helper that returns void leaves just this helper, which is enough to
      // avoid the use of a null pointer below. The test itself goes on.
      ASSERT_NE(last, nullptr) << line;
      EXPECT_TRUE(asserted) << line;
      EXPECT_EQ(last->asserted, 0) << line << " is left asserted";
      EXPECT_GT(last->at_ns, after) << line << " was released before the signal";
    }
  }
  // Signals e32ctl the moment the module takes a frame that starts with `head`; the frame is
  // then answered as the module pleases, or not at all.
  void signal_at(std::uint8_t head, int signal, bool answer) {
    module.set_responder(
        [this, head, signal, answer](const Bytes& frame) -> std::optional<PtyModule::Answer> {
          // Other commands are answered normally, and so are later frames with the same head:
          // signalled_at being set marks that the signal has been given, so it is sent once.
          if (frame[0] != head || signalled_at != 0) return std::nullopt;
          // The time is taken before the signal is sent. Whatever the signal causes is then later
          // than it, as expect_released_after demands.
          signalled_at = std::chrono::steady_clock::now().time_since_epoch().count();
          ::kill(pid.load(), signal);
          // nullopt lets the module act on the frame, so a write is applied. An Answer without
          // bytes keeps e32ctl waiting for a reply.
          if (answer) return std::nullopt;
          return PtyModule::Answer{};  // nothing comes back
        });
  }
  Outcome run(QStringList args) {
    args << "--port" << QString::fromStdString(module.port_name());
    // The callback hands over the process id as soon as the child has started, because the
    // responder needs it while this call is still waiting for the end.
    return e32ctl_in(args, env, [this](pid_t p) { pid = p; });
  }
  QTemporaryDir dir;
  QProcessEnvironment env;
  PtyModule module;
  std::atomic<pid_t> pid{0};
  std::atomic<std::int64_t> signalled_at{0};
};

// The expected status is the shell's convention of 128 plus the signal's number: SIGHUP 1 gives
// 129, SIGINT 2 gives 130 and SIGTERM 15 gives 143.
struct StopSignal {
  int signal;
  int status;
  const char* name;
};

class StoppedRead : public Stopped, public ::testing::WithParamInterface<StopSignal> {};

TEST_P(StoppedRead, ReleasesTheLinesAndEndsWithTheShellsStatus) {
  // The module takes the first read and stays silent, so the signal finds e32ctl in the middle of
  // waiting for a reply.
  signal_at(0xC1, GetParam().signal, false);
  const Outcome r = run({"--auto-drive", "read"});
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  EXPECT_NE(r.err.find(std::string("e32ctl: stopped by ") + GetParam().name + "\n"),
            std::string::npos)
      << r.err;
  // The stored count is turned back into a duration of the same clock. The span runs until the
  // process has ended and been collected, so it is an upper bound for the stop itself.
  const auto signal_to_end = std::chrono::steady_clock::now().time_since_epoch() -
                             std::chrono::steady_clock::duration(signalled_at.load());
  EXPECT_LT(signal_to_end, 1500ms) << "a stop does not wait out the read time-out";
  expect_released_after(signalled_at);
  // The version query, which a successful read sends next, must be missing.
  EXPECT_EQ(received(), "C1 C1 C1") << "nothing is sent after the stop";
}

INSTANTIATE_TEST_SUITE_P(Signals, StoppedRead,
                         ::testing::Values(StopSignal{SIGINT, 130, "SIGINT"},
                                           StopSignal{SIGTERM, 143, "SIGTERM"},
                                           StopSignal{SIGHUP, 129, "SIGHUP"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Stopped, AWriteUnderWayGoesOutWholeAndNothingFollowsIt) {
  // A slow adapter: the signal comes while the frame drains with the lines asserted.
  env.insert("E32_SHIM_SEND_MS", "300");
  // The module is allowed to apply the frame. The stop must let the six bytes out completely,
  // since a module that got half a frame could take the next bytes for the rest of it.
  signal_at(0xC0, SIGINT, true);
  const Outcome r = run({"--auto-drive", "write", "--channel", "10"});
  EXPECT_EQ(r.status, 130) << r.err;
  EXPECT_EQ(hex_text(module.params()), "C0 00 00 1A 0A 40") << "the frame went out whole";
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3 C0 00 00 1A 0A 40") << "and no read-back followed";
  // The command names the step it did not reach, the read-back, so the user can tell that the
  // write was sent and not verified.
  EXPECT_NE(r.err.find("stopped by SIGINT before READ PARAMS was sent"), std::string::npos)
      << r.err;
  expect_released_after(signalled_at);
}

TEST_F(Stopped, AReaderThatWentAwayStopsTheCommandWithStatusOne) {
  module.set_byte_gap(20ms);  // the reader has gone before the reply is complete
  // In `bash -c` the first argument after the script is $0, here the program, and the next is $1,
  // the port. head takes one trace line and ends, which breaks the pipe for the lines that follow;
  // 2>&1 puts the trace into that pipe. PIPESTATUS gives the status of e32ctl rather than of head,
  // and it needs bash.
  const QString command = QStringLiteral(
      "\"$0\" --trace --auto-drive --port \"$1\" read 2>&1 | "
      "head -n 1 >/dev/null; exit ${PIPESTATUS[0]}");
  const Outcome r = e32ctl_in({"-c", command, E32CTL, QString::fromStdString(module.port_name())},
                              env, {}, QStringLiteral("/bin/bash"));
  EXPECT_EQ(r.status, 1) << "SIGPIPE would give 141";
  // There is no signal to compare with, so zero is passed: what matters is that both lines were
  // asserted and ended released.
  expect_released_after(0);
  EXPECT_EQ(received(), "C1 C1 C1") << "the version read is not begun";
}

// An adapter that never sends: the unanswered write is thrown away before the port closes.
TEST_F(Stopped, AWriteThatCannotLeaveIsDiscardedBeforeTheClose) {
  env.insert("E32_SHIM_STUCK", "1");
  // Without the verify the trouble must be reported by the write itself. The message says "may not
  // have left" since e32ctl cannot know how much of the frame got out.
  const Outcome r = run({"write", "--channel", "10", "--no-verify"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("WRITE PARAMS (SAVE) may not have left the adapter: The adapter did not "
                       "send the data within 1507 ms"),
            std::string::npos)
      << r.err;
  EXPECT_GE(flushes(), 1U) << "nothing threw the queued frame away";
}

// ---- Output that cannot be written ------------------------------------------------------------

// Where standard output goes when it cannot be written.
enum class Lost { full_device, closed, gone_reader };
// In the order of the Lost values, which are used as indexes to form the test names. A value added
// to one has to be added to the other at the same place.
constexpr std::array<const char*, 3> LOST_NAMES{"FullDevice", "Closed", "GoneReader"};

// e32ctl with its standard output lost as `how` says; its standard error as it came.
Outcome e32ctl_losing(Lost how, const QStringList& args, int wait_ms = 30000) {
  // The value -1 stays for Lost::closed, where the child gets no standard output at all, and both
  // callbacks below tell the cases apart by it.
  int out = -1;
  // Every write to /dev/full fails with ENOSPC. The close-on-exec flag keeps this extra descriptor
  // out of the program; the copy that dup2 makes in the child does not inherit the flag and stays
  // open.
  if (how == Lost::full_device) out = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  if (how == Lost::gone_reader) {
    // The write end alone is kept, so the first write of the child fails with EPIPE, and SIGPIPE
    // is raised unless the program has dealt with it.
    std::array<int, 2> ends{-1, -1};
    EXPECT_EQ(::pipe2(ends.data(), O_CLOEXEC), 0);
    ::close(ends[0]);  // the reader is gone before the first write
    out = ends[1];
  }
  EXPECT_TRUE(how == Lost::closed || out >= 0);
  // Closed here once the child has its own copy.
  return e32ctl_in(
      args, {},
      [out](pid_t) {
        // For the pipe and the device alike this process has no more use for its descriptor after
        // the start; keeping it would leak one for each case.
        if (out >= 0) ::close(out);
      },
      QStringLiteral(E32CTL), {}, wait_ms,
      [out] {
        // This one runs in the child before the program is started, so the standard output of the
        // test process itself is untouched.
        if (out < 0)
          ::close(STDOUT_FILENO);
        else
          ::dup2(out, STDOUT_FILENO);
      });
}

// What the system says of each.
std::string lost_text(Lost how) {
  // The texts of ENOSPC, EBADF and EPIPE. The switch has no default branch, so the compiler can
  // point out a value of Lost that is not handled.
  switch (how) {
    case Lost::full_device:
      return "No space left on device";
    case Lost::closed:
      return "Bad file descriptor";
    case Lost::gone_reader:
      return "Broken pipe";
  }
  return {};
}

struct PrintingCommand {
  const char* name;
  QStringList args;  // PROFILE stands for a profile file, and with PORT the module is given
};

// The parameter is a pair of a command and a way to lose the output; the fixture supplies the
// module and the profile file that some of the commands need.
class LostOutput : public ::testing::TestWithParam<std::tuple<PrintingCommand, Lost>> {
 protected:
  LostOutput() : module(emulator::Module::factory(BAND_TABLE[0])) {
    std::ofstream(dir.filePath("unit.json").toStdString()) << e32ctl({"defaults", "--json"}).out;
  }
  // Replaces the placeholders of the case by what exists only once the fixture is built. PORT
  // turns into two arguments, the option and the module's name.
  QStringList args() const {
    QStringList args;
    for (const QString& arg : std::get<0>(GetParam()).args) {
      if (arg == "PROFILE")
        args << dir.filePath("unit.json");
      else if (arg == "PORT")
        args << "--port" << QString::fromStdString(module.port_name());
      else
        args << arg;
    }
    return args;
  }
  QTemporaryDir dir;
  PtyModule module;
};

// Every command, whatever the trouble: status 1 and the reason, said once, never a success
// that left nothing behind nor a death by SIGPIPE.
TEST_P(LostOutput, FailsTheCommandWithStatusOneAndSaysWhy) {
  const Lost how = std::get<1>(GetParam());
  const Outcome r = e32ctl_losing(how, args());
  EXPECT_EQ(r.status, 1) << r.err;
  // The reason must come last, so other text may stand before it.
  EXPECT_TRUE(r.err.ends_with("e32ctl: cannot write standard output: " + lost_text(how) + "\n"))
      << r.err;
  // The first and the last place of the text are the same just when it occurs once. It would be
  // there twice if, say, both a print and the flush at the end reported the loss.
  EXPECT_EQ(r.err.find("cannot write standard output"), r.err.rfind("cannot write standard output"))
      << r.err;
}

// Nine commands times three ways to lose the output make 27 cases, with names such as
// ReadJsonFullDevice. They cover commands with a module, with files only and with neither, as well
// as the help and version texts.
INSTANTIATE_TEST_SUITE_P(
    Commands, LostOutput,
    ::testing::Combine(
        ::testing::Values(PrintingCommand{"ReadJson", {"read", "--json", "PORT"}},
                          PrintingCommand{"Write", {"write", "--channel", "10", "PORT"}},
                          PrintingCommand{"CheckJson", {"check", "--json", "PROFILE", "PROFILE"}},
                          PrintingCommand{"Defaults", {"defaults"}},
                          PrintingCommand{"DefaultsJson", {"defaults", "--json"}},
                          PrintingCommand{"PortsJson", {"ports", "--json"}},
                          PrintingCommand{"Help", {"--help"}},
                          PrintingCommand{"CommandHelp", {"read", "--help"}},
                          PrintingCommand{"Version", {"--version"}}),
        ::testing::Values(Lost::full_device, Lost::closed, Lost::gone_reader)),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).name) +
             LOST_NAMES.at(static_cast<std::size_t>(std::get<1>(info.param)));
    });

// The README's `read --json > unit.json` onto a full disk: a file system of its own, filled,
// in a mount namespace of the test's own where the system allows one.
TEST_F(E32ctl, AReadOntoAFullDiskFailsInsteadOfLeavingAnEmptyProfile) {
  QTemporaryDir dir;
  const QString disk = dir.filePath("disk");
  ASSERT_TRUE(QDir().mkdir(disk));
  // $1 is the folder. The size of 8k keeps the disk small enough to be filled in a moment.
  const QString mount = QStringLiteral("mount -t tmpfs -o size=8k e32 \"$1\"");
  // A trial run that mounts and does nothing else. If unshare or mount is not permitted the test
  // is skipped. The mount disappears with its namespace when the shell ends, so the real run has
  // to mount again.
  if (e32ctl_in({"-rm", "sh", "-c", mount, "sh", disk}, {}, {}, QStringLiteral("unshare")).status !=
      0)
    GTEST_SKIP() << "no mount namespace for a small file system here";
  // Here $0 is e32ctl, $1 the folder and $2 the port. cat fills the disk until it fails, which is
  // why a semicolon and not && stands before the read. The shell opens unit.json first, and the
  // status is that of e32ctl as the last command.
  const Outcome r = e32ctl_in(
      {"-rm", "sh", "-c",
       mount + " && cat /dev/zero >\"$1/fill\" 2>/dev/null; \"$0\" read --json --port \"$2\" " +
           ">\"$1/unit.json\"",
       E32CTL, disk, QString::fromStdString(module.port_name())},
      {}, {}, QStringLiteral("unshare"));
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "e32ctl: cannot write standard output: No space left on device\n");
  EXPECT_EQ(received(), "C1 C1 C1 C3 C3 C3") << "the module was read";
}

// Modules on ports of their own, and a limit on how many threads e32ctl may start.
class ThreadLimit : public ::testing::Test {
 protected:
  // `ports` gets two entries for each module, the option and the name, so the name of module i is
  // at 2 * i + 1. The thread limit reaches the child through the preloaded shim and its
  // environment, and does not touch the threads of this process.
  ThreadLimit(int count, const char* threads) {
    for (int i = 0; i < count; ++i) {
      modules.push_back(std::make_unique<PtyModule>(emulator::Module::factory(BAND_TABLE[0])));
      ports << "--port" << QString::fromStdString(modules.back()->port_name());
    }
    env.insert("LD_PRELOAD", E32_THREAD_SHIM);
    env.insert("E32_SHIM_THREADS", threads);
  }
  std::vector<std::unique_ptr<PtyModule>> modules;
  QStringList ports;
  QProcessEnvironment env;
};

// A limit on threads: the ports whose thread did not start fail, and with them every write.
class Starved : public ThreadLimit {
 protected:
  Starved() : ThreadLimit(3, "1") {}  // the first port's thread, and no other
};

// Three ports and one thread: the first is read as usual, and the two others need an entry with
// "ok" false and a reason. An entry left out or left empty would hide a port that was not served.
TEST_F(Starved, APortWithoutAThreadIsAFailureNotANullResult) {
  const Outcome r = e32ctl_in(QStringList{"read", "--json", "--band", "400"} + ports, env);
  EXPECT_EQ(r.status, 1) << r.err;
  const QJsonArray results = json(r.out).toArray();
  ASSERT_EQ(results.size(), 3) << r.out;
  EXPECT_TRUE(results[0].toObject()["ok"].toBool());
  for (int i = 1; i < 3; ++i) {
    const QJsonObject entry = results[i].toObject();
    EXPECT_FALSE(entry["ok"].toBool(true)) << i;
    EXPECT_TRUE(entry["error"].toString().startsWith("could not start a thread for this port"))
        << entry["error"].toString().toStdString();
    // The failed ports must be untouched as well as reported: their modules saw no byte.
    EXPECT_EQ(settled(*modules[static_cast<std::size_t>(i)]), "");
  }
}

// The first port is able to write but has to wait until it is known that the others can too. As
// two of them did not start, it is given up after its read, and its module keeps channel 60.
TEST_F(Starved, AWriteToSeveralPortsWritesNoneWhenOneCannotStart) {
  const Outcome r = e32ctl_in(QStringList{"write", "--channel", "10"} + ports, env);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_NE(r.err.find("another port could not be started. Nothing was written."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(settled(*modules[0]), "C1 C1 C1 C3 C3 C3") << "read, and not written";
  for (const auto& m : modules) EXPECT_EQ(hex_text(m->params()), "C0 00 00 1A 3C 40");
}

// The limit reached partway through many ports, whose threads start one another: the ports
// that a thread which did not start would have started are tried all the same, and each port
// without a thread fails on its own.
class StarvedPartway : public ThreadLimit {
 protected:
  // The first port's thread and the one it starts first.
  StarvedPartway() : ThreadLimit(8, "2") {}
};

// With two threads for eight ports the first two succeed and six fail. The size of the array and
// the port name in each entry show that no port is missing and none is mixed up; for i = 3 the
// name is ports[7].
TEST_F(StarvedPartway, EveryPortIsReadOrFailsAndNoneIsLeftOut) {
  const Outcome r = e32ctl_in(QStringList{"read", "--json", "--band", "400"} + ports, env);
  EXPECT_EQ(r.status, 1) << r.err;
  const QJsonArray results = json(r.out).toArray();
  ASSERT_EQ(results.size(), 8) << r.out;
  for (int i = 0; i < 8; ++i) {
    const QJsonObject entry = results[i].toObject();
    EXPECT_EQ(entry["port"].toString(), ports[2 * i + 1]) << i;
    EXPECT_EQ(entry["ok"].toBool(), i < 2) << i << ": " << entry["error"].toString().toStdString();
    if (i >= 2) {
      EXPECT_TRUE(entry["error"].toString().startsWith("could not start a thread for this port"))
          << i << ": " << entry["error"].toString().toStdString();
    }
    EXPECT_EQ(settled(*modules[static_cast<std::size_t>(i)]), i < 2 ? "C1 C1 C1" : "") << i;
  }
}

TEST_F(StarvedPartway, AWriteToThemAllWritesNone) {
  const Outcome r = e32ctl_in(QStringList{"write", "--channel", "10"} + ports, env);
  EXPECT_EQ(r.status, 1) << r.err;
  // The two ports that got a thread have read record and version and then stopped. The six others
  // have sent nothing, and no module has changed.
  for (std::size_t i = 0; i < modules.size(); ++i) {
    EXPECT_EQ(hex_text(modules[i]->params()), "C0 00 00 1A 3C 40") << i;
    EXPECT_EQ(settled(*modules[i]), i < 2 ? "C1 C1 C1 C3 C3 C3" : "") << i;
  }
}

// ---- Provisioning a batch --------------------------------------------------------------------

// e32ctl provision on one module whose units the test swaps as a technician would: `on_line`
// hears each line of standard output as it comes.
Outcome provision(const QStringList& args, const std::function<void(const std::string&)>& on_line,
                  const std::function<void(pid_t)>& started = {}) {
  // Runs the process directly rather than through e32ctl(), as the test has to react to lines
  // while the batch is still running. `started` is called before the first line is read, so a
  // callback for a line can rely on the process id.
  QProcess p;
  const auto start = std::chrono::steady_clock::now();
  p.start(QStringLiteral(E32CTL), args);
  EXPECT_TRUE(p.waitForStarted(5000));
  if (started) started(static_cast<pid_t>(p.processId()));
  Outcome r;
  // A batch that waits for a swap nobody makes would go on for ever; the limit turns that into a
  // failure.
  const auto limit = start + 60s;
  while (p.state() != QProcess::NotRunning && std::chrono::steady_clock::now() < limit) {
    // Waiting 100 ms at a time lets the loop look at the process state and the clock even when no
    // output comes.
    p.waitForReadyRead(100);
    // Only complete lines are handed on, since on_line looks for words that may arrive in two
    // pieces.
    while (p.canReadLine()) {
      const std::string line = p.readLine().toStdString();
      r.out += line;
      on_line(line);
    }
  }
  EXPECT_TRUE(p.state() == QProcess::NotRunning || p.waitForFinished(5000))
      << "still running after a minute";
  // What came with the end of the process is added to the output but not passed to on_line: there
  // is no batch left that could react to a swap.
  r.out += p.readAllStandardOutput().toStdString();
  r.err = p.readAllStandardError().toStdString();
  // A process killed by a signal gets -1, which no expected status equals.
  r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return r;
}

// Line ends are dropped, a last line without one still counts, and an empty text gives an empty
// vector.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A unit that failed is tried again as it is until it is swapped, and how often that comes
// first depends on the machine's load: a line `failed` takes as a failure right after another
// is dropped, with its unit's number, so that the units after it are counted as if it was not.
std::vector<std::string> without_retries(const std::vector<std::string>& lines,
                                         const std::function<bool(const std::string&)>& failed) {
  // Of several failures in a row the first is kept. Lines "unit 2 not done, unit 3 not done, unit
  // 4 written" become two, units 2 and 4, which is why the tests leave the unit number open after
  // a failure.
  std::vector<std::string> kept;
  for (const auto& line : lines)
    if (kept.empty() || !failed(line) || !failed(kept.back())) kept.push_back(line);
  return kept;
}

bool not_done(const std::string& line) { return line.find(" not done: ") != std::string::npos; }

// A module on one adapter, a profile of the defaults and a place for the report. The test plays
// the technician: swapping() hears the batch ask for the next unit and puts it on the same port.
class Provision : public ::testing::Test {
 protected:
  Provision() : module(emulator::Module::factory(BAND_TABLE[0])) {
    std::ofstream(profile().toStdString()) << e32ctl({"defaults", "--json"}).out;
  }
  QString profile() const { return dir.filePath("unit.json"); }
  // The ending of the name matters: units.csv is written as comma-separated lines with a header,
  // units.jsonl as one JSON object a line.
  QString report(const char* name = "units.csv") const { return dir.filePath(name); }
  // The lines of the report `name`, as they are now.
  std::vector<std::string> report_lines(const char* name = "units.csv") const {
    // Reads the file afresh each time, so it shows what the report holds at the moment of the
    // call.
    return lines_of(
        (std::stringstream() << std::ifstream(report(name).toStdString()).rdbuf()).str());
  }
  QStringList on_module(const QStringList& args) const {
    return QStringList{"provision", profile()} + args +
           QStringList{"--port", QString::fromStdString(module.port_name())};
  }
  // The next unit on the adapter once the tool asks for a swap; `next` gives its module.
  std::function<void(const std::string&)> swapping(
      const std::function<emulator::Module(int)>& next = [](int) {
        return emulator::Module::factory(BAND_TABLE[0]);
      }) {
    // The function given is copied into the callback, so it may be a temporary at the call. `next`
    // gets the number of the swap from 1 on: swap 1 brings the second unit.
    return [this, next](const std::string& line) {
      // The gap of 400ms lets the tool see the old unit go before the new one answers, which is
      // how it tells the two apart when both hold the same settings.
      if (line.find("swap the module") != std::string::npos) module.swap(next(++swaps), 400ms);
    };
  }
  QTemporaryDir dir;
  PtyModule module;
  int swaps = 0;
};

TEST_F(Provision, FiveSwapsGiveFiveConsecutiveAddressesAndFiveReportLines) {
  // Unit i gets address 100 + i, so the five units take 100 to 104 and four swaps are made.
  const Outcome r = provision(
      on_module({"--address-from", "100", "--count", "5", "--report", report()}), swapping());
  EXPECT_EQ(r.status, 0) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 5U) << r.out;
  for (int i = 0; i < 5; ++i) {
    // After the fifth unit the count is reached, so the last line must not ask for another swap.
    const std::string then = i < 4 ? "; swap the module" : "";
    EXPECT_TRUE(std::regex_match(
        out[static_cast<std::size_t>(i)],
        std::regex("unit " + std::to_string(i + 1) + ": address " + std::to_string(100 + i) +
                   " written and verified, [0-9]+\\.[0-9]{3} s" + then)))
        << out[static_cast<std::size_t>(i)];
  }
  const auto rows = report_lines();
  // The header and a line for each of the five units.
  ASSERT_EQ(rows.size(), 6U);
  EXPECT_EQ(rows[0], "time,port,adapter_serial,usb_vid_pid,address,channel,frame,verified");
  for (int i = 0; i < 5; ++i) {
    // Unit 1 has address 100, 64 in hex, and unit 5 has 104, which is 68. The three commas after
    // the port in the pattern enclose the adapter's serial and USB ids, which are empty on a
    // pseudo-terminal.
    const std::string frame = "C0 00 " + hex_byte(static_cast<std::uint8_t>(100 + i)) + " 1A 3C 40";
    EXPECT_TRUE(std::regex_match(rows[static_cast<std::size_t>(i) + 1],
                                 std::regex("[0-9T:Z-]+," + module.port_name() + ",,," +
                                            std::to_string(100 + i) + ",60," + frame + ",true")))
        << rows[static_cast<std::size_t>(i) + 1];
  }
  EXPECT_EQ(hex_text(module.params()), "C0 00 68 1A 3C 40");
}

// Its lines are what the technician follows: once one is lost, the batch ends with the unit
// just done, where it would otherwise wait for a swap that nobody was told of.
TEST_F(Provision, EndsAtTheFirstLineThatCannotBeWritten) {
  // Three units are asked for and nobody swaps the module, so a batch that went on would run into
  // the 10 s limit. The module ends with address 64, 100 in hex, and the reason is printed once.
  const Outcome r =
      e32ctl_losing(Lost::full_device, on_module({"--address-from", "100", "--count", "3"}), 10000);
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.err, "e32ctl: cannot write standard output: No space left on device\n");
  EXPECT_EQ(hex_text(module.params()), "C0 00 64 1A 3C 40") << "the unit before the lost line";
}

TEST_F(Provision, AUnitThatIgnoresTheWriteIsNotCountedAndItsAddressGoesToTheNext) {
  const auto ignoring = std::get<emulator::Fault>(emulator::parse_fault("ignore-write"));
  const Outcome r = provision(
      on_module({"--address-from", "100", "--count", "2", "--report", report("units.jsonl")}),
      swapping([&](int swap) {
        // The first swap puts on the unit that ignores its write; the next one brings a healthy
        // module.
        return emulator::Module::factory(BAND_TABLE[0], swap == 1 ? ignoring : emulator::Fault{});
      }));
  EXPECT_EQ(r.status, 1) << "some unit failed";
  const auto out = without_retries(lines_of(r.out), not_done);
  ASSERT_EQ(out.size(), 3U) << r.out;
  // The verify names both records: the one still held, with address 0, and the one asked for, with
  // 65, which is 101. The failed unit's address is then used for the unit after it, so no address
  // is lost.
  EXPECT_TRUE(
      out[1].starts_with("unit 2: address 101 not done: verify failed: after 3 reads the "
                         "module holds C0 00 00 1A 3C 40, not C0 00 65 1A 3C 40"))
      << out[1];
  EXPECT_TRUE(std::regex_search(out[2], std::regex("^unit [0-9]+: address 101 written and "
                                                   "verified, ")))
      << out[2];
  const auto rows = without_retries(report_lines("units.jsonl"), [](const std::string& row) {
    // The same reduction as for the output, with a row counted as a failure by its "verified"
    // value.
    return json(row).toObject()["verified"] == false;
  });
  ASSERT_EQ(rows.size(), 3U);
  // The report keeps the failed try beside the successful one, so address 101 is in it twice, and
  // only the flag tells which unit has it.
  const std::vector<std::pair<int, bool>> expected{{100, true}, {101, false}, {101, true}};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const QJsonObject row = json(rows[i]).toObject();
    EXPECT_EQ(row["address"].toInt(), expected[i].first) << rows[i];
    EXPECT_EQ(row["verified"].toBool(), expected[i].second) << rows[i];
    EXPECT_EQ(row["port"].toString().toStdString(), module.port_name());
    EXPECT_TRUE(row["adapter_serial"].isNull());
  }
}

// Without --count a batch ends with its addresses: after the unit that took the last one, as
// a batch done, and a unit that failed on the way still makes it a batch with a failure.
struct LastAddress {
  // The name of the case; the fields after it say how the first unit behaves and what the batch
  // must then print and return.
  const char* name;
  bool first_fails;  // the first unit ignores the write
  int status;
  std::vector<std::string> lines;  // patterns, one for each line of standard output
};

void PrintTo(const LastAddress& c, std::ostream* os) { *os << c.name; }

class ProvisionToTheLastAddress : public Provision,
                                  public ::testing::WithParamInterface<LastAddress> {};

TEST_P(ProvisionToTheLastAddress, EndsTheBatchWithoutAnotherUnit) {
  const auto ignoring = std::get<emulator::Fault>(emulator::parse_fault("ignore-write"));
  // Put on before the batch starts, so it is the first unit the tool meets. A gap of 0ms is enough
  // as there is no earlier unit to be seen leaving.
  if (GetParam().first_fails) module.swap(emulator::Module::factory(BAND_TABLE[0], ignoring), 0ms);
  const Outcome r =
      provision(on_module({"--address-from", "65535", "--report", report()}), swapping());
  EXPECT_EQ(r.status, GetParam().status) << r.err;
  const auto all = lines_of(r.out);
  const auto out = without_retries(all, not_done);
  ASSERT_EQ(out.size(), GetParam().lines.size()) << r.out;
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_TRUE(std::regex_match(out[i], std::regex(GetParam().lines[i]))) << out[i];
  // A swap for each unit that failed, and none after the unit that took the last address.
  EXPECT_EQ(swaps, std::count_if(all.begin(), all.end(), not_done))
      << "no unit is asked for past the last address";
  const auto rows = report_lines();
  ASSERT_FALSE(rows.empty());
  // Address 65535 fills both address bytes, FF FF. The last row must be the successful one even
  // where failures came before it.
  EXPECT_TRUE(rows.back().ends_with(",65535,60,C0 FF FF 1A 3C 40,true")) << rows.back();
  EXPECT_EQ(hex_text(module.params()), "C0 FF FF 1A 3C 40");
}

// In both cases the last line explains why the batch stops without a count. In the second the unit
// number is open, since retries of the failed unit use up numbers, and the status is 1 although
// the address was written in the end.
INSTANTIATE_TEST_SUITE_P(
    Batches, ProvisionToTheLastAddress,
    ::testing::Values(LastAddress{"AllDone",
                                  false,
                                  0,
                                  {"unit 1: address 65535 written and verified, [0-9.]+ s",
                                   "the next address, 65536, is past 65535: the batch ends here"}},
                      LastAddress{
                          "AUnitFailedOnTheWay",
                          true,
                          1,
                          {"unit 1: address 65535 not done: verify failed: .*; swap the module",
                           "unit [0-9]+: address 65535 written and verified, [0-9.]+ s",
                           "the next address, 65536, is past 65535: the batch ends here"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Provision, SigintWithinAUnitLeavesNoHalfFrameAndTheReportKeepsEveryFinishedUnit) {
  std::atomic<pid_t> pid{0};
  const auto swap = swapping();
  const Outcome r = provision(
      on_module({"--address-from", "100", "--count", "5", "--report", report()}),
      [&](const std::string& line) {
        // The swap is started first, so the responder set below meets the second unit and not the
        // one just done.
        swap(line);
        if (!line.starts_with("unit 1: ")) return;
        // The second unit is stopped the moment its write has come.
        module.set_responder([&](const Bytes& frame) -> std::optional<PtyModule::Answer> {
          // The signal is sent when the complete frame has arrived, and nullopt lets the module
          // apply it. The batch is thus stopped between the write and its verify.
          if (frame[0] == HEAD_SAVE) ::kill(pid.load(), SIGINT);
          return std::nullopt;
        });
      },
      [&](pid_t p) { pid = p; });
  EXPECT_EQ(r.status, 130) << r.err;
  // Every byte the module took belongs to a whole command.
  Bytes taken = module.received();
  // next_command takes whole commands off the front of `taken` and collects what belongs to none
  // in `skipped`. After the loop both must be empty: bytes left over would be a command cut short,
  // and skipped ones the remains of another.
  Bytes skipped;
  while (emulator::next_command(taken, skipped)) {
  }
  EXPECT_TRUE(taken.empty() && skipped.empty())
      << "left " << hex_text(taken) << ", skipped " << hex_text(skipped);
  EXPECT_NE(hex_text(module.received()).find("C0 00 65 1A 3C 40"), std::string::npos)
      << "the frame went out whole";
  const auto rows = report_lines();
  ASSERT_EQ(rows.size(), 3U);
  EXPECT_TRUE(rows[1].ends_with(",100,60,C0 00 64 1A 3C 40,true")) << rows[1];
  // The stopped unit is in the report too, with "false": its address 101 is on a module, and a
  // report without it would invite a second use of the address.
  EXPECT_TRUE(rows[2].ends_with(",101,60,C0 00 65 1A 3C 40,false")) << "written, not verified";
}

TEST_F(Provision, AnAdapterPulledOutWithinAUnitFailsItAndIsWaitedFor) {
  // The write is taken whole, then the device goes while it is read back.
  auto written = std::make_shared<std::atomic<bool>>(false);
  // The flag is shared and atomic because the responder outlives this test body and answers while
  // the test is waiting. Reads before the write are left to the module; the first one after it
  // gets no bytes and takes the device away.
  module.set_responder([written](const Bytes& frame) -> std::optional<PtyModule::Answer> {
    if (frame[0] == HEAD_SAVE) *written = true;
    if (frame[0] != CMD_READ_PARAMS[0] || !*written) return std::nullopt;
    PtyModule::Answer gone;
    gone.vanish_after = true;
    return gone;
  });
  const std::string waiting =
      "e32ctl: " + module.port_name() + ": the adapter is gone; waiting for it to come back\n";
  // Run by hand instead of with provision(), as this batch does not end by itself: the test has to
  // wait for a text on each of the two outputs and then stop it.
  QProcess p;
  p.start(QStringLiteral(E32CTL), on_module({"--address-from", "100", "--count", "2"}));
  const std::string out = wait_for_text(p, QProcess::StandardOutput, "\n", 10000);
  EXPECT_TRUE(out.starts_with("unit 1: address 100 not done: verify failed: ")) << out;
  EXPECT_FALSE(out.ends_with("; swap the module\n"))
      << "nothing to swap on an adapter that is gone";
  const std::string err = wait_for_text(p, QProcess::StandardError, waiting, 5000);
  EXPECT_TRUE(err.ends_with(waiting)) << err;
  ::kill(static_cast<pid_t>(p.processId()), SIGINT);
  // The wait for the adapter must end at once on a signal, with the usual status of 128 + 2.
  ASSERT_TRUE(p.waitForFinished(5000));
  EXPECT_EQ(p.exitCode(), 130);
}

// A module that answers each read late is given a write's time for every read: for the probe
// too, or the unit just done, still on the adapter, would be taken for gone and then for the
// next unit, and the late answers for those of the reads after them.
TEST_F(Provision, ModulesThatAnswerLateAreWaitedForAsWriteWaits) {
  const auto late = std::get<emulator::Fault>(emulator::parse_fault("late:300"));
  const auto late_unit = [late](int) { return emulator::Module::factory(BAND_TABLE[0], late); };
  // The first unit has to be late as well, so it replaces the healthy one from the fixture before
  // the batch starts.
  module.swap(late_unit(0), 0ms);
  const Outcome r =
      provision(on_module({"--address-from", "100", "--count", "3"}), swapping(late_unit));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), 3U) << r.out;
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_TRUE(out[i].starts_with("unit " + std::to_string(i + 1) + ": address " +
                                   std::to_string(100 + i) + " written and verified, "))
        << out[i];
  // Three units need two swaps. A third swap would mean that the tool had counted a module that
  // was still on the adapter as a new one.
  EXPECT_EQ(swaps, 2) << "one unit for each module put on";
  EXPECT_EQ(hex_text(module.params()), "C0 00 66 1A 3C 40");
}

// A module whose answers cannot be used is no unit: said once for each unit awaited, in the
// words read has for it, and the batch goes on waiting for a good one.
TEST_F(Provision, AModuleThatAnswersImplausiblyIsSaidOnceForEachUnitAwaited) {
  const auto zeros = emulator::Module::factory(
      BAND_TABLE[0], std::get<emulator::Fault>(emulator::parse_fault("zeros")));
  module.swap(zeros, 0ms);
  const QString port = QString::fromStdString(module.port_name());
  // The expected text is taken from read itself, so the two commands cannot drift apart in their
  // wording without this test noticing.
  const std::string said = e32ctl({"read", "--port", port}).err;
  ASSERT_TRUE(said.starts_with("e32ctl: " + module.port_name() +
                               ": implausible reply to READ PARAMS: 00 00 00 00 00 00 ("))
      << said;
  QProcess p;
  p.start(QStringLiteral(E32CTL), on_module({"--address-from", "100", "--count", "2"}));
  std::string err = wait_for_text(p, QProcess::StandardError, said, 10000);
  EXPECT_EQ(err, said);
  // Time for the batch to poll the same bad module several times. A message at every poll would
  // show in the comparison of the whole standard error at the end.
  std::this_thread::sleep_for(1s);  // more reads of it, answered alike
  module.swap(emulator::Module::factory(BAND_TABLE[0]), 0ms);
  std::string out = wait_for_text(p, QProcess::StandardOutput, "; swap the module\n", 10000);
  EXPECT_TRUE(out.starts_with("unit 1: address 100 written and verified, ")) << out;
  // The same bad module while unit 2 is awaited: the message is due once more, because another
  // unit is waited for now.
  module.swap(zeros, 400ms);
  err += wait_for_text(p, QProcess::StandardError, said, 10000);
  std::this_thread::sleep_for(1s);
  module.swap(emulator::Module::factory(BAND_TABLE[0]), 0ms);
  ASSERT_TRUE(p.waitForFinished(10000)) << "no unit 2 once a good module is on";
  EXPECT_EQ(p.exitCode(), 0);
  out += p.readAllStandardOutput().toStdString();
  err += p.readAllStandardError().toStdString();
  // Exactly two copies, one for each unit, and nothing else on standard error.
  EXPECT_EQ(err, said + said);
  const auto lines = lines_of(out);
  ASSERT_EQ(lines.size(), 2U) << out;
  EXPECT_TRUE(lines[1].starts_with("unit 2: address 101 written and verified, ")) << lines[1];
}

// The child's files may grow to `bytes` at most, as on a full disk: a write past it fails
// (EFBIG, with SIGXFSZ ignored), and what fitted stays.
Outcome e32ctl_with_file_limit(const QStringList& args, rlim_t bytes) {
  // The limit is set in the child, just before the program starts, so this process keeps its own.
  // An ignored signal stays ignored across exec, while without that SIGXFSZ would kill e32ctl
  // before it could report the failed write. Pipes are not subject to this limit, so the messages
  // still come through.
  return e32ctl_in(args, {}, {}, QStringLiteral(E32CTL), {}, 30000, [bytes] {
    const rlimit limit{bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  });
}

struct TornReport {
  const char* name;
  const char* file;
  // How many lines stand before the first record: one in CSV, none in JSON lines. The row numbers
  // below are counted from here.
  std::size_t header_lines;
};

void PrintTo(const TornReport& c, std::ostream* os) { *os << c.name; }

class ProvisionTornReport : public Provision, public ::testing::WithParamInterface<TornReport> {};

// A batch whose report could not take its line leaves the record cut short; the next batch's
// records still start lines of their own.
TEST_P(ProvisionTornReport, TheNextBatchStartsALineOfItsOwn) {
  const QString file = report(GetParam().file);
  // One unit for each batch, so the module need not be swapped, and the three batches append to
  // the same file.
  const auto batch = [&](int address) {
    return on_module(
        {"--address-from", QString::number(address), "--count", "1", "--report", file});
  };
  ASSERT_EQ(e32ctl(batch(100)).status, 0);
  const auto size = std::filesystem::file_size(file.toStdString());
  // Room for 20 more bytes is less than a record takes, so the second batch gets just the start of
  // its line into the file.
  const Outcome full = e32ctl_with_file_limit(batch(101), static_cast<rlim_t>(size + 20));
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.err.find("e32ctl: unit 1: cannot write the report: "), std::string::npos)
      << full.err;
  ASSERT_EQ(std::filesystem::file_size(file.toStdString()), size + 20) << "a record cut short";
  ASSERT_EQ(e32ctl(batch(102)).status, 0);
  const auto rows = report_lines(GetParam().file);
  const std::size_t first = GetParam().header_lines;
  // Three records after the header: address 100 whole, address 101 cut short, address 102 whole.
  // For CSV they are rows 1, 2 and 3. Were the third batch to write on directly, its record would
  // be glued to the torn one and there would be a row less.
  ASSERT_EQ(rows.size(), first + 3) << "a line each, the one cut short too";
  // The torn record is ended where it was cut, with none of its 20 characters removed.
  EXPECT_EQ(rows[first + 1].size(), 20U);
  // The two whole records are checked for their frames, 64 (100) before the torn one and 66 (102)
  // after it, to show that neither was damaged.
  for (const std::size_t i : {first, first + 2}) {
    const std::string frame = i == first ? "C0 00 64 1A 3C 40" : "C0 00 66 1A 3C 40";
    if (std::string(GetParam().file).ends_with(".jsonl"))
      EXPECT_EQ(json(rows[i]).toObject()["frame"].toString().toStdString(), frame) << rows[i];
    else
      EXPECT_TRUE(std::regex_match(rows[i], std::regex("[0-9T:Z-]+," + module.port_name() +
                                                       ",,,[0-9]+,60," + frame + ",true")))
          << rows[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Reports, ProvisionTornReport,
                         ::testing::Values(TornReport{"Csv", "units.csv", 1},
                                           TornReport{"JsonLines", "units.jsonl", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A report that is no regular file would hold the batch before anything is sent, a FIFO
// waiting for a reader, or lose every line: refused at once.
TEST_F(Provision, AFifoForTheReportIsRefusedWithoutWaitingForAReader) {
  const QString fifo = dir.filePath("units.csv");
  ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
  // Opening a FIFO for writing blocks until somebody reads it, and here nobody does. The limit of
  // 10 s lets a blocked command fail the test instead of holding it up.
  const Outcome r = e32ctl_in(on_module({"--count", "1", "--report", fifo}), {}, {},
                              QStringLiteral(E32CTL), {}, 10000);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "e32ctl: the report " + fifo.toStdString() + " is not a regular file\n");
  EXPECT_EQ(settled(module), "");
}

// Whether the main thread of `pid` waits in a read of its standard input, within 10 s.
bool waits_on_standard_input(pid_t pid) {
  // Linux shows in /proc/<pid>/syscall the number of the call a task is blocked in, followed by
  // its arguments in hex. A line that starts with the number of read and then 0x0 is a read of
  // descriptor 0, standard input.
  const std::string reading = std::to_string(SYS_read) + " 0x0 ";
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (std::chrono::steady_clock::now() < until) {
    std::string call;
    // The file is opened again for every look. If the process has gone or runs at that moment, the
    // text does not match and the loop tries again.
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/syscall"), call);
    if (call.starts_with(reading)) return true;
    std::this_thread::sleep_for(10ms);
  }
  return false;
}

// Ctrl+C before anything is sent, while the profile is still read, ends as a stop, not as
// refused input.
TEST_F(Provision, SigintWhileTheProfileIsReadEndsWithItsStatus) {
  QProcess p;
  // The profile is `-` and the test neither writes to nor closes the child's standard input, so
  // the child stays blocked in reading it.
  p.start(QStringLiteral(E32CTL), QStringList{"provision", "-", "--count", "1", "--port",
                                              QString::fromStdString(module.port_name())});
  ASSERT_TRUE(p.waitForStarted(5000));
  const auto pid = static_cast<pid_t>(p.processId());
  // Signalling earlier could hit the program before it has set up its handling of signals, and the
  // test would then say nothing about the read.
  ASSERT_TRUE(waits_on_standard_input(pid));
  ::kill(pid, SIGINT);
  ASSERT_TRUE(p.waitForFinished(5000));
  EXPECT_EQ(p.exitCode(), 130);
  EXPECT_EQ(p.readAllStandardError().toStdString(), "e32ctl: stopped by SIGINT\n");
  EXPECT_EQ(settled(module), "");
}

// e32ctl emulate, linked in the test's own folder, and a profile of the factory defaults.
class ProvisionVirtual : public ::testing::Test {
 protected:
  // `link` and `profile` take their values from `dir`, so the folder has to be declared before
  // them, as members are initialised in the order of declaration.
  ProvisionVirtual() { std::ofstream(profile.toStdString()) << e32ctl({"defaults", "--json"}).out; }
  QTemporaryDir dir;
  const QString link = dir.filePath("e32");
  const QString profile = dir.filePath("unit.json");
  // Each unit stays long enough for a read that nothing answers, the next poll and a whole write,
  // on the slowest build too: a unit swapped in the middle of its write fails, as it should.
  const QString swap_period = QStringLiteral("4000");
};

// The README's flow: units swapped by the virtual module itself.
TEST_F(ProvisionVirtual, TheVirtualModuleSwapsItsUnitsForTheLoop) {
  QProcess emu;
  emu.start(QStringLiteral(E32CTL), {"emulate", "--swap-every", swap_period, "--link", link});
  // The first line of the emulator means that its link is in place; starting the batch before it
  // could meet a port that does not exist.
  ASSERT_TRUE(emu.waitForReadyRead(5000));
  const Outcome r = e32ctl(
      {"provision", profile, "--address-from", "9", "--count", "2", "--port", link, "--json"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto rows = lines_of(r.out);
  ASSERT_EQ(rows.size(), 2U) << r.out;
  // The addresses count up from 9, so the second is 0A in hex. With --json the lines of a batch
  // are one object for each unit.
  EXPECT_EQ(json(rows[0]).toObject()["frame"].toString(), "C0 00 09 1A 3C 40");
  EXPECT_EQ(json(rows[1]).toObject()["frame"].toString(), "C0 00 0A 1A 3C 40");
  emu.terminate();
  EXPECT_TRUE(emu.waitForFinished(5000));
}

// Units off the shelf may all hold the profile already: each unit seen gone and then answering
// is the next, whatever it holds.
TEST_F(ProvisionVirtual, UnitsThatHoldTheProfileAlreadyAreEachTheNextUnit) {
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--swap-every", swap_period}));
  // No --address-from is given, so all three units get the profile's address 0 and hold the same
  // record. The tool cannot tell the units by their content.
  const Outcome r = e32ctl({"--port", link, "provision", profile, "--count", "3"});
  EXPECT_EQ(r.status, 0) << r.err;
  const auto lines = lines_of(r.out);
  ASSERT_EQ(lines.size(), 3U) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_TRUE(std::regex_match(lines[i], std::regex("unit " + std::to_string(i + 1) +
                                                      ": address 0 written and verified, "
                                                      "[0-9.]+ s(; swap the module)?")))
        << lines[i];
}

// The emulator's late answers, as write and provision both take them.
TEST_F(ProvisionVirtual, AModuleThatAnswersLateIsProvisionedAsItIsWritten) {
  Emulator emu;
  ASSERT_TRUE(emu.start(link, {"--fault", "late:300"}));
  // The same late module is first written on its own, to channel 61. This makes the next frame
  // telling: it has 3C, 60, from the profile again and the new address 5.
  const Outcome write = e32ctl({"--port", link, "write", "--band", "400", "--channel", "61"});
  EXPECT_EQ(write.status, 0) << write.err;
  const Outcome r =
      e32ctl({"--port", link, "provision", profile, "--address-from", "5", "--count", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("unit 1: address 5 written and verified, ")) << r.out;
  EXPECT_EQ(json(e32ctl({"--port", link, "read", "--json"}).out).toObject()["frame"].toString(),
            "C0 00 05 1A 3C 40");
}

// The adapter itself pulled out, and plugged back in: the emulator ended, and a new one started
// on the same link, as a USB adapter's device goes and comes back under its name.
class ProvisionAdapterGone : public ::testing::Test {
 protected:
  ProvisionAdapterGone() {
    std::ofstream(profile.toStdString()) << e32ctl({"defaults", "--json"}).out;
  }
  // A test that fails half-way may leave the batch waiting for its adapter for ever, so it is
  // killed and collected here.
  ~ProvisionAdapterGone() override {
    if (batch.state() == QProcess::NotRunning) return;
    batch.kill();
    batch.waitForFinished(5000);
  }
  // Starts a batch of two on the adapter and pulls the adapter out once unit 1 is done; true
  // when the batch then said that it waits for the adapter.
  bool start_and_pull_out() {
    // The order is fixed: the emulator has to create the link before the batch opens it, and it is
    // ended only after the line for unit 1 has come. Ending it stands for pulling the plug.
    if (!adapter->start(link)) return false;
    batch.start(QStringLiteral(E32CTL),
                {"--port", link, "provision", profile, "--address-from", "10", "--count", "2"});
    out = wait_for_text(batch, QProcess::StandardOutput, "\n", 10000);
    EXPECT_TRUE(out.starts_with("unit 1: address 10 written and verified, ")) << out;
    adapter->process.terminate();
    EXPECT_TRUE(adapter->process.waitForFinished(5000));
    err = wait_for_text(batch, QProcess::StandardError, "\n", 5000);
    // All of standard error so far is compared, so anything printed before that line makes this
    // return false.
    return err == gone_line();
  }
  [[nodiscard]] std::string gone_line() const {
    return "e32ctl: " + link.toStdString() + ": the adapter is gone; waiting for it to come back\n";
  }
  QTemporaryDir dir;
  QString link = dir.filePath("jig");
  QString profile = dir.filePath("unit.json");
  // Held by pointer because the test puts a new emulator in the place of the old one.
  std::unique_ptr<Emulator> adapter = std::make_unique<Emulator>();
  QProcess batch;
  std::string out;
  std::string err;
};

TEST_F(ProvisionAdapterGone, IsSaidOnceAndTheBatchGoesOnWhenItIsBack) {
  ASSERT_TRUE(start_and_pull_out()) << err;
  std::this_thread::sleep_for(1s);  // some polls of an adapter that is not there
  // The new emulator starts with a factory module under the same link, but on a device of its own.
  // Address 11 can get there only if the batch opens the link again.
  adapter = std::make_unique<Emulator>();
  ASSERT_TRUE(adapter->start(link));
  ASSERT_TRUE(batch.waitForFinished(10000)) << "no unit 2 on the adapter plugged back in";
  EXPECT_EQ(batch.exitCode(), 0);
  out += batch.readAllStandardOutput().toStdString();
  err += batch.readAllStandardError().toStdString();
  const auto lines = lines_of(out);
  ASSERT_EQ(lines.size(), 2U) << out;
  EXPECT_TRUE(lines[1].starts_with("unit 2: address 11 written and verified, ")) << lines[1];
  // The whole standard error of the batch: one line for the loss, in spite of the polls in
  // between, and one for the return.
  EXPECT_EQ(err, gone_line() + "e32ctl: " + link.toStdString() + ": the adapter is back\n");
  const Outcome read = e32ctl({"--port", link, "read", "--json"});
  EXPECT_EQ(json(read.out).toObject()["address"].toInt(), 11) << "written through the new port";
}

TEST_F(ProvisionAdapterGone, SigintStopsTheWaitForIt) {
  ASSERT_TRUE(start_and_pull_out()) << err;
  ::kill(static_cast<pid_t>(batch.processId()), SIGINT);
  ASSERT_TRUE(batch.waitForFinished(5000));
  EXPECT_EQ(batch.exitCode(), 130);
  // The line about the lost adapter has been read already by start_and_pull_out, so the stop
  // message is all that is left.
  EXPECT_EQ(batch.readAllStandardError().toStdString(), "e32ctl: stopped by SIGINT\n");
  // Adding the rest of the output changes nothing, which means that the rest is empty.
  EXPECT_EQ(out + batch.readAllStandardOutput().toStdString(), out) << "no unit 2";
}

// Several ports are one unit each, written in a single round without swaps. The addresses go by
// the order of the --port options: 7, 10, 13 and 16, or 07, 0A, 0D and 10 in hex.
TEST(ProvisionMany, FourPortsGetFourAddressesInTheirOrder) {
  QTemporaryDir dir;
  const QString profile = dir.filePath("unit.json");
  // A profile may hold a single setting: the rest of the frame, 1A and 40, is the module's own.
  std::ofstream(profile.toStdString()) << R"({"channel": 10})";
  std::vector<std::unique_ptr<PtyModule>> modules;
  QStringList args{"provision", profile, "--address-from", "7", "--address-step", "3"};
  for (int i = 0; i < 4; ++i) {
    modules.push_back(std::make_unique<PtyModule>(emulator::Module::factory(BAND_TABLE[0])));
    args << "--port" << QString::fromStdString(modules.back()->port_name());
  }
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 0) << r.err;
  for (std::size_t i = 0; i < 4; ++i) {
    const int address = 7 + 3 * static_cast<int>(i);
    EXPECT_EQ(hex_text(modules[i]->params()),
              "C0 00 " + hex_byte(static_cast<std::uint8_t>(address)) + " 1A 0A 40");
    EXPECT_NE(r.out.find(modules[i]->port_name() + ": address " + std::to_string(address) +
                         " written and verified\n"),
              std::string::npos)
        << r.out;
  }
}

// Settings of another band than a unit's end the batch at that unit, which is not written:
// refused, when no unit came before it.
struct BandOfAUnit {
  // The name of the case; `profile_band` below is the band for which the test makes its profile.
  const char* name;
  const char* profile_band;
  std::size_t next_band;  // of BAND_TABLE: the units put on after the first, of the 400 band
  int status;
  std::vector<std::string> lines;  // patterns, one for each line of standard output
  std::string held;                // what the unit on the adapter holds at the end
  std::size_t rows;                // of the report, its header with them
};

void PrintTo(const BandOfAUnit& c, std::ostream* os) { *os << c.name; }

class ProvisionOfAnotherBand : public Provision,
                               public ::testing::WithParamInterface<BandOfAUnit> {};

TEST_P(ProvisionOfAnotherBand, EndsTheBatchAtTheUnitAndWritesNothingToIt) {
  const BandOfAUnit& c = GetParam();
  // Opening the file for writing empties it, so this replaces the default profile that the fixture
  // has put there.
  std::ofstream(profile().toStdString())
      << e32ctl({"defaults", "--band", c.profile_band, "--json"}).out;
  const Outcome r =
      provision(on_module({"--address-from", "100", "--count", "3", "--report", report()}),
                swapping([&](int) { return emulator::Module::factory(BAND_TABLE[c.next_band]); }));
  EXPECT_EQ(r.status, c.status) << r.err;
  const auto out = lines_of(r.out);
  ASSERT_EQ(out.size(), c.lines.size()) << r.out;
  for (std::size_t i = 0; i < out.size(); ++i)
    EXPECT_TRUE(std::regex_match(out[i], std::regex(c.lines[i]))) << out[i];
  // The unit that was refused is the one on the adapter at the end, and it must still hold its
  // factory record.
  EXPECT_EQ(hex_text(module.params()), c.held);
  const auto rows = report_lines();
  EXPECT_EQ(rows.size(), c.rows);
}

// The status depends on what came before: 2 as for refused input when the very first unit does not
// fit, 1 when a unit has been written already. A refused unit gets no row, so the report has just
// its header in the first case and the header with unit 1 in the second.
INSTANTIATE_TEST_SUITE_P(
    Batches, ProvisionOfAnotherBand,
    ::testing::Values(
        BandOfAUnit{"TheFirstUnit",
                    "900",
                    0,
                    2,
                    {"unit 1: not done: the module's band is 400 \\(frequency band "
                     "433MHz\\), not 900 as the profile or --band gives\\. Nothing was "
                     "written\\."},
                    "C0 00 00 1A 3C 40",
                    1},
        BandOfAUnit{"ALaterUnit",
                    "400",
                    1,
                    1,
                    {"unit 1: address 100 written and verified, [0-9.]+ s; swap the module",
                     "unit 2: not done: the module's band is 900 \\(frequency band "
                     "868MHz\\), not 400 as the profile or --band gives\\. Nothing was "
                     "written\\."},
                    "C0 00 00 1A 06 44",
                    2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Provision, UnitsWhoseBandCannotBeReadAreWrittenAndThatIsSaidOnce) {
  module.set_responder([](const Bytes& frame) -> std::optional<PtyModule::Answer> {
    if (frame[0] == 0xC3) return PtyModule::Answer{{0x00, 0x00, 0x00, 0x00}};
    return std::nullopt;
  });
  const Outcome r = provision(on_module({"--address-from", "100", "--count", "2"}), swapping());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(lines_of(r.out).size(), 2U) << r.out;
  // Two units are written, but the exact comparison allows the note once: repeated for every unit
  // of a long batch it would bury other messages.
  EXPECT_EQ(r.err,
            "e32ctl: the module's band could not be read (implausible reply to READ VERSION: 00 "
            "00 00 00 (all bytes are zero)): the 400 band's settings are written without a check "
            "of the band\n");
}

TEST(ProvisionMany, AProfileOfAnotherBandThanOnePortsWritesNoneOfThem) {
  QTemporaryDir dir;
  const QString profile = dir.filePath("unit.json");
  std::ofstream(profile.toStdString()) << e32ctl({"defaults", "--band", "900", "--json"}).out;
  // The 900 profile suits the second module and not the first. Both are read before either is
  // written, so the mismatch of one can hold back the other.
  PtyModule low(emulator::Module::factory(BAND_TABLE[0]));
  PtyModule high(emulator::Module::factory(BAND_TABLE[1]));
  const Outcome r = e32ctl({"provision", profile, "--address-from", "7", "--port",
                            QString::fromStdString(low.port_name()), "--port",
                            QString::fromStdString(high.port_name())});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_NE(r.err.find("e32ctl: " + low.port_name() +
                       ": the module's band is 400 (frequency band 433MHz), not 900"),
            std::string::npos)
      << r.err;
  // The module that would have fitted is told that another port was the reason, and its record
  // stays 06 44 as it left the factory.
  EXPECT_NE(r.err.find("e32ctl: " + high.port_name() +
                       ": the input for another port was refused. Nothing was written."),
            std::string::npos)
      << r.err;
  EXPECT_EQ(settled(low), "C1 C1 C1 C3 C3 C3");
  EXPECT_EQ(settled(high), "C1 C1 C1 C3 C3 C3");
  EXPECT_EQ(hex_text(high.params()), "C0 00 00 1A 06 44");
}

// A command line that must be refused before a module is asked anything, with the number of ports
// to give it.
struct RefusedBatch {
  const char* name;
  QStringList args;
  int ports;
  const char* error;
};

class ProvisionRefused : public ::testing::TestWithParam<RefusedBatch> {};

TEST_P(ProvisionRefused, SendsNothing) {
  QTemporaryDir dir;
  const QString profile = dir.filePath("unit.json");
  // An empty object is a profile that sets nothing, so the refusal can come from the options under
  // test alone.
  std::ofstream(profile.toStdString()) << "{}";
  std::vector<std::unique_ptr<PtyModule>> modules;
  QStringList args = QStringList{"provision", profile} + GetParam().args;
  for (int i = 0; i < GetParam().ports; ++i) {
    modules.push_back(std::make_unique<PtyModule>(emulator::Module::factory(BAND_TABLE[0])));
    args << "--port" << QString::fromStdString(modules.back()->port_name());
  }
  const Outcome r = e32ctl(args);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find(GetParam().error), std::string::npos) << r.err;
  // Every module is checked, since with two ports the first one's address is still valid and could
  // have been written.
  for (const auto& m : modules) EXPECT_EQ(settled(*m), "");
}

// The last address is worked out before the start: 65534 with 3 units ends at 65534 + 2 = 65536,
// one too many. Ports count in the same way, so two ports from 65535 reach 65536 too. The report
// is opened before the first command, so a bad path cannot cost a unit that was written without a
// record.
INSTANTIATE_TEST_SUITE_P(
    Inputs, ProvisionRefused,
    ::testing::Values(
        RefusedBatch{"CountPastTheLastAddress",
                     {"--address-from", "65534", "--count", "3"},
                     1,
                     "3 units from address 65534 in steps of 1 would reach 65536, past 65535"},
        RefusedBatch{"PortsPastTheLastAddress",
                     {"--address-from", "65535"},
                     2,
                     "2 units from address 65535 in steps of 1 would reach 65536, past 65535"},
        RefusedBatch{"AddressOutOfRange",
                     {"--address-from", "70000"},
                     1,
                     "--address-from takes a whole number from 0 to 65535, not '70000'"},
        RefusedBatch{
            "StepWithoutStart", {"--address-step", "2"}, 1, "--address-step needs --address-from"},
        RefusedBatch{"ReportThatCannotBeOpened",
                     {"--report", "/nonexistent/dir/r.csv"},
                     1,
                     "cannot open the report /nonexistent/dir/r.csv"},
        RefusedBatch{"ReportThatIsADevice",
                     {"--report", "/dev/null"},
                     1,
                     "the report /dev/null is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e32::testing
