// Who hears whom on the air, and how long a packet takes there: the rules that the pair check
// explains, the virtual air applies and the link test times its probes by. Pure functions.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "protocol/code_tables.hpp"
#include "protocol/families.hpp"
#include "protocol/frames.hpp"
#include "protocol/registers.hpp"

namespace e32 {

// A module as the air sees it: its band and its record. A register model's station has its
// model and its registers from 00H, the key included, and no six-byte record.
struct Station {
  const BandEntry* band = &BAND_TABLE.front();
  ParamFrame record;
  const Model* model = nullptr;  // none: the six-byte record
  Bytes registers{};
};

// The address that every module takes as its own: a sender to it broadcasts, and a receiver
// with it hears every address on its channel.
inline constexpr int BROADCAST_ADDRESS = 0xFFFF;

// What one packet is sent as: by whom, on which channel and to which address.
struct Transmission {
  const BandEntry* band = &BAND_TABLE.front();
  int air_code = 0;  // as the sender's record holds it
  bool fec = false;
  int channel = 0;
  int address = 0;  // the sender's own (transparent) or the header's (fixed)
  bool fixed = false;
  // A register model's sender: the model, whose layout tells its air-rate codes, and what its
  // family's receivers must match.
  const Model* model = nullptr;
  int net_id = 0;
  int key = 0;
};

// What a register family's receiver must hold as the sender does to hear it, beyond its band
// and the addressing, which are every family's rule.
struct AirMatch {
  FamilyId family;
  std::span<const RegisterField> fields;
};
inline constexpr std::array<RegisterField, 4> E22_AIR_MATCH{
    RegisterField::channel, RegisterField::air_rate, RegisterField::net_id, RegisterField::key};
inline constexpr std::array<RegisterField, 3> E220_AIR_MATCH{
    RegisterField::channel, RegisterField::air_rate, RegisterField::key};
inline constexpr std::array<AirMatch, 2> REGISTER_AIR_MATCH{
    {{FamilyId::e22, E22_AIR_MATCH}, {FamilyId::e220, E220_AIR_MATCH}}};

// The code a register station holds for `field`; none for a field its family lacks or a station
// of the six-byte record.
std::optional<int> register_code(const Station& station, RegisterField field);
// A register station's settings, without its key; none for a station of the six-byte record.
std::optional<RegisterSettings> register_settings(const Station& station);
// The family of a station: the E32 for the six-byte record.
FamilyId family_id_of(const Station& station);

// A transparent sender sends on its own channel to its own address.
Transmission transparent_from(const Station& sender);
// A fixed sender sends where the three bytes at the front of the message say.
Transmission fixed_from(const Station& sender, int address, int channel);

// Why `receiver` does not take `sent`, in words a technician acts on; empty when it does.
std::vector<std::string> reasons_not_heard(const Transmission& sent, const Station& receiver);

// The three bytes a fixed sender puts in front of each message for `receiver`: ADDH ADDL CHAN.
std::array<std::uint8_t, 3> fixed_header(const Station& receiver);

struct PairVerdict {
  bool ok = false;
  std::vector<std::string> reasons;  // why not, when not ok
  // For a fixed sender, the bytes to put in front of each message.
  std::optional<std::array<std::uint8_t, 3>> header;
  // What does not stop the pair but a technician should know.
  std::vector<std::string> advisories;
};

// Whether what `from` sends reaches `to`: a transparent sender as it is, a fixed sender with the
// header for `to`.
PairVerdict check_pair(const Station& from, const Station& to);

// "400 MHz"; the band's label up to its range.
std::string band_name(const BandEntry& band);

// The air model. A packet on the air is its payload plus AIR_OVERHEAD_BYTES (preamble, the
// radio's header and its CRC) at the air rate's bits a second, a quarter more with FEC on
// (coding 4 bits in 5); the module sends at most SUB_PACKET bytes at a time.
inline constexpr std::size_t SUB_PACKET = 58;
inline constexpr std::size_t AIR_OVERHEAD_BYTES = 8;
// Bits a second of each raw air-rate code; codes 6 and 7 act as 19.2k.
inline constexpr std::array<int, 8> AIR_RATE_BPS{300, 1200, 2400, 4800, 9600, 19200, 19200, 19200};

std::chrono::microseconds air_time(std::size_t payload_bytes, int air_code, bool fec);
// The same at the rate of the sender's record, which a register family's air-rate table gives.
std::chrono::microseconds air_time(std::size_t payload_bytes, const Transmission& sent);

// What a station's record says of its traffic, for the six-byte record and the registers alike:
// whether it sends fixed-point, the time of a byte on its UART, and its sub-packet's bytes.
bool sends_fixed(const Station& station);
// Makes the station a fixed-point sender, its other settings kept.
void make_fixed_sender(Station& station);
std::chrono::microseconds uart_byte_time(const Station& station);
std::size_t sub_packet_of(const Station& station);

// The time of one byte on a UART: a start bit, eight data bits, the parity bit if any, a stop
// bit. Codes as the record holds them.
std::chrono::microseconds uart_byte_time(int baud_code, int parity_code);
// The same for the record's UART.
std::chrono::microseconds uart_byte_time(const ParamFrame& record);

// A module sends what it holds once its UART has been idle this many byte times.
inline constexpr int IDLE_BYTE_TIMES = 3;

// The time from the host's first byte to the receiving host's last, for a message of `bytes`
// (the header included): over the sender's UART, the idle time that closes the packet, the air,
// and the receiver's UART; a message longer than a sub-packet as its packets one after another,
// each paced out by the receiver's UART once it has come and the packet before it has gone out.
std::chrono::microseconds message_time(std::size_t bytes, const Station& sender,
                                       const Station& receiver);

}  // namespace e32
