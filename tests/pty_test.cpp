// The real window through Qt Serial Port, against a module emulated on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using Answer = PtyModule::Answer;

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs = std::make_shared<FakeDialogs>();
    window = std::make_unique<E32Configurator>(Services{link::make_system_serial(), dialogs});
    window->port_var.set(module.port_name());
    window->connect_btn->click();
    ASSERT_TRUE(window->ser) << (dialogs->shown.empty() ? "" : dialogs->shown.back().text);
    mark_log();
  }
  void mark_log() { mark = log_messages(*window).size(); }
  Lines new_log() const {
    auto all = log_messages(*window);
    return {all.begin() + static_cast<long>(mark), all.end()};
  }
  static std::optional<Answer> answer(Bytes bytes, std::chrono::microseconds gap = 0us) {
    return Answer{std::move(bytes), gap};
  }

  PtyModule module;
  std::shared_ptr<FakeDialogs> dialogs;
  std::unique_ptr<E32Configurator> window;
  std::size_t mark = 0;
};

TEST_F(PtyTest, AFullReplyComesBackWithoutWaitingForATimeOut) {
  const auto start = std::chrono::steady_clock::now();
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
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
  module.set_byte_gap(1042us);
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  ASSERT_TRUE(reply);
  EXPECT_EQ(hex_text(*reply), "C0 00 00 1A 17 44");
}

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
  ASSERT_TRUE(reply);
  EXPECT_TRUE(reply->empty());
  EXPECT_EQ(new_log().back(), "RX [READ VERSION]: (no response / timeout)");
  EXPECT_TRUE(window->ser) << "a time-out is not an error";
}

TEST_F(PtyTest, ThePseudoTerminalRefusesTheLinesAndTheCommandStillGoesOut) {
  window->rts_dtr_var.set(true);
  const auto reply = window->_send_command(CMD_READ_VERSION, 4, "READ VERSION");
  ASSERT_TRUE(reply);
  const Lines log = new_log();
  ASSERT_EQ(log.size(), 4U);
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
  ASSERT_EQ(log.size(), 3U) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "TX [READ PARAMS]: C1 C1 C1");
  EXPECT_EQ(log[1].rfind("ERROR during READ PARAMS: ", 0), 0U) << log[1];
  EXPECT_EQ(log[2].rfind("Disconnected: the serial device is gone (", 0), 0U) << log[2];
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
}

TEST_F(PtyTest, ReadVersionShowsTheDecodedLine) {
  window->read_version_btn->click();
  EXPECT_EQ(new_log(),
            (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: C3 32 27 30",
                   "Frequency band: 433MHz, Firmware version: 0x27, raw features byte: 0x30"}));
}

TEST_F(PtyTest, WriteThenReadBringsTheWrittenValuesBack) {
  window->addr_var.set("258");
  window->chan_var.set("23");
  window->baud_var.set("115200");
  window->parity_var.set("8E1");
  window->airrate_var.set("19.2k");
  window->power_var.set("10");
  window->txmode_var.set("Fixed-point");
  window->io_var.set("Open-drain");
  window->wake_var.set("2000");
  window->fec_var.set("On (default)");
  window->write_params_btn->click();
  ASSERT_TRUE(module.wait_frames(1, 2000ms));
  EXPECT_EQ(hex_text(module.params()), "C0 01 02 BD 17 BF");

  window->defaults_btn->click();
  EXPECT_EQ(window->addr_var.get(), "0");
  window->read_params_btn->click();
  EXPECT_EQ(new_log().back(), "Form updated from module reply.");
  EXPECT_EQ(window->addr_var.get(), "258");
  EXPECT_EQ(window->chan_var.get(), "23");
  EXPECT_EQ(window->baud_var.get(), "115200");
  EXPECT_EQ(window->parity_var.get(), "8E1");
  EXPECT_EQ(window->airrate_var.get(), "19.2k");
  EXPECT_EQ(window->power_var.get(), "10");
  EXPECT_EQ(window->txmode_var.get(), "Fixed-point");
  EXPECT_EQ(window->io_var.get(), "Open-drain");
  EXPECT_EQ(window->wake_var.get(), "2000");
  EXPECT_EQ(window->fec_var.get(), "On (default)");
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 433 MHz  (base 410 + CHAN 23)");
  EXPECT_EQ(hex_text(module.received()), "C0 01 02 BD 17 BF C1 C1 C1");
}

TEST_F(PtyTest, ResetWithAutoDriveWaitsForTheFrameToLeave) {
  window->rts_dtr_var.set(true);
  window->reset_btn->click();
  ASSERT_TRUE(module.wait_frames(1, 2000ms));
  EXPECT_EQ(hex_text(module.received()), "C4 C4 C4");
  EXPECT_EQ(new_log().back(),
            "Reset command sent. Wait for AUX to go high before further commands.");
}

TEST_F(PtyTest, DisconnectAndConnectAgain) {
  window->connect_btn->click();
  EXPECT_EQ(new_log(), (Lines{"Disconnected."}));
  EXPECT_FALSE(window->ser);
  window->connect_btn->click();
  EXPECT_TRUE(window->ser);
  EXPECT_EQ(new_log().back(), "Connected to " + module.port_name() + " @ 9600 8N1");
}

TEST(PtyOpen, AMissingPortFailsWithTheLibrarysText) {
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

}  // namespace
}  // namespace e32::testing
