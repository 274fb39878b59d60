// The window's language: which one it takes from the system and the settings, the Language
// menu, the catalogues built in, and a change of language through every text of the window
// while the form and the log stay as they are. A stand-in translation marks each text that
// the .ts files hold, so that these run before any translation is written.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QActionGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <map>
#include <optional>

#include "link/transaction.hpp"
#include "profiles/profile_json.hpp"
#include "tests/support/language_environment.hpp"
#include "tests/support/window_fixture.hpp"
#include "tests/support/window_texts.hpp"
#include "window/language.hpp"
#include "window/messages.hpp"

namespace e32::testing {
namespace {

using Lines = std::vector<std::string>;

// ---- The language of the system ------------------------------------------------------------

struct PickCase {
  const char* name;
  // In order of preference, in the spellings a system may give: "de_DE.UTF-8", "pt-BR",
  // "zh-Hans-CN".
  QStringList wanted;
  const char* picked;
};

// The wanted languages are tried in order and the first match ends the search. For {"fr_FR",
// "de_DE"} French is passed over and German taken. C and POSIX count as English, so they end the
// search even with German behind them. Chinese is matched by script or region and not by "zh"
// alone: zh_TW is passed over and the Russian after it wins.
TEST(PickLanguage, TheFirstWantedThatTheWindowSpeaksElseEnglish) {
  const PickCase cases[] = {
      {"nothing wanted", {}, "en"},
      {"a locale with its codeset", {"de_DE.UTF-8"}, "de"},
      {"a codeset and a modifier", {"es_ES.UTF-8@euro"}, "es"},
      {"a language alone", {"ru"}, "ru"},
      {"one we lack, then one we have", {"fr_FR", "de_DE"}, "de"},
      {"only ones we lack", {"fr_FR", "it"}, "en"},
      {"English before a translation", {"en_GB", "de"}, "en"},
      {"C names English", {"C.UTF-8", "de_DE"}, "en"},
      {"POSIX names English", {"POSIX", "de_DE"}, "en"},
      {"empty ones passed over", {"", "ru_RU"}, "ru"},
      {"Brazilian Portuguese", {"pt_BR"}, "pt_BR"},
      {"Portuguese of Portugal reads the Brazilian", {"pt_PT"}, "pt_BR"},
      {"a tag as Windows writes it", {"pt-BR"}, "pt_BR"},
      {"Simplified Chinese", {"zh_CN.UTF-8"}, "zh_CN"},
      {"Simplified Chinese by script", {"zh-Hans-CN"}, "zh_CN"},
      {"Singapore writes Simplified", {"zh_SG"}, "zh_CN"},
      {"Traditional Chinese is not Simplified", {"zh_TW", "ru"}, "ru"},
      {"Hong Kong", {"zh_HK"}, "en"},
      {"Traditional by script", {"zh-Hant-TW"}, "en"},
  };
  for (const PickCase& c : cases) EXPECT_EQ(pick_language(c.wanted), c.picked) << c.name;
}

TEST(SystemLanguages, LanguageListThenLcAllThenLcMessagesThenLang) {
  LanguageEnvironment env;
  env.set({"fr:de", "ru_RU.UTF-8", "es_ES.UTF-8", "zh_CN.UTF-8"});
  // The first variable is split at its colons and the others follow whole. Codesets stay on, since
  // cutting them off is left to pick_language.
  EXPECT_EQ(system_languages(),
            (QStringList{"fr", "de", "ru_RU.UTF-8", "es_ES.UTF-8", "zh_CN.UTF-8"}));

  // The values stand in the order the test's name gives: LANGUAGE, LC_ALL, LC_MESSAGES, LANG. In
  // the first two rows "fr:de" yields German at once, while "fr" alone yields nothing and the
  // search goes on to LC_ALL, which is Russian.
  const struct {
    std::array<const char*, 4> values;
    const char* picked;
  } cases[] = {
      {{"fr:de", "ru_RU.UTF-8", "es_ES.UTF-8", "zh_CN.UTF-8"}, "de"},
      {{"fr", "ru_RU.UTF-8", "es_ES.UTF-8", "zh_CN.UTF-8"}, "ru"},
      {{nullptr, nullptr, "es_ES.UTF-8", "zh_CN.UTF-8"}, "es"},
      {{nullptr, nullptr, nullptr, "zh_CN.UTF-8"}, "zh_CN"},
      {{"", "", "", "pt_BR.UTF-8"}, "pt_BR"},
      {{nullptr, "C.UTF-8", nullptr, "de_DE.UTF-8"}, "en"},
      {{"it", nullptr, nullptr, "fr_FR.UTF-8"}, "en"},
  };
  for (const auto& c : cases) {
    env.set(c.values);
    // A null value is printed as "-", because streaming a null character pointer is undefined.
    EXPECT_EQ(pick_language(system_languages()), c.picked)
        << (c.values[0] ? c.values[0] : "-") << " / " << (c.values[1] ? c.values[1] : "-") << " / "
        << (c.values[2] ? c.values[2] : "-") << " / " << (c.values[3] ? c.values[3] : "-");
  }
}

// ---- What the window shows ------------------------------------------------------------------

bool marked(const QString& text) {
  // Both brackets are required, so a text translated only in part, such as "⟦Connect⟧ now", does
  // not pass.
  return text.startsWith(QStringLiteral("⟦")) && text.endsWith(QStringLiteral("⟧"));
}

// ---- The catalogues and the Language menu ------------------------------------------------------

// A text of Qt's own, as its message boxes' buttons show it.
QString qt_cancel() { return QCoreApplication::translate("QPlatformTheme", "Cancel"); }

TEST(Catalogues, EachTranslationAndQtsOwnTextsAreBuiltIn) {
  for (const Translation& t : TRANSLATIONS) {
    SCOPED_TRACE(t.code);
    // The ":/" paths are Qt resources, compiled into the program, so the catalogues need no files
    // installed beside it.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/i18n/e32-configurator_%1.qm").arg(t.code)));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/i18n/qtbase_%1.qm").arg(t.code)));
    // Lives for one pass of the loop. Its end takes the translators out again, so the next
    // language starts from English and the check after the loop sees plain "Cancel".
    Language language;
    language.choose(QString::fromLatin1(t.code));
    EXPECT_EQ(language.current(), t.code);
    EXPECT_NE(qt_cancel(), "Cancel") << "Qt's own texts in the language";
  }
  EXPECT_EQ(qt_cancel(), "Cancel") << "a language gone takes its translators along";
}

// Starts windows under a chosen system language. A test sets the environment first and calls
// make_window after it, since a window picks its language as it is made. The settings file
// outlasts the single window, so a second make_window acts as the next start of the program.
class WindowLanguage : public WindowTest {
 protected:
  // The Language menu's items, by the choice each makes ("" the system's language): their
  // texts and the menu's title are in the language of the moment.
  QAction* item(const QString& choice) {
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
      for (QAction* a : menu->actions()) {
        // The test for valid data matters when the choice is "": an action without data also gives
        // an empty string and would be taken for the system's item.
        if (a->actionGroup() != nullptr && a->data().isValid() && a->data().toString() == choice)
          return a;
      }
    }
    // A non-fatal failure, as googletest's fatal ones can't be used in a function that returns a
    // value.
    ADD_FAILURE() << "no Language menu item for \"" << choice.toStdString() << '"';
    return nullptr;
  }
  QStringList checked_items() {
    QStringList out;
    // Any item of the group leads to all the others, and "en" is simply one that is there. The
    // result is a list, so a comparison shows both which item is checked and that no second one
    // is.
    for (QAction* a : item("en")->actionGroup()->actions())
      if (a->isChecked()) out << a->data().toString();
    return out;
  }
  // Reads the settings file through an object of its own, not through the window. An absent key
  // and a kept "" both come back as "", and both mean the system's language.
  QString kept_choice() const {
    return QSettings(settings.file(), QSettings::IniFormat).value("window/language").toString();
  }
  LanguageEnvironment env;
};

TEST_F(WindowLanguage, FollowsTheSystemUntilALanguageIsChosenAndThenRemembersIt) {
  env.set({"de_DE", nullptr, nullptr, "C.UTF-8"});
  make_window({"/dev/ttyUSB0"});
  EXPECT_EQ(window->language().current(), "de");
  // The window speaks German, but the checked item is the system's: the menu shows the choice made
  // and not the language it led to.
  EXPECT_EQ(checked_items(), QStringList{""});
  EXPECT_NE(qt_cancel(), "Cancel");

  item("en")->trigger();
  EXPECT_EQ(window->language().current(), "en");
  EXPECT_EQ(checked_items(), QStringList{"en"});
  EXPECT_EQ(qt_cancel(), "Cancel");
  EXPECT_EQ(kept_choice(), "en");

  item("ru")->trigger();
  EXPECT_EQ(window->language().current(), "ru");
  EXPECT_EQ(kept_choice(), "ru");

  // The next start takes the choice, whatever the system says.
  env.set({"es", nullptr, nullptr, nullptr});
  make_window({"/dev/ttyUSB0"});
  EXPECT_EQ(window->language().current(), "ru");
  EXPECT_EQ(checked_items(), QStringList{"ru"});

  // Going back to the system's language takes effect at once and reads the environment as it is
  // now, hence Spanish and not the German of the first start.
  item("")->trigger();
  EXPECT_EQ(window->language().current(), "es");
  EXPECT_EQ(kept_choice(), "");
  make_window({"/dev/ttyUSB0"});
  EXPECT_EQ(window->language().current(), "es");
}

// The largest catalogue, Qt's own, is read only when a text of Qt's is first shown: a start in
// any language shows none, and the language reads left to right all the same.
TEST_F(WindowLanguage, QtsOwnCatalogueIsReadOnceOneOfItsTextsIsAskedFor) {
  for (const Translation& t : TRANSLATIONS) {
    SCOPED_TRACE(t.code);
    env.set({t.code, nullptr, nullptr, nullptr});
    make_window({"/dev/ttyUSB0"});
    window->show();
    // Lets the events of showing the window run, so that a Qt text asked for during them would
    // count as read at start.
    QCoreApplication::processEvents();
    ASSERT_EQ(window->language().current(), t.code);
    EXPECT_FALSE(window->language().qt_texts_read()) << "read at start";
    // Qt works out the direction from a translated text of its own, QT_LAYOUT_DIRECTION, so the
    // direction has to come out right while its catalogue is still unread.
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    // This lookup is what causes the reading, so the check that nothing was read has to stand
    // before it.
    EXPECT_NE(qt_cancel(), "Cancel") << "Qt's own texts in the language";
    EXPECT_TRUE(window->language().qt_texts_read());
  }
}

// Counts the changes of language that reach a widget.
class LanguageChanges final : public QObject {
 public:
  // As an event filter it sees what is sent to the watched object itself, not to that object's
  // children. Qt drops the filter when this object is destroyed.
  explicit LanguageChanges(QObject* watched) { watched->installEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::LanguageChange) ++count;
    // False lets the event go on to the widget, which must still get it to make its texts again.
    return false;
  }
};

// A start makes the window's texts once, in its language; a change of language later makes
// them again.
TEST_F(WindowLanguage, AStartInALanguageMakesTheTextsOnce) {
  for (const Translation& t : TRANSLATIONS) {
    SCOPED_TRACE(t.code);
    env.set({t.code, nullptr, nullptr, nullptr});
    make_window({"/dev/ttyUSB0"});
    // Counting begins once the window is made. A change posted while it was being made would still
    // be counted, since processEvents delivers it below.
    LanguageChanges changes(window.get());
    window->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count, 0);
    item("en")->trigger();
    QCoreApplication::processEvents();
    // However many translators are swapped for one choice, the window must be told once, or it
    // would make its texts repeatedly.
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(window->connect_btn->text(), "Connect");
    // The kept choice outlives the window. Left at "en", it would win over the language set for
    // the next pass of the loop.
    item("")->trigger();  // the system's language again, for the next start
    QCoreApplication::processEvents();
    EXPECT_EQ(changes.count, 2);
    EXPECT_NE(window->connect_btn->text(), "Connect");
  }
}

// So is Qt's catalogue of port errors, which a start shows none of; where Qt has none in the
// language, they stay in English.
TEST_F(WindowLanguage, QtsPortErrorsAreReadOnceOneOfThemIsAskedFor) {
  for (const Translation& t : TRANSLATIONS) {
    SCOPED_TRACE(t.code);
    env.set({t.code, nullptr, nullptr, nullptr});
    make_window({"/dev/ttyUSB0"});
    window->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->language().qt_texts_read()) << "read at start";
    // Asks in the context that Qt's serial port class uses for its error texts, which stands in
    // for a real port failure.
    const QString error = QCoreApplication::translate("QSerialPort", "Device is not open");
    EXPECT_TRUE(window->language().qt_texts_read());
    // Without a catalogue for the language no translator knows the text, and Qt then returns the
    // source text itself.
    if (QFile::exists(QStringLiteral(":/i18n/qtserialport_%1.qm").arg(t.code)))
      EXPECT_NE(error, "Device is not open") << "Qt's port errors in the language";
    else
      EXPECT_EQ(error, "Device is not open");
  }
}

TEST_F(WindowLanguage, AKeptChoiceThatNamesNoLanguageFollowsTheSystem) {
  // Written straight into the file before the window is made, as a choice the menu does not offer.
  // The temporary object stores it when it is destroyed, at the end of this statement.
  QSettings(settings.file(), QSettings::IniFormat).setValue("window/language", "tlh");
  env.set({"pt_BR", nullptr, nullptr, nullptr});
  make_window({"/dev/ttyUSB0"});
  EXPECT_EQ(window->language().current(), "pt_BR");
  EXPECT_EQ(checked_items(), QStringList{""});
}

TEST_F(WindowLanguage, AnUnknownLanguageIsEnglishAsToday) {
  env.set({"en_US", nullptr, nullptr, nullptr});
  make_window({"/dev/ttyUSB0"});
  // The texts of an English start are the reference. The second start, which wants only French and
  // Italian, must match them text for text.
  const auto english = window_texts(*window);
  env.set({"fr:it", nullptr, nullptr, "fr_FR.UTF-8"});
  make_window({"/dev/ttyUSB0"});
  EXPECT_EQ(window->language().current(), "en");
  EXPECT_EQ(window_texts(*window), english);
  EXPECT_EQ(qt_cancel(), "Cancel");
}

TEST_F(WindowLanguage, WithoutSettingsNothingIsKept) {
  // Built by hand instead of with make_window, so that null can be passed for the settings. The
  // language must still change, while the fixture's settings file stays without a choice.
  window = std::make_unique<E32Configurator>(
      Services{serial, dialogs, &clock, fake_port_watcher(watch), nullptr});
  item("de")->trigger();
  EXPECT_EQ(window->language().current(), "de");
  EXPECT_EQ(kept_choice(), "");
}

// ---- Every text through the translation ------------------------------------------------------

// Marks every text that the .ts files hold, ⟦so⟧, as a complete translation would change it;
// a text they lack stays as it is.
class MarkingTranslator final : public QTranslator {
 public:
  // Collects the contexts and source texts of the German .ts file and ignores its translations, so
  // the file serves even while nothing in it is translated.
  MarkingTranslator() {
    QFile file(QStringLiteral(E32_TRANSLATIONS_DIR "/e32-configurator_de.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
      // The reader also returns false at a closing tag, so false means going on, not stopping. The
      // loop thus walks through all levels of the file until its end or an error.
      if (!xml.readNextStartElement()) continue;
      if (xml.name() == QLatin1String("name")) context = xml.readElementText();
      // The context is part of the key, because the same source text may occur in several
      // contexts. The separator is a control character that XML text can't contain, so two
      // different pairs never form the same key.
      if (xml.name() == QLatin1String("source"))
        known_.insert(context + QLatin1Char('\x1f') + xml.readElementText());
    }
    // Catches a file that opens but yields no texts, with which no text at all would be marked.
    EXPECT_FALSE(known_.isEmpty());
  }
  // No catalogue is loaded into the base class, so it would call itself empty, and Qt announces no
  // change of language when an empty translator is installed.
  [[nodiscard]] bool isEmpty() const override { return false; }
  [[nodiscard]] QString translate(const char* context, const char* source, const char* = nullptr,
                                  int = -1) const override {
    const QString text = QString::fromUtf8(source);
    // The null string tells Qt that this translator lacks the text. Qt then asks the next one and
    // in the end shows the source.
    if (!known_.contains(QString::fromUtf8(context) + QLatin1Char('\x1f') + text)) return {};
    return QStringLiteral("⟦") + text + QStringLiteral("⟧");
  }

 private:
  QSet<QString> known_;
};

// A message of the shared code is translated whole, each message among its values in turn, its
// placeholders filled in one pass: a value is never read as a placeholder, nor cut.
TEST(SharedMessages, EachIsTranslatedWholeWithItsValuesAsTheyAre) {
  // In the row with a placeholder's look, the path fills %1 and itself contains "%2" and "%1".
  // Filling the places one after another would put the key into the path; a single pass leaves
  // both as they are. A message among the values is translated by itself first, hence the brackets
  // inside brackets. The TX line is not in the .ts files and stays bare.
  const struct {
    const char* name;
    Message message;
    const char* english;
    const char* marked;
  } cases[] = {
      {"the system's words", Message(link::ERROR_DURING, "RESET", as_it_is("Write error")),
       "ERROR during RESET: Write error", "⟦ERROR during RESET: Write error⟧"},
      {"a message of ours among the values",
       Message(link::ERROR_DURING, "RESET", Message(link::NOT_SENT_WITHIN, 50)),
       "ERROR during RESET: The adapter did not send the data within 50 ms",
       "⟦ERROR during RESET: ⟦The adapter did not send the data within 50 ms⟧⟧"},
      {"a value with a placeholder's look", Message(UNKNOWN_KEY, "/tmp/100%2 %1.json", "%1\n"),
       "/tmp/100%2 %1.json: unknown key \"%1\n\"", "⟦/tmp/100%2 %1.json: unknown key \"%1\n\"⟧"},
      {"a traffic line", Message(link::SENT, "READ PARAMS", "C1 C1 C1"),
       "TX [READ PARAMS]: C1 C1 C1", "TX [READ PARAMS]: C1 C1 C1"},
      {"no response", Message(link::NO_RESPONSE, "READ PARAMS"),
       "RX [READ PARAMS]: (no response / timeout)", "⟦RX [READ PARAMS]: (no response / timeout)⟧"},
  };
  MarkingTranslator marking;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(english(c.message), c.english);
    EXPECT_EQ(in_language(c.message), QString::fromUtf8(c.english)) << "English as it is";
    // Installed and removed within each pass, so that the check above it runs without a translator
    // in the next case too.
    QCoreApplication::installTranslator(&marking);
    EXPECT_EQ(in_language(c.message), QString::fromUtf8(c.marked));
    QCoreApplication::removeTranslator(&marking);
  }
}

// Starts with an English window and switches the marking translator on and off under it. Once a
// test has called speak_marked it must look up buttons and menus by their marked texts, because
// the helpers find them by what they show.
class WindowRetranslated : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Gives the port list a described adapter, so that the window's texts include one. Refresh is
    // what brings it into the list.
    serial->infos = {ftdi_adapter()};
    button(*window, "Refresh")->click();
  }
  void TearDown() override {
    // The translator is taken out while the window still exists and before the base fixture is
    // torn down, so it can't mark the texts of a later test. Doing it a second time, after a test
    // that went back to English itself, has no effect.
    speak_english();
    WindowTest::TearDown();
  }
  void speak_marked() {
    QCoreApplication::installTranslator(&marking);
    // Qt posts the change to the windows instead of calling them directly. Delivering just this
    // kind of event here means the texts are made by the time the function returns, with no other
    // posted events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  }
  void speak_english() {
    QCoreApplication::removeTranslator(&marking);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
  }
  MarkingTranslator marking;
};

TEST_F(WindowRetranslated, EveryTextOfTheWindowChangesButNumbersCodesAndNames) {
  speak_marked();
  // Texts that is_code accepts may stay unmarked. The place is printed with a failure, since the
  // text alone may occur more than once.
  for (const auto& [where, text] : window_texts(*window)) {
    EXPECT_TRUE(marked(text) || is_code(text))
        << where << " left as it was: " << text.toStdString();
  }
}

TEST_F(WindowRetranslated, AChangeKeepsTheFormTheLogAndTheConnectionAndComesBackWhole) {
  connect_port();
  button(*window, "Restore Factory Defaults (local form only)")->click();
  window->_write_form(kThirdFrameForm);
  // Taken while connected and with the third form filled in. The window has to be in that state
  // again when it is compared at the end.
  const auto english = window_texts(*window);
  const QString log_before = window->log->toPlainText();
  const QSize size_before = window->size();

  speak_marked();
  // The form is read in its English texts whatever the drop-downs show: the mode box displays
  // "⟦Fixed-point⟧" here, yet the whole form still equals the untranslated one.
  EXPECT_EQ(window->_form_texts(), kThirdFrameForm);
  EXPECT_EQ(window->txmode_var.combo()->currentText(), "⟦Fixed-point⟧");
  EXPECT_EQ(window->connect_btn->text(), "⟦Disconnect⟧");
  // The label is made again from its values, not just wrapped: the sentence with its placeholders
  // is translated, then 410 + 23 = 433 is filled in.
  EXPECT_EQ(window->freq_label_var.get(), "⟦Frequency: 433 MHz  (base 410 + CHAN 23)⟧");
  EXPECT_EQ(window->chan_label_var.get(), "⟦Channel (0-115 dec / 0x00-73H):⟧");
  // Lines already written stay as they were written; new ones come in the new language.
  EXPECT_EQ(window->log->toPlainText(), log_before);
  window->connect_btn->click();
  EXPECT_EQ(new_log().back(), "⟦Disconnected.⟧");
  EXPECT_EQ(window->connect_btn->text(), "⟦Connect⟧");
  // The window fits its texts, never smaller than it was drawn.
  EXPECT_GE(window->width(), 760);
  EXPECT_GE(window->height(), 720);

  // Connects again, because the texts to compare with were taken while connected and the button
  // read "Disconnect".
  window->connect_btn->click();
  speak_english();
  EXPECT_EQ(window_texts(*window), english);
  EXPECT_EQ(window->_form_texts(), kThirdFrameForm);
  EXPECT_EQ(window->size(), size_before);
}

// What the shared code says reaches the window's language, value by value and line by line.
TEST_F(WindowRetranslated, TheSharedCodesMessagesComeInTheLanguage) {
  connect_port();
  speak_marked();
  // Makes the next write fail with the system's words, which must appear untranslated inside our
  // marked sentence. It is reset right after the command, so that the later ones are sent.
  port().fail_write = Failure{"Write error"};
  window->_send_command(CMD_RESET, 0, "RESET");
  port().fail_write.reset();
  window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");  // nothing answers
  ReadStep version;
  // 0x99 stands for no known band, so the band's name is itself a translated message within the
  // line. 0x27 and 0x30 come through as the firmware version and the features byte.
  version.bytes = {0xC3, 0x99, 0x27, 0x30};
  port().reads.push_back(version);
  button(*window, "⟦Read Version⟧")->click();
  ReadStep zeros;
  // Six zeros are a complete reply, so the form is updated, but the reply also draws a warning
  // that names the zeros and a likely cause.
  zeros.bytes = {0, 0, 0, 0, 0, 0};
  port().reads.push_back(zeros);
  button(*window, "⟦Read Parameters⟧")->click();
  const auto log = new_log();
  // One line for the failed RESET, two for the unanswered read, three for the version and four for
  // the parameters. Stopping on another count keeps the fixed indices below valid.
  ASSERT_EQ(log.size(), 10U) << ::testing::PrintToString(log);
  EXPECT_EQ(log[0], "⟦ERROR during RESET: Write error⟧");
  // The traffic lines stay as they went, but for the words of a missing reply.
  EXPECT_EQ(log[1], "TX [READ PARAMS]: C1 C1 C1");
  EXPECT_EQ(log[2], "⟦RX [READ PARAMS]: (no response / timeout)⟧");
  EXPECT_EQ(log[4], "RX [READ VERSION]: C3 99 27 30");
  EXPECT_EQ(log[5],
            "⟦Frequency band: ⟦unknown (0x99)⟧, Firmware version: 0x27, raw "
            "features byte: 0x30⟧");
  EXPECT_EQ(log[8], "⟦Form updated from module reply.⟧");
  EXPECT_TRUE(marked(QString::fromStdString(log[9])));
  EXPECT_NE(log[9].find("(⟦all bytes are zero⟧)"), std::string::npos) << log[9];
  EXPECT_NE(log[9].find(": ⟦the module is starved of current"), std::string::npos) << log[9];

  // 200 is above the band's limit of 115, so the write ends in a dialog, whose title and text are
  // both checked.
  window->chan_var.set("200");
  button(*window, "⟦Write Parameters⟧")->click();
  ASSERT_FALSE(dialogs->shown.empty());
  EXPECT_EQ(dialogs->shown.back().title, "⟦Invalid input⟧");
  EXPECT_EQ(dialogs->shown.back().text, "⟦Channel must be 0-115 for the selected band.⟧");
}

TEST_F(WindowRetranslated, EachFaultOfAProfileComesInTheLanguage) {
  QTemporaryDir dir;
  // Writes a profile and returns its path. The file closes as the lambda returns, so the contents
  // are complete on disk before the window loads them. The cases reuse one name, and opening for
  // writing empties the file first.
  const auto write = [&dir](const char* name, const QByteArray& contents) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
  };
  const struct {
    const char* name;
    QByteArray contents;
  } cases[] = {
      {"not JSON", "{"},
      {"not an object", "[1]"},
      {"faults of every kind read",
       R"({"band": "400", "colour": 1, "parity": "7N1", "fec": [], "tx_power_dbm": "x",
           "save": {}})"},
      {"values the form refuses", R"({"channel": 200, "address": 70000})"},
  };
  speak_marked();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The dialogs of the case before are dropped, so that the count of one below belongs to this
    // load: several faults must share a single dialog.
    dialogs->shown.clear();
    window->_load_profile(write("p.json", c.contents));
    ASSERT_EQ(dialogs->shown.size(), 1U);
    EXPECT_EQ(dialogs->shown[0].title, "⟦Invalid profile⟧");
    const QStringList lines = QString::fromStdString(dialogs->shown[0].text).split('\n');
    // At least the heading, the line after it and one fault. The faults start at the third line,
    // which is why the loop below skips two.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "⟦Nothing was loaded; the form is unchanged.⟧");
    for (const QString& line : lines.mid(2)) {
      EXPECT_TRUE(marked(line)) << line.toStdString();
      EXPECT_TRUE(line.contains(dir.filePath("p.json"))) << "the path as it is";
    }
  }
  // A file that can't be opened is reported in the window's language too; the last line of the
  // dialog's text carries the fault.
  window->_load_profile(dir.filePath("missing.json"));
  EXPECT_TRUE(marked(QString::fromStdString(dialogs->shown.back().text).split('\n').back()));
}

TEST_F(WindowRetranslated, TheWiringPageComesInTheLanguageBlockByBlock) {
  speak_marked();
  menu_item(*window, "⟦Help⟧", "⟦Wiring and Modes…⟧")->trigger();
  ASSERT_FALSE(dialogs->shown.empty());
  EXPECT_EQ(dialogs->shown.back().title, "⟦Wiring and Modes⟧");
  const QStringList lines = QString::fromStdString(dialogs->shown.back().text).split('\n');
  // Matches the cells allowed to stay bare: the dashes under a table's heading and names made only
  // of capitals and digits.
  static const QRegularExpression pin(QStringLiteral(R"(^(-+|[A-Z0-9]+)$)"));
  for (const QString& line : lines) {
    if (line.isEmpty()) continue;
    if (line.startsWith('|')) {
      // Cells but the pins' names and the heading's rule.
      const QStringList cells = line.split('|');
      // A row begins and ends with a bar, so splitting gives an empty piece at both ends. "| A | B
      // |" makes four pieces, and the middle two are the cells.
      for (const QString& cell : cells.mid(1, cells.size() - 2))
        EXPECT_TRUE(marked(cell.trimmed()) || pin.match(cell.trimmed()).hasMatch())
            << cell.toStdString();
    } else {
      // The dash of a list item stands outside the translated text, so it is cut off before
      // looking for the brackets: "- ⟦text⟧" is tested as "⟦text⟧".
      EXPECT_TRUE(marked(line.startsWith("- ") ? line.mid(2) : line)) << line.toStdString();
    }
  }
}

}  // namespace
}  // namespace e32::testing
