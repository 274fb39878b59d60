#include "window/shared_texts.hpp"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace e32 {
namespace {

constexpr const char* kForm = "e32::Form";
constexpr const char* kMessages = "e32::Messages";
constexpr const char* kWiring = "e32::Wiring";

// A text as the shared code writes it, its values as %1, %2, ... For each value in turn, 'v'
// shows it as it is (a number, a name, a path) and 'm' looks it up as a message of its own.
struct Pattern {
  const char* source;
  const char* values = "";
};

// FORM_FIELDS' captions and drop-down words and the labels of freq_labels(). Numbers and codes
// (9600, 8N1, 2.4k, the bands) are the same in every language and have no entry.
const Pattern kFormTexts[] = {
    //: Caption of the drop-down of the module's frequency band
    {QT_TRANSLATE_NOOP("e32::Form", "Frequency Band:")},
    //: Caption of the drop-down: whether a write is kept across power-down
    {QT_TRANSLATE_NOOP("e32::Form", "Save Mode:")},
    //: Caption of the entry of the module's address
    {QT_TRANSLATE_NOOP("e32::Form", "Module Address (0-65535):")},
    //: Caption of the channel entry; at once replaced by the one with the band's range
    {QT_TRANSLATE_NOOP("e32::Form", "Channel:")},
    //: Caption of the drop-down of the module's serial speed in normal use (UART: keep the name)
    {QT_TRANSLATE_NOOP("e32::Form", "UART Baud Rate:")},
    //: Caption of the drop-down of data bits, parity and stop bits (8N1, 8O1, 8E1)
    {QT_TRANSLATE_NOOP("e32::Form", "Serial Parity:")},
    //: Caption of the drop-down of the radio's data rate over the air (0.3k to 19.2k bit/s)
    {QT_TRANSLATE_NOOP("e32::Form", "Air Rate:")},
    //: Caption of the drop-down of the radio's transmit power (TX: transmit; dBm: keep)
    {QT_TRANSLATE_NOOP("e32::Form", "TX Power (dBm):")},
    //: Caption of the drop-down: transparent or fixed-point (addressed) transmission
    {QT_TRANSLATE_NOOP("e32::Form", "Transmit Mode:")},
    //: Caption of the drop-down of how the module drives its TXD and AUX pins (IO: keep)
    {QT_TRANSLATE_NOOP("e32::Form", "IO Drive:")},
    //: Caption of the drop-down of forward error correction over the air (FEC: keep the name)
    {QT_TRANSLATE_NOOP("e32::Form", "FEC:")},
    //: Caption of the drop-down of the wake-on-radio interval in milliseconds (WOR: keep)
    {QT_TRANSLATE_NOOP("e32::Form", "WOR Wake-up Time (ms):")},
    //: Save Mode item: the write is kept across power-down; 0xC0 is the command byte, keep it
    {QT_TRANSLATE_NOOP("e32::Form", "Save (0xC0)")},
    //: Save Mode item: the write is lost at power-down; 0xC2 is the command byte, keep it
    {QT_TRANSLATE_NOOP("e32::Form", "No Save (0xC2)")},
    //: Transmit Mode item: every module on the channel and address receives what is sent
    {QT_TRANSLATE_NOOP("e32::Form", "Transparent")},
    //: Transmit Mode item: each message starts with the address and channel it goes to
    {QT_TRANSLATE_NOOP("e32::Form", "Fixed-point")},
    //: IO Drive item: pins driven high and low (push-pull output); the usual setting
    {QT_TRANSLATE_NOOP("e32::Form", "Push-pull (default)")},
    //: IO Drive item: pins only pulled low (open-drain output), for an external pull-up
    {QT_TRANSLATE_NOOP("e32::Form", "Open-drain")},
    //: FEC item: forward error correction on; the usual setting
    {QT_TRANSLATE_NOOP("e32::Form", "On (default)")},
    //: FEC item: forward error correction off
    {QT_TRANSLATE_NOOP("e32::Form", "Off")},
    //: Caption of the channel entry. %1: the band's highest channel in decimal, %2: the same
    //: in hexadecimal (H marks hexadecimal). Keep it short: it sits left of a narrow entry
    {QT_TRANSLATE_NOOP("e32::Form", "Channel (0-%1 dec / 0x00-%2H):"), "vv"},
    //: The frequency label when the channel typed is no whole number
    {QT_TRANSLATE_NOOP("e32::Form", "Frequency: invalid channel")},
    //: The frequency label when the channel typed is outside the band; %1: its highest channel
    {QT_TRANSLATE_NOOP("e32::Form", "Frequency: channel out of range for this band (max %1)"), "v"},
    //: The frequency label: %1 the carrier in MHz, %2 the band's channel 0 in MHz, %3 the
    //: channel. CHAN is the module's register: keep it. Two blanks before the parenthesis
    {QT_TRANSLATE_NOOP("e32::Form", "Frequency: %1 MHz  (base %2 + CHAN %3)"), "vvv"},
};

const Pattern kMessageTexts[] = {
    // The transaction's log lines and the serial port's own errors (link/).
    //: Log line when a command failed. %1: the command's name in capitals (READ PARAMS),
    //: which stays English as in the traffic lines; %2: why
    {QT_TRANSLATE_NOOP("e32::Messages", "ERROR during %1: %2"), "vm"},
    //: Log line; RTS and DTR are the adapter's lines wired to M0 and M1. %1: why
    {QT_TRANSLATE_NOOP("e32::Messages", "Warning: could not toggle RTS/DTR: %1"), "m"},
    //: Log line of a command the module did not answer. Keep "RX [%1]: " as it is: it is the
    //: form of every traffic line, which a support ticket reads. %1: the command's name
    //~ keep RX [%1]:
    {QT_TRANSLATE_NOOP("e32::Messages", "RX [%1]: (no response / timeout)"), "v"},
    //: Serial port error. %1: milliseconds
    {QT_TRANSLATE_NOOP("e32::Messages", "The adapter did not send the data within %1 ms"), "v"},
    //: Serial port error. %1: milliseconds
    {QT_TRANSLATE_NOOP("e32::Messages", "The adapter did not finish sending within %1 ms"), "v"},
    //: Serial port error
    {QT_TRANSLATE_NOOP("e32::Messages", "Could not flush the output of the port")},
    //: Serial port error: the wait for the module's reply was broken off
    {QT_TRANSLATE_NOOP("e32::Messages", "Stopped while waiting for the reply")},
    //: Serial port error: another program holds the port's lock. %1: that program's process id
    {QT_TRANSLATE_NOOP("e32::Messages", "The port is busy: process %1 has it open"), "v"},
    //: Serial port error: another program has the port open, which one is not known
    {QT_TRANSLATE_NOOP("e32::Messages", "The port is busy: another program has it open")},
    //: Serial port error: the program was built without Qt Serial Port
    {QT_TRANSLATE_NOOP("e32::Messages", "No serial library in this build")},

    // Why the form cannot be written (protocol/), also in a profile's faults.
    //: Text of the "Invalid input" box
    {QT_TRANSLATE_NOOP("e32::Messages", "Address and Channel must be integers.")},
    //: Text of the "Invalid input" box
    {QT_TRANSLATE_NOOP("e32::Messages", "Address must be 0-65535.")},
    //: Text of the "Invalid input" box; %1: the band's highest channel
    {QT_TRANSLATE_NOOP("e32::Messages", "Channel must be 0-%1 for the selected band."), "v"},

    // What a module's replies say (protocol/).
    //: Log line of Read Version. %1: the band (433MHz, or "unknown (0x..)"), %2 and %3: two
    //: hexadecimal digits each
    {QT_TRANSLATE_NOOP("e32::Messages",
                       "Frequency band: %1, Firmware version: 0x%2, raw features byte: 0x%3"),
     "mvv"},
    //: A band the module reports that the program does not know; %1: two hexadecimal digits
    {QT_TRANSLATE_NOOP("e32::Messages", "unknown (0x%1)"), "v"},
    //: Why a reply may be no parameter record; in parentheses inside a log line's sentence
    {QT_TRANSLATE_NOOP("e32::Messages", "all bytes are zero")},
    //: Why a reply may be no parameter record; %1: two hexadecimal digits. HEAD is the first
    //: byte of the record: keep it
    {QT_TRANSLATE_NOOP("e32::Messages", "HEAD 0x%1 is neither 0xC0 nor 0xC2"), "v"},
    //: The likely causes of a doubtful reply, inside a log line's sentence after "Likely
    //: causes:". GND is the ground pin: keep it
    {QT_TRANSLATE_NOOP("e32::Messages",
                       "the module is starved of current (power it from a supply that gives "
                       "enough, not the adapter's 3.3 V pin), it is not in Mode 3, or GND is not "
                       "connected")},

    // The faults of a profile file (profiles/), one a line of the "Invalid profile" box.
    //: %1: the file's path; %2: Qt's description of the JSON error; %3: a position in bytes
    {QT_TRANSLATE_NOOP("e32::Messages", "%1 is not JSON: %2 at offset %3"), "vvv"},
    //: %1: the file's path. A JSON object is {...}: the file holds something else
    {QT_TRANSLATE_NOOP("e32::Messages", "%1 must hold one JSON object"), "v"},
    //: %1: the file's path; %2: the key as the file spells it
    {QT_TRANSLATE_NOOP("e32::Messages", "%1: unknown key \"%2\""), "vv"},
    //: %1: the file's path; %2: the key ("channel"); %3: the value the file gives; %4: why
    //: the form cannot take it ("Channel must be 0-115 for the selected band.")
    {QT_TRANSLATE_NOOP("e32::Messages", "%1: \"%2\" is %3: %4"), "vvvm"},
    //: %1: the file's path; %2: the key ("parity"); %3: what the value must be ("must be one
    //: of 8N1, 8O1, 8E1"); %4: the value the file gives, or what it is ("an array")
    {QT_TRANSLATE_NOOP("e32::Messages", "%1: \"%2\" %3, not %4"), "vvmm"},
    //: %1: the file's path; %2: the system's reason
    {QT_TRANSLATE_NOOP("e32::Messages", "cannot read %1: %2"), "vv"},
    //: %1: the file's path; %2: the most a profile may have, in MiB. Such a file is not read
    {QT_TRANSLATE_NOOP("e32::Messages", "%1 is larger than %2 MiB: no profile"), "vv"},
    //: %1: the path of what was chosen: a folder, a device or a FIFO, not a file
    {QT_TRANSLATE_NOOP("e32::Messages", "%1 is not a regular file"), "v"},
    //: What a profile's value must be, in "path: "key" must be a whole number, not ..."
    {QT_TRANSLATE_NOOP("e32::Messages", "must be a whole number")},
    //: What a profile's value must be: the JSON words true or false, which stay as they are
    {QT_TRANSLATE_NOOP("e32::Messages", "must be true or false")},
    //: What a profile's value must be: a JSON string
    {QT_TRANSLATE_NOOP("e32::Messages", "must be a text")},
    //: What a profile's value must be; %1: the values it takes, as the file spells them
    {QT_TRANSLATE_NOOP("e32::Messages", "must be one of %1"), "v"},
    //: What a profile's value is instead, after "not": a JSON array [...]
    {QT_TRANSLATE_NOOP("e32::Messages", "an array")},
    //: What a profile's value is instead, after "not": a JSON object {...}
    {QT_TRANSLATE_NOOP("e32::Messages", "an object")},
};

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

// A pattern made ready to match: the literal texts around its placeholders. Matched by hand
// rather than by a regular expression, whose compiler the window would otherwise load and run
// at start for the form's first texts.
struct Matcher {
  const Pattern* pattern;
  QStringList literals;      // before the first placeholder, between each two, after the last
  std::vector<int> numbers;  // the placeholder's number of each value, in the text's order
};

template <std::size_t N>
std::vector<Matcher> matchers_of(const Pattern (&table)[N]) {
  std::vector<Matcher> out;
  for (const Pattern& pattern : table) {
    const QString source = QString::fromUtf8(pattern.source);
    Matcher m{&pattern, {}, {}};
    qsizetype at = 0;
    for (qsizetype i = 0; i + 1 < source.size(); ++i) {
      const int n = source[i + 1].digitValue();
      if (source[i] != QLatin1Char('%') || n < 1 || n > 9) continue;
      m.literals << source.mid(at, i - at);
      m.numbers.push_back(n);
      at = i + 2;
      ++i;
    }
    if (m.numbers.empty()) continue;  // a fixed text: looked up as it is
    m.literals << source.mid(at);
    out.push_back(std::move(m));
  }
  return out;
}

// The values from `g` on, where `text` from `at` is the rest of a match: each value as short as
// lets the rest match, and the last literal at the very end.
bool take_values(const Matcher& m, const QString& text, std::size_t g, qsizetype at,
                 QStringList& values) {
  const QString& next = m.literals[static_cast<qsizetype>(g) + 1];
  if (g + 1 == m.numbers.size()) {
    if (text.size() - at < next.size() || !text.endsWith(next)) return false;
    values << text.mid(at, text.size() - next.size() - at);
    return true;
  }
  for (qsizetype end = text.indexOf(next, at); end >= 0; end = text.indexOf(next, end + 1)) {
    values << text.mid(at, end - at);
    if (take_values(m, text, g + 1, end + next.size(), values)) return true;
    values.removeLast();
  }
  return false;
}

// The values of `text` in the text's order, when it is the pattern with values in place.
std::optional<QStringList> match(const Matcher& m, const QString& text) {
  if (!text.startsWith(m.literals.front())) return std::nullopt;
  QStringList values;
  if (!take_values(m, text, 0, m.literals.front().size(), values)) return std::nullopt;
  return values;
}

// The format's %1, %2, ... replaced by the values in one pass, so that a value's own % stays.
QString fill(const QString& format, const QStringList& values) {
  QString out;
  out.reserve(format.size());
  for (qsizetype i = 0; i < format.size(); ++i) {
    const QChar c = format[i];
    const int n = i + 1 < format.size() ? format[i + 1].digitValue() : -1;
    if (c == QLatin1Char('%') && n >= 1 && n <= values.size()) {
      out += values[n - 1];
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

QString look_up(const char* context, const std::vector<Matcher>& matchers, const QString& english,
                int depth);

const std::vector<Matcher>& message_matchers() {
  static const std::vector<Matcher> matchers = matchers_of(kMessageTexts);
  return matchers;
}

// A text has no translation where Qt gives back the source itself; the English then goes
// through a pattern and comes out as it went in.
QString look_up(const char* context, const std::vector<Matcher>& matchers, const QString& english,
                int depth) {
  const QByteArray utf8 = english.toUtf8();
  QString fixed = QCoreApplication::translate(context, utf8.constData());
  if (fixed != english) return fixed;
  for (const Matcher& m : matchers) {
    const auto found = match(m, english);
    if (!found) continue;
    QStringList values(*std::max_element(m.numbers.begin(), m.numbers.end()));
    for (std::size_t g = 0; g < m.numbers.size(); ++g) {
      QString value = (*found)[static_cast<qsizetype>(g)];
      // A message inside a message inside a message is as deep as the shared code goes.
      if (m.pattern->values[g] == 'm' && depth < 3)
        value = look_up(kMessages, message_matchers(), value, depth + 1);
      values[m.numbers[g] - 1] = value;
    }
    return fill(QCoreApplication::translate(context, m.pattern->source), values);
  }
  return english;
}

}  // namespace

QString form_text(const QString& english) {
  static const std::vector<Matcher> matchers = matchers_of(kFormTexts);
  return look_up(kForm, matchers, english, 0);
}

QString form_text(std::string_view english) {
  return form_text(QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size())));
}

QString shared_message(std::string_view english) {
  return look_up(kMessages, message_matchers(),
                 QString::fromUtf8(english.data(), static_cast<qsizetype>(english.size())), 0);
}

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
