// The real window with a model of each family chosen in its Module menu: the register models'
// form and the E32's other kinds through Read, Write, Version and Defaults against the window's
// own virtual module (window_families_pty_test.cpp: on a pseudo-terminal); the model kept across
// starts; the key kept out of every log, setting and profile; the hint of an FF FF FF answer;
// profiles that switch the model; and the configuration pins of each family.
#include <QActionGroup>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QSettings>
#include <QTemporaryDir>
#include <variant>

#include "emulator/module.hpp"
#include "emulator/virtual_ports.hpp"
#include "protocol/registers.hpp"
#include "tests/support/family_window.hpp"
#include "window/register_form.hpp"

namespace e32::testing {
namespace {

// ---- In process: the window's own virtual module of the model ------------------------------

class InProcessFamily : public FamilyWindow, public ::testing::WithParamInterface<FamilyCase> {
 protected:
  void SetUp() override {
    system->ports = {"/dev/ttyUSB0"};
    make_window(emulator::with_virtual_modules(system));
  }
  void connect_model() {
    QAction* list = menu_item(*window, "File", "Connect to a Virtual Module");
    ASSERT_NE(list, nullptr);
    QAction* own = nullptr;
    for (QAction* item : list->menu()->actions()) {
      if (item->isVisible() &&
          item->text() == QString::fromUtf8(window->chosen_model().name.data()))
        own = item;
    }
    ASSERT_NE(own, nullptr) << "no virtual module of the model in the File menu";
    own->trigger();
    ASSERT_TRUE(window->ser) << (dialogs->shown.empty() ? "" : dialogs->shown.back().text);
  }
  std::shared_ptr<FakeSerialSystem> system = std::make_shared<FakeSerialSystem>();
};

TEST_P(InProcessFamily, ReadWriteVersionAndDefaultsReachTheModelsVirtualModule) {
  choose(GetParam().model);
  // An E22 answers only at its own pins, which auto-drive sets: opening leaves both high.
  rts_dtr_check(*window)->setChecked(true);
  connect_model();
  drive(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Families, InProcessFamily, ::testing::ValuesIn(kFamilies), case_name);

// ---- The Module menu -----------------------------------------------------------------------

class ModuleMenu : public FamilyWindow {
 protected:
  void SetUp() override {
    system->ports = {"/dev/ttyUSB0"};
    make_window(emulator::with_virtual_modules(system));
  }
  void restart() { make_window(emulator::with_virtual_modules(system)); }
  [[nodiscard]] QString kept(const char* key) const {
    return QSettings(settings.file(), QSettings::IniFormat).value(key).toString();
  }
  [[nodiscard]] QStringList checked() const {
    QStringList out;
    QAction* any = menu_item(*window, "Module", "E22-400T22");
    for (QAction* a : any->actionGroup()->actions())
      if (a->isChecked()) out << a->text();
    return out;
  }
  std::shared_ptr<FakeSerialSystem> system = std::make_shared<FakeSerialSystem>();
};

TEST_F(ModuleMenu, TheModelIsKeptAcrossStartsAndAnUnknownNameGivesTheFirstT20S) {
  EXPECT_EQ(window->chosen_model().name, "E32-400T20S");
  EXPECT_EQ(window->register_form(), nullptr) << "made at start";
  const QSize t20s_size = window->size();
  choose("E22-900T22");
  EXPECT_EQ(kept("module/model"), "E22-900T22");
  restart();
  EXPECT_EQ(window->chosen_model().name, "E22-900T22");
  ASSERT_NE(window->register_form(), nullptr);
  EXPECT_TRUE(window->register_form()->isVisibleTo(window.get()));
  EXPECT_FALSE(chan_entry(*window)->isVisibleTo(window.get()));
  EXPECT_EQ(checked(), QStringList{"E22-900T22"});
  // Back to a T20S: today's window, its size too.
  choose("E32-400T20S");
  EXPECT_FALSE(window->register_form()->isVisibleTo(window.get()));
  EXPECT_TRUE(chan_entry(*window)->isVisibleTo(window.get()));
  EXPECT_EQ(window->size(), t20s_size);

  for (const char* bad : {"E99-123T45", "", "E22-400T22 (JP)"}) {
    QSettings(settings.file(), QSettings::IniFormat).setValue("module/model", bad);
    restart();
    EXPECT_EQ(window->chosen_model().name, "E32-400T20S") << bad;
    EXPECT_EQ(window->band_var.get(), k400) << bad;
    EXPECT_EQ(window->register_form(), nullptr) << bad;
  }
}

// Each family's form whole in the window, chosen in the menu and kept from the last start.
TEST_F(ModuleMenu, EachFamilysFormIsWholeChosenAndKept) {
  window->show();
  for (const char* model : {"E22-900T22", "E220-400T30", "E32-433T30D", "E32-400T20S"}) {
    SCOPED_TRACE(model);
    choose(model);
    QApplication::processEvents();
    expect_whole(*window);
    restart();
    window->show();
    QApplication::processEvents();
    expect_whole(*window);
  }
  // In one window, the register form shown again after another form.
  for (const char* model :
       {"E22-900T22", "E32-433T30D", "E220-400T30", "E32-900T20S", "E22-400T30"}) {
    SCOPED_TRACE(std::string("one window, ") + model);
    choose(model);
    QApplication::processEvents();
    expect_whole(*window);
  }
}

TEST_F(ModuleMenu, TheT20SAndTheFrequencyBandAreOneChoice) {
  choose("E32-900T20S");
  EXPECT_EQ(window->band_var.get(), k900);
  window->band_var.set(k400);
  EXPECT_EQ(window->chosen_model().name, "E32-400T20S");
  EXPECT_EQ(checked(), QStringList{"E32-400T20S"});
  EXPECT_EQ(kept("module/model"), "E32-400T20S");
  window->band_var.set(k900);
  EXPECT_EQ(checked(), QStringList{"E32-900T20S"});
  EXPECT_TRUE(window->band_var.combo()->isEnabled());
  // Another E32 kind shows its band, fixed while it is chosen.
  choose("E32-433T30D");
  EXPECT_EQ(window->band_var.get(), k400);
  EXPECT_EQ(window->band_var.combo()->currentText(), "433 MHz (410-441MHz)");
  EXPECT_FALSE(window->band_var.combo()->isEnabled());
  choose("E32-400T20S");
  EXPECT_EQ(items(window->band_var.combo()), (QStringList{k400, k900}));
}

TEST_F(ModuleMenu, AnE32KindShowsItsPowerAndRefusesAChannelOutsideItsRange) {
  choose("E32-433T30D");
  EXPECT_EQ(items(window->power_var.combo()), (QStringList{"30", "27", "24", "21"}));
  // Each item is still the form's code: the first (30 dBm) builds power code 0.
  EXPECT_EQ(window->power_var.get(), "20");
  EXPECT_EQ(captioned(*window, "Channel") != nullptr, true);
  window->chan_var.set("23");
  window->band_var.set(k400);  // refreshes the labels
  EXPECT_EQ(freq_label(*window)->text(), "Frequency: 433 MHz  (base 410 + CHAN 23)");
  rts_dtr_check(*window)->setChecked(true);
  QAction* list = menu_item(*window, "File", "Connect to a Virtual Module");
  for (QAction* item : list->menu()->actions())
    if (item->isVisible() && item->text() == "E32-433T30D") item->trigger();
  ASSERT_TRUE(window->ser);
  mark_log();
  window->chan_var.set("32");
  dialogs->shown.clear();
  button(*window, "Write Parameters")->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].title, "Invalid input");
  EXPECT_EQ(dialogs->shown[0].text, "Channel must be 0-31 for the selected band.");
  EXPECT_TRUE(new_log().empty()) << joined(new_log());
  // The T20S keep their range and their words.
  choose("E32-400T20S");
  EXPECT_EQ(items(window->power_var.combo()), (QStringList{"20", "17", "14", "10"}));
}

TEST_F(ModuleMenu, AnE32ReadAnsweredFfFfFfSaysWhichFamilyItLooksLikeAndLoadsNothing) {
  // An E220 on the line, answering at the E32's pins, with the E32-400T20S chosen.
  choose("E220-400T22");
  QAction* list = menu_item(*window, "File", "Connect to a Virtual Module");
  for (QAction* item : list->menu()->actions())
    if (item->isVisible() && item->text() == "E220-400T22") item->trigger();
  ASSERT_TRUE(window->ser);
  choose("E32-400T20S");
  window->addr_var.set("77");
  const FormTexts before = window->_form_texts();
  mark_log();
  button(*window, "Read Parameters")->click();
  const Lines read = new_log();
  EXPECT_TRUE(has_line(read, "RX [READ PARAMS]: FF FF FF")) << joined(read);
  EXPECT_EQ(read.back(),
            "The module answered FF FF FF, as an E22 or E220 answers a command it cannot take: "
            "this looks like an E22 or E220, not an E32. Choose its model in the Module menu; "
            "nothing was loaded or written.");
  EXPECT_EQ(window->_form_texts(), before);
  EXPECT_FALSE(has_line(read, "TX [WRITE")) << joined(read);
  mark_log();
  button(*window, "Read Version")->click();
  EXPECT_EQ(new_log().back(), read.back());
}

TEST_F(ModuleMenu, TheKeyReachesNoLogNoSettingAndNoProfile) {
  choose("E22-400T22");
  rts_dtr_check(*window)->setChecked(true);
  QAction* list = menu_item(*window, "File", "Connect to a Virtual Module");
  for (QAction* item : list->menu()->actions())
    if (item->isVisible() && item->text() == "E22-400T22") item->trigger();
  ASSERT_TRUE(window->ser);
  key()->setText("4660");  // 12 34
  button(*window, "Write Parameters")->click();
  key()->setText("4660");
  QTemporaryDir dir;
  const QString path = dir.filePath("e22.json");
  dialogs->files.push_back(path);
  window->_save_profile();
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray profile = saved.readAll();
  EXPECT_TRUE(profile.contains("\"model\": \"E22-400T22\"")) << profile.toStdString();
  EXPECT_FALSE(profile.contains("\"key\"")) << profile.toStdString();
  EXPECT_FALSE(profile.contains("4660"));
  QFile kept_file(settings.file());
  ASSERT_TRUE(kept_file.open(QIODevice::ReadOnly));
  const QByteArray kept_text = kept_file.readAll();
  EXPECT_FALSE(kept_text.contains("4660")) << kept_text.toStdString();
  const std::string log = window->log->toPlainText().toStdString();
  EXPECT_EQ(log.find("12 34"), std::string::npos) << log;
  EXPECT_EQ(log.find("4660"), std::string::npos) << log;
  EXPECT_NE(log.find("** **"), std::string::npos) << log;
}

TEST_F(ModuleMenu, AProfileOfAnotherModelSwitchesToItAfterSayingSo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("e22.json");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(R"({"model": "E22-900T30", "channel": 10, "net_id": 7, "key": 4660})");
  file.close();
  const std::string key_note =
      "The profile holds a key, which the window does not load: type it into the Key field to "
      "write it.";
  mark_log();
  window->_load_profile(path);
  const Lines loaded = new_log();
  ASSERT_EQ(loaded.size(), 3U) << joined(loaded);
  EXPECT_EQ(
      loaded[0],
      (path + " is a profile of the E22-900T30: the Module menu switches to it.").toStdString());
  EXPECT_EQ(loaded[1], ("Profile loaded from " + path).toStdString());
  // Not written unless typed, and not dropped without a word.
  EXPECT_EQ(loaded[2], key_note);
  EXPECT_EQ(window->chosen_model().name, "E22-900T30");
  EXPECT_EQ(channel()->text(), "10");
  EXPECT_TRUE(key()->text().isEmpty()) << "a profile's key is shown";
  // A profile of the model chosen switches nothing; a key typed is not the profile's.
  key()->setText("99");
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(R"({"model": "E22-900T30", "channel": 11})");
  file.close();
  mark_log();
  window->_load_profile(path);
  EXPECT_EQ(new_log(), Lines{("Profile loaded from " + path).toStdString()});
  // And a T20S profile, of no model, as this window saves one, from an E22: to the T20S of its
  // band, after saying so.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(R"({"band": "900", "channel": 5})");
  file.close();
  const std::size_t boxes = dialogs->shown.size();
  mark_log();
  window->_load_profile(path);
  EXPECT_EQ(dialogs->shown.size(), boxes) << dialogs->shown.back().text;
  EXPECT_EQ(new_log(),
            (Lines{(path + " is a profile of the E32-900T20S: the Module menu switches to it.")
                       .toStdString(),
                   ("Profile loaded from " + path).toStdString()}));
  EXPECT_EQ(window->chosen_model().name, "E32-900T20S");
  EXPECT_EQ(window->band_var.get(), k900);
  EXPECT_EQ(chan_entry(*window)->text(), "5");
}

// A profile of no model is laid over another E32 kind of its band, with that kind's range; one
// of the other band is the T20S's of that band.
TEST_F(ModuleMenu, AProfileOfNoModelIsLaidOverTheE32KindOfItsBand) {
  choose("E32-433T30D");
  addr_entry(*window)->setText("1234");
  QTemporaryDir dir;
  const QString path = dir.filePath("e32.json");
  const auto load = [&](const char* text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    file.close();
    window->_load_profile(path);
  };
  load(R"({"channel": 5})");
  EXPECT_EQ(window->chosen_model().name, "E32-433T30D");
  EXPECT_EQ(addr_entry(*window)->text(), "1234") << "the form was thrown away";
  EXPECT_EQ(chan_entry(*window)->text(), "5");
  const std::size_t boxes = dialogs->shown.size();
  load(R"({"band": "400", "channel": 40})");
  ASSERT_EQ(dialogs->shown.size(), boxes + 1) << "a channel beyond the 433 kind's 31 was taken";
  EXPECT_EQ(dialogs->shown.back().title, "Invalid profile");
  EXPECT_EQ(window->chosen_model().name, "E32-433T30D");
  EXPECT_EQ(chan_entry(*window)->text(), "5");
  load(R"({"band": "900", "channel": 6})");
  EXPECT_EQ(window->chosen_model().name, "E32-900T20S");
  EXPECT_EQ(chan_entry(*window)->text(), "6");
}

// ---- The configuration pins ----------------------------------------------------------------

class FamilyPins : public WindowTest {};

TEST_F(FamilyPins, AutoDriveSetsEachFamilysConfigurationPinsAndTheFrameNamesThem) {
  struct Case {
    std::string_view model;
    std::vector<std::string> lines;  // RTS (M0) then DTR (M1)
    std::string title;
  };
  const Case cases[] = {
      {"E22-400T22",
       {"rts 0", "dtr 1"},
       "Serial Connection (module must be in Mode 2 / M0=0, M1=1)"},
      {"E220-400T22", {"rts 1", "dtr 1"}, "Serial Connection (module must be in Mode 3 / M0=M1=1)"},
      {"E32-433T20D", {"rts 1", "dtr 1"}, "Serial Connection (module must be in Mode 3 / M0=M1=1)"},
  };
  for (const Case& c : cases) {
    menu_item(*window, "Module", QString::fromUtf8(c.model.data()))->trigger();
    rts_dtr_check(*window)->setChecked(true);
    if (!window->ser) connect_port();
    port().calls.clear();
    button(*window, "Read Parameters")->click();
    const auto& calls = port().calls;
    ASSERT_GE(calls.size(), 2U) << c.model;
    EXPECT_EQ((std::vector<std::string>{calls[0], calls[1]}), c.lines) << c.model;
    const auto* frame = qobject_cast<QGroupBox*>(window->connect_btn->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->title().toStdString(), c.title);
  }
}

}  // namespace
}  // namespace e32::testing
