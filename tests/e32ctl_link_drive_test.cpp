// Commands that must move a module out of configuration to use the air, given --auto-drive on
// ports whose RTS and DTR cannot be set (a pseudo-terminal has neither): the modules of
// `e32ctl emulate` stay in configuration, where READ RSSI's bytes are a command and nothing goes
// over the air, so nothing may be sent once the lines were refused; and without --auto-drive,
// the probes that reach modules left there by hand must begin no command.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/e32ctl_process.hpp"

namespace e32::testing {
namespace {

// A path as a regular expression that matches it alone.
std::string quoted(const QString& path) {
  return std::regex_replace(path.toStdString(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

// The line of a port whose lines were refused, after its name.
constexpr const char* STAYS =
    ": RTS/DTR could not be set \\([^)\n]+\\): the module stays in configuration mode\n";

// Modules of `e32ctl emulate` in their configuration mode, with their log.
class UndrivenModules : public ::testing::Test {
 protected:
  void start(int count, const QStringList& options = {}) {
    ASSERT_TRUE(emulator.start_many(dir.filePath("m"), count, QStringList{"--trace"} + options))
        << emulator.out;
  }
  [[nodiscard]] QString port(int k) const { return dir.filePath("m") + QString::number(k); }
  QString write_profile(const QByteArray& text) {
    QString path = dir.filePath("p.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }
  // What every module holds, read back, as read --json prints it.
  std::string records(int count, const QStringList& options = {}) {
    QStringList args = options + QStringList{"--json", "read"};
    for (int k = 0; k < count; ++k) args << "--port" << port(k);
    const Outcome r = e32ctl(args);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  }
  // Once the emulator has ended: what each module took off its line, in order, as its log
  // says it (a frame it took, or bytes it skipped, lost or dropped).
  std::map<int, std::vector<std::string>> taken() {
    emulator.process.terminate();
    EXPECT_TRUE(emulator.process.waitForFinished(5000));
    const std::string log = emulator.process.readAllStandardError().toStdString();
    std::map<int, std::vector<std::string>> by_module;
    std::size_t from = 0;
    for (std::size_t end = log.find('\n'); end != std::string::npos;
         from = end + 1, end = log.find('\n', from)) {
      const std::string line = log.substr(from, end - from);
      const auto at = line.find("] module ");
      if (at == std::string::npos) continue;
      const std::size_t colon = line.find(": ", at);
      const int k = std::stoi(line.substr(at + 9, colon - at - 9));
      const std::string what = line.substr(colon + 2);
      for (const char* kind : {"RX ", "skipped ", "lost ", "dropped "})
        if (what.starts_with(kind)) by_module[k].push_back(what);
    }
    return by_module;
  }

  QTemporaryDir dir;
  Emulator emulator;
};

TEST_F(UndrivenModules, LinkTestSendsNoProbeAndTheRecordsStayAsTheyWere) {
  start(2);
  const std::string before = records(2);
  // Long probes, so that one sent by mistake would show in the modules' logs.
  const Outcome r = e32ctl({"--auto-drive", "--json", "link-test", "--port", port(0), "--port",
                            port(1), "--count", "1", "--size", "255"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "");
  // Each port named with the system's words for the refusal, then how to go on.
  EXPECT_TRUE(std::regex_search(
      r.err,
      std::regex("e32ctl: " + quoted(port(0)) + STAYS + "e32ctl: " + quoted(port(1)) + STAYS +
                 "e32ctl: no test message was sent on either port: tie M0 and M1 low for "
                 "Mode 0 and run link-test without --auto-drive, or use an adapter whose "
                 "RTS and DTR reach M0 and M1\n$")))
      << r.err;
  EXPECT_EQ(records(2), before);
  // Read before, by the link test and after; nothing else.
  const std::vector<std::string> reads{"RX C1 C1 C1", "RX C3 C3 C3", "RX C1 C1 C1",
                                       "RX C3 C3 C3", "RX C1 C1 C1", "RX C3 C3 C3"};
  const auto by_module = taken();
  EXPECT_EQ(by_module.size(), 2U);
  for (const auto& [k, frames] : by_module) EXPECT_EQ(frames, reads) << "module " << k;
}

struct LeftCase {
  const char* name;
  QStringList model;
  std::vector<std::string> read;  // what read sends to one module
};

void PrintTo(const LeftCase& c, std::ostream* os) { *os << c.name; }

// Without --auto-drive the test trusts that the modules are in Mode 0. Left in configuration by
// hand, they get every probe, and must find no command of their family in it.
class ModulesLeftInConfiguration : public UndrivenModules,
                                   public ::testing::WithParamInterface<LeftCase> {};

TEST_P(ModulesLeftInConfiguration, TakeNoProbeForACommandAndKeepTheirRecords) {
  const QStringList& model = GetParam().model;
  start(2, model);
  const std::string before = records(2, model);
  // Long probes, so that every value a fill can take is in them.
  const Outcome r = e32ctl(model + QStringList{"--json", "link-test", "--port", port(0), "--port",
                                               port(1), "--count", "2", "--size", "255"});
  // A module in configuration sends nothing over the air.
  EXPECT_EQ(r.status, 1) << r.err;
  const QJsonArray directions = json(r.out).toObject()["directions"].toArray();
  ASSERT_EQ(directions.size(), 2) << r.out;
  for (const auto& d : directions) {
    EXPECT_EQ(d.toObject()["sent"].toInt(), 2) << r.out;
    EXPECT_EQ(d.toObject()["received"].toInt(), 0) << r.out;
  }
  EXPECT_EQ(records(2, model), before);
  // The reads before and after are all they took for commands; the probes' bytes began none.
  std::vector<std::string> reads = GetParam().read;
  reads.insert(reads.end(), GetParam().read.begin(), GetParam().read.end());
  const auto by_module = taken();
  EXPECT_EQ(by_module.size(), 2U);
  for (const auto& [k, lines] : by_module) {
    std::vector<std::string> commands;
    std::size_t skipped = 0;
    for (const std::string& line : lines) {
      if (line.starts_with("RX ")) commands.push_back(line);
      skipped += line.starts_with("skipped ") ? 1 : 0;
    }
    EXPECT_EQ(commands, reads) << "module " << k;
    EXPECT_GT(skipped, 0U) << "module " << k << ": no probe came";
  }
}

INSTANTIATE_TEST_SUITE_P(Families, ModulesLeftInConfiguration,
                         ::testing::Values(LeftCase{"E32", {}, {"RX C1 C1 C1", "RX C3 C3 C3"}},
                                           LeftCase{
                                               "E22", {"--model", "E22-400T22"}, {"RX C1 00 09"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndrivenModules, RssiSendsNothingAModuleInConfigurationTakesForAWrite) {
  const QString profile = write_profile(R"({"model": "E22-400T22", "ambient_rssi": true})");
  start(1, {"--model", "E22-400T22", "--profile", profile});
  const QStringList model{"--model", "E22-400T22"};
  const std::string before = records(1, model);
  const Outcome r = e32ctl(model + QStringList{"--auto-drive", "--port", port(0), "rssi"});
  EXPECT_EQ(r.status, 1) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(std::regex_search(
      r.err, std::regex("e32ctl: " + quoted(port(0)) +
                        ": RTS/DTR could not be set \\([^)\n]+\\): the module stays in "
                        "configuration mode, so READ RSSI was not sent: tie M0 and M1 low for "
                        "Mode 0 and run rssi without --auto-drive, or use an adapter whose RTS "
                        "and DTR reach M0 and M1\n$")))
      << r.err;
  EXPECT_EQ(records(1, model), before);
  // Read before, by rssi in configuration, and after.
  const auto by_module = taken();
  EXPECT_EQ(by_module.at(0), (std::vector<std::string>(3, "RX C1 00 09")));
}

}  // namespace
}  // namespace e32::testing
