// The e32ctl process given awkward input: files that are no profile, profiles with many
// faults, names that are not UTF-8, and the texts a person reads on a terminal.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "link/serial_port.hpp"
#include "tests/support/e32ctl_process.hpp"
#include "tests/support/pty_module.hpp"

namespace e32::testing {
namespace {

namespace fs = std::filesystem;

// Runs the e32ctl program as a child process on awkward input and checks its exit status, its
// standard output and its standard error. Tests write their files into a temporary folder first,
// since the program reads them by path, and a PtyModule stands behind the port where a test must
// show what reached the module. Names that are not UTF-8 travel as octal escapes through a shell,
// because a QString could not carry their bytes. For the port table, forkpty gives the program a
// terminal, as its output there differs from that on a pipe.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// A newline at the end of the text adds no empty last line, and empty text gives no lines at all.
// Blank lines in between are kept, and the help test needs them to find where the command list
// ends.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_file(const fs::path& path, const std::string& text) {
  // The stream is a temporary, so the file is flushed and closed when this statement ends, before
  // a test starts the process that reads it.
  std::ofstream(path, std::ios::binary) << text;
}

// A shell word that printf's %b turns back into exactly these bytes.
std::string octal_word(const std::string& bytes) {
  std::string word;
  for (const char c : bytes) {
    // A plain char may be signed: byte E9 would then be negative, which std::isalnum must not be
    // given and which %03o would print as a far longer number.
    const auto b = static_cast<unsigned char>(c);
    // Quotes, spaces, backslashes and percent signs all fall to the octal branch, so the word can
    // stand between single quotes in the script.
    if (std::isalnum(b) != 0 || c == '/' || c == '.' || c == '-' || c == '_') {
      word += c;
    } else {
      std::array<char, 8> octal{};
      // Byte E9 is octal 351 and becomes \0351. The width is fixed at three digits so that a digit
      // following in the name is not taken into the escape; five characters and the terminator fit
      // the array.
      std::snprintf(octal.data(), octal.size(), "\\0%03o", b);
      word += octal.data();
    }
  }
  return word;
}

// The e32ctl command line as bytes, through the shell: QProcess would pass them as text.
QStringList byte_arguments(const std::vector<std::string>& args) {
  // With sh -c, the first argument after the script is $0, here the path of e32ctl. Because of
  // exec the shell is replaced by e32ctl, so the exit status and a later terminate() concern that
  // process itself.
  std::string script = "exec \"$0\"";
  // The argument check becomes "$(printf '%b' 'check')". The double quotes keep it one argument
  // even with spaces in it; the shell drops newlines at the end of a substitution, so an argument
  // must not end in one.
  for (const std::string& arg : args) script += " \"$(printf '%b' '" + octal_word(arg) + "')\"";
  return {QStringLiteral("-c"), QString::fromStdString(script), QStringLiteral(E32CTL)};
}

Outcome e32ctl_bytes(const std::vector<std::string>& args, const QByteArray& input = {}) {
  return e32ctl_in(byte_arguments(args), {}, {}, QStringLiteral("/bin/sh"), input);
}

// ---- Files that are no profile -------------------------------------------------------------

struct NotAProfile {
  const char* name;
  // Makes the file in `dir`; gives its path.
  std::string (*make)(const fs::path& dir);
  // The path is known only once make has run, so the table can hold just the end of the message.
  std::string error;  // after "e32ctl: " and the path
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// bytes of the struct.
void PrintTo(const NotAProfile& c, std::ostream* os) { *os << c.name; }

class RefusedProfileFile : public ::testing::TestWithParam<NotAProfile> {
 protected:
  QTemporaryDir dir;
};

// The second file is a good profile, so the refusal can come only from the first. Reading some of
// these to the end would never finish, so the type and size must settle the matter.
TEST_P(RefusedProfileFile, IsRefusedUnreadWithStatus2) {
  const fs::path root = dir.path().toStdString();
  const std::string path = GetParam().make(root);
  const std::string good = (root / "good.json").string();
  write_file(good, "{}");
  const Outcome r = e32ctl({"check", QString::fromStdString(path), QString::fromStdString(good)});
  EXPECT_EQ(r.status, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(first_line(r.err), "e32ctl: " + path + GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedProfileFile,
    ::testing::Values(NotAProfile{"far_larger_than_a_profile",
                                  [](const fs::path& dir) {
                                    const fs::path path = dir / "big.json";
                                    write_file(path, "");
                                    // The value is 3 GiB. The shift is done in std::uintmax_t
                                    // because 3 << 30 does not fit a 32-bit int.
                                    fs::resize_file(
                                        path, std::uintmax_t{3} << 30);  // sparse: no disk taken
                                    return path.string();
                                  },
                                  " is larger than 1 MiB: no profile"},
                      NotAProfile{"one_byte_too_large",
                                  [](const fs::path& dir) {
                                    const fs::path path = dir / "padded.json";
                                    // Two braces and 1048575 spaces make 1048577 bytes, one more
                                    // than 1 MiB. Spaces after an object are valid JSON, so the
                                    // size alone is the ground for refusal.
                                    write_file(path,
                                               "{}" + std::string((std::size_t{1} << 20) - 1, ' '));
                                    return path.string();
                                  },
                                  " is larger than 1 MiB: no profile"},
                      NotAProfile{"a_device_that_never_ends",
                                  [](const fs::path&) { return std::string("/dev/zero"); },
                                  " is not a regular file"},
                      NotAProfile{"a_json_link_to_such_a_device",
                                  [](const fs::path& dir) {
                                    const fs::path path = dir / "zero.json";
                                    // The name ends in .json and the link itself is small, so what
                                    // counts is the type of the file it leads to.
                                    fs::create_symlink("/dev/zero", path);
                                    return path.string();
                                  },
                                  " is not a regular file"},
                      NotAProfile{"a_fifo_nobody_writes",
                                  [](const fs::path& dir) {
                                    const fs::path path = dir / "fifo.json";
                                    // An ordinary open for reading waits on a FIFO until a writer
                                    // comes, and none does here; the test would hang instead of
                                    // failing.
                                    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
                                    return path.string();
                                  },
                                  " is not a regular file"},
                      NotAProfile{"a_folder",
                                  [](const fs::path& dir) {
                                    fs::create_directory(dir / "folder.json");
                                    return (dir / "folder.json").string();
                                  },
                                  " is not a regular file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RefusedProfileInput, StandardInputLargerThanAProfileSendsNothing) {
  PtyModule module;
  const QByteArray input = "{}" + QByteArray((1 << 20) - 1, ' ');
  const Outcome r =
      e32ctl({"write", "-", "--port", QString::fromStdString(module.port_name())}, input);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(first_line(r.err), "e32ctl: standard input is larger than 1 MiB: no profile");
  EXPECT_EQ(settled(module), "") << "nothing reached the module";
}

// ---- Every fault of a profile at once ------------------------------------------------------

class ProfileFaults : public ::testing::Test {
 protected:
  ProfileFaults() {
    path = dir.filePath(QStringLiteral("p.json")).toStdString();
    // Neither alphabetical nor the table's order: the file's.
    write_file(path, R"({"uart_baud": 7, "channel": 500, "colour": "red", "fec": true})");
    // The list is built after path is set, as each message quotes it. The fourth key, "fec", is
    // valid and so has no line here.
    want = {
        "e32ctl: " + path +
            ": \"uart_baud\" must be one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
            "115200, not 7",
        "e32ctl: " + path + ": \"channel\" is 500: Channel must be 0-115 for the selected band.",
        "e32ctl: " + path + ": unknown key \"colour\""};
  }
  QTemporaryDir dir;
  std::string path;
  std::vector<std::string> want;
};

TEST_F(ProfileFaults, WriteNamesEachInTheOrderOfTheFileAndSendsNothing) {
  PtyModule module;
  const Outcome r = e32ctl({"write", QString::fromStdString(path), "--port",
                            QString::fromStdString(module.port_name())});
  EXPECT_EQ(r.status, 2);
  // The whole of standard error is compared, so an extra line, a missing one or another order
  // fails.
  EXPECT_EQ(lines_of(r.err), want);
  EXPECT_EQ(settled(module), "");
}

TEST_F(ProfileFaults, CheckAndEmulateNameEachInTheOrderOfTheFile) {
  const Outcome checked =
      e32ctl({"check", QString::fromStdString(path), QString::fromStdString(path)});
  EXPECT_EQ(checked.status, 2);
  // Each file's faults once, in its order.
  const std::vector<std::string> lines = lines_of(checked.err);
  // The range below reaches three lines into the vector, so fewer lines must end the test here.
  ASSERT_GE(lines.size(), 3U) << checked.err;
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3), want);
  const Outcome emulated = e32ctl({"emulate", "--profile", QString::fromStdString(path), "--link",
                                   dir.filePath(QStringLiteral("e32"))});
  EXPECT_EQ(emulated.status, 2);
  EXPECT_EQ(lines_of(emulated.err), want);
}

// ---- Names that are not UTF-8 ----------------------------------------------------------------

class ByteNames : public ::testing::Test {
 protected:
  // QTemporaryDir cannot name what it would remove.
  ~ByteNames() override {
    // The overload with an error code does not throw, which matters in a destructor: an exception
    // leaving it would end the whole test program. The member dir is destroyed after this body, so
    // its path can still be used.
    std::error_code error;
    fs::remove_all(dir.path().toStdString(), error);
  }
  std::string named(const std::string& leaf) const { return dir.path().toStdString() + "/" + leaf; }
  QTemporaryDir dir;
};

TEST_F(ByteNames, AProfileIsReadByTheBytesOfItsNameAndShownEscaped) {
  // A lone byte E9 followed by a dot is not valid UTF-8. In the expected output below, \\xE9 is
  // four visible characters: a backslash, x, E and 9.
  const std::string profile = named("p\xe9.json");
  write_file(profile, R"({"channel": 10})");
  const Outcome r = e32ctl_bytes({"check", profile, profile});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(first_line(r.out), named("p\\xE9.json") + " -> " + named("p\\xE9.json") + ": yes");

  const Outcome missing = e32ctl_bytes({"check", named("missing\xe9.json"), profile});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(first_line(missing.err),
            "e32ctl: cannot read " + named("missing\\xE9.json") + ": No such file or directory");
}

TEST_F(ByteNames, TheLinkAndThePortAreTheBytesGiven) {
  const std::string link = named("mod\xe9");
  QProcess emulator;
  emulator.start(QStringLiteral("/bin/sh"), byte_arguments({"emulate", "--link", link}));
  // The link is looked at only after the first full line of output, so the test does not race the
  // emulator's start.
  const std::string announced = wait_for_text(emulator, QProcess::StandardOutput, "\n", 5000);
  ASSERT_TRUE(announced.starts_with(ANNOUNCED)) << announced;
  EXPECT_TRUE(fs::is_symlink(link));
  // EF BF BD is the UTF-8 form of U+FFFD, the replacement character. A name that had passed
  // through text would have ended in it instead of E9.
  EXPECT_FALSE(fs::exists(named("mod\xef\xbf\xbd"))) << "no other name than the one given";

  const Outcome read = e32ctl_bytes({"--port", link, "read", "--json"});
  EXPECT_EQ(read.status, 0) << read.err;
  EXPECT_EQ(json(read.out).toObject()["channel"].toInt(), 60);

  const Outcome missing = e32ctl_bytes({"--port", named("gone\xe9"), "read"});
  EXPECT_EQ(missing.status, 3);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix; the system's own reason follows and is left open.
  EXPECT_EQ(first_line(missing.err).rfind("e32ctl: " + named("gone\\xE9") + ": ", 0), 0U)
      << missing.err;
  emulator.terminate();
  // The link is removed as the emulator shuts down, so the check below has to wait for the process
  // to end.
  emulator.waitForFinished(5000);
  EXPECT_FALSE(fs::is_symlink(link)) << "the link it made is the one it removes";
}

TEST_F(ByteNames, TheReportIsTheFileNamed) {
  PtyModule module;
  const std::string profile = named("unit.json");
  write_file(profile, "{}");
  const std::string report = named("units\xe9.csv");
  const Outcome r = e32ctl_bytes({"--port", module.port_name(), "provision", profile,
                                  "--address-from", "7", "--count", "1", "--report", report});
  EXPECT_EQ(r.status, 0) << r.err;
  ASSERT_TRUE(fs::exists(report));
  EXPECT_FALSE(fs::exists(named("units\xef\xbf\xbd.csv")));
  std::ifstream in(report);
  std::string header;
  std::getline(in, header);
  EXPECT_EQ(header, "time,port,adapter_serial,usb_vid_pid,address,channel,frame,verified");
}

// ---- What a person reads -------------------------------------------------------------------

TEST(E32ctlHelp, GivesEachCommandOneLineAndFitsATerminal) {
  const Outcome help = e32ctl({"--help"});
  ASSERT_EQ(help.status, 0);
  const std::vector<std::string> lines = lines_of(help.out);
  const auto commands = std::find(lines.begin(), lines.end(), "Commands:");
  ASSERT_NE(commands, lines.end()) << help.out;
  std::vector<std::string> names;
  for (auto line = commands + 1; line != lines.end() && !line->empty(); ++line) {
    // Two spaces exactly: a description carried over to a deeper indented line would fail here,
    // which is how one line for each command is enforced.
    ASSERT_TRUE(line->starts_with("  ") && !line->starts_with("   ")) << *line;
    // In "  read  ..." the next space from column 2 is at 6, and 6 - 2 gives the four letters of
    // the name.
    names.push_back(line->substr(2, line->find(' ', 2) - 2));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"ports", "read", "write", "version", "reset",
                                             "defaults", "provision", "check", "identify",
                                             "link-test", "rssi", "emulate"}));
  for (const std::string& name : names) {
    const Outcome own = e32ctl({QString::fromStdString(name), "--help"});
    EXPECT_NE(own.out.find("\nExit status: 0 done;"), std::string::npos) << name;
    // The whole text beyond the usage line, broken to fit 80 columns.
    const auto own_lines = lines_of(own.out);
    for (std::size_t i = 1; i < own_lines.size(); ++i)
      EXPECT_LE(own_lines[i].size(), 80U) << name << ": " << own_lines[i];
  }
  for (const std::string& line : lines) EXPECT_LE(line.size(), 80U) << line;
}

// Runs e32ctl with its standard output on a terminal, as a person at one sees it.
std::string on_a_terminal(const std::vector<std::string>& args) {
  int master = -1;
  // In the child, the terminal is standard input, output and error alike, so error messages also
  // land in the text returned.
  const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(E32CTL)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(E32CTL, argv.data());
    ::_exit(127);
  }
  std::string seen;
  std::array<char, 4096> buffer{};
  // Linux reports an error rather than end of file once the child's side is closed, so both end
  // the loop. Reading comes before waitpid because a child with much to print would block on a
  // full terminal buffer and never exit.
  for (ssize_t n = 0; (n = ::read(master, buffer.data(), buffer.size())) > 0;)
    seen.append(buffer.data(), static_cast<std::size_t>(n));
  ::close(master);
  int status = 0;
  ::waitpid(child, &status, 0);
  std::erase(seen, '\r');  // the terminal's own, before each newline
  return seen;
}

TEST(E32ctlPorts, ATableWithAHeaderOnATerminalAndTabbedLinesForAScript) {
  // The test asks the library for the same list that the program should print. With no ports
  // found, the table is its header alone and the loops below do nothing.
  const auto found = link::make_system_serial()->list_ports();
  const std::vector<std::string> table = lines_of(on_a_terminal({"ports"}));
  ASSERT_EQ(table.size(), found.size() + 1);
  const std::string& header = table.front();
  EXPECT_TRUE(header.starts_with("DEVICE  ")) << header;
  const std::vector<std::string> columns{"DESCRIPTION", "MANUFACTURER", "SERIAL", "USB ID"};
  for (const std::string& column : columns) EXPECT_NE(header.find(column), std::string::npos);
  for (std::size_t i = 0; i < found.size(); ++i) {
    const std::string& row = table[i + 1];
    EXPECT_TRUE(row.starts_with(found[i].device)) << row;
    EXPECT_EQ(row.find('\t'), std::string::npos);
    // Every column starts where its header does.
    const std::size_t at = header.find("DESCRIPTION");
    // A space just before the column and a character in it show that the description begins
    // exactly there. The length is tested first, so a short row fails without being read past its
    // end.
    EXPECT_TRUE(row.size() > at && row[at - 1] == ' ' && row[at] != ' ') << row;
  }

  const Outcome piped = e32ctl({"ports"});
  EXPECT_EQ(piped.status, 0);
  const std::vector<std::string> lines = lines_of(piped.out);
  // The count equals the number of ports, with no line to spare, so the form for scripts has no
  // header.
  ASSERT_EQ(lines.size(), found.size());
  for (std::size_t i = 0; i < found.size(); ++i)
    EXPECT_EQ(lines[i], found[i].device + "\t" + found[i].description + "\t" +
                            found[i].manufacturer + "\t" + found[i].serial_number + "\t" +
                            link::usb_id_text(found[i]));
}

}  // namespace
}  // namespace e32::testing
