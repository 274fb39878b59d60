// The real window through Qt Serial Port, against a module emulated on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <unistd.h>

#include "tests/support/pty_window_fixture.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using Answer = PtyModule::Answer;

class PtyTest : public PtyWindowTest {
 protected:
  // Wraps the bytes for a responder to return. Empty bytes stand for a module that takes the
  // command and stays silent.
  static std::optional<Answer> answer(Bytes bytes, std::chrono::microseconds gap = 0us) {
    return Answer{std::move(bytes), gap};
  }
};

TEST_F(PtyTest, AFullReplyComesBackWithoutWaitingForATimeOut) {
  const auto start = std::chrono::steady_clock::now();
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  // The time is taken before the checks, so that comparing logs and received bytes does not count
  // towards it.
  const auto took = std::chrono::steady_clock::now() - start;
  ASSERT_TRUE(reply);
  EXPECT_EQ(hex_text(*reply), "C0 00 00 1A 17 44");
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 00 00 1A 17 44"}));
  EXPECT_EQ(hex_text(module.received()), "C1 C1 C1");
  // Far below the 1.5 s read time-out: the loop ended on the sixth byte.
  EXPECT_LT(took, 1000ms);
}

TEST_F(PtyTest, AReplyPacedAtTheWireRateIsCollectedWhole) {
  // At 9600 baud a byte in 8N1 takes ten bits on the wire: 10 / 9600 s is about 1042 microseconds.
  // Six bytes are thus spread over some 5 to 6 ms, and the read has to go on after the first of
  // them arrives.
  module.set_byte_gap(1042us);
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  ASSERT_TRUE(reply);
  EXPECT_EQ(hex_text(*reply), "C0 00 00 1A 17 44");
}

// Four of six bytes still count as a reply, so a caller has to check the length itself.
// ParamFrame::from_bytes does this by refusing anything under six bytes.
TEST_F(PtyTest, APartialReplyIsLoggedAsItCame) {
  module.set_responder([](const Bytes&) { return answer({0xC0, 0x00, 0x00, 0x1A}); });
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  ASSERT_TRUE(reply);
  EXPECT_EQ(hex_text(*reply), "C0 00 00 1A");
  EXPECT_EQ(new_log().back(), "RX [READ PARAMS]: C0 00 00 1A");
}

TEST_F(PtyTest, NoReplyIsTheTimeOutLine) {
  module.set_responder([](const Bytes&) { return answer({}); });
  const auto reply = window->_send_command(CMD_READ_VERSION, 4, "READ VERSION");
  // Silence gives a reply that is present but empty. A reply that is absent means that the device
  // failed, as when it vanishes.
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->empty());
  EXPECT_EQ(new_log().back(), "RX [READ VERSION]: (no response / timeout)");
  EXPECT_TRUE(window->ser) << "a time-out is not an error";
}

// A pseudo-terminal has no modem control lines, so each attempt to set them fails. The two
// warnings enclose the exchange: the lines are driven once before the command goes out and once
// after the reply is in.
TEST_F(PtyTest, ThePseudoTerminalRefusesTheLinesAndTheCommandStillGoesOut) {
  window->rts_dtr_var.set(true);
  const auto reply = window->_send_command(CMD_READ_VERSION, 4, "READ VERSION");
  ASSERT_TRUE(reply);
  const Lines log = new_log();
  ASSERT_EQ(log.size(), 4U);
  // rfind with position 0 tests for a prefix only. The system's own error text follows it and is
  // left open.
  EXPECT_EQ(log[0].rfind("Warning: could not toggle RTS/DTR: ", 0), 0U) << log[0];
  EXPECT_EQ(log[1], "TX [READ VERSION]: C3 C3 C3");
  EXPECT_EQ(log[2], "RX [READ VERSION]: C3 32 27 30");
  EXPECT_EQ(log[3].rfind("Warning: could not toggle RTS/DTR: ", 0), 0U) << log[3];
}

TEST_F(PtyTest, TheDeviceVanishingMidReplyDisconnects) {
  module.set_responder([](const Bytes&) {
    Answer a{{0xC0, 0x00}};
    a.vanish_after = true;
    return std::optional<Answer>(a);
  });
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  EXPECT_FALSE(reply);
  const Lines log = new_log();
  // Three lines and no RX line: the two bytes that came before the device vanished are not logged
  // as a reply.
  ASSERT_EQ(log.size(), 3U) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "TX [READ PARAMS]: C1 C1 C1");
  EXPECT_EQ(log[1].rfind("ERROR during READ PARAMS: ", 0), 0U) << log[1];
  EXPECT_EQ(log[2].rfind("Disconnected: the serial device is gone (", 0), 0U) << log[2];
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
}

TEST_F(PtyTest, ReadVersionShowsTheDecodedLine) {
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: C3 32 27 30",
                   "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30"}));
}

TEST_F(PtyTest, WriteThenReadBringsTheWrittenValuesBack) {
  window->_write_form(kThirdFrameForm);
  window->save_var.set("Save (0xC0)");
  button(*window, "Write Parameters")->click();
  // The click may return before the module has taken in the frame, so its parameters are looked at
  // only after this wait.
  ASSERT_TRUE(module.wait_frames(1, 2000ms));
  EXPECT_EQ(hex_text(module.params()), "C0 01 02 BD 17 BF");

  // Clearing the form first makes sure that the values compared below came from the module and
  // were not simply left standing.
  button(*window, "Restore Factory Defaults (local form only)")->click();
  EXPECT_EQ(window->addr_var.get(), "0");
  button(*window, "Read Parameters")->click();
  EXPECT_EQ(new_log().back(), "Form updated from module reply.");
  FormTexts expected = kThirdFrameForm;
  expected.save = "Save (0xC0)";
  EXPECT_EQ(window->_form_texts(), expected);
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 433 MHz  (base 410 + CHAN 23)");
  // One write and one read are all that the module received, so restoring the defaults sent
  // nothing.
  EXPECT_EQ(hex_text(module.received()), "C0 01 02 BD 17 BF C1 C1 C1");
}

TEST_F(PtyTest, ResetWithAutoDriveWaitsForTheFrameToLeave) {
  window->rts_dtr_var.set(true);
  button(*window, "Reset Module")->click();
  ASSERT_TRUE(module.wait_frames(1, 2000ms));
  EXPECT_EQ(hex_text(module.received()), "C4 C4 C4");
  // The reset has no reply to wait for. This notice is the last line, so any warning about the
  // control lines must come before it.
  EXPECT_EQ(new_log().back(),
            "Reset command sent. Wait for AUX to go high before further commands.");
}

TEST_F(PtyTest, DisconnectAndConnectAgain) {
  window->connect_btn->click();
  EXPECT_EQ(new_log(), (Lines{"Disconnected."}));
  EXPECT_FALSE(window->ser);
  // Connecting again works only if the disconnect let go of the port, since a port still held open
  // is reported as busy.
  window->connect_btn->click();
  EXPECT_TRUE(window->ser);
  EXPECT_EQ(new_log().back(), "Connected to " + module.port_name() + " @ 9600 8N1");
}

TEST(PtyOpen, AMissingPortFailsWithTheLibrarysText) {
  // The fake dialogs record what would be shown, so no modal box stops the test. The pointer is
  // shared, so the test can read the record after the window has used it.
  auto dialogs = std::make_shared<FakeDialogs>();
  E32Configurator window(Services{link::make_system_serial(), dialogs});
  window.port_var.set("/dev/ttyE32-none");
  window.connect_btn->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].title, "Connection failed");
  EXPECT_EQ(dialogs->shown[0].text, "No such file or directory");
  EXPECT_FALSE(window.ser);
  EXPECT_EQ(window.connect_btn->text(), "Connect");
}

TEST(PtyOpen, APortAnotherProgramHoldsIsBusyUnderAnyName) {
  PtyModule module;
  QTemporaryDir dir;
  // The variable has the same name as the namespace. In link:: the compiler looks only for
  // namespaces and types, so the two do not clash.
  const QString link = dir.filePath("module");
  ASSERT_TRUE(QFile::link(QString::fromStdString(module.port_name()), link));
  link::PortSettings held;
  held.name = module.port_name();
  // The holder must live until after the click, as it is what keeps the port open. It belongs to
  // this process, which is why the message below names the test's own process id.
  const auto holder = link::make_system_serial()->open(held);
  auto dialogs = std::make_shared<FakeDialogs>();
  E32Configurator window(Services{link::make_system_serial(), dialogs});
  window.port_var.set(link.toStdString());
  window.connect_btn->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].title, "Connection failed");
  EXPECT_EQ(dialogs->shown[0].text,
            "The port is busy: process " + std::to_string(::getpid()) + " has it open");
  EXPECT_FALSE(window.ser);
}

}  // namespace
}  // namespace e32::testing
