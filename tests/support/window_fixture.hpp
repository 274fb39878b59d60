// The real window with fake services, and readers for what it shows.
#pragma once

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/fakes.hpp"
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

// Log lines without their "[HH:MM:SS] " stamps.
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

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { make_window({"/dev/ttyUSB0", "/dev/ttyUSB1"}); }

  void make_window(std::vector<std::string> ports, bool serial_available = true) {
    window.reset();
    serial = std::make_shared<FakeSerialSystem>(&clock);
    serial->ports = std::move(ports);
    serial->is_available = serial_available;
    dialogs = std::make_shared<FakeDialogs>();
    window = std::make_unique<E32Configurator>(Services{serial, dialogs, &clock});
  }

  // Connects and forgets the lines logged so far.
  void connect_port() {
    window->connect_btn->click();
    ASSERT_TRUE(window->ser) << "connect failed";
    mark_log();
  }
  void mark_log() { log_mark = log_messages(*window).size(); }
  // Log lines since the last mark.
  std::vector<std::string> new_log() const {
    auto all = log_messages(*window);
    return {all.begin() + static_cast<long>(std::min(log_mark, all.size())), all.end()};
  }
  FakePortState& port() { return *serial->port; }

  FakeClock clock;
  std::shared_ptr<FakeSerialSystem> serial;
  std::shared_ptr<FakeDialogs> dialogs;
  std::unique_ptr<E32Configurator> window;
  std::size_t log_mark = 0;
};

}  // namespace e32::testing
