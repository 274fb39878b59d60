/*
 * Decides whether what one station sends is taken by another, and estimates how long the message
 * needs. A sender is first reduced to a Transmission, by transparent_from or fixed_from, and
 * reasons_not_heard compares that with the receiver, where an empty list means it is heard. A null
 * model in a Station or Transmission selects the six-byte record's path, otherwise values come
 * through register_code and the family's layout. The timing functions build on each other up to
 * message_time, which adds both UARTs and the air. Nothing is kept between calls, and only
 * make_fixed_sender changes a station.
 */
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
  // The longest text for a 16-bit address, "65535 (0xFFFF)", takes 14 characters and the
  // terminator, so 16 are enough.
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%d (0x%04X)", address, address);
  return text.data();
}

// Gives text such as "9600 8N1", which check_pair compares as well as prints. Parity code 3 has no
// row and falls back to 8N1, so codes 0 and 3 count as the same UART.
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

// Null for a station without a model, so callers must test the result before using it.
const RegisterLayout* layout_of(const Station& station) {
  return station.model != nullptr ? family_of(*station.model).registers : nullptr;
}

// Works only for a model whose family has a register layout, since the pointer is not tested here.
// A code without a row reads as the table's first rate.
std::string_view air_rate_of(const Model& model, int code) {
  return value_to_label(family_of(model).registers->air_rates, code);
}

// "62.5k": the label's thousands of bits a second.
int bps_of(std::string_view label) {
  // The digits are gathered as one whole number with the point left out, and the decimals seen are
  // counted so that the scale can be put right afterwards. This keeps floating point out of it.
  long long thousandths = 0;
  int decimals = -1;
  for (const char c : label) {
    // From here on digits count as decimals; -1 until then means that no point has been seen.
    if (c == '.') {
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      thousandths = thousandths * 10 + (c - '0');
      if (decimals >= 0) ++decimals;
    }
  }
  // Pads to three decimals: "62.5k" gives 625 with one decimal, then two zeros make 62500. A label
  // with no point gets all three zeros.
  for (int d = std::max(decimals, 0); d < 3; ++d) thousandths *= 10;
  return static_cast<int>(thousandths);
}

std::string channel_reason(const Transmission& sent, int channel) {
  if (sent.fixed)
    return "the header sends on channel " + std::to_string(sent.channel) +
           ", the receiver listens on channel " + std::to_string(channel);
  return "the channels differ (" + std::to_string(sent.channel) + " and " +
         std::to_string(channel) + ")";
}

// Empty when the receiver at `own` takes what is sent.
std::string address_reason(const Transmission& sent, int own) {
  // The broadcast address works from either side: a packet sent to 65535 is taken by address 7,
  // and a receiver at 65535 takes a packet sent to 7.
  const bool addressed =
      sent.address == own || sent.address == BROADCAST_ADDRESS || own == BROADCAST_ADDRESS;
  if (addressed) return {};
  if (sent.fixed)
    return "the header is for address " + address_text(sent.address) +
           ", the receiver's address is " + address_text(own);
  return "the addresses differ (" + address_text(sent.address) + " and " + address_text(own) +
         ") and neither is 65535 (0xFFFF)";
}

// A family without a row gives an empty span, which leaves only the band and the address to
// compare. The spans view constants, so the result stays valid after the call.
std::span<const RegisterField> air_match_of(FamilyId family) {
  for (const AirMatch& row : REGISTER_AIR_MATCH) {
    if (row.family == family) return row.fields;
  }
  return {};
}

// Expects both stations to be of the same family, which reasons_not_heard checks first. It gathers
// every difference instead of stopping at the first, so that all can be put right in one go.
std::vector<std::string> register_reasons(const Transmission& sent, const Station& receiver) {
  std::vector<std::string> reasons;
  const Model& tx = *sent.model;
  const Model& rx = *receiver.model;
  // Must come before the lambda below, which dereferences register_code's result without a test.
  // The address stands in for the whole record, because register_code gives nothing at all when
  // registers are too few.
  if (!register_code(receiver, RegisterField::address))
    return {"the receiver holds no whole record of the " + std::string(rx.name)};
  if (tx.band.base_khz != rx.band.base_khz)
    reasons.push_back("the bands differ (" + std::string(tx.name) + " and " + std::string(rx.name) +
                      ")");
  // Relies on the family's layout having a place for each field in its match row, and for the
  // address.
  const auto code = [&](RegisterField field) { return *register_code(receiver, field); };
  for (const RegisterField field : air_match_of(tx.family)) {
    switch (field) {
      case RegisterField::channel:
        if (sent.channel != code(field)) reasons.push_back(channel_reason(sent, code(field)));
        break;
      case RegisterField::air_rate: {
        // Rates are compared by label, so two codes that the table gives the same rate do not
        // count as a difference.
        const std::string_view rate = air_rate_of(tx, sent.air_code);
        const std::string_view rx_rate = air_rate_of(rx, code(field));
        if (rate != rx_rate)
          reasons.push_back("the air rates differ (" + std::string(rate) + " and " +
                            std::string(rx_rate) + ")");
        break;
      }
      case RegisterField::net_id:
        if (sent.net_id != code(field))
          reasons.push_back("the network ids differ (" + std::to_string(sent.net_id) + " and " +
                            std::to_string(code(field)) + ")");
        break;
      // Never the keys themselves: they are secret.
      case RegisterField::key:
        if (sent.key != code(field)) reasons.push_back("the keys differ");
        break;
      default:
        break;
    }
  }
  const std::string address = address_reason(sent, code(RegisterField::address));
  if (!address.empty()) reasons.push_back(address);
  return reasons;
}

// A field that the layout lacks, or a record that is too short, becomes 0 here rather than an
// error. The fec member keeps its default of false, and air_time does not use it for a sender with
// a model.
Transmission register_transmission(const Station& sender) {
  const auto code = [&](RegisterField field) { return register_code(sender, field).value_or(0); };
  Transmission sent;
  sent.band = sender.band;
  sent.air_code = code(RegisterField::air_rate);
  sent.channel = code(RegisterField::channel);
  sent.address = code(RegisterField::address);
  sent.model = sender.model;
  sent.net_id = code(RegisterField::net_id);
  sent.key = code(RegisterField::key);
  return sent;
}

}  // namespace

std::optional<int> register_code(const Station& station, RegisterField field) {
  const RegisterLayout* layout = layout_of(station);
  // The length is tested once for the whole layout, so the indexing below needs no check of its
  // own as long as the layout's places lie within its length.
  if (layout == nullptr || station.registers.size() < layout->length) return std::nullopt;
  for (const RegisterPlace& place : layout->places) {
    if (place.field != field) continue;
    // A field wider than eight bits fills two neighbouring registers, high byte first: 0x12 and
    // 0x34 give 18 * 256 + 52 = 4660.
    if (place.bits.width > 8)
      return station.registers[place.reg] * 256 + station.registers[place.reg + 1U];
    return place.bits.extract(station.registers[place.reg]);
  }
  return std::nullopt;
}

std::optional<RegisterSettings> register_settings(const Station& station) {
  if (station.model == nullptr) return std::nullopt;
  return decode_record(*station.model, station.registers);
}

FamilyId family_id_of(const Station& station) {
  return station.model != nullptr ? station.model->family : FamilyId::e32;
}

std::string band_name(const BandEntry& band) {
  const std::string label(band.label);
  // "400 MHz (410-525MHz)" gives "400 MHz". Without " (" find returns npos, and substr then keeps
  // the whole label.
  return label.substr(0, label.find(" ("));
}

Transmission transparent_from(const Station& sender) {
  if (sender.model != nullptr) return register_transmission(sender);
  // The values are given by position, so they must follow the order of Transmission's members. The
  // model stays null, which is how reasons_not_heard and air_time later recognise a six-byte
  // sender.
  return {sender.band,        air_code_of(sender.record), fec_of(sender.record),
          sender.record.chan, sender.record.address(),    false};
}

Transmission fixed_from(const Station& sender, int address, int channel) {
  if (sender.model != nullptr) {
    // Starts from the transparent form to keep the band, air rate, network id and key, then
    // replaces only what the header decides.
    Transmission sent = register_transmission(sender);
    sent.address = address;
    sent.channel = channel;
    sent.fixed = true;
    return sent;
  }
  return {sender.band, air_code_of(sender.record), fec_of(sender.record), channel, address, true};
}

std::vector<std::string> reasons_not_heard(const Transmission& sent, const Station& receiver) {
  const FamilyId tx_family = sent.model != nullptr ? sent.model->family : FamilyId::e32;
  const FamilyId rx_family = family_id_of(receiver);
  // Their radios differ: nothing else about them matters.
  if (tx_family != rx_family)
    return {"the families differ (" + std::string(family(tx_family).name) + " and " +
            std::string(family(rx_family).name) + "), whose radios do not hear each other"};
  if (sent.model != nullptr) return register_reasons(sent, receiver);
  std::vector<std::string> reasons;
  const ParamFrame& rx = receiver.record;
  // Compares pointers, not contents: both stations must point at entries of BAND_TABLE itself, as
  // a copy of an entry would count as another band.
  if (sent.band != receiver.band)
    reasons.push_back("the bands differ (" + band_name(*sent.band) + " and " +
                      band_name(*receiver.band) + ")");
  if (sent.channel != rx.chan) reasons.push_back(channel_reason(sent, rx.chan));
  // Codes 6 and 7 are 19.2k as 5 is: the rates, not the codes, must agree.
  const std::string_view rate = airrate_label_for_raw(sent.air_code);
  const std::string_view rx_rate = airrate_label_for_raw(air_code_of(rx));
  if (rate != rx_rate)
    reasons.push_back("the air rates differ (" + std::string(rate) + " and " +
                      std::string(rx_rate) + ")");
  if (sent.fec != fec_of(rx))
    reasons.push_back("FEC differs (" + on_off(sent.fec) + " and " + on_off(fec_of(rx)) + ")");
  const std::string address = address_reason(sent, rx.address());
  if (!address.empty()) reasons.push_back(address);
  return reasons;
}

// Address 0x1234 on channel 6 gives 0x12, 0x34, 0x06. For a register station whose record is too
// short the missing codes are sent as 0.
std::array<std::uint8_t, 3> fixed_header(const Station& receiver) {
  if (receiver.model == nullptr)
    return {receiver.record.addh, receiver.record.addl, receiver.record.chan};
  const int address = register_code(receiver, RegisterField::address).value_or(0);
  return {static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address & 0xFF),
          static_cast<std::uint8_t>(register_code(receiver, RegisterField::channel).value_or(0))};
}

PairVerdict check_pair(const Station& from, const Station& to) {
  PairVerdict verdict;
  const bool fixed = unpack_option(from.record.option).fixed != 0;
  Transmission sent = transparent_from(from);
  // The header carries the receiver's own address and channel, so between two six-byte records
  // those two can never be the reason for a failure; band, air rate and FEC still can.
  if (fixed) {
    verdict.header = fixed_header(to);
    sent = fixed_from(from, to.record.address(), to.record.chan);
  }
  verdict.reasons = reasons_not_heard(sent, to);
  // Settled before the advisories are added, so none of them can turn a working pair into a failed
  // one.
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
  // The mask keeps the index within the table's eight entries whatever the code.
  const int bps = AIR_RATE_BPS[static_cast<std::size_t>(air_code & 7)];
  long long bits = static_cast<long long>(payload_bytes + AIR_OVERHEAD_BYTES) * 8;
  // The bits are a multiple of 8, so the division by 4 is exact.
  if (fec) bits = bits * 5 / 4;
  // Rounds up to a whole microsecond. A 58-byte payload at 2400 bits a second is 66 * 8 = 528
  // bits, or 220000 us; with FEC it is 660 bits, or 275000 us.
  return std::chrono::microseconds((bits * 1000000 + bps - 1) / bps);
}

std::chrono::microseconds air_time(std::size_t payload_bytes, const Transmission& sent) {
  if (sent.model == nullptr) return air_time(payload_bytes, sent.air_code, sent.fec);
  const long long bps = bps_of(air_rate_of(*sent.model, sent.air_code));
  const long long bits = static_cast<long long>(payload_bytes + AIR_OVERHEAD_BYTES) * 8;
  return std::chrono::microseconds((bits * 1000000 + bps - 1) / bps);
}

bool sends_fixed(const Station& station) {
  if (station.model == nullptr) return unpack_option(station.record.option).fixed != 0;
  // A record too short to read, or a layout without the field, counts as transparent.
  return register_code(station, RegisterField::transmit_mode).value_or(0) != 0;
}

void make_fixed_sender(Station& station) {
  const RegisterLayout* layout = layout_of(station);
  if (layout == nullptr) {
    OptionFields option = unpack_option(station.record.option);
    option.fixed = 1;
    station.record.option = pack_option(option);
    return;
  }
  // A short record is left as it is, so the station does not become a fixed sender then.
  if (station.registers.size() < layout->length) return;
  for (const RegisterPlace& place : layout->places) {
    if (place.field != RegisterField::transmit_mode) continue;
    std::uint8_t& reg = station.registers[place.reg];
    // Clears the field's bits before setting its code to 1, so that other settings sharing the
    // register survive. This relies on place(-1) giving the field's full mask.
    reg = static_cast<std::uint8_t>((reg & ~place.bits.place(-1)) | place.bits.place(1));
  }
}

std::chrono::microseconds uart_byte_time(const Station& station) {
  if (station.model == nullptr) return uart_byte_time(station.record);
  // Without a readable code the UART is taken as 9600 8N1, which is what codes 3 and 0 stand for.
  return uart_byte_time(register_code(station, RegisterField::uart_baud).value_or(3),
                        register_code(station, RegisterField::parity).value_or(0));
}

std::size_t sub_packet_of(const Station& station) {
  const RegisterLayout* layout = layout_of(station);
  const auto code = register_code(station, RegisterField::sub_packet_bytes);
  // Covers both the six-byte record and a register station whose code cannot be read.
  if (layout == nullptr || !code) return SUB_PACKET;
  return static_cast<std::size_t>(value_to_label(layout->sub_packets, *code));
}

std::chrono::microseconds uart_byte_time(int baud_code, int parity_code) {
  const long long baud = value_to_label(BAUD_TABLE, baud_code);
  // Parity code 3 is read as 8N1, as everywhere else.
  const long long bits = (parity_code == 1 || parity_code == 2) ? 11 : 10;
  // Rounds up, so a byte is never timed too short: 10 bits at 9600 baud give 1042 us, not 1041.
  return std::chrono::microseconds((bits * 1000000 + baud - 1) / baud);
}

std::chrono::microseconds uart_byte_time(const ParamFrame& record) {
  const SpedFields sped = unpack_sped(record.sped);
  return uart_byte_time(sped.baud_code, sped.parity_code);
}

std::chrono::microseconds message_time(std::size_t bytes, const Station& sender,
                                       const Station& receiver) {
  // The three header bytes cross the sender's UART but are not counted in the payload on the air.
  // The test on bytes keeps the unsigned subtraction from wrapping round for a shorter message.
  const std::size_t payload = sends_fixed(sender) && bytes >= 3 ? bytes - 3 : bytes;
  const auto tx_byte = uart_byte_time(sender);
  const auto rx_byte = uart_byte_time(receiver);
  const Transmission sent = transparent_from(sender);
  const std::size_t sub_packet = sub_packet_of(sender);
  // The packets go one after the other once the message is in and the line idle. The receiver's
  // UART is a queue: a packet's bytes go out once it has come and the bytes before it have gone,
  // so that a UART slower than the air falls behind packet by packet.
  auto arrived = static_cast<long>(bytes + IDLE_BYTE_TIMES) * tx_byte;
  // Two clocks run from here: arrived is when a packet has come over the air, paced is when the
  // receiver's UART has finished with it.
  auto paced = arrived;
  // Needs a sub-packet above zero, or left would never shrink. An empty payload skips the loop and
  // leaves only the sender's UART and idle time.
  for (std::size_t left = payload; left > 0;) {
    const std::size_t packet = std::min(left, sub_packet);
    arrived += air_time(packet, sent);
    // The later clock wins. For 60 transparent bytes, 9600 8N1 at both ends, 58-byte sub-packets
    // and 19.2k without FEC, the first packet has come at 93146 us and is out at 153582 us. The
    // second has come at 97313 us but waits for that, and ends at 155666 us.
    paced = std::max(paced, arrived) + static_cast<long>(packet) * rx_byte;
    left -= packet;
  }
  return paced;
}

}  // namespace e32
