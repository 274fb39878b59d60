// Preloaded into the packaged window for the package checks: once the window is up it prints
// the window's icon sizes and the application's desktop file name, and ends the program.
// LD_PRELOAD=libe32_window_probe.so QT_QPA_PLATFORM=offscreen e32-configurator
#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

void report() {
  int windows = 0;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (!w->isWindow() || !w->isVisible()) continue;
    ++windows;
    std::printf("window: %s\n", qPrintable(w->windowTitle()));
    QStringList sizes;
    for (const QSize& s : w->windowIcon().availableSizes())
      sizes << QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    // QIcon::isNull() is false even for a file that never loads: ask for pixels.
    const bool drawn = !w->windowIcon().pixmap(QSize(32, 32)).isNull();
    std::printf("icon drawn at 32x32: %s\n", drawn ? "yes" : "no");
    std::printf("icon sizes: %s\n", qPrintable(sizes.join(QLatin1Char(' '))));
  }
  std::printf("windows: %d\n", windows);
  std::printf("desktop file name: %s\n", qPrintable(QGuiApplication::desktopFileName()));
  std::fflush(stdout);
  QCoreApplication::exit(windows == 1 ? 0 : 1);
}

// Runs when the program constructs its application object; the report waits for the event loop,
// which starts once the window is shown.
void arm() { QTimer::singleShot(0, qApp, report); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(arm)
