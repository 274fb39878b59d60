// An idle port whose device goes, through the system serial of the Windows build and Qt's event
// loop: opens the port given (COM7 by default) and waits for on_device_gone's handler, for one
// to pull the adapter out (or end the virtual module) meanwhile. Exit 0 when it was called.
#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "link/serial_port.hpp"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string name = argc > 1 ? argv[1] : "COM7";
  const auto serial = e32::link::make_system_serial();
  std::unique_ptr<e32::link::SerialPort> port;
  try {
    e32::link::PortSettings settings;
    settings.name = name;
    port = serial->open(settings);
  } catch (const std::exception& e) {
    std::printf("open: %s\n", e.what());
    return 2;
  }
  std::printf("opened %s; waiting for it to go\n", name.c_str());
  std::fflush(stdout);
  const auto opened = std::chrono::steady_clock::now();
  int status = 1;
  port->on_device_gone([&](const std::string& text) {
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - opened);
    std::printf("gone after %lld ms: %s\n", static_cast<long long>(after.count()), text.c_str());
    port.reset();  // as the window does, from inside the handler
    status = 0;
    QCoreApplication::quit();
  });
  QTimer::singleShot(std::chrono::seconds(30), [] {
    std::printf("no report within 30 s\n");
    QCoreApplication::quit();
  });
  QCoreApplication::exec();
  return status;
}
