// The real window through Qt Serial Port, against a module emulated on a pseudo-terminal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {
namespace {

using namespace std::chrono_literals;

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs = std::make_shared<FakeDialogs>();
    window = std::make_unique<E32Configurator>(Services{link::make_system_serial(), dialogs});
    window->port_var.set(module.port_name());
    window->connect_btn->click();
    ASSERT_TRUE(window->ser) << (dialogs->shown.empty() ? "" : dialogs->shown.back().text);
    mark = log_messages(*window).size();
  }
  std::vector<std::string> new_log() const {
    auto all = log_messages(*window);
    return {all.begin() + static_cast<long>(mark), all.end()};
  }

  PtyModule module;
  std::shared_ptr<FakeDialogs> dialogs;
  std::unique_ptr<E32Configurator> window;
  std::size_t mark = 0;
};

TEST_F(PtyTest, Probe) {
  window->rts_dtr_var.set(true);
  auto reply = window->_send_command(CMD_READ_VERSION, 4, "READ VERSION");
  for (auto& l : new_log()) std::cout << l << "\n";
  module.vanish();
  reply = window->_send_command(CMD_READ_PARAMS, 6, "READ PARAMS");
  for (auto& l : new_log()) std::cout << l << "\n";
}

}  // namespace
}  // namespace e32::testing
