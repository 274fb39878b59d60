#include "window/wiring_page.hpp"

#include <QCoreApplication>
#include <QStringList>

namespace e32 {
namespace {

constexpr const char* kWiring = "e32::Wiring";

// The README's Wiring section as wiring_page() cuts it. Pin names (RXD, M0, VCC) have none.
[[maybe_unused]] const char* const kWiringTexts[] = {
    //: Heading of the wiring table's first column: the radio module's pins
    QT_TRANSLATE_NOOP("e32::Wiring", "Module"),
    //: Heading of the wiring table's second column: the USB-to-serial adapter's pins
    QT_TRANSLATE_NOOP("e32::Wiring", "Adapter"),
    //: Wiring table cell (what the module's VCC goes to). No "|" in a table cell
    QT_TRANSLATE_NOOP("e32::Wiring",
                      "3.3–5 V supply (the module draws more than many adapters' 3.3 V pin "
                      "gives)"),
    //: Wiring table cell (what the module's M0 goes to). No "|" in a table cell
    QT_TRANSLATE_NOOP("e32::Wiring", "RTS (for auto-drive) or tie high"),
    //: Wiring table cell (what the module's M1 goes to). No "|" in a table cell
    QT_TRANSLATE_NOOP("e32::Wiring", "DTR (for auto-drive) or tie high"),
    //: A paragraph of the wiring page
    QT_TRANSLATE_NOOP("e32::Wiring",
                      "The module takes configuration commands only in Mode 3 (M0 = M1 = high), "
                      "at 9600 baud 8N1."),
    //: A paragraph of the wiring page. Module is the menu: give it as that is translated
    QT_TRANSLATE_NOOP("e32::Wiring",
                      "An E22 takes them in its Mode 2 instead (M0 low, M1 high; both high is its "
                      "deep sleep, where it answers nothing): with an E22 chosen in the Module "
                      "menu, tie M0 low and M1 high, and auto-drive holds RTS low and DTR high "
                      "around each command. An E220 is configured as an E32, in Mode 3."),
    //: A list item of the wiring page, in Markdown: keep the ** around the lead words. The
    //: quoted text is the window's check box: give it as that is translated
    QT_TRANSLATE_NOOP("e32::Wiring",
                      "**By hand:** tie M0 and M1 high, power the module, connect, and leave "
                      "\"Auto-drive M0/M1 via RTS/DTR\" off."),
    //: A list item of the wiring page, in Markdown: keep the ** around the lead words
    QT_TRANSLATE_NOOP("e32::Wiring",
                      "**Auto-drive:** wire RTS to M0 and DTR to M1 and tick the box. Around "
                      "every command the tool asserts both lines, waits 50 ms for the module to "
                      "settle, sends, and releases them again once the bytes have left the "
                      "adapter. Check the adapter's polarity: many drive RTS/DTR low when "
                      "asserted, and then need an inverter to give M0/M1 high."),
    //: A paragraph of the wiring page. AUX is the module's busy pin: keep it
    QT_TRANSLATE_NOOP("e32::Wiring",
                      "After a write or a reset, wait for the module's AUX pin to go high before "
                      "the next command."),
};

}  // namespace

QString wiring_page(const QString& markdown) {
  const auto translated = [](const QString& text) {
    return QCoreApplication::translate(kWiring, text.toUtf8().constData());
  };
  const QStringList lines = markdown.split(QLatin1Char('\n'));
  const auto item = [](const QString& line) { return line.startsWith(QLatin1String("- ")); };
  const auto row = [](const QString& line) { return line.startsWith(QLatin1Char('|')); };
  QStringList out;
  for (qsizetype i = 0; i < lines.size();) {
    const QString& line = lines[i];
    if (line.trimmed().isEmpty()) {
      out << line;
      ++i;
    } else if (row(line)) {
      QStringList cells = line.split(QLatin1Char('|'));
      bool changed = false;
      for (qsizetype c = 1; c + 1 < cells.size(); ++c) {
        const QString cell = cells[c].trimmed();
        const QString said = translated(cell);
        if (said == cell) continue;
        cells[c] = QLatin1Char(' ') + said + QLatin1Char(' ');
        changed = true;
      }
      out << (changed ? cells.join(QLatin1Char('|')) : line);
      ++i;
    } else {
      // A paragraph or a list item: its lines up to a blank line, a row or the next item.
      qsizetype end = i + 1;
      while (end < lines.size() && !lines[end].trimmed().isEmpty() && !item(lines[end]) &&
             !row(lines[end]))
        ++end;
      QStringList words;
      for (qsizetype j = i; j < end; ++j) words << lines[j].trimmed();
      QString text = words.join(QLatin1Char(' '));
      if (item(line)) text = text.mid(2);
      const QString said = translated(text);
      if (said == text)
        out << lines.mid(i, end - i);
      else
        out << (item(line) ? QStringLiteral("- ") : QString()) + said;
      i = end;
    }
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace e32
