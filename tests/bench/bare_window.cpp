// A bare Qt window with the configurator's widgets and nothing of ours: each widget of the
// description that bench_startup wrote from the real window, of its nearest Qt class, with its
// text, items and font where the window's layout put it. Prints what bench_startup's child
// prints: the time the widgets were made and the peak resident memory.
// bench_bare_window DESCRIPTION
#include <sys/resource.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTextStream>
#include <cstdio>
#include <map>

#include "tests/bench/stats.hpp"

namespace {

QString unescaped(const QString& field) {
  QString out;
  for (qsizetype i = 0; i < field.size(); ++i) {
    if (field[i] == QLatin1Char('\\') && i + 1 < field.size()) {
      const QChar next = field[++i];
      out += next == QLatin1Char('t')   ? QLatin1Char('\t')
             : next == QLatin1Char('n') ? QLatin1Char('\n')
                                        : next;
    } else {
      out += field[i];
    }
  }
  return out;
}

// One line a widget: id, parent id, class, x, y, width, height, font ("" for the default), text,
// then the items of a drop-down or the entries of a menu ("-" a separator).
QWidget* build(QFile& file) {
  QWidget* top = nullptr;
  std::map<int, QWidget*> made;
  QTextStream in(&file);
  while (!in.atEnd()) {
    const QStringList f = in.readLine().split(QLatin1Char('\t'));
    if (f.size() < 9) continue;
    QWidget* parent = f[1].toInt() < 0 ? nullptr : made.at(f[1].toInt());
    const QString& kind = f[2];
    const QString text = unescaped(f[8]);
    const QStringList rest = f.mid(9);
    QWidget* w = nullptr;
    if (kind == QLatin1String("QMenuBar")) {
      auto* bar = new QMenuBar(parent);
      for (const QString& entry : rest) {
        // A menu: its title, then its entries, apart by the unit separator.
        const QStringList parts = unescaped(entry).split(QChar(0x1f));
        QMenu* menu = bar->addMenu(parts.value(0));
        for (const QString& item : parts.mid(1)) {
          if (item == QLatin1String("-"))
            menu->addSeparator();
          else
            menu->addAction(item);
        }
      }
      w = bar;
    } else if (kind == QLatin1String("QGroupBox")) {
      w = new QGroupBox(text, parent);
    } else if (kind == QLatin1String("QLabel")) {
      w = new QLabel(text, parent);
    } else if (kind == QLatin1String("QPushButton")) {
      w = new QPushButton(text, parent);
    } else if (kind == QLatin1String("QCheckBox")) {
      w = new QCheckBox(text, parent);
    } else if (kind == QLatin1String("QComboBox")) {
      auto* combo = new QComboBox(parent);
      combo->setEditable(text == QLatin1String("editable"));
      for (const QString& item : rest) combo->addItem(unescaped(item));
      w = combo;
    } else if (kind == QLatin1String("QLineEdit")) {
      w = new QLineEdit(text, parent);
    } else if (kind == QLatin1String("QAbstractScrollArea")) {
      // The log's lines, drawn in its font as the window draws them.
      auto* area = new QAbstractScrollArea(parent);
      auto* lines = new QLabel(text, area->viewport());
      lines->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      lines->setGeometry(4, 4, f[5].toInt() - 8, f[6].toInt() - 8);
      w = area;
    } else {
      w = new QWidget(parent);
      if (parent == nullptr) w->setWindowTitle(text);
    }
    if (!f[7].isEmpty()) {
      QFont font;
      font.fromString(f[7]);
      w->setFont(font);
    }
    w->setGeometry(f[3].toInt(), f[4].toInt(), f[5].toInt(), f[6].toInt());
    if (parent == nullptr) {
      w->setFixedSize(f[5].toInt(), f[6].toInt());
      top = w;
    }
    made[f[0].toInt()] = w;
  }
  return top;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bench_bare_window DESCRIPTION\n");
    return 2;
  }
  int qt_argc = 1;
  QApplication app(qt_argc, argv);
  QFile file(QString::fromLocal8Bit(argv[1]));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return 1;
  QWidget* window = build(file);
  if (window == nullptr) return 1;
  const double made = e32::bench::monotonic_ms();
  window->show();
  QApplication::processEvents();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %ld\n", made, usage.ru_maxrss);
  delete window;
  return 0;
}
