// The real window on the real serial stack, connected to a module emulated on a pseudo-terminal.
#pragma once

#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>

#include "tests/support/pty_module.hpp"
#include "tests/support/window_fixture.hpp"

namespace e32::testing {

class PtyWindowTest : public WindowFixture {
 protected:
  void SetUp() override {
    window = std::make_unique<E32Configurator>(
        Services{link::make_system_serial(), dialogs, &link::steady_clock(),
                 fake_port_watcher(watch), settings.factory()});
    window->port_var.set(module.port_name());
    connect_port();
  }
  // The window lets go of the pseudo-terminal before the module closes it.
  void TearDown() override { window.reset(); }

  PtyModule module;
};

}  // namespace e32::testing
