#include <QApplication>
#include <iostream>

#include "window/e32_configurator.hpp"

int main(int argc, char* argv[]) {
  // The program takes no command line: only the program name reaches Qt.
  int qt_argc = argc > 0 ? 1 : 0;
  QApplication app(qt_argc, argv);
  // Desktop shells match the window to its desktop entry, and so to its icon, by this name.
  QGuiApplication::setDesktopFileName(QStringLiteral(E32_APP_ID));
  e32::Services services;
  std::cout << e32::startup_notice(services.serial->available()) << std::flush;
  e32::E32Configurator window(std::move(services));
  window.show();
  return app.exec();
}
