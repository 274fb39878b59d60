#include "protocol/air.hpp"

#include <algorithm>
#include <cstdio>

namespace e32 {
namespace {

int air_code_of(const ParamFrame& record) { return unpack_sped(record.sped).air_code; }
bool fec_of(const ParamFrame& record) { return unpack_option(record.option).fec != 0; }

std::string on_off(bool on) { return on ? "on" : "off"; }

// "7 (0x0007)": profiles give the address as a number, a header shows its bytes.
std::string address_text(int address) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%d (0x%04X)", address, address);
  return text.data();
}

std::string uart_text(const ParamFrame& record) {
  const SpedFields sped = unpack_sped(record.sped);
  return std::to_string(value_to_label(BAUD_TABLE, sped.baud_code)) + " " +
         std::string(value_to_label(PARITY_TABLE, sped.parity_code));
}

long long wake_ms(const ParamFrame& record) {
  return value_to_label(WAKEUP_TABLE, unpack_option(record.option).wake_code);
}

long long power_dbm(const ParamFrame& record) {
  return value_to_label(POWER_TABLE, unpack_option(record.option).power_code);
}

}  // namespace

std::string band_name(const BandEntry& band) {
  const std::string label(band.label);
  return label.substr(0, label.find(" ("));
}

Transmission transparent_from(const Station& sender) {
  return {sender.band,        air_code_of(sender.record), fec_of(sender.record),
          sender.record.chan, sender.record.address(),    false};
}

Transmission fixed_from(const Station& sender, int address, int channel) {
  return {sender.band, air_code_of(sender.record), fec_of(sender.record), channel, address, true};
}

std::vector<std::string> reasons_not_heard(const Transmission& sent, const Station& receiver) {
  std::vector<std::string> reasons;
  const ParamFrame& rx = receiver.record;
  if (sent.band != receiver.band)
    reasons.push_back("the bands differ (" + band_name(*sent.band) + " and " +
                      band_name(*receiver.band) + ")");
  if (sent.channel != rx.chan) {
    if (sent.fixed)
      reasons.push_back("the header sends on channel " + std::to_string(sent.channel) +
                        ", the receiver listens on channel " + std::to_string(rx.chan));
    else
      reasons.push_back("the channels differ (" + std::to_string(sent.channel) + " and " +
                        std::to_string(rx.chan) + ")");
  }
  // Codes 6 and 7 are 19.2k as 5 is: the rates, not the codes, must agree.
  const std::string_view rate = airrate_label_for_raw(sent.air_code);
  const std::string_view rx_rate = airrate_label_for_raw(air_code_of(rx));
  if (rate != rx_rate)
    reasons.push_back("the air rates differ (" + std::string(rate) + " and " +
                      std::string(rx_rate) + ")");
  if (sent.fec != fec_of(rx))
    reasons.push_back("FEC differs (" + on_off(sent.fec) + " and " + on_off(fec_of(rx)) + ")");
  const int own = rx.address();
  const bool addressed =
      sent.address == own || sent.address == BROADCAST_ADDRESS || own == BROADCAST_ADDRESS;
  if (!addressed) {
    if (sent.fixed)
      reasons.push_back("the header is for address " + address_text(sent.address) +
                        ", the receiver's address is " + address_text(own));
    else
      reasons.push_back("the addresses differ (" + address_text(sent.address) + " and " +
                        address_text(own) + ") and neither is 65535 (0xFFFF)");
  }
  return reasons;
}

std::array<std::uint8_t, 3> fixed_header(const Station& receiver) {
  return {receiver.record.addh, receiver.record.addl, receiver.record.chan};
}

PairVerdict check_pair(const Station& from, const Station& to) {
  PairVerdict verdict;
  const bool fixed = unpack_option(from.record.option).fixed != 0;
  Transmission sent = transparent_from(from);
  if (fixed) {
    verdict.header = fixed_header(to);
    sent = fixed_from(from, to.record.address(), to.record.chan);
  }
  verdict.reasons = reasons_not_heard(sent, to);
  verdict.ok = verdict.reasons.empty();

  // Not part of the air: said, so that nobody chases them.
  if (uart_text(from.record) != uart_text(to.record))
    verdict.advisories.push_back("the UARTs differ (" + uart_text(from.record) + " and " +
                                 uart_text(to.record) +
                                 "), which is each host's own business, not the air's");
  if (power_dbm(from.record) != power_dbm(to.record))
    verdict.advisories.push_back("the TX powers differ (" + std::to_string(power_dbm(from.record)) +
                                 " and " + std::to_string(power_dbm(to.record)) +
                                 " dBm), which affects the range only");
  if (unpack_option(from.record.option).io_drive != unpack_option(to.record.option).io_drive)
    verdict.advisories.push_back("the IO drives differ, which is electrical only");
  // The modes are pins, not in the record: this can only be a warning.
  if (wake_ms(from.record) < wake_ms(to.record))
    verdict.advisories.push_back(
        "should the receiver sleep in power-saving mode (Mode 2), a sender in wake-up mode "
        "(Mode 1) wakes it only with a wake-up time of at least the receiver's: " +
        std::to_string(wake_ms(from.record)) + " ms is less than " +
        std::to_string(wake_ms(to.record)) + " ms");
  return verdict;
}

std::chrono::microseconds air_time(std::size_t payload_bytes, int air_code, bool fec) {
  const int bps = AIR_RATE_BPS[static_cast<std::size_t>(air_code & 7)];
  long long bits = static_cast<long long>(payload_bytes + AIR_OVERHEAD_BYTES) * 8;
  if (fec) bits = bits * 5 / 4;
  return std::chrono::microseconds((bits * 1000000 + bps - 1) / bps);
}

std::chrono::microseconds uart_byte_time(int baud_code, int parity_code) {
  const long long baud = value_to_label(BAUD_TABLE, baud_code);
  // Parity code 3 is read as 8N1, as everywhere else.
  const long long bits = (parity_code == 1 || parity_code == 2) ? 11 : 10;
  return std::chrono::microseconds((bits * 1000000 + baud - 1) / baud);
}

std::chrono::microseconds uart_byte_time(const ParamFrame& record) {
  const SpedFields sped = unpack_sped(record.sped);
  return uart_byte_time(sped.baud_code, sped.parity_code);
}

std::chrono::microseconds message_time(std::size_t bytes, const Station& sender,
                                       const Station& receiver) {
  const bool fixed = unpack_option(sender.record.option).fixed != 0;
  const std::size_t payload = fixed && bytes >= 3 ? bytes - 3 : bytes;
  const auto tx_byte = uart_byte_time(sender.record);
  const auto rx_byte = uart_byte_time(receiver.record);
  // The packets go one after the other once the message is in and the line idle. The receiver's
  // UART is a queue: a packet's bytes go out once it has come and the bytes before it have gone,
  // so that a UART slower than the air falls behind packet by packet.
  auto arrived = static_cast<long>(bytes + IDLE_BYTE_TIMES) * tx_byte;
  auto paced = arrived;
  for (std::size_t left = payload; left > 0;) {
    const std::size_t packet = std::min(left, SUB_PACKET);
    arrived += air_time(packet, air_code_of(sender.record), fec_of(sender.record));
    paced = std::max(paced, arrived) + static_cast<long>(packet) * rx_byte;
    left -= packet;
  }
  return paced;
}

}  // namespace e32
