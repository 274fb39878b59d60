// The real window with fake services, and readers for what it shows.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fake_dialogs.hpp"
#include "tests/support/fake_port.hpp"
#include "tests/support/fake_port_watcher.hpp"
#include "tests/support/forms.hpp"
#include "window/e32_configurator.hpp"

// Readable failure messages for Qt strings.
inline void PrintTo(const QString& text, std::ostream* os) {
  *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& list, std::ostream* os) {
  *os << '{' << list.join("\", \"").toStdString() << '}';
}

namespace e32::testing {

// The window's widgets, found as a user finds them: by their texts and captions.
inline QPushButton* button(const QWidget& w, const QString& text) {
  for (QPushButton* b : w.findChildren<QPushButton*>()) {
    if (b->text() == text) return b;
  }
  ADD_FAILURE() << "no button " << text.toStdString();
  return nullptr;
}
// The widget a caption names, by the caption's first words.
inline QWidget* captioned(const QWidget& w, const QString& caption_start) {
  for (const QLabel* label : w.findChildren<QLabel*>()) {
    if (label->text().startsWith(caption_start) && label->buddy() != nullptr) return label->buddy();
  }
  ADD_FAILURE() << "no widget captioned " << caption_start.toStdString();
  return nullptr;
}
inline QLineEdit* chan_entry(const QWidget& w) {
  return qobject_cast<QLineEdit*>(captioned(w, "Channel"));
}
inline QLineEdit* addr_entry(const QWidget& w) {
  return qobject_cast<QLineEdit*>(captioned(w, "Module Address"));
}
inline QLabel* freq_label(const QWidget& w) {
  for (QLabel* label : w.findChildren<QLabel*>()) {
    if (label->text().startsWith("Frequency:")) return label;
  }
  ADD_FAILURE() << "no frequency label";
  return nullptr;
}
inline QCheckBox* rts_dtr_check(const QWidget& w) { return w.findChild<QCheckBox*>(); }

// A USB adapter of which the system knows all there is to know.
inline link::PortInfo ftdi_adapter() {
  link::PortInfo usb;
  usb.device = "/dev/ttyUSB0";
  usb.description = "FT232R USB UART";
  usb.manufacturer = "FTDI";
  usb.serial_number = "A50285BI";
  usb.vendor_id = 0x0403;
  usb.product_id = 0x6001;
  return usb;
}

// The texts a drop-down offers, in order.
inline QStringList items(const QComboBox* combo) {
  QStringList out;
  for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
  return out;
}
// An item of the menu bar by its menu's title and its text, as shown (no mnemonic marks).
inline QAction* menu_item(const QWidget& w, const QString& menu, const QString& text) {
  if (const auto* bar = w.findChild<QMenuBar*>()) {
    for (const QAction* title : bar->actions()) {
      if (title->text().remove(QLatin1Char('&')) != menu || title->menu() == nullptr) continue;
      for (QAction* item : title->menu()->actions()) {
        if (item->text().remove(QLatin1Char('&')) == text) return item;
      }
    }
  }
  ADD_FAILURE() << "no menu item " << menu.toStdString() << " > " << text.toStdString();
  return nullptr;
}

// Log lines without their "[HH:MM:SS] " stamps.
// Every widget shown whole inside its frame and the window, none squeezed below its hint, the
// log with room for 18 lines, and the window fixed at 760 x 720 or what the layout needs.
inline void expect_whole(const E32Configurator& window) {
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (!w->isVisible() || w->isWindow()) continue;
    const std::string name = std::string(w->metaObject()->className()) + " '" +
                             w->property("text").toString().toStdString() + "'";
    const QRect r(w->mapTo(&window, QPoint(0, 0)), w->size());
    EXPECT_TRUE(window.rect().contains(r)) << name << " outside the window";
    EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << name << " outside its parent";
    const QSize hint = w->minimumSizeHint();
    // An editable drop-down sizes its own editor to its text area.
    const bool inner_editor = qobject_cast<const QComboBox*>(w->parentWidget()) != nullptr;
    if (hint.isValid() && !inner_editor) {
      EXPECT_GE(w->width(), hint.width()) << name << " squeezed across";
      EXPECT_GE(w->height(), hint.height()) << name << " squeezed down";
    }
  }
  EXPECT_GE(window.log->viewport()->height(), 18 * window.log->fontMetrics().lineSpacing());
  EXPECT_EQ(window.minimumSize(), window.maximumSize());
  EXPECT_GE(window.width(), 760);
  EXPECT_GE(window.height(), 720);
}

inline std::vector<std::string> log_messages(const E32Configurator& w) {
  std::vector<std::string> out;
  const QStringList lines = w.log->toPlainText().split(QLatin1Char('\n'));
  for (const QString& line : lines) {
    const std::string s = line.toStdString();
    const bool stamped =
        s.size() >= 11 && s[0] == '[' && s[3] == ':' && s[6] == ':' && s[9] == ']' && s[10] == ' ';
    out.push_back(stamped ? s.substr(11) : s);
  }
  if (out.size() == 1 && out.front().empty()) out.clear();
  return out;
}

// A window under test and its log read from a mark on; the services are the subclass's.
class WindowFixture : public ::testing::Test {
 protected:
  // Before the subclass's services go: the window holds on to them.
  void TearDown() override { window.reset(); }

  // Connects and forgets the lines logged so far.
  void connect_port() {
    window->connect_btn->click();
    ASSERT_TRUE(window->ser) << (dialogs->shown.empty() ? "connect failed"
                                                        : dialogs->shown.back().text);
    mark_log();
  }
  void mark_log() { log_mark = log_messages(*window).size(); }
  // Log lines since the last mark.
  std::vector<std::string> new_log() const {
    auto all = log_messages(*window);
    return {all.begin() + static_cast<long>(std::min(log_mark, all.size())), all.end()};
  }

  std::shared_ptr<FakeDialogs> dialogs = std::make_shared<FakeDialogs>();
  std::shared_ptr<FakeWatch> watch = std::make_shared<FakeWatch>();
  TempSettings settings;
  std::unique_ptr<E32Configurator> window;
  std::size_t log_mark = 0;
};

class WindowTest : public WindowFixture {
 protected:
  void SetUp() override { make_window({"/dev/ttyUSB0", "/dev/ttyUSB1"}); }

  void make_window(std::vector<std::string> ports, bool serial_available = true) {
    window.reset();
    serial = std::make_shared<FakeSerialSystem>(&clock);
    serial->ports = std::move(ports);
    serial->is_available = serial_available;
    dialogs = std::make_shared<FakeDialogs>();
    window = std::make_unique<E32Configurator>(
        Services{serial, dialogs, &clock, fake_port_watcher(watch), settings.factory()});
  }
  FakePortState& port() { return *serial->port; }

  FakeClock clock;
  std::shared_ptr<FakeSerialSystem> serial;
};

}  // namespace e32::testing
