// The real window on a virtual module within it, chosen from the File menu: the frame and the
// log say that no hardware is involved, the four commands reach the module and back, and what
// was written lasts as long as the window; the serial ports stay as they were, and nothing of
// the virtual module is remembered.
#include <QGroupBox>
#include <QSettings>

#include "emulator/virtual_ports.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

const QString kSerialTitle =
    QStringLiteral("Serial Connection (module must be in Mode 3 / M0=M1=1)");

class VirtualWindow : public WindowFixture {
 protected:
  void SetUp() override {
    system->ports = {"/dev/ttyUSB0", "/dev/ttyUSB1"};
    make_window();
  }
  void make_window() {
    window.reset();
    window = std::make_unique<E32Configurator>(Services{
        serial, dialogs, &link::steady_clock(), fake_port_watcher(watch), settings.factory()});
  }
  // The File menu's item for the module of a band, by the band as the form names it.
  QAction* band_item(const QString& band) {
    QAction* list = menu_item(*window, "File", "Connect to a Virtual Module");
    if (list == nullptr || list->menu() == nullptr) return nullptr;
    for (QAction* item : list->menu()->actions()) {
      if (item->text() == band) return item;
    }
    ADD_FAILURE() << "no virtual module of " << band.toStdString();
    return nullptr;
  }
  void connect_virtual(const QString& band = k400) {
    band_item(band)->trigger();
    ASSERT_TRUE(window->ser) << (dialogs->shown.empty() ? "no port" : dialogs->shown.back().text);
  }
  [[nodiscard]] QString frame_title() const {
    for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) {
      if (frame->isAncestorOf(window->connect_btn)) return frame->title();
    }
    return {};
  }
  Lines read_params() {
    mark_log();
    button(*window, "Read Parameters")->click();
    return new_log();
  }
  [[nodiscard]] QString kept_port() const {
    return QSettings(settings.file(), QSettings::IniFormat).value("connection/port").toString();
  }

  std::shared_ptr<FakeSerialSystem> system = std::make_shared<FakeSerialSystem>();
  std::shared_ptr<link::SerialSystem> serial = emulator::with_virtual_modules(system);
};

TEST_F(VirtualWindow, TheFileMenuConnectsItAndTheFrameAndTheLogSayNoHardwareIsInvolved) {
  EXPECT_EQ(items(window->port_combo), (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"}))
      << "not listed among the ports";
  EXPECT_EQ(frame_title(), kSerialTitle);
  mark_log();
  connect_virtual();
  EXPECT_EQ(new_log(), Lines{"Connected to a virtual module of the 400 MHz band: no hardware is "
                             "involved, and nothing is sent to a radio."});
  EXPECT_EQ(frame_title(), "Virtual Module, 400 MHz band: no hardware is involved");
  EXPECT_EQ(window->connect_btn->text(), "Disconnect");
  EXPECT_TRUE(system->opened.empty()) << "no serial port opened";
  EXPECT_EQ(window->port_var.get(), "virtual") << "the list shows what the window talks to";
  EXPECT_FALSE(window->port_combo->isEnabled());
  EXPECT_EQ(items(window->port_combo), (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(kept_port(), "") << "never remembered as the port";

  mark_log();
  window->connect_btn->click();
  EXPECT_EQ(new_log(), Lines{"Disconnected."});
  EXPECT_EQ(frame_title(), kSerialTitle);
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0") << "the port chosen before, chosen again";
  EXPECT_TRUE(window->port_combo->isEnabled());
  // Connect is the serial port's again.
  window->connect_btn->click();
  ASSERT_EQ(system->opened.size(), 1U);
  EXPECT_EQ(system->opened[0].name, "/dev/ttyUSB0");
  EXPECT_EQ(frame_title(), kSerialTitle);
  // The menu takes the place of the port.
  mark_log();
  connect_virtual(k900);
  EXPECT_EQ(new_log(), (Lines{"Disconnected.",
                              "Connected to a virtual module of the 900 MHz band: no hardware is "
                              "involved, and nothing is sent to a radio."}));
  EXPECT_FALSE(system->port->open);
  EXPECT_EQ(frame_title(), "Virtual Module, 900 MHz band: no hardware is involved");
  EXPECT_EQ(window->port_var.get(), "virtual:900");
  EXPECT_EQ(kept_port(), "/dev/ttyUSB0");
  // One virtual module for another: the serial port is still the one to come back to.
  connect_virtual(k400);
  EXPECT_EQ(window->port_var.get(), "virtual");
  window->connect_btn->click();
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
}

TEST_F(VirtualWindow, ItsParametersAreReadWrittenAndKeptItsVersionReadAndItsResetRestoresTheSaved) {
  connect_virtual();
  EXPECT_EQ(read_params(),
            (Lines{"TX [READ PARAMS]: C1 C1 C1", "RX [READ PARAMS]: C0 00 00 1A 3C 40",
                   "Form updated from module reply."}));
  EXPECT_EQ(window->_form_texts(), kDefaults400);

  window->addr_var.set("4660");
  window->chan_var.set("10");
  mark_log();
  button(*window, "Write Parameters")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [WRITE PARAMS (SAVE)]: C0 12 34 1A 0A 40",
                              "Write sent to the virtual module, not to a radio. Use 'Read "
                              "Parameters' to verify."}));
  button(*window, "Restore Factory Defaults (local form only)")->click();
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 12 34 1A 0A 40");
  EXPECT_EQ(window->chan_var.get(), "10");
  EXPECT_EQ(window->addr_var.get(), "4660");

  mark_log();
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [READ VERSION]: C3 C3 C3", "RX [READ VERSION]: C3 32 27 30",
                              "Frequency band: 433MHz, Firmware version: 0x27, raw features "
                              "byte: 0x30"}));

  // Written until power-down only, then lost to a reset.
  window->save_var.set("No Save (0xC2)");
  window->chan_var.set("20");
  button(*window, "Write Parameters")->click();
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 12 34 1A 14 40");
  mark_log();
  button(*window, "Reset Module")->click();
  EXPECT_EQ(new_log(), (Lines{"TX [RESET]: C4 C4 C4",
                              "Reset command sent to the virtual module, not to a radio."}));
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 12 34 1A 0A 40");
  EXPECT_TRUE(dialogs->shown.size() == 3U) << "the two questions and the reset's, no error";
}

TEST_F(VirtualWindow, WhatWasWrittenLastsAsLongAsTheWindowAndEachBandIsAModuleOfItsOwn) {
  connect_virtual();
  window->chan_var.set("10");
  button(*window, "Write Parameters")->click();
  window->connect_btn->click();  // disconnect
  connect_virtual(k900);
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 00 00 1A 06 44") << "the 900 band's own";
  mark_log();
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log().back(),
            "Frequency band: 868MHz, Firmware version: 0x27, raw features byte: 0x30");
  connect_virtual(k400);
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 00 00 1A 0A 40") << "as written";

  // Another window, another module: and nothing of this one is chosen at its start.
  serial = emulator::with_virtual_modules(system);
  make_window();
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_EQ(frame_title(), kSerialTitle);
  connect_virtual();
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 00 00 1A 3C 40");
}

TEST_F(VirtualWindow, TheFormTakesTheBandOfTheModuleConnected) {
  window->band_var.set(k400);
  connect_virtual(k900);
  EXPECT_EQ(window->band_var.get(), k900);
  read_params();
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 868 MHz  (base 862 + CHAN 6)");
  connect_virtual(k400);
  EXPECT_EQ(window->band_var.get(), k400);
  read_params();
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 470 MHz  (base 410 + CHAN 60)");
}

// Its M0 and M1 are wired to RTS and DTR: auto-drive puts it in Mode 3 for each command.
TEST_F(VirtualWindow, AutoDriveReachesItAsItReachesAWiredModule) {
  window->rts_dtr_var.set(true);
  connect_virtual();
  window->chan_var.set("12");
  button(*window, "Write Parameters")->click();
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: C0 00 00 1A 0C 40");
  // Between commands the lines are released: Mode 0, where no command is answered.
  window->rts_dtr_var.set(false);
  EXPECT_EQ(read_params()[1], "RX [READ PARAMS]: (no response / timeout)");
}

}  // namespace
}  // namespace e32::testing
