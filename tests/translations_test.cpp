// The window in each of its translations, with the catalogues the program carries: every text
// in the language, every widget whole at the window's size, a message box in the language; and
// with English chosen, every text as the window shows it without any translation.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>
#include <functional>

#include "tests/support/language_environment.hpp"
#include "tests/support/window_fixture.hpp"
#include "tests/support/window_texts.hpp"
#include "window/language.hpp"

namespace e32::testing {
namespace {

// The names that every language writes as English does, and the numbers and signs around them.
bool names_only(const QString& text) {
  static const QRegularExpression names(
      QStringLiteral(R"(\b(LoRa|UART|FEC|RTS|DTR|M0|M1|AUX|USB|VID|PID|MHz|dBm)\b)"));
  static const QRegularExpression letter(QStringLiteral(R"(\p{L})"));
  return !QString(text).remove(names).contains(letter);
}

// Words of a language that are the English ones, looked at one by one.
bool written_as_in_english(const QString& language, const QString& text) {
  static const QHash<QString, QStringList> same{
      // "Sender" is the German word for a wake-on-radio sender too.
      {"de", {"Port:", "Transparent", "Sender"}},
      // "Log" is the word of Brazilian programs for it.
      {"pt_BR", {"Log"}},
  };
  return same.value(language).contains(text);
}

// What a .ts file gives for each text of the window's own, by its source.
class TsFile {
 public:
  explicit TsFile(const QString& code) {
    QFile file(QStringLiteral(E32_TRANSLATIONS_DIR "/e32-configurator_%1.ts").arg(code));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    QString source;
    while (!xml.atEnd()) {
      if (!xml.readNextStartElement()) continue;
      if (xml.name() == QLatin1String("name")) context = xml.readElementText();
      if (xml.name() == QLatin1String("source")) source = xml.readElementText();
      if (xml.name() == QLatin1String("translation") && context == "e32::E32Configurator")
        texts_.insert(source, xml.readElementText());
    }
  }
  [[nodiscard]] QString operator()(const QString& source) const {
    EXPECT_TRUE(texts_.contains(source)) << source.toStdString();
    return texts_.value(source);
  }

 private:
  QHash<QString, QString> texts_;
};

// One way the window can be, for the texts that only some states show.
struct WindowState {
  const char* name;
  std::function<void(E32Configurator&)> enter;
};

FormTexts with_channel(const char* band, const char* chan) {
  FormTexts form = kDefaults400;
  form.band = band;
  form.chan = chan;
  return form;
}

const WindowState kStates[] = {
    {"at start", [](E32Configurator&) {}},
    {"connected, a channel past the band's",
     [](E32Configurator& w) {
       w._toggle_connect();
       w._write_form(with_channel(k400, "200"));
     }},
    {"the 900 MHz band, a channel that is no number",
     [](E32Configurator& w) { w._write_form(with_channel(k900, "x")); }},
    {"the 900 MHz band, a channel in range",
     [](E32Configurator& w) { w._write_form(with_channel(k900, "6")); }},
    {"connected to a virtual module",
     [](E32Configurator& w) { w._connect_virtual(BAND_TABLE[1]); }},
    // Each family's form; the last one chosen is kept, so the next window starts as today's.
    {"an E22 on its virtual module",
     [](E32Configurator& w) {
       w._choose_model(*find_model("E22-400T30"));
       w._connect_virtual_model();
     }},
    {"an E220", [](E32Configurator& w) { w._choose_model(*find_model("E220-900T22")); }},
    {"an E32 of 30 dBm", [](E32Configurator& w) { w._choose_model(*find_model("E32-433T30D")); }},
    {"the E32-400T20S again",
     [](E32Configurator& w) { w._choose_model(*find_model("E32-400T20S")); }},
};

// Whatever cuts a widget short at the window's size: a text that needs more room than the
// widget has, a widget past its frame's edge or the window's, or over another in its frame.
std::vector<std::string> cut_widgets(const QWidget& window) {
  std::vector<std::string> faults;
  const auto name = [](const QWidget* w) {
    QString text;
    if (const auto* label = qobject_cast<const QLabel*>(w)) text = label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) text = button->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) text = combo->currentText();
    if (const auto* frame = qobject_cast<const QGroupBox*>(w)) text = frame->title();
    return std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\"";
  };
  const auto size = [](const QSize& s) {
    return std::to_string(s.width()) + "x" + std::to_string(s.height());
  };
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible()) continue;
    const bool shows_text = qobject_cast<const QLabel*>(w) != nullptr ||
                            qobject_cast<const QAbstractButton*>(w) != nullptr ||
                            qobject_cast<const QComboBox*>(w) != nullptr ||
                            qobject_cast<const QGroupBox*>(w) != nullptr;
    if (shows_text && (w->sizeHint().width() > w->width() || w->sizeHint().height() > w->height()))
      faults.push_back(name(w) + " needs " + size(w->sizeHint()) + ", has " + size(w->size()));
    if (!w->parentWidget()->rect().contains(w->geometry()))
      faults.push_back(name(w) + " goes past the edge of " + name(w->parentWidget()));
    if (!window.rect().contains(QRect(w->mapTo(&window, QPoint(0, 0)), w->size())))
      faults.push_back(name(w) + " goes past the window's edge");
    for (const QWidget* other :
         w->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (other != w && other->isVisible() && other->geometry().intersects(w->geometry()) &&
          name(w) < name(other))
        faults.push_back(name(w) + " and " + name(other) + " overlap");
    }
  }
  // A menu that does not fit goes behind the bar's extension button.
  if (const auto* bar = window.findChild<QMenuBar*>()) {
    for (QAction* title : bar->actions()) {
      if (!bar->rect().contains(bar->actionGeometry(title)) || bar->actionGeometry(title).isEmpty())
        faults.push_back("menu \"" + title->text().toStdString() + "\" is not whole on the bar");
    }
  }
  return faults;
}

class Translated : public WindowTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {}
  // The window opened in `choice`, as the Language menu remembers it, with an adapter that
  // the system knows, for the port's tooltip.
  void open_in(const QString& choice) {
    QSettings(settings.file(), QSettings::IniFormat).setValue("window/language", choice);
    make_window({});
    serial->infos = {adapter};
    window->_refresh_ports();
    window->show();
    settle();
  }
  // As the event loop would: a new language reaches the widgets, a new text their layout.
  static void settle() { QApplication::processEvents(); }
  // The texts of the window in each of kStates, in turn.
  ShownTexts texts_in_each_state() {
    ShownTexts out;
    for (const WindowState& state : kStates) {
      state.enter(*window);
      settle();
      for (auto& [where, text] : window_texts(*window))
        out.emplace_back(std::string(state.name) + ", " + where, text);
    }
    return out;
  }
  void choose(const QString& choice) {
    for (QAction* a : window->findChildren<QAction*>()) {
      if (a->actionGroup() != nullptr && a->data().isValid() && a->data().toString() == choice) {
        a->trigger();
        settle();
        return;
      }
    }
    ADD_FAILURE() << "no Language menu item for " << choice.toStdString();
  }
  [[nodiscard]] QString language() const { return QString::fromLatin1(GetParam()); }

  link::PortInfo adapter{.device = "/dev/ttyUSB0",
                         .description = "FT232R USB UART",
                         .manufacturer = "FTDI",
                         .serial_number = "A50285BI",
                         .vendor_id = 0x0403,
                         .product_id = 0x6001};
  LanguageEnvironment env;
};

TEST_P(Translated, NoTextOfTheWindowIsLeftInEnglish) {
  open_in("en");
  const ShownTexts english = texts_in_each_state();
  open_in(language());
  const ShownTexts shown = texts_in_each_state();
  ASSERT_EQ(shown.size(), english.size()) << "the same texts, in the same places";
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const auto& [where, text] = shown[i];
    ASSERT_EQ(where, english[i].first);
    EXPECT_TRUE(text != english[i].second || is_code(text) || names_only(text) ||
                written_as_in_english(language(), text))
        << where << " left in English: " << text.toStdString();
  }
}

// English too, as the window has always been drawn for it.
class InEachLanguage : public Translated {};

TEST_P(InEachLanguage, EveryWidgetIsWholeInsideItsFrameAtTheWindowsSize) {
  open_in(language());
  for (const WindowState& state : kStates) {
    state.enter(*window);
    settle();
    for (const std::string& fault : cut_widgets(*window))
      ADD_FAILURE() << state.name << ": " << fault;
  }
  // The fit may grow the window, never shrink it.
  EXPECT_GE(window->width(), 760);
  EXPECT_GE(window->height(), 720);
}

// Items that differ in English differ in every language: two alike leave a choice unreadable.
TEST_P(InEachLanguage, NoDropDownShowsTwoItemsAlike) {
  open_in(language());
  for (const WindowState& state : kStates) {
    state.enter(*window);
    settle();
    for (const QComboBox* combo : window->findChildren<QComboBox*>()) {
      if (!combo->isVisibleTo(window.get())) continue;
      QStringList shown;
      for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        EXPECT_FALSE(shown.contains(text))
            << state.name << ": \"" << text.toStdString() << "\" twice in one drop-down";
        shown << text;
      }
    }
  }
}

TEST_P(Translated, AMessageBoxComesInTheLanguage) {
  open_in(language());
  const TsFile ts(language());
  QPushButton* read = button(*window, ts("Read Parameters"));
  ASSERT_NE(read, nullptr);
  read->click();
  ASSERT_EQ(dialogs->shown.size(), 1U);
  EXPECT_EQ(dialogs->shown[0].kind, "warning");
  EXPECT_EQ(QString::fromStdString(dialogs->shown[0].title), ts("Not connected"));
  EXPECT_EQ(QString::fromStdString(dialogs->shown[0].text), ts("Connect to a serial port first."));
  EXPECT_NE(dialogs->shown[0].title, "Not connected");
}

// Qt's own message box, its buttons in Qt's words for the language.
TEST_P(Translated, TheRealQuestionBoxAndItsButtonsComeInTheLanguage) {
  QSettings(settings.file(), QSettings::IniFormat).setValue("window/language", language());
  serial = std::make_shared<FakeSerialSystem>(&clock);
  window = std::make_unique<E32Configurator>(
      Services{serial, make_message_boxes(), &clock, nullptr, settings.factory()});
  window->show();
  QString title;
  QString text;
  QStringList buttons;
  int tries = 0;
  std::function<void()> answer = [&] {
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(top);
      if (box == nullptr || !box->isVisible()) continue;
      title = box->windowTitle();
      text = box->text();
      for (const QAbstractButton* b : box->buttons()) buttons << b->text();
      box->button(QMessageBox::No)->click();
      return;
    }
    if (++tries < 100) QTimer::singleShot(10, answer);
  };
  QTimer::singleShot(0, answer);
  window->_reset_module();
  ASSERT_FALSE(buttons.isEmpty()) << "no question box";
  const TsFile ts(language());
  EXPECT_EQ(title, ts("Confirm reset"));
  EXPECT_EQ(text, ts("Send reset command to the module?"));
  // Qt's words for them, from its own catalogue of the language.
  QTranslator qt;
  ASSERT_TRUE(qt.load(QStringLiteral(":/i18n/qtbase_%1.qm").arg(language())));
  const QString yes = qt.translate("QPlatformTheme", "&Yes");
  EXPECT_FALSE(yes.isEmpty());
  EXPECT_NE(yes, "&Yes");
  QStringList wanted{yes, qt.translate("QPlatformTheme", "&No")};
  buttons.sort();
  wanted.sort();
  EXPECT_EQ(buttons, wanted);
}

// What a start in the language shows, a change to it shows; and English chosen again is English
// as it was before, to the pixel of the window's size.
TEST_P(Translated, AChangeOfLanguageShowsWhatAStartInItShowsAndEnglishComesBackWhole) {
  open_in(language());
  const ShownTexts started = window_texts(*window);
  open_in("en");
  const ShownTexts english = window_texts(*window);
  const QSize english_size = window->size();
  choose(language());
  EXPECT_EQ(window_texts(*window), started);
  choose("en");
  EXPECT_EQ(window_texts(*window), english);
  EXPECT_EQ(window->size(), english_size);
}

// English chosen where the system speaks the language is the window without any translation.
TEST_P(Translated, EnglishChosenIsTheWindowWithoutTranslation) {
  env.set({"C", "C", "C", "C"});
  open_in("");
  ASSERT_EQ(window->language().current(), "en");
  const ShownTexts untranslated = texts_in_each_state();
  const QSize size = window->size();
  env.set({GetParam(), nullptr, nullptr, nullptr});
  open_in("en");
  EXPECT_EQ(texts_in_each_state(), untranslated);
  EXPECT_EQ(window->size(), size);
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), "&Yes");
}

INSTANTIATE_TEST_SUITE_P(Languages, Translated,
                         ::testing::Values("de", "es", "pt_BR", "ru", "zh_CN"),
                         [](const auto& info) { return std::string(info.param); });
INSTANTIATE_TEST_SUITE_P(Languages, InEachLanguage,
                         ::testing::Values("en", "de", "es", "pt_BR", "ru", "zh_CN"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace e32::testing
