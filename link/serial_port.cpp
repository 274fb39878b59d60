/*
 * Renders a port's two USB ids as one text; a port lacking either id gives an empty one.
 */
#include "link/serial_port.hpp"

#include <string_view>

namespace e32::link {

std::string usb_id_text(const PortInfo& info) {
  if (!info.vendor_id || !info.product_id) return {};
  constexpr std::string_view digits = "0123456789abcdef";
  std::string out;
  for (const std::uint16_t id : {*info.vendor_id, *info.product_id}) {
    if (!out.empty()) out += ':';
    // 0x0403 is cut at shifts 12, 8, 4 and 0 into 0, 4, 0, 3, so leading zeros stay.
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(id >> shift) & 0xFU];
  }
  return out;
}

}  // namespace e32::link
