// The window's language: English as the sources write it, or one of the translations built into
// the program, chosen by the user or following the system's languages.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

class QTranslator;

namespace e32 {

struct Translation {
  const char* code;  // as in the file names: "de", "pt_BR"
  const char* name;  // in its own language, as the Language menu shows it
};

inline constexpr const char* kEnglish = "en";

// In the order of the Language menu.
inline constexpr std::array<Translation, 5> TRANSLATIONS{{
    {"de", "Deutsch"},
    {"es", "Español"},
    {"pt_BR", "Português (Brasil)"},
    {"ru", "Русский"},
    {"zh_CN", "简体中文"},
}};

// The user's languages, most wanted first: on Linux the list in LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, each as set; where none is set (Windows), the system's own list.
QStringList system_languages();

// The first of `wanted` ("de_DE.UTF-8", "pt-BR", "C") that the window speaks: a translation's
// code, or "en" for English, which C and POSIX name too and which stands in where none is.
QString pick_language(const QStringList& wanted);

// Whether `choice` is one that choose() takes: "" for the system's language, "en" or a code.
bool is_language_choice(const QString& choice);

// Installs the translators of the language in effect: the window's own and Qt's, from the
// program's resources. Qt then tells every widget that the language changed.
class Language {
 public:
  Language();
  ~Language();
  Language(const Language&) = delete;
  Language& operator=(const Language&) = delete;

  // "" follows the system's languages; "en" or a translation's code is that language. A choice
  // that names no language is the system's.
  void choose(const QString& choice);
  [[nodiscard]] const QString& choice() const { return choice_; }
  // The language in effect: "en" or a translation's code.
  [[nodiscard]] const QString& current() const { return current_; }
  // Whether Qt's own catalogues of the language were read: only once one of Qt's texts was
  // asked for, as a dialog, a context menu or a port's error asks; the window's own texts never
  // ask them.
  [[nodiscard]] bool qt_texts_read() const;

 private:
  void install(const QString& code);

  QString choice_;
  QString current_{QString::fromLatin1(kEnglish)};
  std::vector<std::unique_ptr<QTranslator>> installed_;
};

}  // namespace e32
