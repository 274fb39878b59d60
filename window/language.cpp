#include "window/language.hpp"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace e32 {
namespace {

// The window's texts, and Qt's own: its dialogs' buttons, context menus and port errors.
constexpr std::array<const char*, 3> kCatalogues{"e32-configurator", "qtbase", "qtserialport"};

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

void Language::install(const QString& code) {
  for (const auto& translator : installed_) QCoreApplication::removeTranslator(translator.get());
  installed_.clear();
  current_ = code;
  if (code == QLatin1String(kEnglish)) return;
  for (const char* catalogue : kCatalogues) {
    auto translator = std::make_unique<QTranslator>();
    // Qt has no serial port texts in some languages: those stay in English.
    if (!translator->load(QStringLiteral(":/i18n/%1_%2.qm").arg(QLatin1String(catalogue), code)))
      continue;
    QCoreApplication::installTranslator(translator.get());
    installed_.push_back(std::move(translator));
  }
}

}  // namespace e32
