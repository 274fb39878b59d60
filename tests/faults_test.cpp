// Faults on the real serial stack, through the real window: slow, surplus and stale bytes, a
// vanishing device, a port held by another process. After each the window must still work,
// and nothing may have reached the module that the user did not ask for.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/pty_window_fixture.hpp"

extern char** environ;

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using Answer = PtyModule::Answer;

const char* const kParams = "C0 00 00 1A 17 44";

class FaultTest : public PtyWindowTest {
 protected:
  // Reads the parameters and checks the form was loaded from a clean reply.
  void expect_clean_read() {
    mark_log();
    button(*window, "Read Parameters")->click();
    EXPECT_EQ(new_log(),
              (Lines{"TX [READ PARAMS]: C1 C1 C1", std::string("RX [READ PARAMS]: ") + kParams,
                     "Form updated from module reply."}));
  }
  void set_answer(Answer a) {
    module.set_responder([a, used = false](const Bytes& frame) mutable -> std::optional<Answer> {
      if (used || frame[0] != 0xC1) return std::nullopt;
      used = true;  // only the first read is disturbed
      return a;
    });
  }
  bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) QTest::qWait(10);
    return done();
  }
};

TEST_F(FaultTest, ATrickleSlowerThanTheReadTimeOutGivesAPartialReply) {
  Answer slow{{0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44}};
  slow.pause_at = 2;
  slow.pause = 1700ms;  // beyond the 1.5 s read time-out
  set_answer(slow);
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 00",
                              "Unexpected reply length for parameter read."}));
  EXPECT_EQ(window->addr_var.get(), "0");
  // The late bytes come after the transaction; the next one throws them away.
  ASSERT_TRUE(module.wait_frames(1, 3000ms));
  QTest::qWait(300);
  expect_clean_read();
  EXPECT_EQ(hex_text(module.received()), "C1 C1 C1 C1 C1 C1");
}

TEST_F(FaultTest, ATrickleWithinTheDeadlineIsCollectedWhole) {
  Answer slow{{0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44}, 250ms};  // 1.5 s in all, each gap < 1.5 s
  set_answer(slow);
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ PARAMS]: C1 C1 C1", std::string("RX [READ PARAMS]: ") + kParams,
                   "Form updated from module reply."}));
}

TEST_F(FaultTest, SurplusBytesDoNotPolluteTheNextTransaction) {
  set_answer(Answer{{0xC0, 0x00, 0x00, 0x1A, 0x17, 0x44, 0xEE, 0xEE, 0xEE}});
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log().back(), "Form updated from module reply.");
  QTest::qWait(50);  // the surplus is in the input by now
  mark_log();
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: C3 32 27 30",
                   "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30"}));
}

TEST_F(FaultTest, StaleNoiseInTheInputIsDiscardedBeforeTheCommand) {
  module.inject({0x12, 0x34, 0x56, 0x78});
  QTest::qWait(50);  // let it reach the program's buffers
  expect_clean_read();
  EXPECT_EQ(hex_text(module.received()), "C1 C1 C1");
}

TEST_F(FaultTest, TheDeviceVanishingWhileIdleDisconnectsOnce) {
  module.vanish();
  ASSERT_TRUE(wait_until([&] { return !window->ser; })) << "the vanished port was never closed";
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  const Lines log = new_log();
  ASSERT_EQ(log.size(), 1U) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0].rfind("Disconnected: the serial device is gone (", 0), 0U) << log[0];
  // Idle again: nothing more happens, and commands are refused as for any disconnected port.
  QTest::qWait(100);
  EXPECT_EQ(new_log().size(), 1U);
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(dialogs->shown.back().title, "Not connected");
}

TEST_F(FaultTest, TheDeviceVanishingBetweenRefreshAndConnectFailsTheOpen) {
  window->connect_btn->click();  // disconnect
  // The port is chosen by a link that goes with the device, as /dev/serial/by-id/... does: the
  // pseudo-terminal's own number is free the moment it vanishes, and another test running
  // beside this one may be given it.
  QTemporaryDir links;
  ASSERT_TRUE(links.isValid());
  const std::string name = links.filePath(QStringLiteral("by-id-module")).toStdString();
  ASSERT_EQ(::symlink(module.port_name().c_str(), name.c_str()), 0);
  button(*window, "Refresh")->click();
  module.vanish();
  ASSERT_EQ(::unlink(name.c_str()), 0);
  window->port_var.set(name);
  window->connect_btn->click();
  ASSERT_FALSE(dialogs->shown.empty());
  EXPECT_EQ(dialogs->shown.back().title, "Connection failed");
  EXPECT_EQ(dialogs->shown.back().text, "No such file or directory");
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  EXPECT_FALSE(window->ser);
}

TEST_F(FaultTest, DisconnectAfterTheDeviceVanished) {
  module.vanish();
  window->connect_btn->click();  // before the event loop has noticed
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  const Lines log = new_log();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), "Disconnected.");
  QTest::qWait(100);
  EXPECT_EQ(new_log(), log) << "nothing more once the port is closed";
}

TEST_F(FaultTest, ClosingTheWindowAfterTheDeviceVanished) {
  window->show();
  module.vanish();
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->ser);
}

TEST_F(FaultTest, ACommandAfterTheDeviceVanishedIsAnErrorAndDisconnects) {
  module.vanish();
  window->rts_dtr_var.set(true);
  button(*window, "Reset Module")->click();  // before the event loop has noticed
  const Lines log = new_log();
  ASSERT_GE(log.size(), 2U) << ::testing::PrintToString(log);
  EXPECT_NE(log.end(), std::find_if(log.begin(), log.end(), [](const std::string& l) {
              return l.rfind("ERROR during RESET: ", 0) == 0;
            }));
  EXPECT_EQ(log.back().rfind("Disconnected: the serial device is gone (", 0), 0U) << log.back();
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(),
                    [](const std::string& l) { return l.rfind("Reset command sent", 0) == 0; }),
      0);
  EXPECT_FALSE(window->ser);
}

// Another process that holds the port, through its own pipes.
class Holder {
 public:
  explicit Holder(const std::string& port) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string exe = E32_PORT_HOLDER, arg = port;
    char* argv[] = {exe.data(), arg.data(), nullptr};
    if (posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ) != 0)
      throw std::runtime_error("spawn");
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    to_ = in[1];
    from_ = fdopen(out[0], "r");
  }
  ~Holder() {
    ::close(to_);
    if (from_ != nullptr) fclose(from_);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  Holder(const Holder&) = delete;
  Holder& operator=(const Holder&) = delete;
  [[nodiscard]] pid_t pid() const { return pid_; }
  std::string line() {
    char buf[256] = {};
    if (fgets(buf, sizeof buf, from_) == nullptr) return "";
    std::string s(buf);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
  }
  void say(const std::string& s) { (void)::write(to_, (s + "\n").data(), s.size() + 1); }

 private:
  pid_t pid_ = 0;
  int to_ = -1;
  FILE* from_ = nullptr;
};

TEST_F(FaultTest, APortHeldByAnotherProcessFailsToOpenAndTheHolderIsUndisturbed) {
  window->connect_btn->click();  // let go of it first
  ASSERT_FALSE(window->ser);
  Holder holder(module.port_name());
  ASSERT_EQ(holder.line(), "ready");

  window->connect_btn->click();
  ASSERT_FALSE(dialogs->shown.empty());
  EXPECT_EQ(dialogs->shown.back().kind, "error");
  EXPECT_EQ(dialogs->shown.back().title, "Connection failed");
  EXPECT_EQ(dialogs->shown.back().text,
            "The port is busy: process " + std::to_string(holder.pid()) + " has it open");
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Connect");

  holder.say("ping");
  EXPECT_EQ(holder.line(), "C3 32 27 30");
  EXPECT_EQ(hex_text(module.received()), "C3 C3 C3") << "only the holder's own request";
}

}  // namespace
}  // namespace e32::testing
