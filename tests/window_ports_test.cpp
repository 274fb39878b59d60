// What the real window remembers between starts, and its port list following adapters as they
// are plugged in and out, through a fake watcher; and the polling watcher itself.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>
#endif

#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

// ---- Remembered settings -------------------------------------------------------------------

TEST_F(WindowTest, TheFirstStartKeepsNothingAndIsTodays) {
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_EQ(window->cfg_baud_var.get(), "9600");
  EXPECT_FALSE(window->rts_dtr_var.get());
  EXPECT_EQ(window->_form_texts(), kDefaults400);
  EXPECT_EQ(log_messages(*window), (Lines{"Found ports: ['/dev/ttyUSB0', '/dev/ttyUSB1']"}));
  window.reset();
  EXPECT_FALSE(QFile::exists(settings.file())) << "nothing was chosen, nothing is kept";
}

TEST_F(WindowTest, ThePortTheBaudAndTheAutoDriveBoxAreKeptForTheNextStart) {
  window->port_combo->setCurrentIndex(1);
  emit window->port_combo->activated(1);  // as the user's choice
  rts_dtr_check(*window)->click();
  make_window({"/dev/ttyUSB0", "/dev/ttyUSB1"});
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  EXPECT_TRUE(window->rts_dtr_var.get());
  EXPECT_EQ(window->cfg_baud_var.get(), "9600");
  // The start's first line is still the port list, and nothing else is logged.
  EXPECT_EQ(log_messages(*window), (Lines{"Found ports: ['/dev/ttyUSB0', '/dev/ttyUSB1']"}));

  // A kept port that is not there gives today's choice; the box stays kept.
  make_window({"/dev/ttyACM0", "/dev/ttyUSB0"});
  EXPECT_EQ(window->port_var.get(), "/dev/ttyACM0");
  EXPECT_TRUE(window->rts_dtr_var.get());
  rts_dtr_check(*window)->click();
  make_window({"/dev/ttyUSB1"});
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  EXPECT_FALSE(window->rts_dtr_var.get());
}

TEST_F(WindowTest, TheConnectedPortIsTheOneKept) {
  window->port_var.set("/dev/ttyUSB1");  // by the program, not a choice in the list
  make_window({"/dev/ttyUSB0", "/dev/ttyUSB1"});
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  window->port_var.set("/dev/ttyUSB1");
  connect_port();
  make_window({"/dev/ttyUSB0", "/dev/ttyUSB1"});
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  EXPECT_FALSE(window->ser) << "a start never connects";
}

TEST_F(WindowTest, KeptValuesTheWindowDoesNotOfferArePassedOver) {
  window.reset();
  {
    QSettings kept(settings.file(), QSettings::IniFormat);
    kept.setValue("connection/config_baud", "57600");
    kept.setValue("connection/port", "");
    kept.setValue("connection/auto_drive", "not a yes or no");
  }
  make_window({"/dev/ttyUSB0"});
  EXPECT_EQ(window->cfg_baud_var.get(), "9600");
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_FALSE(window->rts_dtr_var.get());
}

#ifndef Q_OS_WIN
// The folder of the desktop's settings file, under the tests' own XDG_CONFIG_HOME.
QString desktop_settings_folder() {
  const QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
  EXPECT_FALSE(home.isEmpty()) << "qt_main gives the tests one of their own";
  return home.isEmpty() ? QString() : home + "/Tervanix";
}

TEST_F(WindowTest, TheDesktopsSettingsAreKeptUnderXdgConfigHome) {
  const QString folder = desktop_settings_folder();
  ASSERT_FALSE(folder.isEmpty());
  const auto desktop_window = [this] {
    window.reset();
    window = std::make_unique<E32Configurator>(
        Services{serial, dialogs, &clock, fake_port_watcher(watch)});
  };
  desktop_window();
  rts_dtr_check(*window)->click();
  desktop_window();
  EXPECT_TRUE(window->rts_dtr_var.get());
  window.reset();
  EXPECT_EQ(QSettings(folder + "/E32Configurator.conf", QSettings::IniFormat)
                .value("connection/auto_drive")
                .toString(),
            "true");
  EXPECT_TRUE(QDir(folder).removeRecursively());
}

// Were a FIFO there opened, the start would wait for a writer.
TEST_F(WindowTest, ASettingsFileThatIsNoRegularFileIsPassedOverUnreadAndNothingIsKept) {
  const QString folder = desktop_settings_folder();
  ASSERT_FALSE(folder.isEmpty());
  ASSERT_TRUE(QDir().mkpath(folder));
  const QByteArray name = QFile::encodeName(folder + "/E32Configurator.conf");
  ASSERT_EQ(mkfifo(name.constData(), 0600), 0) << std::strerror(errno);
  // A reader lets this writer in, which goes at once, writing nothing: the reader meets the end
  // of the file rather than wait for ever. Before `releasing`, only the window reads.
  std::atomic<bool> releasing{false};
  std::atomic<bool> opened_by_window{false};
  std::thread writer([&] {
    const int fd = open(name.constData(), O_WRONLY);
    opened_by_window = !releasing;
    if (fd >= 0) close(fd);
  });
  window.reset();
  window = std::make_unique<E32Configurator>(
      Services{serial, dialogs, &clock, fake_port_watcher(watch)});  // the desktop's settings
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_EQ(window->cfg_baud_var.get(), "9600");
  EXPECT_FALSE(window->rts_dtr_var.get());
  EXPECT_EQ(log_messages(*window), (Lines{"Found ports: ['/dev/ttyUSB0', '/dev/ttyUSB1']"}));
  rts_dtr_check(*window)->click();
  window.reset();
  EXPECT_TRUE(dialogs->shown.empty());

  releasing = true;
  const int reader = open(name.constData(), O_RDONLY | O_NONBLOCK);
  writer.join();
  if (reader >= 0) close(reader);
  EXPECT_FALSE(opened_by_window);
  struct stat st {};
  EXPECT_TRUE(lstat(name.constData(), &st) == 0 && S_ISFIFO(st.st_mode)) << "still the FIFO";
  EXPECT_TRUE(QDir(folder).removeRecursively());
}
#endif

// ---- Adapters that come and go -------------------------------------------------------------

TEST_F(WindowTest, WhileIdleTheListFollowsAndLogsAsRefreshDoes) {
  mark_log();
  serial->ports = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"};
  watch->plugged();
  EXPECT_EQ(items(window->port_combo),
            (QStringList{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}));
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  EXPECT_EQ(new_log(), (Lines{"Found ports: ['/dev/ttyUSB0', '/dev/ttyUSB1', '/dev/ttyACM0']"}));
  EXPECT_TRUE(dialogs->shown.empty());
  EXPECT_TRUE(serial->opened.empty());
}

TEST_F(WindowTest, AnEventThatChangesNoPortLogsNothing) {
  mark_log();
  watch->plugged();  // another device's, a disk's perhaps
  EXPECT_TRUE(new_log().empty());
  // Refresh left a vanished choice in place; the next event lets it go, list unchanged or not.
  serial->ports = {"/dev/ttyUSB1"};
  button(*window, "Refresh")->click();
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB0");
  mark_log();
  watch->plugged();
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  EXPECT_EQ(new_log(), (Lines{"Found ports: ['/dev/ttyUSB1']"}));
}

TEST_F(WindowTest, TheChosenPortStaysChosenWhilePresentAndGivesWayWhenGone) {
  window->port_combo->setCurrentIndex(1);  // /dev/ttyUSB1
  struct Step {
    std::vector<std::string> ports;
    const char* chosen;
  };
  const Step steps[] = {
      {{"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyACM0"}, "/dev/ttyUSB1"},  // another came
      {{"/dev/ttyUSB1", "/dev/ttyACM0"}, "/dev/ttyUSB1"},                  // another went
      {{"/dev/ttyACM0"}, "/dev/ttyACM0"},  // the chosen one went: the first
      {{}, ""},                            // all went
      {{"/dev/ttyUSB1"}, "/dev/ttyUSB1"},  // one came back
  };
  for (const Step& step : steps) {
    serial->ports = step.ports;
    watch->plugged();
    EXPECT_EQ(window->port_var.get(), step.chosen) << step.ports.size() << " ports";
  }
  EXPECT_TRUE(serial->opened.empty());
}

TEST_F(WindowTest, AConnectedPortIsNeverSwitchedAndItsVanishingIsHandledAsBefore) {
  window->port_var.set("/dev/ttyUSB1");
  connect_port();
  auto state = serial->port;
  serial->ports = {"/dev/ttyUSB0", "/dev/ttyACM0"};
  watch->plugged();
  EXPECT_EQ(window->port_var.get(), "/dev/ttyUSB1");
  EXPECT_TRUE(window->ser && window->ser->is_open());
  EXPECT_TRUE(state->calls.empty()) << "the connection is not touched";
  EXPECT_EQ(new_log(), (Lines{"Found ports: ['/dev/ttyUSB0', '/dev/ttyACM0']"}));

  // Then the port itself reports its device gone, as before the list followed.
  state->gone_handler("Input/output error");
  EXPECT_FALSE(window->ser);
  EXPECT_EQ(window->connect_btn->text(), "Connect");
  // The next change lets the choice go.
  serial->ports = {"/dev/ttyACM0"};
  watch->plugged();
  EXPECT_EQ(window->port_var.get(), "/dev/ttyACM0");
  EXPECT_EQ(new_log().back(), "Found ports: ['/dev/ttyACM0']");
}

TEST_F(WindowTest, WithoutSerialSupportNothingIsWatched) {
  const int before = watch->made;
  make_window({"/dev/ttyUSB0"}, /*serial_available=*/false);
  EXPECT_EQ(watch->made, before);
}

// ---- The device folder's watcher ----------------------------------------------------------

TEST(FolderPortWatcher, TellsOfEntriesMadeAndRemovedInTheFolder) {
  QTemporaryDir dev;
  ASSERT_TRUE(dev.isValid());
  auto watcher = make_folder_port_watcher(dev.path());
  int told = 0;
  watcher->on_change([&told] { ++told; });
  QFile node(dev.filePath("ttyUSB0"));
  ASSERT_TRUE(node.open(QIODevice::WriteOnly));
  node.close();
  ASSERT_TRUE(QTest::qWaitFor([&told] { return told > 0; }, 5000)) << "made";
  const int after_made = told;
  ASSERT_TRUE(node.remove());
  EXPECT_TRUE(QTest::qWaitFor([&] { return told > after_made; }, 5000)) << "removed";
}

}  // namespace
}  // namespace e32::testing
