// The real window on the real serial stack, connected to a module emulated on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {

class PtyWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogs = std::make_shared<FakeDialogs>();
    window = std::make_unique<E32Configurator>(Services{link::make_system_serial(), dialogs});
    window->port_var.set(module.port_name());
    connect_port();
  }
  void connect_port() {
    window->connect_btn->click();
    ASSERT_TRUE(window->ser) << (dialogs->shown.empty() ? "" : dialogs->shown.back().text);
    mark_log();
  }
  void mark_log() { mark = log_messages(*window).size(); }
  // Log lines since the last mark.
  std::vector<std::string> new_log() const {
    auto all = log_messages(*window);
    return {all.begin() + static_cast<long>(std::min(mark, all.size())), all.end()};
  }

  PtyModule module;
  std::shared_ptr<FakeDialogs> dialogs;
  std::unique_ptr<E32Configurator> window;
  std::size_t mark = 0;
};

}  // namespace e32::testing
