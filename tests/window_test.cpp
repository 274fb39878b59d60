// The real window offscreen: start-up, log, serial connection and the window's transaction.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

// ---- Start-up and the window ---------------------------------------------------------------

TEST_F(WindowTest, OpensWithTitleFixedSizeAndTheFourFramesInOrder) {
  EXPECT_EQ(window->windowTitle(), "Tervanix Lora-RS485 Converter Configurator");
  // Equal minimum and maximum sizes leave the user nothing to resize, so this pair of checks is
  // what proves the size fixed.
  EXPECT_EQ(window->minimumSize(), QSize(760, 720));
  EXPECT_EQ(window->maximumSize(), QSize(760, 720));

  // findChildren searches nested widgets too, and the lists are compared whole, so a fifth group
  // box anywhere in the window would fail this check as well.
  QStringList captions;
  for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) captions << frame->title();
  EXPECT_EQ(captions, (QStringList{"Serial Connection (module must be in Mode 3 / M0=M1=1)",
                                   "Module Parameters", "Actions", "Log"}));
  // Positions mean something only once the layout has run, so the window is shown and its events
  // handled before y() is read.
  window->show();
  QApplication::processEvents();
  std::vector<int> tops;
  for (const QGroupBox* frame : window->findChildren<QGroupBox*>()) tops.push_back(frame->y());
  EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end()));

  QStringList buttons;
  for (const QPushButton* b :
       {button(*window, "Read Parameters"), button(*window, "Write Parameters"),
        button(*window, "Read Version"), button(*window, "Reset Module"),
        button(*window, "Restore Factory Defaults (local form only)")})
    buttons << b->text();
  EXPECT_EQ(buttons, (QStringList{"Read Parameters", "Write Parameters", "Read Version",
                                  "Reset Module", "Restore Factory Defaults (local form only)"}));
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  EXPECT_EQ(window->cfg_baud_var.get(), "9600");
  EXPECT_FALSE(window->rts_dtr_var.get());
  EXPECT_EQ(rts_dtr_check(*window)->text(),
            "Auto-drive M0/M1 via RTS/DTR (RTS=M0, DTR=M1) around each command");
  EXPECT_FALSE(window->ser);
}

// The desktop's interface font decides the widgets' sizes: at the size the window was drawn
// for it stays 760 x 720; at a larger one it grows to what the layout needs, never squeezing.
class WindowAtFontSize : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  // The font is set before the base set-up, so that what is built there is already laid out with
  // it.
  void SetUp() override {
    saved_font_ = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("Cantarell"), GetParam()));
    WindowTest::SetUp();
  }
  // The application font belongs to the whole process. Without the restore, the last size tested
  // would carry over into the tests that run afterwards.
  void TearDown() override {
    WindowTest::TearDown();
    QApplication::setFont(saved_font_);
  }

 private:
  QFont saved_font_;
};

TEST_P(WindowAtFontSize, EveryWidgetIsWholeInsideItsFrameAndTheWindow) {
  window->show();
  QApplication::processEvents();
  expect_whole(*window);
}

// The generator turns the parameter into the end of the test's name, 9 into "9pt". Such names must
// be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Points, WindowAtFontSize, ::testing::Values(9, 11, 13),
                         [](const auto& info) { return std::to_string(info.param) + "pt"; });

TEST_F(WindowTest, TheLogFontIsFixedPitch) {
  // Measured on the glyphs: some monospaced fonts lack the fixed-pitch flag.
  const QFontInfo info(window->log->font());
  // The width of '0' is the yardstick. In a proportional font 'i' and 'W' lie on either side of
  // it, so at least one comparison would fail.
  const QFontMetrics m(window->log->font());
  for (const char c : {'i', 'W', 'm', '.', ' '})
    EXPECT_EQ(m.horizontalAdvance(QLatin1Char(c)), m.horizontalAdvance(QLatin1Char('0')))
        << c << " in " << info.family().toStdString();
  // pointSize() gives -1 for a font set in pixels, so this also requires a size given in points.
  EXPECT_EQ(window->log->font().pointSize(), 9);
}

TEST_F(WindowTest, TheFirstLogLineListsThePorts) {
  EXPECT_EQ(log_messages(*window), (Lines{"Found ports: ['/dev/ttyUSB0', '/dev/ttyUSB1']"}));
  // With nothing chosen before, the first port found becomes the selected one.
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_EQ(window->port_combo->count(), 2);
}

// ---- The log -------------------------------------------------------------------------------

TEST_F(WindowTest, LogLinesAreStampedWithTheTimeOfDay) {
  window->_log("Disconnected.");
  // Taking the last piece relies on the log not ending in a line break, which would leave an empty
  // string here.
  const QString last = window->log->toPlainText().split('\n').last();
  EXPECT_TRUE(QRegularExpression(R"(^\[\d\d:\d\d:\d\d\] Disconnected\.$)").match(last).hasMatch())
      << last.toStdString();
}

TEST_F(WindowTest, AMessageKeepsItsLineBreaksAndOnlyItsFirstLineIsStamped) {
  mark_log();
  window->_log("first\nsecond");
  window->_log("next");
  // Two messages make three entries, because the break inside the first one starts a new line in
  // the log.
  EXPECT_EQ(new_log(), (Lines{"first", "second", "next"}));
  const QStringList raw = window->log->toPlainText().split('\n');
  // Read from the raw text, where a stamp would still show: "next" is the last line, so "second"
  // is the one before it and must stand there bare.
  EXPECT_EQ(raw[raw.size() - 2], "second");
}

TEST_F(WindowTest, TheLogKeepsEveryLineAndStaysScrolledToItsEnd) {
  window->show();
  for (int i = 0; i < 500; ++i) {
    window->_log(QString("line %1").arg(i));
    // Checked after each message and not just at the end, so a single append that leaves the view
    // behind is caught, and the ASSERT stops at the first one.
    ASSERT_EQ(window->log->verticalScrollBar()->value(),
              window->log->verticalScrollBar()->maximum());
  }
  const auto lines = log_messages(*window);
  ASSERT_EQ(lines.size(), 501U);
  EXPECT_EQ(lines[1], "line 0");
  EXPECT_EQ(lines.back(), "line 499");
  // Without a range to scroll, value and maximum would both be 0 and the check in the loop would
  // prove nothing.
  EXPECT_GT(window->log->verticalScrollBar()->maximum(), 0);
}

TEST_F(WindowTest, ALongLineWrapsAtThePaneWidth) {
  // 32 ports, as on a machine with many ttyS devices: some 450 characters in one line.
  std::vector<std::string> ports;
  ports.reserve(32);
  for (int i = 0; i < 32; ++i) ports.push_back("/dev/ttyS" + std::to_string(i));
  // The window is built anew because the port list is logged at start-up. The line comes to 483
  // characters: 14 up to the bracket, 10 quoted names of 12, 22 of 13, 31 separators of 2 and the
  // closing bracket.
  make_window(ports);
  window->show();
  QApplication::processEvents();
  const std::string line = log_messages(*window).at(0);
  ASSERT_GT(line.size(), 400U);
  EXPECT_EQ(line.substr(0, 26), "Found ports: ['/dev/ttyS0'");
  EXPECT_EQ(window->log->horizontalScrollBar()->maximum(), 0) << "the line runs off the pane";
  // Wrapped, the one line takes several rows, all inside the pane.
  const QRect shown = window->log->lineRect(0);
  // More than two line spacings means that the text takes at least three rows.
  EXPECT_GT(shown.height(), 2 * window->log->fontMetrics().lineSpacing());
  EXPECT_LE(shown.right(), window->log->viewport()->width());
}

TEST_F(WindowTest, TypingIntoTheLogChangesNothing) {
  const QString before = window->log->toPlainText();
  window->show();
  window->log->setFocus();
  // Letters try to insert and Backspace tries to delete, so both ways of changing the text are
  // covered.
  QTest::keyClicks(window->log, "typed");
  QTest::keyClick(window->log, Qt::Key_Backspace);
  EXPECT_EQ(window->log->toPlainText(), before);
  EXPECT_TRUE(window->log->isReadOnly());
}

// ---- Serial support missing ----------------------------------------------------------------

TEST_F(WindowTest, WithoutSerialSupportTheWindowOpensAndSaysWhatIsMissing) {
  // A port is offered all the same, so the empty list checked below comes from the missing support
  // and not from a lack of ports.
  make_window({"/dev/ttyUSB0"}, /*serial_available=*/false);
  const auto lines = log_messages(*window);
  ASSERT_EQ(lines.size(), 1U);
  // Both parts are sought in the same entry: the log puts the notice on one line, while the dialog
  // below breaks it once.
  EXPECT_NE(lines[0].find("Qt Serial Port is not available"), std::string::npos);
  EXPECT_NE(lines[0].find("apt-get install qt6-serialport-dev"), std::string::npos);
  EXPECT_EQ(window->port_combo->count(), 0);

  window->connect_btn->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "error");
  EXPECT_EQ(dialogs->shown[0].title, "Missing dependency");
  EXPECT_EQ(std::count(dialogs->shown[0].text.begin(), dialogs->shown[0].text.end(), '\n'), 1);
  // The click must end at the dialog, before an open is attempted.
  EXPECT_TRUE(serial->opened.empty());
  EXPECT_EQ(window->connect_btn->text(), "Connect");
}

TEST(StartupNotice, TwoLinesTheSecondIndentedByFourBlanksOnlyWhenSerialIsMissing) {
  // An empty string stands for nothing to report.
  EXPECT_EQ(startup_notice(true), "");
  const std::string notice = startup_notice(false);
  const auto first_break = notice.find('\n');
  // This has to stop the test: npos + 1 wraps round to 0, and the second line would then be taken
  // from the start of the notice.
  ASSERT_NE(first_break, std::string::npos);
  EXPECT_NE(notice.substr(0, first_break).find("Qt Serial Port"), std::string::npos);
  const std::string second = notice.substr(first_break + 1);
  // Compared whole, so the closing line break is part of the contract and nothing may follow it.
  EXPECT_EQ(second, "    sudo apt-get install qt6-serialport-dev\n");
}

// ---- Port list and connection --------------------------------------------------------------

TEST_F(WindowTest, NoPortsGivesEmptyBracketsAndConnectAsksForAPort) {
  // An empty list is a normal start: it is logged like any other, and the selection stays empty
  // instead of naming a port that does not exist.
  make_window({});
  EXPECT_EQ(log_messages(*window), (Lines{"Found ports: []"}));
  EXPECT_EQ(window->port_var.get(), "");
  window->connect_btn->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "warning");
  EXPECT_EQ(dialogs->shown[0].title, "No port");
  EXPECT_EQ(dialogs->shown[0].text, "Select a serial port first.");
  EXPECT_TRUE(serial->opened.empty());
}

TEST_F(WindowTest, ConnectOpensAt9600WithTheReadTimeOutAndDisconnectCloses) {
  // Nothing is chosen beforehand, so the port opened is the one preselected at start-up.
  window->connect_btn->click();
  ASSERT_EQ(serial->opened.size(), 1U);
  EXPECT_EQ(serial->opened[0].name, "/dev/ttyUSB0");
  EXPECT_EQ(serial->opened[0].baud, 9600);
  EXPECT_EQ(serial->opened[0].read_timeout, std::chrono::milliseconds(1500));
  EXPECT_EQ(window->connect_btn->text(), "Disconnect");
  EXPECT_EQ(log_messages(*window).back(), "Connected to /dev/ttyUSB0 @ 9600 8N1");
  EXPECT_TRUE(port().calls.empty()) << "the lines are not touched at open";

  // Whatever port is chosen now, the button disconnects the open one.
  window->port_var.set("/dev/ttyUSB1");
  window->connect_btn->click();
  EXPECT_FALSE(window->ser);
  // The fake port's state can still be read after the window has dropped its connection, which is
  // how the close is seen.
  EXPECT_FALSE(port().open);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  EXPECT_EQ(log_messages(*window).back(), "Disconnected.");
  // Still one open: the second click closed the first port and did not go on to open /dev/ttyUSB1.
  EXPECT_EQ(serial->opened.size(), 1U);
}

TEST_F(WindowTest, AFailedOpenShowsTheLibrarysTextAndStaysDisconnected) {
  serial->open_error = "Permission error while locking the device";
  window->connect_btn->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "error");
  EXPECT_EQ(dialogs->shown[0].title, "Connection failed");
  EXPECT_EQ(dialogs->shown[0].text, "Permission error while locking the device");
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  // The one line is the port list from start-up. A failed open is told in the dialog and leaves no
  // trace in the log.
  EXPECT_EQ(log_messages(*window).size(), 1U);
}

TEST_F(WindowTest, RefreshKeepsAChosenPortThatVanishedAndDoesNotTouchTheConnection) {
  // Chosen before connecting, so that the port in use is the one the refresh then no longer finds.
  window->port_var.set("/dev/ttyUSB1");
  connect_port();
  serial->ports = {"/dev/ttyACM0"};
  button(*window, "Refresh")->click();
  // The box is editable, so its text can name a port that its list does not hold: one item below,
  // and a different name selected.
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  EXPECT_EQ(window->port_combo->count(), 1);
  EXPECT_EQ(new_log(), (Lines{"Found ports: ['/dev/ttyACM0']"}));
  EXPECT_TRUE(window->ser && window->ser->is_open());
  // The port records its calls, so an empty list shows that the refresh neither moved the lines
  // nor sent anything.
  EXPECT_TRUE(port().calls.empty());
}

TEST_F(WindowTest, ThePortListHoldsOnlyWhatTheRefreshFound) {
  window->port_var.set("/dev/ttyUSB7");  // chosen earlier, gone since
  window->port_combo->setFocus();
  // An editable QComboBox by default adds its text to the list when Return is pressed. Both keys
  // are tried, one on the box and one on its line edit, and the list must stay as the refresh left
  // it.
  QTest::keyClick(window->port_combo, Qt::Key_Return);
  QTest::keyClick(window->port_combo->lineEdit(), Qt::Key_Enter);
  QStringList items;
  for (int i = 0; i < window->port_combo->count(); ++i) items << window->port_combo->itemText(i);
  EXPECT_EQ(items, (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB7");
}

TEST_F(WindowTest, EachPortCarriesWhatTellsItsAdapterApart) {
  const link::PortInfo usb = ftdi_adapter();
  link::PortInfo builtin;
  builtin.device = "/dev/ttyS0";  // the system knows nothing more of it
  // Unlike the plain names in ports, infos carries the full description of an adapter.
  serial->infos = {usb, builtin};
  button(*window, "Refresh")->click();
  ASSERT_EQ(window->port_combo->count(), 2);
  // The item text stays the bare device name, because that is what gets selected and opened; the
  // details go into the tool tip.
  EXPECT_EQ(window->port_combo->itemText(0), "/dev/ttyUSB0");
  EXPECT_EQ(window->port_combo->itemData(0, Qt::ToolTipRole).toString(),
            "FT232R USB UART\nManufacturer: FTDI\nSerial number: A50285BI\nUSB VID:PID: 0403:6001");
  // Unknown details are left out together with their captions, so a port with none has an empty
  // tool tip.
  EXPECT_EQ(window->port_combo->itemData(1, Qt::ToolTipRole).toString(), "");
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_EQ(new_log().back(), "Found ports: ['/dev/ttyUSB0', '/dev/ttyS0']");
}

TEST_F(WindowTest, ChoosingFromTheListChangesThePort) {
  // Index 1 is the second port found. The selection must follow the list, since Connect opens what
  // port_var holds.
  window->port_combo->setCurrentIndex(1);
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  window->connect_btn->click();
  EXPECT_EQ(serial->opened.at(0).name, "/dev/ttyUSB1");
}

// ---- Names on the accessibility bus ----------------------------------------------------------

// Every value widget is labelled by its caption; entries are named by it; drop-downs keep
// their current text as their value.
TEST_F(WindowTest, EveryValueWidgetIsNamedByItsCaption) {
  window->show();
  QApplication::processEvents();
  // Counted so that the loop cannot pass by finding nothing to check: labels without a buddy are
  // skipped, and 14 must remain at the end.
  int labelled = 0;
  for (QLabel* label : window->findChildren<QLabel*>()) {
    QWidget* buddy = label->buddy();
    if (buddy == nullptr) continue;
    ++labelled;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(buddy);
    ASSERT_NE(iface, nullptr);
    QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(label);
    bool found = false;
    // The interfaces can be compared as pointers because Qt keeps one for each object and hands
    // out the same one on every query.
    for (const auto& relation : iface->relations(QAccessible::Label))
      found = found || relation.first == caption;
    EXPECT_TRUE(found) << label->text().toStdString() << " does not label its widget";
    if (auto* edit = qobject_cast<QLineEdit*>(buddy)) {
      // Only entries are required to take the caption as their name; for a drop-down the label
      // relation above and its current text are checked.
      EXPECT_EQ(iface->text(QAccessible::Name), label->text());
      EXPECT_EQ(iface->text(QAccessible::Value), edit->text());
    } else if (auto* combo = qobject_cast<QComboBox*>(buddy)) {
      EXPECT_EQ(iface->text(QAccessible::Value), combo->currentText())
          << label->text().toStdString();
    }
  }
  // Port and baud of the connection, and the twelve settings of the form.
  EXPECT_EQ(labelled, 14);
  ASSERT_TRUE(addr_entry(*window) && chan_entry(*window));
  EXPECT_EQ(QAccessible::queryAccessibleInterface(addr_entry(*window))->text(QAccessible::Name),
            "Module Address (0-65535):");
  EXPECT_EQ(QAccessible::queryAccessibleInterface(chan_entry(*window))->text(QAccessible::Name),
            "Channel (0-115 dec / 0x00-73H):");
}

// ---- The transaction through the window ----------------------------------------------------

TEST_F(WindowTest, NotConnectedWarnsSendsNothingAndLogsNothing) {
  mark_log();
  // The second argument is the number of reply bytes to wait for: 6 here, 4 for the version, 0 for
  // a reset, which expects no answer.
  const auto reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  EXPECT_FALSE(reply);
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "warning");
  EXPECT_EQ(dialogs->shown[0].title, "Not connected");
  EXPECT_EQ(dialogs->shown[0].text, "Connect to a serial port first.");
  EXPECT_TRUE(new_log().empty());
}

TEST_F(WindowTest, TheAutoDriveBoxDecidesWhetherTheLinesMove) {
  connect_port();
  ReadStep version;
  // Four bytes, as many as the command asks for.
  version.bytes = {0xC3, 0x32, 0x27, 0x30};
  port().reads.push_back(version);
  window->_send_command(CMD_READ_VERSION, 4, "READ VERSION");
  // Old input is discarded before the write, so that what is read afterwards can be taken as the
  // answer to this command.
  EXPECT_EQ(port().calls, (Lines{"discard", "write C3 C3 C3", "read 4"}));

  // Cleared so that the next list shows the second command alone.
  port().calls.clear();
  // Clicked and not set through the variable, so the link from the box to rts_dtr_var is tested
  // too.
  rts_dtr_check(*window)->click();
  ASSERT_TRUE(window->rts_dtr_var.get());
  window->_send_command(CMD_READ_VERSION, 4, "READ VERSION");
  // Both lines go up, and 50 ms pass, before anything is discarded or sent; they come down after
  // the read, so the module is held in Mode 3 for the whole exchange.
  EXPECT_EQ(port().calls, (Lines{"rts 1", "dtr 1", "sleep 50ms", "discard", "write C3 C3 C3",
                                 "read 4", "rts 0", "dtr 0"}));
}

TEST_F(WindowTest, SetMode3LinesDoesNothingWithoutAutoDriveOrPort) {
  window->_set_mode3_lines(true);  // no port: nothing to do, nothing logged
  connect_port();
  window->_set_mode3_lines(true);
  // The port is open by now, so it is the auto-drive setting alone that keeps the lines still.
  EXPECT_TRUE(port().calls.empty());
  window->rts_dtr_var.set(true);
  window->_set_mode3_lines(true);
  window->_set_mode3_lines(false);
  // Only raising the lines is followed by the pause; lowering them returns at once.
  EXPECT_EQ(port().calls, (Lines{"rts 1", "dtr 1", "sleep 50ms", "rts 0", "dtr 0"}));
  EXPECT_TRUE(new_log().empty());
}

TEST_F(WindowTest, APortErrorKeepsTheConnection) {
  connect_port();
  // With no second argument the failure counts as an ordinary error: it is logged and the port
  // stays open. The next test passes true, which marks the device as gone.
  port().fail_write = Failure{"Write error"};
  EXPECT_FALSE(window->_send_command(CMD_RESET, 0, "RESET"));
  EXPECT_EQ(new_log(), (Lines{"ERROR during RESET: Write error"}));
  EXPECT_TRUE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Disconnect");
}

TEST_F(WindowTest, AVanishedDeviceDuringATransactionClosesThePort) {
  connect_port();
  port().fail_discard = Failure{"Input/output error", true};
  // Kept from before the command, because the state is examined after the window has let go of its
  // port.
  auto state = serial->port;
  EXPECT_FALSE(window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS"));
  // The order matters: first the command that failed, then the disconnection that follows from it.
  EXPECT_EQ(new_log(), (Lines{"ERROR during READ PARAMS: Input/output error",
                              "Disconnected: the serial device is gone (Input/output error)."}));
  EXPECT_FALSE(window->ser);
  EXPECT_FALSE(state->open);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
}

TEST_F(WindowTest, AVanishedDeviceWhileIdleClosesThePort) {
  connect_port();
  auto state = serial->port;
  // Connecting must have registered a handler. The test then calls it as the port would, with no
  // command under way.
  ASSERT_TRUE(state->gone_handler);
  state->gone_handler("Input/output error");
  EXPECT_FALSE(window->ser);
  EXPECT_FALSE(state->open);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  EXPECT_EQ(new_log(), (Lines{"Disconnected: the serial device is gone (Input/output error)."}));
  // Connect works again afterwards.
  window->connect_btn->click();
  // Losing the device leaves nothing behind that would block a new connection.
  EXPECT_TRUE(window->ser);
}

// ---- Closing -------------------------------------------------------------------------------

TEST_F(WindowTest, ClosingTheWindowClosesTheOpenPortFirst) {
  connect_port();
  auto state = serial->port;
  window->show();
  // close() returns true only when the window accepted the close event, so an open port must not
  // hold the window back.
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(state->open);
  EXPECT_FALSE(window->ser);
}

TEST_F(WindowTest, ClosingAfterTheDeviceVanishedStillCloses) {
  connect_port();
  auto state = serial->port;
  state->gone_handler("Input/output error");
  // Shown first, so that being invisible at the end is the result of closing.
  window->show();
  EXPECT_TRUE(window->close());
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
}  // namespace e32::testing

namespace e32::testing {
namespace {

// The icon is read from the working directory at every start; where that file is missing or
// cannot be decoded, the copy built into the program stands in.
class WindowIcon : public WindowTest {
 protected:
  // The base set-up is not called: the icon is read when the window is made, so the icon file has
  // to be in place first, and opens_with_icon makes the window after that. A fatal failure here
  // keeps the test body from running.
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
  }
  // Left before the temporary directory is removed with the fixture; Windows does not delete a
  // directory that is the current one, and later tests expect the old path.
  void TearDown() override { QDir::setCurrent(previous); }
  // Makes a window with the icon file as it is at this moment and returns its icon at 32 x 32, so
  // that results can be compared as images. The one log line allowed is the port list.
  QImage opens_with_icon() {
    make_window({"/dev/ttyUSB0"});
    EXPECT_EQ(log_messages(*window).size(), 1U) << "no error about the icon";
    return window->windowIcon().pixmap(QSize(32, 32)).toImage();
  }
  // A bare name, so it resolves against the working directory, which SetUp has moved into the
  // temporary one.
  static constexpr const char* kFile = "Tervanix-logo.ico";
  QTemporaryDir dir;
  QString previous;
};

TEST_F(WindowIcon, BuiltInCopyWhenTheFileIsMissingOrUndecodable) {
  const QImage built_in = QIcon(":/e32/Tervanix-logo.ico").pixmap(QSize(32, 32)).toImage();
  // Two null images compare equal, so without this the cases below could pass with no icon at all.
  ASSERT_FALSE(built_in.isNull()) << "the program carries its icon";
  QFile real(E32_ICON_FILE);
  ASSERT_TRUE(real.open(QIODevice::ReadOnly));
  const QByteArray ico = real.readAll();

  const struct {
    const char* name;
    // No value means that no file is written, while an empty array means a file of zero length;
    // the two are separate cases.
    std::optional<QByteArray> contents;
  } cases[] = {
      {"missing", std::nullopt},
      {"empty", QByteArray()},
      {"not an icon", "not an icon at all"},
      {"an icon header with its images cut off", ico.left(200)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away what the previous case wrote. Where there is no file, the call merely returns
    // false.
    QFile::remove(kFile);
    if (c.contents) {
      // The file is closed at the end of this block, so its contents are on disk before the window
      // reads them.
      QFile file(kFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(*c.contents);
    }
    EXPECT_TRUE(opens_with_icon() == built_in);
  }
}

TEST_F(WindowIcon, FileInTheWorkingDirectoryComesFirst) {
  // An icon of its own colour, told apart from the built-in one.
  QImage red(32, 32, QImage::Format_ARGB32);
  red.fill(Qt::red);
  ASSERT_TRUE(red.save(kFile, "ico"));
  const QImage shown = opens_with_icon();
  ASSERT_FALSE(shown.isNull());
  // The image is one solid colour, so its centre shows which icon was taken.
  EXPECT_EQ(shown.pixelColor(16, 16), QColor(Qt::red));

  // QFile::copy does not overwrite an existing file, so the red icon has to go first.
  QFile::remove(kFile);
  ASSERT_TRUE(QFile::copy(E32_ICON_FILE, kFile));
  EXPECT_FALSE(opens_with_icon().isNull());
}

}  // namespace
}  // namespace e32::testing
