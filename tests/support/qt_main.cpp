// Test entry for everything that needs a QApplication (run with QT_QPA_PLATFORM=offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Also when the runner lists the tests at build time: no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // The window speaks the system's language: in English here, whatever the machine's. The tests
  // of the languages set their own.
  qputenv("LANGUAGE", "en");
  QApplication app(argc, argv);
#ifdef Q_OS_WIN
  // The offscreen platform of Windows renders with FreeType hinted in full, which rounds every
  // advance up; fontconfig on Linux hints vertically only. Hinted alike, the window measures the
  // same on both, and its sizes mean the same.
  QFont font = QApplication::font();
  font.setHintingPreference(QFont::PreferVerticalHinting);
  QApplication::setFont(font);
#endif
  // A window made with the desktop's settings keeps them here, never in the user's own.
  const QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(settings.path()));
  return RUN_ALL_TESTS();
}
