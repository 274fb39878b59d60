#include "window/language.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string_view>

namespace e32 {
namespace {

// The window's texts, read at every start.
constexpr const char* kWindowCatalogue = "e32-configurator";
// Qt's own: its dialogs' buttons and context menus, and its port errors. A window shows none of
// them until a dialog, a context menu or a port's error does.
constexpr std::array<const char*, 2> kQtCatalogues{"qtbase", "qtserialport"};

// A catalogue read the first time a text of Qt's own is asked of it: a window that shows none
// never reads it, nor even looks it up, as a look-up reads the first page of its data. One
// that Qt lacks in the language reads as none. The window's texts, all in contexts of its
// namespace, are never Qt's.
class QtTexts final : public QTranslator {
 public:
  explicit QtTexts(QString path) : path_(std::move(path)) {}

  [[nodiscard]] bool isEmpty() const override { return false; }

  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    const std::string_view in(context != nullptr ? context : "");
    if (in.starts_with("e32::")) return {};
    // Asked again at every change of language: none of the translations reads right to left.
    if (in == "QGuiApplication" && source != nullptr &&
        std::string_view(source) == "QT_LAYOUT_DIRECTION")
      return {};
    std::call_once(loaded_, [this] {
      (void)catalogue_.load(path_);
      read_ = true;
    });
    return catalogue_.translate(context, source, disambiguation, n);
  }

  [[nodiscard]] bool read() const { return read_; }

 private:
  QString path_;
  mutable std::once_flag loaded_;
  mutable QTranslator catalogue_;
  mutable std::atomic<bool> read_{false};
};

// Traditional Chinese is not what the Simplified translation is for.
bool traditional_chinese(const QString& tag) {
  const QStringList parts = tag.split(QLatin1Char('_'));
  for (const QString& part : parts.mid(1)) {
    if (part.compare(QLatin1String("Hant"), Qt::CaseInsensitive) == 0) return true;
    for (const char* region : {"TW", "HK", "MO"}) {
      if (part.compare(QLatin1String(region), Qt::CaseInsensitive) == 0) return true;
    }
  }
  return false;
}

// The translation that speaks a tag's language, else nullptr. Any region of Portuguese reads
// the Brazilian translation rather than English.
const Translation* translation_for(const QString& tag) {
  const QString language = tag.section(QLatin1Char('_'), 0, 0).toLower();
  for (const Translation& t : TRANSLATIONS) {
    const QString code = QString::fromLatin1(t.code);
    if (code.section(QLatin1Char('_'), 0, 0) != language) continue;
    if (language == QLatin1String("zh") && traditional_chinese(tag)) return nullptr;
    return &t;
  }
  return nullptr;
}

}  // namespace

QStringList system_languages() {
  QStringList wanted = qEnvironmentVariable("LANGUAGE").split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty()) wanted << value;
  }
  if (wanted.isEmpty()) wanted = QLocale::system().uiLanguages();
  return wanted;
}

QString pick_language(const QStringList& wanted) {
  for (const QString& given : wanted) {
    // "de_DE.UTF-8@euro" is de_DE; "pt-BR" is pt_BR.
    QString tag = given.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    tag.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (tag.isEmpty()) continue;
    if (tag == QLatin1String("C") || tag == QLatin1String("POSIX") ||
        tag.section(QLatin1Char('_'), 0, 0).toLower() == QLatin1String(kEnglish))
      return QString::fromLatin1(kEnglish);
    if (const Translation* t = translation_for(tag)) return QString::fromLatin1(t->code);
  }
  return QString::fromLatin1(kEnglish);
}

bool is_language_choice(const QString& choice) {
  if (choice.isEmpty() || choice == QLatin1String(kEnglish)) return true;
  for (const Translation& t : TRANSLATIONS) {
    if (choice == QLatin1String(t.code)) return true;
  }
  return false;
}

Language::Language() = default;

// A translator leaves the application as it goes.
Language::~Language() = default;

void Language::choose(const QString& choice) {
  choice_ = is_language_choice(choice) ? choice : QString();
  const QString code = choice_.isEmpty() ? pick_language(system_languages()) : choice_;
  if (code != current_) install(code);
}

bool Language::qt_texts_read() const {
  return std::any_of(installed_.begin(), installed_.end(), [](const auto& translator) {
    const auto* qt = dynamic_cast<const QtTexts*>(translator.get());
    return qt != nullptr && qt->read();
  });
}

void Language::install(const QString& code) {
  for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
  installed_.clear();
  current_ = code;
  if (code == QLatin1String(kEnglish)) return;
  const auto path = [&code](const char* catalogue) {
    return QStringLiteral(":/i18n/%1_%2.qm").arg(QLatin1String(catalogue), code);
  };
  auto own = std::make_unique<QTranslator>();
  if (own->load(path(kWindowCatalogue))) installed_.push_back(std::move(own));
  // Qt has no serial port texts in some languages: those stay in English.
  for (const char* catalogue : kQtCatalogues)
    installed_.push_back(std::make_unique<QtTexts>(path(catalogue)));
  for (const auto& translator : installed_) QCoreApplication::installTranslator(translator.get());
}

}  // namespace e32
