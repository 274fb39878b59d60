// The menu bar of the real window: profiles opened, dropped and saved, the log saved and
// cleared, the help, and Quit; file dialogs answered by the fake dialogs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#ifndef Q_OS_WIN
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#endif

#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

// Each test drives the window through its real menu actions or drag events and judges the outcome
// by four things: the form's texts, the log lines since the last mark, the boxes shown, and the
// files in `dir`. GoogleTest builds a new fixture for each test, so nothing carries over from one
// test to the next.
class WindowFiles : public WindowTest {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use paths in a
  // temporary folder that could not be made.
  void SetUp() override {
    WindowTest::SetUp();
    ASSERT_TRUE(dir.isValid());
  }
  // The file is closed, and so flushed, when `file` goes out of scope on return; the caller may
  // open the path at once. WriteOnly truncates, so writing the same name again replaces the
  // contents. The check is EXPECT because an ASSERT cannot be used in a function that returns a
  // value.
  QString write(const QString& name, const QByteArray& contents) {
    QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return path;
  }
  // A file that cannot be opened gives a marker text, not an empty array: a comparison with ""
  // then passes only if the file exists and is empty.
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
  }
  // Chooses the menu item; the next file dialog gives `path`, or is cancelled.
  void choose(const QString& menu, const QString& item, const std::optional<QString>& path = {}) {
    // Queued before the trigger, because the dialog asks for its path while the action runs. A
    // path that no dialog takes stays in the queue for the next one, so a test that expects no
    // dialog has to clear `files` itself.
    if (path) dialogs->files.push_back(*path);
    QAction* action = menu_item(*window, menu, item);
    // Leaves only this helper when it fails; the calling test goes on and its own checks then fail
    // as well.
    ASSERT_NE(action, nullptr);
    action->trigger();
  }
  void open(const std::optional<QString>& path) { choose("File", "Open Profile…", path); }
  // `shown` records the file dialogs too, under the kinds "open" and "save". Leaving those out
  // gives just the message boxes, in the order they came up, as a new vector on each call.
  [[nodiscard]] std::vector<ShownBox> boxes() const {
    std::vector<ShownBox> out;
    for (const ShownBox& box : dialogs->shown)
      if (box.kind != "open" && box.kind != "save") out.push_back(box);
    return out;
  }

  // Deleted with all it holds when the fixture is destroyed, so tests need not tidy up after
  // themselves.
  QTemporaryDir dir;
};

// ---- The menu bar --------------------------------------------------------------------------

TEST_F(WindowFiles, TheMenuBarHoldsFileModuleLanguageAndHelpWithTheirShortcuts) {
  const auto* bar = window->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QStringList shown;
  // Builds one string for each menu, "Title: item shortcut, item, ...", so that a single
  // comparison covers the items, their order and their shortcuts.
  for (const QAction* title : bar->actions()) {
    QStringList items;
    for (const QAction* item : title->menu()->actions()) {
      if (item->isSeparator()) continue;
      // PortableText spells a shortcut the same on each platform, as in "Ctrl+O"; the native form
      // would differ on macOS.
      items << item->text() + (item->shortcut().isEmpty()
                                   ? QString()
                                   : " " + item->shortcut().toString(QKeySequence::PortableText));
    }
    // Mnemonic marks are taken out of the titles only. An item's text is compared as it stands, so
    // an & in one would fail the comparison.
    shown << title->text().remove('&') + ": " + items.join(", ");
  }
  EXPECT_EQ(shown, (QStringList{"File: Open Profile… Ctrl+O, Save Profile As… Ctrl+S, "
                                "Save Log As…, Connect to a Virtual Module, Quit Ctrl+Q",
                                "Module: E32-400T20S, E32-900T20S, E32-433T20D, E32-433T30D, "
                                "E32-900T30D, E22-400T22, E22-400T30, E22-900T22, E22-900T30, "
                                "E220-400T22, E220-400T30, E220-900T22, E220-900T30",
                                "Language: System language, English, Deutsch, Español, "
                                "Português (Brasil), Русский, 简体中文",
                                "Help: Wiring and Modes…, About"}));
}

TEST_F(WindowFiles, TheShortcutsWorkFromAnywhereInTheWindow) {
  window->show();
  window->activateWindow();
  // Qt gives a window's shortcuts only to the active window, so keys sent before this wait is over
  // could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  // Focus goes to a text entry on purpose: it sees each key first and must not swallow the
  // shortcut.
  addr_entry(*window)->setFocus();
  QTest::keyClick(addr_entry(*window), Qt::Key_O, Qt::ControlModifier);
  QTest::keyClick(addr_entry(*window), Qt::Key_S, Qt::ControlModifier);
  // No path was queued, so both dialogs count as cancelled and neither adds an error box to the
  // two entries.
  ASSERT_EQ(dialogs->shown.size(), 2U);
  EXPECT_EQ(dialogs->shown[0].kind, "open");
  EXPECT_EQ(dialogs->shown[0].title, "Open Profile");
  EXPECT_EQ(dialogs->shown[1].kind, "save");
  EXPECT_EQ(dialogs->shown[1].title, "Save Profile As");
  QTest::keyClick(addr_entry(*window), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowFiles, QuitClosesAsTheCloseButtonDoesThePortFirst) {
  connect_port();
  // Taken before Quit, since the window gives up its `ser` on closing; the port's state can still
  // be looked at afterwards through this variable.
  auto state = serial->port;
  window->show();
  choose("File", "Quit");
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(state->open);
  EXPECT_FALSE(window->ser);
}

TEST_F(WindowFiles, WiringAndModesShowsTheReadmesWiringSection) {
  mark_log();
  choose("Help", "Wiring and Modes…");
  ASSERT_EQ(dialogs->shown.size(), 1U);
  const ShownBox& page = dialogs->shown[0];
  EXPECT_EQ(page.kind, "document");
  EXPECT_EQ(page.title, "Wiring and Modes");
  // Parts of the page are looked for, not its whole text, so the rest of the section can be
  // reworded without touching this test. Changing one of these phrases means changing it here too.
  for (const char* part : {"| Module | Adapter |", "| M0 | RTS (for auto-drive) or tie high |",
                           "| M1 | DTR (for auto-drive) or tie high |",
                           "configuration commands only in Mode 3 (M0 = M1 = high), at 9600 baud",
                           "**Auto-drive:**", "wait for the module's AUX pin"})
    EXPECT_NE(page.text.find(part), std::string::npos) << part;
  // That section only: neither its heading nor the next one.
  EXPECT_EQ(page.text.find("## "), std::string::npos);
  EXPECT_EQ(page.text.find("dialout"), std::string::npos);
  EXPECT_TRUE(new_log().empty());
}

TEST_F(WindowFiles, AboutNamesTheProgramItsVersionAndQts) {
  choose("Help", "About");
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "about");
  // qVersion() is the Qt library loaded at run time, which can be newer than the one the program
  // was built with.
  EXPECT_EQ(dialogs->shown[0].text, std::string("Tervanix Lora-RS485 Converter Configurator\n") +
                                        "Version " + E32_VERSION + "\nQt " + qVersion());
}

// ---- Open Profile --------------------------------------------------------------------------

TEST_F(WindowFiles, AProfileSetsItsKeysAndTheRestOfTheFormStaysAsItWas) {
  connect_port();
  // The profile below has no address, so this value must come through the load unchanged.
  window->addr_var.set("1234");
  const QString path = write("unit.json", R"({"band": "900", "channel": 6, "parity": "8E1",
                                              "fec": false, "io_drive": "open-drain"})");
  open(path);
  // Starts from the defaults and changes only the profile's five keys and the address typed above.
  // As the whole struct is compared, a field altered by mistake fails the test just as a missed
  // key does.
  FormTexts want = kDefaults400;
  want.band = k900;
  want.addr = "1234";
  want.chan = "6";
  want.parity = "8E1";
  want.fec = "Off";
  want.io = "Open-drain";
  EXPECT_EQ(window->_form_texts(), want);
  // The labels follow the new band and channel.
  EXPECT_EQ(window->chan_label_var.get(), "Channel (0-69 dec / 0x00-45H):");
  // Worked out from the profile: base 862 of the 900 band + channel 6 = 868 MHz. With the base of
  // the band shown before, 410, it would be 416.
  EXPECT_EQ(window->freq_label_var.get(), "Frequency: 868 MHz  (base 862 + CHAN 6)");
  EXPECT_EQ(new_log(), (Lines{"Profile loaded from " + path.toStdString()}));
  EXPECT_TRUE(boxes().empty());
  EXPECT_TRUE(port().calls.empty()) << "nothing is sent to the module";
  // The dialog offers profiles.
  ASSERT_EQ(dialogs->requests.size(), 1U);
  // Qt separates the filters of a file dialog with ";;". The second lets the user pick a profile
  // whatever its name ends in.
  EXPECT_EQ(dialogs->requests[0].filter, "Profiles (*.json);;All files (*)");
}

TEST_F(WindowFiles, AProfileWithEveryKeySetsTheWholeForm) {
  const QString path = write("third.json", R"({"band": "400", "save": false, "address": 258,
      "channel": 23, "uart_baud": 115200, "parity": "8E1", "air_rate": "19.2k",
      "tx_power_dbm": 10, "transmit_mode": "fixed-point", "io_drive": "open-drain", "fec": true,
      "wake_up_ms": 2000})");
  window->_restore_defaults();
  open(path);
  // The profile states the same form by other spellings: numbers for the address, speed and power,
  // words such as "fixed-point" for the choices. Equality here means each was turned into the
  // exact text the form offers.
  EXPECT_EQ(window->_form_texts(), kThirdFrameForm);
  EXPECT_TRUE(boxes().empty());
}

// One row of the table below. `name` becomes part of the test's name, so it must be unique and use
// only letters, digits and underscores.
struct BadProfile {
  const char* name;
  std::optional<QByteArray> contents;  // none: there is no such file
  std::vector<std::string> faults;     // what the box says, after the file's path
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadProfile; without it a failure would print the row as raw bytes.
void PrintTo(const BadProfile& c, std::ostream* os) { *os << c.name; }

class InvalidProfile : public WindowFiles, public ::testing::WithParamInterface<BadProfile> {};

TEST_P(InvalidProfile, LeavesTheFormUntouchedAndNamesTheFileAndEachKeyAtFault) {
  const BadProfile& c = GetParam();
  // missing.json is never written, so opening it gives the system's own "No such file or
  // directory".
  const QString path = c.contents ? write("bad.json", *c.contents) : dir.filePath("missing.json");
  // A form that differs from the defaults shows both kinds of damage: a load that applied some
  // keys before it met the fault, and one that fell back to the defaults.
  window->_write_form(kThirdFrameForm);
  // The labels are variables of their own beside the form's texts, so they are noted separately,
  // after the form is filled in.
  const QString chan_label = window->chan_label_var.get();
  const QString freq_label = window->freq_label_var.get();
  mark_log();
  open(path);
  EXPECT_EQ(window->_form_texts(), kThirdFrameForm);
  EXPECT_EQ(window->chan_label_var.get(), chan_label);
  EXPECT_EQ(window->freq_label_var.get(), freq_label);
  EXPECT_TRUE(new_log().empty());
  ASSERT_EQ(boxes().size(), 1U);
  // A copy, because boxes() returns a temporary vector; a reference into it would dangle after
  // this line.
  const ShownBox box = boxes()[0];
  EXPECT_EQ(box.kind, "error");
  EXPECT_EQ(box.title, "Invalid profile");
  // This line ends in a newline and each fault starts with one, so a blank line parts the heading
  // from the first fault, and further faults follow one to a line.
  std::string want = "Nothing was loaded; the form is unchanged.\n";
  for (const std::string& fault : c.faults) {
    // The path goes in the middle of this message but in front of all others. "cannot read" is 11
    // characters, so substr(11) leaves ": No such file or directory", and the result reads "cannot
    // read <path>: No such file or directory".
    const bool unreadable = fault.starts_with("cannot read");
    want += "\n" + (unreadable ? "cannot read " + path.toStdString() + fault.substr(11)
                               : path.toStdString() + fault);
  }
  EXPECT_EQ(box.text, want);
}

// The numbers sit just past a limit. Channel 70 would fit the 400 band of the form on screen
// (0-115) but not the profile's own 900 band (0-69), so the profile's band decides; with no band
// in the profile, the form's does, and 116 is one too many. In the case of several faults channel
// 6 is valid and gets no line, though the band beside it is refused. The last case is valid JSON,
// two bytes over 1 MiB, so only its size can refuse it.
INSTANTIATE_TEST_SUITE_P(
    Cases, InvalidProfile,
    ::testing::Values(
        BadProfile{"unreadable", std::nullopt, {"cannot read: No such file or directory"}},
        BadProfile{"empty", QByteArray(), {" is not JSON: illegal value at offset 0"}},
        BadProfile{"not_JSON", "band: 900", {" is not JSON: illegal value at offset 1"}},
        BadProfile{"not_an_object", "[1, 2]", {" must hold one JSON object"}},
        BadProfile{"unknown_key", R"({"chanel": 6})", {": unknown key \"chanel\""}},
        BadProfile{"value_not_offered",
                   R"({"parity": "8X1"})",
                   {": \"parity\" must be one of 8N1, 8O1, 8E1, not 8X1"}},
        BadProfile{"value_of_another_kind",
                   R"({"address": "ten"})",
                   {": \"address\" must be a whole number, not ten"}},
        BadProfile{"address_out_of_range",
                   R"({"address": 65536})",
                   {": \"address\" is 65536: Address must be 0-65535."}},
        BadProfile{"channel_outside_the_profiles_band",
                   R"({"band": "900", "channel": 70})",
                   {": \"channel\" is 70: Channel must be 0-69 for the selected band."}},
        BadProfile{"channel_outside_the_forms_band",
                   R"({"channel": 116})",
                   {": \"channel\" is 116: Channel must be 0-115 for the selected band."}},
        BadProfile{"several_faults_each_named",
                   R"({"band": "433", "save": 1, "wake_up_ms": 300, "channel": 6})",
                   {": \"band\" must be one of 400, 900, not 433",
                    ": \"save\" must be true or false, not 1",
                    ": \"wake_up_ms\" must be one of 250, 500, 750, 1000, 1250, 1500, 1750, "
                    "2000, not 300"}},
        // Those of a key's range too, in the order the file gives them.
        BadProfile{"every_fault_in_the_order_of_the_file",
                   R"({"uart_baud": 7, "channel": 500, "colour": "red", "address": -1})",
                   {": \"uart_baud\" must be one of 1200, 2400, 4800, 9600, 19200, 38400, 57600, "
                    "115200, not 7",
                    ": \"channel\" is 500: Channel must be 0-115 for the selected band.",
                    ": unknown key \"colour\"", ": \"address\" is -1: Address must be 0-65535."}},
        BadProfile{"larger_than_any_profile",
                   "{}" + QByteArray(1 << 20, ' '),
                   {" is larger than 1 MiB: no profile"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowFiles, WhatIsNotARegularFileIsRefusedUnread) {
  // A folder with a profile's suffix: the name alone must not make it pass.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.json")));
  QStringList paths{dir.filePath(QStringLiteral("folder.json"))};
#ifndef Q_OS_WIN
  // A device, whose read would never end; Windows has none that a file could name.
  paths << QStringLiteral("/dev/zero");
#endif
  for (const QString& path : paths) {
    // Emptied on each round, so that the box found below belongs to this path and not to the one
    // before.
    dialogs->shown.clear();
    open(path);
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].title, "Invalid profile");
    EXPECT_EQ(boxes()[0].text, "Nothing was loaded; the form is unchanged.\n\n" +
                                   path.toStdString() + " is not a regular file");
  }
  EXPECT_EQ(window->_form_texts(), kDefaults400);
}

TEST_F(WindowFiles, AReadOfE32ctlOpensItsInformationKeysIgnored) {
  // As e32ctl read --json prints a module of unknown band.
  const QString path = write("read.json", R"({"band": null, "save": true, "address": 7,
      "channel": 15, "frame": "C0 00 07 1A 0F 44", "frequency_mhz": null})");
  // `frame` and `frequency_mhz` are no settings, yet they must not be reported as unknown keys as
  // "chanel" is above. A null band leaves the form's band as it is, and channel 15 is checked
  // against that.
  open(path);
  FormTexts want = kDefaults400;
  want.addr = "7";
  want.chan = "15";
  EXPECT_EQ(window->_form_texts(), want);
  EXPECT_TRUE(boxes().empty());
}

TEST_F(WindowFiles, ACancelledDialogChangesNothing) {
  mark_log();
  // With no path queued the dialog is cancelled, which must not be taken for an unreadable file:
  // no box and no log line.
  open(std::nullopt);
  EXPECT_EQ(window->_form_texts(), kDefaults400);
  EXPECT_TRUE(new_log().empty());
  EXPECT_TRUE(boxes().empty());
}

// ---- Dropping a profile --------------------------------------------------------------------

// Drags files onto a widget as a file manager does; gives whether the drag was taken.
bool drop_on(QWidget* target, const QList<QUrl>& urls) {
  QMimeData mime;
  mime.setUrls(urls);
  // The path is offered as plain text as well as a URL. A line edit accepts text, so this is what
  // would end up in the entry if the window did not take the drop first.
  mime.setText(urls.isEmpty() ? QString() : urls.front().toLocalFile());
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers at once and returns when the event is handled, so the event and its data
  // may live on the stack.
  QApplication::sendEvent(target, &enter);
  // A drop comes only after an accepted drag, so a refusal ends it here, before any file is looked
  // at.
  if (!enter.isAccepted()) return false;
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

TEST_F(WindowFiles, ADroppedProfileOpensAsFromTheMenuWhereverItLands) {
  // The suffix is in capitals, so the check for a JSON file has to ignore case.
  const QString path = write("unit.JSON", R"({"channel": 10})");
  mark_log();
  EXPECT_TRUE(drop_on(window.get(), {QUrl::fromLocalFile(path)}));
  EXPECT_EQ(window->chan_var.get(), "10");
  // On an entry, which takes dropped text, the profile is the window's all the same.
  const QString other = write("other.json", R"({"channel": 11})");
  EXPECT_TRUE(drop_on(addr_entry(*window), {QUrl::fromLocalFile(other)}));
  EXPECT_EQ(window->chan_var.get(), "11");
  // Still the default: the dropped path was not inserted into the entry under the pointer.
  EXPECT_EQ(window->addr_var.get(), "0");
  EXPECT_EQ(new_log(), (Lines{"Profile loaded from " + path.toStdString(),
                              "Profile loaded from " + other.toStdString()}));
  // An invalid one shows its box, as from the menu.
  const QString bad = write("bad.json", R"({"channel": "x"})");
  EXPECT_TRUE(drop_on(window.get(), {QUrl::fromLocalFile(bad)}));
  ASSERT_EQ(boxes().size(), 1U);
  EXPECT_EQ(boxes()[0].title, "Invalid profile");
}

TEST_F(WindowFiles, OnlyOneJsonFileIsTaken) {
  const QString a = write("a.json", R"({"channel": 10})");
  const QString b = write("b.json", R"({"channel": 11})");
  const QString text = write("notes.txt", R"({"channel": 12})");
  // Three refusals, each for one reason: two files at once, a local file with another suffix, and
  // a .json that is not a local file. The contents would load if taken, with channels 10, 11 and
  // 12, so the untouched 60 below shows that none was.
  EXPECT_FALSE(drop_on(window.get(), {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
  EXPECT_FALSE(drop_on(window.get(), {QUrl::fromLocalFile(text)}));
  EXPECT_FALSE(drop_on(window.get(), {QUrl("https://example.org/a.json")}));
  EXPECT_EQ(window->chan_var.get(), "60");
  // Checks every kind of dialog, not just boxes(): a refused drag is silent.
  EXPECT_TRUE(dialogs->shown.empty());
}

// ---- Save Profile --------------------------------------------------------------------------

TEST_F(WindowFiles, SavedProfileHoldsEveryKeyAndOpensAsTheSameForm) {
  window->_write_form(kThirdFrameForm);
  const QString path = dir.filePath("third.json");
  mark_log();
  choose("File", "Save Profile As…", path);
  const QJsonDocument doc = QJsonDocument::fromJson(read(path));
  ASSERT_TRUE(doc.isObject()) << read(path).toStdString();
  // QJsonObject compares without regard to the order of keys but with regard to type: the address
  // must be the number 258, not the text "258", and no further key may be present.
  EXPECT_EQ(doc.object(), QJsonObject({{"band", "400"},
                                       {"save", false},
                                       {"address", 258},
                                       {"channel", 23},
                                       {"uart_baud", 115200},
                                       {"parity", "8E1"},
                                       {"air_rate", "19.2k"},
                                       {"tx_power_dbm", 10},
                                       {"transmit_mode", "fixed-point"},
                                       {"io_drive", "open-drain"},
                                       {"fec", true},
                                       {"wake_up_ms", 2000}}));
  EXPECT_EQ(new_log(), (Lines{"Profile saved to " + path.toStdString()}));
  EXPECT_TRUE(boxes().empty());
  ASSERT_EQ(dialogs->requests.size(), 1U);
  EXPECT_EQ(dialogs->requests[0].suffix, "json");

  // A new window, so the form compared below can only have come from the file.
  make_window({"/dev/ttyUSB0"});
  open(path);
  EXPECT_EQ(window->_form_texts(), kThirdFrameForm);
}

// The same boxes as Write Parameters, and no file dialog, for each invalid form.
TEST_F(WindowFiles, AnInvalidFormIsRefusedAsByWriteAndNothingIsSaved) {
  // Address and channel pairs, one field wrong in each: not a number, above 65535, above the 400
  // band's 115, and empty.
  const std::pair<const char*, const char*> forms[] = {
      {"abc", "60"}, {"70000", "60"}, {"0", "116"}, {"0", ""}};
  for (const auto& [addr, chan] : forms) {
    SCOPED_TRACE(std::string(addr) + " / " + chan);
    window->addr_var.set(addr);
    window->chan_var.set(chan);
    dialogs->shown.clear();
    dialogs->answer = false;
    button(*window, "Write Parameters")->click();
    // A copy, not a reference: `shown` is cleared before the second action fills it again.
    const auto by_write = dialogs->shown;
    ASSERT_FALSE(by_write.empty());
    EXPECT_EQ(by_write[0].title, "Invalid input");
    dialogs->shown.clear();
    choose("File", "Save Profile As…", dir.filePath("never.json"));
    // `shown` holds file dialogs as well, so equal counts also prove that no save dialog was
    // opened.
    ASSERT_EQ(dialogs->shown.size(), by_write.size());
    for (std::size_t i = 0; i < by_write.size(); ++i) {
      EXPECT_EQ(dialogs->shown[i].kind, by_write[i].kind);
      EXPECT_EQ(dialogs->shown[i].title, by_write[i].title);
      EXPECT_EQ(dialogs->shown[i].text, by_write[i].text);
    }
    // The form was refused before any dialog could take the queued path. Left there, it would be
    // handed to a later dialog.
    dialogs->files.clear();
  }
  EXPECT_FALSE(QFile::exists(dir.filePath("never.json")));
}

TEST_F(WindowFiles, AFailedSaveSaysWhyAndLeavesWhatWasThere) {
  const QString kept = write("kept.json", "what was there");
  // A folder where the file should be, and a folder that does not exist.
  ASSERT_TRUE(QDir(dir.path()).mkdir("taken.json"));
  for (const QString& path : {dir.filePath("taken.json"), dir.filePath("no/such/dir/p.json")}) {
    SCOPED_TRACE(path.toStdString());
    dialogs->shown.clear();
    mark_log();
    choose("File", "Save Profile As…", path);
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].kind, "error");
    EXPECT_EQ(boxes()[0].title, "Save failed");
    EXPECT_TRUE(boxes()[0].text.starts_with("Could not write " + path.toStdString() + ": "))
        << boxes()[0].text;
    EXPECT_TRUE(new_log().empty());
  }
  // A file that neither save was aimed at, to show that a failed save does no harm beside its
  // target.
  EXPECT_EQ(read(kept), "what was there");
  EXPECT_TRUE(QFileInfo(dir.filePath("taken.json")).isDir());
}

TEST_F(WindowFiles, TheDialogsStartInTheFolderLastUsedAlsoAfterARestart) {
  ASSERT_TRUE(QDir(dir.path()).mkdir("profiles"));
  const QString folder = dir.filePath("profiles");
  choose("File", "Save Profile As…", folder + "/unit.json");
  open(folder + "/unit.json");
  // Stands for a restart. The dialogs are counted afresh from here: the save and open above are
  // not among the entries checked below.
  make_window({"/dev/ttyUSB0"});
  // No path is given, as only the place where the dialog starts matters. It is the log's dialog,
  // though the folder was last used for profiles, so all of them share one folder.
  choose("File", "Save Log As…");
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(QFileInfo(QString::fromStdString(dialogs->shown[0].text)).absolutePath(), folder);
  const auto& first = dialogs->requests;
  ASSERT_EQ(first.size(), 1U);
  EXPECT_TRUE(first[0].start.endsWith(".txt")) << first[0].start.toStdString();
}

// ---- Saving over a file --------------------------------------------------------------------

#ifndef Q_OS_WIN
// While it lives, no file grows past `bytes`: a write beyond fails with EFBIG, as a write to a
// full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  // A write past RLIMIT_FSIZE also raises SIGXFSZ, which ends the process by default. Ignored, it
  // leaves write() to fail with EFBIG, so the signal is dealt with before the limit is set. Both
  // apply to the whole process, so keep the object's life short.
  explicit FileSizeLimit(rlim_t bytes) : ignored_(std::signal(SIGXFSZ, SIG_IGN)) {
    EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &before_), 0);
    rlimit limit = before_;
    // Only the soft limit is lowered. The hard one stays, because a process without privileges can
    // raise its soft limit again only up to that.
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0) << std::strerror(errno);
  }
  // In the reverse order of the constructor: the limit is lifted before the signal gets its old
  // handler back, so no write in between can kill the process.
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, ignored_);
  }
  // A copy would put the limit and the handler back a second time, perhaps while another limit is
  // in force.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  // Holds the handler that was set before this object, as std::signal returned it, for the
  // destructor to put back.
  void (*ignored_)(int);
};

// What a file dialog may give that is no file, made at `path`; false where this user may not.
bool make_fifo(const QString& path) {
  return mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
}

bool make_socket(const QString& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray name = QFile::encodeName(path);
  // The name must be shorter than sun_path, not equal to it: `address` starts out all zero, so at
  // least one zero byte then remains to end the copied path.
  if (fd < 0 || static_cast<std::size_t>(name.size()) >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);  // the node stays
  return bound;
}

// The null device's numbers, in the test's own folder: root only.
bool make_device(const QString& path) {
  return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// lstat does not follow links, so a symbolic link put in the node's place would show as a link. A
// path that does not exist gives 0, which is no node's type.
mode_t node_type(const QString& path) {
  struct stat st {};
  return lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

// Both saves, which write through the same code: the log and the form as a profile.
const char* const kSaveLog = "Save Log As…";
const char* const kSaveProfile = "Save Profile As…";

class WindowSaves : public WindowFiles {
 protected:
  // The folder's entries: what a save left beside its file.
  [[nodiscard]] QStringList entries() const {
    // Hidden brings in dot files, such as a temporary file left behind; System brings in fifos,
    // sockets and devices, which QDir otherwise leaves out and which the node tests below expect
    // to see.
    return QDir(dir.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }
  // Saves onto `path`: refused with the box, for `reason` (where given), and without a log line.
  void expect_refused(const char* item, const QString& path, const char* reason) {
    SCOPED_TRACE(item);
    dialogs->shown.clear();
    mark_log();
    choose("File", item, path);
    ASSERT_EQ(boxes().size(), 1U);
    EXPECT_EQ(boxes()[0].kind, "error");
    EXPECT_EQ(boxes()[0].title, "Save failed");
    const std::string start = "Could not write " + path.toStdString() + ": ";
    const std::string end = "\nA file already there is as it was.";
    // A null reason means the cause is not fixed; the start and end of the text are still checked
    // below.
    if (reason != nullptr) {
      EXPECT_EQ(boxes()[0].text, start + reason + end);
    }
    EXPECT_TRUE(boxes()[0].text.starts_with(start) && boxes()[0].text.ends_with(end))
        << boxes()[0].text;
    // front() is evaluated only when the check fails, and then the log has at least one line.
    EXPECT_TRUE(new_log().empty()) << new_log().front();
  }
};

// The file there stays byte for byte as it was, with nothing beside it: also when the save is
// small enough to be buffered whole and fails only at its last flush.
TEST_F(WindowSaves, ADiskThatTakesNoMoreLeavesTheFileAsItWasAndSaysSo) {
  struct Case {
    const char* item;
    const char* file;
    qsizetype log_line;  // a line of this many characters logged first, and kept
    rlim_t room;         // the bytes a file may still take
    const char* reason;  // none: Qt knows none when a part went through
  };
  // With room for 0 bytes the first write fails outright; with 10 a part goes through before the
  // limit is met, and then no exact cause is expected.
  const Case cases[] = {{kSaveLog, "keep.txt", 0, 0, "File too large"},
                        {kSaveLog, "keep.txt", 0, 10, nullptr},
                        {kSaveProfile, "keep.json", 0, 0, "File too large"},
                        {kSaveProfile, "keep.json", 0, 10, nullptr},
                        // The log now past QFile's buffer, which it then writes at once.
                        {kSaveLog, "keep.txt", 40000, 0, "File too large"}};
  const QByteArray kept = "a line\n";
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " after a line of " + std::to_string(c.log_line) +
                 " with room for " + std::to_string(c.room));
    // The window is the same for all cases, so this line stays in its log; for that reason the
    // long case comes last.
    if (c.log_line > 0) window->_log(QString(c.log_line, QLatin1Char('x')));
    // Written before the limit is set, as these 7 bytes could not be written with room for 0.
    const QString path = write(c.file, kept);
    {
      // The inner block lifts the limit before the file is read back and before the next case
      // writes its own.
      const FileSizeLimit full(c.room);
      expect_refused(c.item, path, c.reason);
    }
    EXPECT_EQ(read(path), kept);
    // The file is alone in the folder: a save that works through a temporary file must have
    // removed it again.
    EXPECT_EQ(entries(), QStringList{c.file});
    ASSERT_TRUE(QFile::remove(path));
  }
}

struct NotAFile {
  const char* name;
  bool (*make)(const QString& path);
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

class NotARegularFile : public WindowSaves, public ::testing::WithParamInterface<NotAFile> {};

// Opening a fifo just for writing blocks until someone reads from it, so a save that did so before
// looking at the type would hang here instead of failing.
TEST_P(NotARegularFile, IsRefusedAndStaysWhatItIs) {
  const QString path = dir.filePath(QStringLiteral("node"));
  // Skipped, not failed, where the system or the user's rights do not allow such a node; making a
  // device, for one, takes root.
  if (!GetParam().make(path)) GTEST_SKIP() << "cannot make one here: " << std::strerror(errno);
  const mode_t type = node_type(path);
  for (const char* item : {kSaveLog, kSaveProfile}) {
    expect_refused(item, path, (path.toStdString() + " is not a regular file").c_str());
    // Also rules out a save that writes a new file and renames it over the node: that would leave
    // a regular file under this name.
    EXPECT_EQ(node_type(path), type);
    EXPECT_EQ(entries(), QStringList{"node"});
  }
}

// The names end up in the tests' own, as in Nodes/NotARegularFile.IsRefusedAndStaysWhatItIs/fifo.
INSTANTIATE_TEST_SUITE_P(Nodes, NotARegularFile,
                         ::testing::Values(NotAFile{"fifo", make_fifo},
                                           NotAFile{"socket", make_socket},
                                           NotAFile{"device", make_device}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// ---- The log -------------------------------------------------------------------------------

TEST_F(WindowFiles, SaveLogWritesTheViewsTextAsUtf8OneLinePerLogLine) {
  // One call with a line break inside gives two lines in the view, and so two in the file.
  window->_log("first\nsecond");
  // Ω does not exist in Latin-1, so a save in any encoding but a Unicode one would lose it.
  window->_log(QString::fromUtf8("Profile loaded from /home/jürgen/Ωmega.json"));
  // Taken before the save, whose own line is added to the view only after the file is written.
  const QString view = window->log->toPlainText();
  const QString path = dir.filePath("ticket.txt");
  mark_log();
  choose("File", "Save Log As…", path);
  // The view's text has no newline after its last line; the file gets one.
  EXPECT_EQ(read(path), view.toUtf8() + "\n");
  // With n lines saved the file has n newlines, and the view by now has n + 1 lines.
  EXPECT_EQ(QString::fromUtf8(read(path)).count('\n'), window->log->lineCount() - 1)
      << "the saving line itself comes after";
  EXPECT_EQ(new_log(), (Lines{"Log saved to " + path.toStdString()}));
  ASSERT_EQ(dialogs->requests.size(), 1U);
  EXPECT_EQ(dialogs->requests[0].suffix, "txt");
}

TEST_F(WindowFiles, ClearInTheLogsMenuEmptiesItAndTheLogGoesOn) {
  window->_log("a line");
  // The caller owns the menu that createStandardContextMenu() returns, hence the unique_ptr.
  std::unique_ptr<QMenu> menu(window->log->createStandardContextMenu());
  QAction* clear = nullptr;
  QStringList items;
  for (QAction* action : menu->actions()) {
    if (action->isSeparator()) continue;
    items << action->text().remove('&');
    if (action->text() == "Clear") clear = action;
  }
  EXPECT_EQ(items, (QStringList{"Copy", "Select All", "Clear"}));
  ASSERT_NE(clear, nullptr);
  EXPECT_TRUE(clear->isEnabled());
  // Everything is selected first, so that clearing has to drop the selection along with the lines
  // it covered.
  window->log->selectAll();
  clear->trigger();
  EXPECT_EQ(window->log->toPlainText(), "");
  EXPECT_EQ(window->log->lineCount(), 0);
  EXPECT_EQ(window->log->selectedText(), "");
  // A second menu is needed, as the new state of Clear is looked for in a menu made after the log
  // was emptied. reset() deletes the first menu with its actions, so `clear` must not be used from
  // here on.
  menu.reset(window->log->createStandardContextMenu());
  for (QAction* action : menu->actions()) {
    if (action->text() == "Clear") {
      EXPECT_FALSE(action->isEnabled());
    }
  }

  const QString empty = dir.filePath("empty.txt");
  choose("File", "Save Log As…", empty);
  // An empty log gives an empty file, without the closing newline that a log with lines gets.
  EXPECT_EQ(read(empty), "");
  window->_log("after");
  // The whole log, not just its new part: nothing from before Clear has come back, and lines are
  // added as usual.
  EXPECT_EQ(log_messages(*window), (Lines{"Log saved to " + empty.toStdString(), "after"}));
}

}  // namespace
}  // namespace e32::testing
