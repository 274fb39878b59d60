// e32ctl on virtual modules within its own process, named by --port alone: every command that
// talks to a module, the check and the link test between two of them on one air, and the names
// it refuses; no hardware and no pseudo-terminal. Each run has modules of its own.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <regex>

#include "tests/support/e32ctl_process.hpp"

namespace e32::testing {
namespace {

// Serves as a regular expression in the read case and as literal text in the test of separate
// runs, so it must stay free of regex characters other than the dots, which also match themselves.
// The figures agree with each other: 3C in the frame is channel 60, and 410 MHz plus 60 steps of 1
// MHz gives 470.
const std::string kRead400 =
    "band: 400\nsave: true\naddress: 0\nchannel: 60\nuart_baud: 9600\nparity: 8N1\n"
    "air_rate: 2.4k\ntx_power_dbm: 20\ntransmit_mode: transparent\nio_drive: push-pull\n"
    "fec: false\nwake_up_ms: 250\nfrequency_mhz: 470\nframe: C0 00 00 1A 3C 40\n";

// One run of e32ctl and all that it must leave behind. An empty pattern is a demand too: it
// matches an empty stream alone, so a successful case with err "" fails on any warning.
struct VirtualCase {
  const char* name;
  QStringList args;
  // The exit status: in the rows below 0 is a command that did its work, 1 a check or link test
  // that ran but found no way through, and 3 a port that could not be opened.
  int status;
  // For example, write_and_verify asks for address 4660, which is 1234 in hex, and channel 10,
  // which is 0A, so the frame is C0 12 34 1A 0A 40. With --no-save the frame sent starts with C2,
  // yet the one read back starts with C0.
  std::string out;  // a regular expression for all of standard output
  std::string err;  // and for all of standard error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VirtualCase. Without it a failing case would be printed as a dump of the object's bytes.
void PrintTo(const VirtualCase& c, std::ostream* os) { *os << c.name; }

class VirtualCommand : public ::testing::TestWithParam<VirtualCase> {};

// Runs the command once and compares status, output and errors separately, with EXPECT throughout,
// so one failure still shows the other two. Where the status is wrong, both streams are printed,
// since the reason may be in either.
TEST_P(VirtualCommand, ReachesTheModulesByNameAlone) {
  const VirtualCase& c = GetParam();
  const Outcome r = e32ctl(c.args);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // regex_match must consume the whole text, unlike regex_search, so an extra line fails the case.
  // The dot does not match a newline in this grammar, which is why the patterns write [\s\S]* to
  // run over several lines and [^\n]* to stay within one.
  EXPECT_TRUE(std::regex_match(r.out, std::regex(c.out))) << r.out;
  EXPECT_TRUE(std::regex_match(r.err, std::regex(c.err))) << r.err;
}

// Regular expressions: what a person reads, with (, ), . and + escaped.
INSTANTIATE_TEST_SUITE_P(
    Cases, VirtualCommand,
    ::testing::Values(
        VirtualCase{"read", {"--port", "virtual", "read"}, 0, kRead400, ""},
        VirtualCase{"read_json",
                    {"--port", "virtual:1", "--json", "read"},
                    0,
                    R"([\s\S]*"frame": "C0 00 00 1A 3C 40",[\s\S]*"frequency_mhz": 470[\s\S]*)",
                    ""},
        VirtualCase{
            "read_900",
            {"--port", "virtual:900", "read"},
            0,
            "band: 900\n[\\s\\S]*channel: 6\n[\\s\\S]*fec: true\n[\\s\\S]*frequency_mhz: 868\n"
            "frame: C0 00 00 1A 06 44\n",
            ""},
        VirtualCase{"version",
                    {"--port", "virtual", "version"},
                    0,
                    "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30\n"
                    "band: 400\n",
                    ""},
        VirtualCase{"version_900",
                    {"--port", "virtual:900:3", "version"},
                    0,
                    "Frequency band: 868MHz, Firmware version: 0x27, raw features byte: 0x30\n"
                    "band: 900\n",
                    ""},
        VirtualCase{"write_and_verify",
                    {"--port", "virtual", "write", "--channel", "10", "--address", "4660"},
                    0,
                    "address: 0 -> 4660\nchannel: 60 -> 10\nframe: C0 12 34 1A 0A 40\n"
                    "written \\(SAVE\\)\nverified: the module holds C0 12 34 1A 0A 40\n",
                    ""},
        VirtualCase{
            "write_auto_drive_no_save",
            {"--port", "virtual:900", "--auto-drive", "write", "--channel", "9", "--no-save"},
            0,
            "channel: 6 -> 9\nframe: C2 00 00 1A 09 44\nwritten \\(NO-SAVE\\)\n"
            "verified: the module holds C0 00 00 1A 09 44\n",
            ""},
        VirtualCase{
            "write_two",
            {"--port", "virtual:1", "--port", "virtual:2", "write", "--channel", "11"},
            0,
            "virtual:1: channel: 60 -> 11\n[\\s\\S]*virtual:1: verified: the module holds C0 "
            "00 00 1A 0B 40\n[\\s\\S]*virtual:2: verified: the module holds C0 00 00 1A 0B "
            "40\n",
            ""},
        VirtualCase{"reset", {"--port", "virtual", "reset"}, 0, "reset sent\n", ""},
        VirtualCase{"reset_wait_aux",
                    {"--port", "virtual", "--auto-drive", "reset", "--wait-aux", "dsr"},
                    0,
                    "reset sent\nAUX high after [0-9]+ ms \\(DSR\\)\n",
                    ""},
        VirtualCase{"check",
                    {"--port", "virtual:1", "--port", "virtual:2", "check"},
                    0,
                    "virtual:1 -> virtual:2: yes\nvirtual:2 -> virtual:1: yes\n",
                    ""},
        VirtualCase{"check_bands",
                    {"--port", "virtual", "--port", "virtual:900", "check"},
                    1,
                    "virtual -> virtual:900: no: the bands differ[^\n]*\n"
                    "virtual:900 -> virtual: no: the bands differ[^\n]*\n",
                    ""},
        VirtualCase{"link_test",
                    {"--port", "virtual:1", "--port", "virtual:2", "--auto-drive", "link-test",
                     "--count", "3"},
                    0,
                    "virtual:1 -> virtual:2: 3 sent, 3 received, 0 lost, 0 corrupted, 0 "
                    "duplicated\n  latency ms: [^\n]*\n"
                    "virtual:2 -> virtual:1: 3 sent, 3 received, 0 lost, 0 corrupted, 0 "
                    "duplicated\n  latency ms: [^\n]*\n",
                    ""},
        // As a wired module opened: both lines asserted, Mode 3, where probes are no commands.
        VirtualCase{"link_test_in_mode_3",
                    {"--port", "virtual:1", "--port", "virtual:2", "link-test", "--count", "1",
                     "--one-way"},
                    1,
                    "virtual:1 -> virtual:2: 1 sent, 0 received, 1 lost[\\s\\S]*nothing arrived: "
                    "are both in Mode 0[\\s\\S]*",
                    ""},
        VirtualCase{"refused_name",
                    {"--port", "virtual:0", "read"},
                    3,
                    "",
                    "e32ctl: virtual:0: cannot open the port: no virtual module has this name; "
                    "the names are virtual, virtual:900, virtual:N, virtual:900:N, "
                    "virtual:MODEL or virtual:MODEL:N \\(N from 1 to 99\\)\n"},
        VirtualCase{"one_module_two_names",
                    {"--port", "virtual", "--port", "virtual:1", "version"},
                    3,
                    "[\\s\\S]*",
                    "e32ctl: virtual(:1)?: cannot open the port: this program has that virtual "
                    "module open already, by this name or another \\(virtual is virtual:1, "
                    "virtual:900 is virtual:900:1\\)\n"}),
    [](const ::testing::TestParamInfo<VirtualCase>& info) { return info.param.name; });

// Covers the two ways addresses are handed out. With one port and a count, units are numbered and
// take addresses from the first one up. With several ports and no count, each port gets one
// address in the order given: 7 for virtual:1 and 8 for virtual:2.
TEST(VirtualModules, ProvisionWritesOneUnitOrOneAddressEachPort) {
  QTemporaryDir dir;
  const QString profile = dir.filePath("unit.json");
  QFile file(profile);
  // Fatal, because without a profile on disk both runs below would fail for a reason that has
  // nothing to do with provisioning.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"band": "400", "channel": 23})");
  // Closing flushes QFile's buffer. The profile is read through its path by e32ctl, which could
  // otherwise find it empty or cut short.
  file.close();
  const Outcome one =
      e32ctl({"--port", "virtual", "provision", profile, "--address-from", "5", "--count", "1"});
  EXPECT_EQ(one.status, 0) << one.err;
  // The line ends with the seconds the unit took, which differ from run to run, so a pattern takes
  // the place of an exact comparison.
  EXPECT_TRUE(
      std::regex_match(one.out, std::regex("unit 1: address 5 written and verified, [0-9.]+ s\n")))
      << one.out;
  // The same profile again, starting at another address. These lines carry no elapsed time and can
  // be compared exactly, which also fixes the order of the ports in the output.
  const Outcome two = e32ctl(
      {"--port", "virtual:1", "--port", "virtual:2", "provision", profile, "--address-from", "7"});
  EXPECT_EQ(two.status, 0) << two.err;
  EXPECT_EQ(
      two.out,
      "virtual:1: address 7 written and verified\nvirtual:2: address 8 written and verified\n");
}

TEST(VirtualModules, EachRunHasModulesOfItsOwnAndNoneIsListedAmongThePorts) {
  // This write saves, as no --no-save is given, so a module shared between runs would show channel
  // 10 to the next one. It is fatal on failure: if nothing was written, reading the defaults
  // afterwards would prove nothing.
  ASSERT_EQ(e32ctl({"--port", "virtual", "write", "--channel", "10"}).status, 0);
  EXPECT_EQ(e32ctl({"--port", "virtual", "read"}).out, kRead400) << "the factory defaults again";
  // The JSON form is searched as plain text, so the word may not turn up in any part of an entry,
  // whether name or description.
  const Outcome ports = e32ctl({"--json", "ports"});
  EXPECT_EQ(ports.status, 0);
  EXPECT_EQ(ports.out.find("virtual"), std::string::npos) << ports.out;
}

// The names have to be found from the general help as well as from the help of single commands,
// which are separate texts and can fall out of step when the naming changes.
TEST(VirtualModules, TheHelpNamesThem) {
  const Outcome help = e32ctl({"--help"});
  EXPECT_NE(help.out.find("virtual:900:N"), std::string::npos) << help.out;
  const Outcome read = e32ctl({"read", "--help"});
  EXPECT_NE(read.out.find("virtual:900"), std::string::npos) << read.out;
  const Outcome link_test = e32ctl({"link-test", "--help"});
  EXPECT_NE(link_test.out.find("--port virtual"), std::string::npos) << link_test.out;
}

}  // namespace
}  // namespace e32::testing
