// A build without a serial library: the window still opens and says what is missing.
#include "link/serial_port.hpp"

namespace e32::link {
namespace {

class NoSerialSystem final : public SerialSystem {
 public:
  [[nodiscard]] bool available() const override { return false; }
  [[nodiscard]] std::vector<PortInfo> list_ports() const override { return {}; }
  [[nodiscard]] std::unique_ptr<SerialPort> open(const PortSettings&) override {
    throw SerialError(Message(NO_SERIAL_LIBRARY));
  }
};

}  // namespace

std::shared_ptr<SerialSystem> make_system_serial() { return std::make_shared<NoSerialSystem>(); }

}  // namespace e32::link
