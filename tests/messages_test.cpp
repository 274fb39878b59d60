// Every text the shared code says: each has its English and placeholders for the values it is
// given, each is in every translation, and the window shows it whole in the language.
#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QXmlStreamReader>
#include <vector>

#include "link/transaction.hpp"
#include "profiles/file_names.hpp"
#include "profiles/profile_json.hpp"
#include "protocol/fields.hpp"
#include "protocol/profile.hpp"
#include "protocol/replies.hpp"
#include "tests/support/language_environment.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

// A text and how many values the code gives it.
struct Said {
  TextId id;
  int values;
};

// Every text of the shared code's, those not in a table of their own by name. A text missing
// here is one the translations have and this lacks, which EveryText.IsWhatTheTranslationsHold
// tells.
std::vector<Said> every_text() {
  std::vector<Said> out{
      {NOT_WHOLE_NUMBERS, 0},
      {ADDRESS_OUT_OF_RANGE, 0},
      {CHANNEL_OUT_OF_RANGE, 1},
      {CHANNEL_CAPTION, 2},
      {FREQUENCY_OF_NO_CHANNEL, 0},
      {FREQUENCY_OUT_OF_BAND, 1},
      {FREQUENCY, 3},
      {MUST_BE_ONE_OF, 1},
      {MUST_BE_WHOLE_NUMBER, 0},
      {MUST_BE_TRUE_OR_FALSE, 0},
      {MUST_BE_TEXT, 0},
      {MUST_BE_ON_OR_OFF, 0},
      {MUST_BE_FROM_TO, 2},
      {ALL_BYTES_ZERO, 0},
      {NO_RECORD_HEAD, 1},
      {NO_VERSION_HEAD, 1},
      {DOUBTFUL_REPLY_CAUSES, 0},
      {UNKNOWN_BAND, 1},
      {VERSION_LINE, 3},
      {link::STOPPED_WAITING, 0},
      {link::NOT_SENT_WITHIN, 1},
      {link::SENDING_NOT_FINISHED_WITHIN, 1},
      {link::NOT_TAKEN_WITHIN, 1},
      {link::PORT_NOT_OPEN, 0},
      {link::NOT_FLUSHED, 0},
      {link::BUSY_BY_PROCESS, 1},
      {link::BUSY, 0},
      {link::NAME_NOT_UTF8, 0},
      {link::NO_SERIAL_LIBRARY, 0},
      {link::ERROR_DURING, 2},
      {link::LINES_REFUSED, 1},
      {link::NO_RESPONSE, 1},
      {NOT_JSON, 3},
      {NOT_AN_OBJECT, 1},
      {UNKNOWN_KEY, 2},
      {NOT_LISTED, 4},
      {FORM_REFUSES, 4},
      {CANNOT_READ, 2},
      {TOO_LARGE, 2},
      {NO_MODULE, 2},
      {NOT_A_REGULAR_FILE, 1},
      {NOT_WITHIN, 5},
      {SECRET_NOT_WITHIN, 4},
      {NOT_OF_MODEL, 3},
      {MUST_MATCH_MODEL, 5},
  };
  for (const KindSentences& kind : KIND_SENTENCES) {
    out.push_back({kind.not_value, 3});
    out.push_back({kind.not_array, 2});
    out.push_back({kind.not_object, 2});
  }
  for (const FormField& field : FORM_FIELDS) {
    out.push_back({field.caption, 0});
    for (const TextId& word : field.words) out.push_back({word, 0});
  }
  return out;
}

QString key_of(const char* context, const char* source) {
  return QString::fromUtf8(context) + QLatin1Char('\x1f') + QString::fromUtf8(source);
}

TEST(EveryText, HasItsEnglishAndAPlaceholderForEachValueNumberedFromOne) {
  for (const Said& said : every_text()) {
    SCOPED_TRACE(said.id.source);
    ASSERT_NE(said.id.context, nullptr) << "a text of ours is translated";
    EXPECT_FALSE(said.id.english().empty());
    EXPECT_EQ(said.id.placeholders(), said.values) << "-1: a number left out";
    // Each value in its place, none left over and none left out.
    std::vector<Message::Value> values;
    for (int n = 1; n <= said.values; ++n) values.emplace_back("<" + std::to_string(n) + ">");
    const std::string english = e32::english(Message::of(said.id, values));
    for (int n = 1; n <= said.values; ++n)
      EXPECT_NE(english.find("<" + std::to_string(n) + ">"), std::string::npos) << english;
    EXPECT_EQ(placeholder_count(english), 0) << english;
  }
}

// The (context, source) of every text of the shared code's contexts in a translation.
QSet<QString> shared_texts_of(const QString& ts) {
  QFile file(ts);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << ts.toStdString();
  QXmlStreamReader xml(&file);
  QString context;
  QSet<QString> texts;
  while (!xml.atEnd()) {
    if (!xml.readNextStartElement()) continue;
    if (xml.name() == QLatin1String("name")) context = xml.readElementText();
    if (xml.name() == QLatin1String("source") &&
        (context == QLatin1String("e32::Messages") || context == QLatin1String("e32::Form")))
      texts.insert(context + QLatin1Char('\x1f') + xml.readElementText());
  }
  return texts;
}

// The translations hold what lupdate finds in the sources (tools/translation-checks), so a text
// the list above lacks, or one it has that no source says, shows here.
TEST(EveryText, IsWhatTheTranslationsHold) {
  QSet<QString> listed;
  for (const Said& said : every_text()) {
    const QString key = key_of(said.id.context, said.id.source);
    EXPECT_FALSE(listed.contains(key)) << "twice: " << said.id.source;
    listed.insert(key);
  }
  const QSet<QString> held =
      shared_texts_of(QStringLiteral(E32_TRANSLATIONS_DIR "/e32-configurator_de.ts"));
  for (const QString& key : held - listed)
    ADD_FAILURE() << "not in every_text(): " << key.section('\x1f', 1).toStdString();
  for (const QString& key : listed - held)
    ADD_FAILURE() << "in no translation: " << key.section('\x1f', 1).toStdString();
}

class EveryTextIn : public ::testing::TestWithParam<const char*> {};

// As the window loads each language, from the catalogues it carries.
TEST_P(EveryTextIn, IsTranslatedWithTheSamePlaceholders) {
  QTranslator translator;
  ASSERT_TRUE(translator.load(QStringLiteral(":/i18n/e32-configurator_%1.qm").arg(GetParam())));
  for (const Said& said : every_text()) {
    SCOPED_TRACE(said.id.source);
    const QString text = translator.translate(said.id.context, said.id.source);
    EXPECT_FALSE(text.isEmpty()) << "not translated";
    EXPECT_EQ(placeholder_count(text.toStdString()), said.id.placeholders()) << text.toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryTextIn,
                         ::testing::Values("de", "es", "pt_BR", "ru", "zh_CN"),
                         [](const auto& info) { return std::string(info.param); });

// The real window started in a language, as the Language menu remembers it.
class WindowIn : public WindowTest {
 protected:
  void open_in(const char* code) {
    QSettings(settings.file(), QSettings::IniFormat).setValue("window/language", code);
    make_window({"/dev/ttyUSB0"});
    window->show();
  }
  // A profile with a fault of each kind, in the order of its keys, loaded into the window; its
  // path.
  QString load_faulty_profile() {
    QString path = dir.filePath("p.json");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"fec": [], "address": {}, "band": 400, "save": "yes", "parity": "7N1"})");
    file.close();
    window->_load_profile(path);
    return path;
  }
  LanguageEnvironment env;
  QTemporaryDir dir;
};

TEST_F(WindowIn, TheProfileFaultsAreWholeRussianSentences) {
  open_in("ru");
  const QString path = load_faulty_profile();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].title, "Ошибка в профиле");
  EXPECT_EQ(
      QString::fromStdString(dialogs->shown[0].text),
      QStringList({"Ничего не загружено; форма не изменена.", "",
                   path + ": значение «fec» должно быть true или false, а не массивом",
                   path + ": значение «address» должно быть целым числом, а не объектом",
                   path + ": значение «band» должно быть строкой, а не 400",
                   path + ": значение «save» должно быть true или false, а не yes",
                   path + ": значение «parity» должно быть одним из: 8N1, 8O1, 8E1, а не 7N1"})
          .join('\n'));
}

TEST_F(WindowIn, TheProfileFaultsAreWholeGermanSentences) {
  open_in("de");
  const QString path = load_faulty_profile();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].title, "Ungültiges Profil");
  EXPECT_EQ(QString::fromStdString(dialogs->shown[0].text),
            QStringList({"Es wurde nichts geladen; das Formular ist unverändert.", "",
                         path + ": „fec“ muss true oder false sein, kein Array",
                         path + ": „address“ muss eine ganze Zahl sein, kein Objekt",
                         path + ": „band“ muss ein Text sein, nicht 400",
                         path + ": „save“ muss true oder false sein, nicht yes",
                         path + ": „parity“ muss einer der Werte 8N1, 8O1, 8E1 sein, nicht 7N1"})
                .join('\n'));
}

TEST_F(WindowIn, ASerialErrorOfOursIsInTheLanguage) {
  open_in("de");
  serial->open_refusal = Message(link::BUSY_BY_PROCESS, 4242);
  window->_toggle_connect();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].title, "Verbindung fehlgeschlagen");
  EXPECT_EQ(dialogs->shown[0].text, "Der Port ist belegt: Prozess 4242 hat ihn geöffnet");
}

TEST_F(WindowIn, AFailedCommandsLogLineIsInTheLanguageWithItsReason) {
  open_in("ru");
  window->_toggle_connect();
  mark_log();
  port().fail_write = Failure{"", false, Message(link::NOT_SENT_WITHIN, 1500)};
  window->_send_command(CMD_RESET, 0, "RESET");
  EXPECT_EQ(new_log(), (std::vector<std::string>{
                           "ОШИБКА при выполнении RESET: Адаптер не отправил данные за 1500 мс"}));
}

}  // namespace
}  // namespace e32::testing
