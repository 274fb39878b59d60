// The module families and their models as data: the lines that put a module in configuration,
// the commands it takes, the layout of its record, and each model's band, power and defaults.
// One row a fact from the maker's manuals, so that a correction is a one-line change.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "protocol/code_tables.hpp"
#include "protocol/frames.hpp"

namespace e32 {

enum class FamilyId : std::uint8_t { e32, e22, e220 };

// The levels of the mode pins; with this tool's wiring RTS drives M0 and DTR drives M1.
struct ModePins {
  bool m0;
  bool m1;
  friend constexpr bool operator==(const ModePins&, const ModePins&) = default;
};

enum class CommandSet : std::uint8_t {
  six_byte_record,  // C0/C2 + five bytes, C1 C1 C1, C3 C3 C3, C4 C4 C4
  registers,        // C0/C1/C2 ADDR LEN DATA…
};

// Every setting a register record can hold; not every family has all of them.
enum class RegisterField : std::uint8_t {
  address,
  net_id,
  uart_baud,
  parity,
  air_rate,
  sub_packet_bytes,
  ambient_rssi,
  tx_power_dbm,
  channel,
  rssi_byte,
  transmit_mode,
  relay,
  lbt,
  wor_role,
  wor_cycle_ms,
  key,
};

// In the order of RegisterField; also the names a front end prints and reads.
inline constexpr std::array<std::string_view, 16> REGISTER_FIELD_NAMES{
    "address",  "net_id",           "uart_baud",     "parity",
    "air_rate", "sub_packet_bytes", "ambient_rssi",  "tx_power_dbm",
    "channel",  "rssi_byte",        "transmit_mode", "relay",
    "lbt",      "wor_role",         "wor_cycle_ms",  "key"};

constexpr std::string_view field_name(RegisterField field) {
  return REGISTER_FIELD_NAMES[static_cast<std::size_t>(field)];
}

// Where a field's code sits: a register and its bits. A two-byte field has its high byte at reg
// and its low byte at reg + 1.
struct RegisterPlace {
  RegisterField field;
  std::uint8_t reg;
  BitField bits;
};

inline constexpr BitField WHOLE_REGISTER{0, 8};
inline constexpr BitField TWO_REGISTERS{0, 16};

// ---- Codes of the register families --------------------------------------------------------

// The 2018 table: a 2024 manual of the 22 dBm kinds, and newer boards, take 000 and 001 as 2.4k.
inline constexpr std::array<TextRow, 8> E22_AIR_RATE_TABLE{{{"0.3k", 0},
                                                            {"1.2k", 1},
                                                            {"2.4k", 2},
                                                            {"4.8k", 3},
                                                            {"9.6k", 4},
                                                            {"19.2k", 5},
                                                            {"38.4k", 6},
                                                            {"62.5k", 7}}};

// No rate below 2.4k: 000, 001 and 010 all read as 2.4k; 010, first, is the one written.
inline constexpr std::array<TextRow, 8> E220_AIR_RATE_TABLE{{{"2.4k", 2},
                                                             {"2.4k", 0},
                                                             {"2.4k", 1},
                                                             {"4.8k", 3},
                                                             {"9.6k", 4},
                                                             {"19.2k", 5},
                                                             {"38.4k", 6},
                                                             {"62.5k", 7}}};

inline constexpr std::array<NumberRow, 4> E22_SUB_PACKET_TABLE{
    {{240, 0}, {128, 1}, {64, 2}, {32, 3}}};
inline constexpr std::array<NumberRow, 4> E220_SUB_PACKET_TABLE{
    {{200, 0}, {128, 1}, {64, 2}, {32, 3}}};

// (1 + n) × 500 ms; the E220's cycle is the E22's.
inline constexpr std::array<NumberRow, 8> WOR_CYCLE_TABLE{
    {{500, 0}, {1000, 1}, {1500, 2}, {2000, 3}, {2500, 4}, {3000, 5}, {3500, 6}, {4000, 7}}};

inline constexpr std::array<TextRow, 2> WOR_ROLE_TABLE{{{"receiver", 0}, {"sender", 1}}};

// The code rises as the power falls, in every family; the 30 dBm kinds of all three share one.
inline constexpr std::array<NumberRow, 4> POWER_30_TABLE{{{30, 0}, {27, 1}, {24, 2}, {21, 3}}};
inline constexpr std::array<NumberRow, 4> REGISTER_POWER_22_TABLE{
    {{22, 0}, {17, 1}, {13, 2}, {10, 3}}};

// ---- Register layouts ----------------------------------------------------------------------

// Reserved bits (E22 REG1 4-2; E220 REG1 4-2, REG3 5 and 3) have no row, so they are written 0.
inline constexpr std::array<RegisterPlace, 16> E22_PLACES{{
    {RegisterField::address, 0x00, TWO_REGISTERS},
    {RegisterField::net_id, 0x02, WHOLE_REGISTER},
    {RegisterField::uart_baud, 0x03, {5, 3}},
    {RegisterField::parity, 0x03, {3, 2}},
    {RegisterField::air_rate, 0x03, {0, 3}},
    {RegisterField::sub_packet_bytes, 0x04, {6, 2}},
    {RegisterField::ambient_rssi, 0x04, {5, 1}},
    {RegisterField::tx_power_dbm, 0x04, {0, 2}},
    {RegisterField::channel, 0x05, WHOLE_REGISTER},
    {RegisterField::rssi_byte, 0x06, {7, 1}},
    {RegisterField::transmit_mode, 0x06, {6, 1}},
    {RegisterField::relay, 0x06, {5, 1}},
    {RegisterField::lbt, 0x06, {4, 1}},
    {RegisterField::wor_role, 0x06, {3, 1}},
    {RegisterField::wor_cycle_ms, 0x06, {0, 3}},
    {RegisterField::key, 0x07, TWO_REGISTERS},
}};

// No network id, relay or wake-on-radio role.
inline constexpr std::array<RegisterPlace, 13> E220_PLACES{{
    {RegisterField::address, 0x00, TWO_REGISTERS},
    {RegisterField::uart_baud, 0x02, {5, 3}},
    {RegisterField::parity, 0x02, {3, 2}},
    {RegisterField::air_rate, 0x02, {0, 3}},
    {RegisterField::sub_packet_bytes, 0x03, {6, 2}},
    {RegisterField::ambient_rssi, 0x03, {5, 1}},
    {RegisterField::tx_power_dbm, 0x03, {0, 2}},
    {RegisterField::channel, 0x04, WHOLE_REGISTER},
    {RegisterField::rssi_byte, 0x05, {7, 1}},
    {RegisterField::transmit_mode, 0x05, {6, 1}},
    {RegisterField::lbt, 0x05, {4, 1}},
    {RegisterField::wor_cycle_ms, 0x05, {0, 3}},
    {RegisterField::key, 0x06, TWO_REGISTERS},
}};

// The manuals' default frames without their C0 00 LEN; the channel is the model's own.
inline constexpr std::array<std::uint8_t, 9> E22_DEFAULT_RECORD{0x00, 0x00, 0x00, 0x62, 0x00,
                                                                0x17, 0x03, 0x00, 0x00};
inline constexpr std::array<std::uint8_t, 8> E220_DEFAULT_RECORD{0x00, 0x00, 0x62, 0x00,
                                                                 0x17, 0x03, 0x00, 0x00};

// Read-only bytes whose meaning no manual gives; a length of 0: the family has none.
struct ProductInfoPlace {
  std::uint8_t reg;
  std::uint8_t length;
};

struct RegisterLayout {
  std::span<const RegisterPlace> places;
  // The record is registers 00H up to length - 1; the key is its last two.
  std::uint8_t length;
  std::span<const std::uint8_t> default_record;
  std::span<const TextRow> air_rates;
  std::span<const NumberRow> sub_packets;
  ProductInfoPlace product_info;
};

inline constexpr RegisterLayout E22_LAYOUT{
    E22_PLACES, 9, E22_DEFAULT_RECORD, E22_AIR_RATE_TABLE, E22_SUB_PACKET_TABLE, {0x80, 7}};
// The manuals give the E220 no product-information registers.
inline constexpr RegisterLayout E220_LAYOUT{
    E220_PLACES, 8, E220_DEFAULT_RECORD, E220_AIR_RATE_TABLE, E220_SUB_PACKET_TABLE, {0x00, 0}};

// ---- Families ------------------------------------------------------------------------------

struct Family {
  FamilyId id;
  std::string_view name;
  std::string_view chip;
  ModePins configuration;
  long long configuration_baud;  // 8N1, in every family
  CommandSet commands;
  const RegisterLayout* registers;  // none: the six-byte record of frames.hpp
  // The manuals give the register families neither a reset nor a version command.
  bool has_reset;
  bool has_version;
};

inline constexpr std::array<Family, 3> FAMILIES{{
    {FamilyId::e32,
     "E32",
     "SX1276/SX1278",
     {true, true},
     9600,
     CommandSet::six_byte_record,
     nullptr,
     true,
     true},
    // Mode 2; both pins high is deep sleep, where an E22 does not answer.
    {FamilyId::e22,
     "E22",
     "SX1262/SX1268",
     {false, true},
     9600,
     CommandSet::registers,
     &E22_LAYOUT,
     false,
     false},
    {FamilyId::e220,
     "E220",
     "LLCC68",
     {true, true},
     9600,
     CommandSet::registers,
     &E220_LAYOUT,
     false,
     false},
}};

constexpr const Family& family(FamilyId id) {
  for (const Family& row : FAMILIES) {
    if (row.id == id) return row;
  }
  return FAMILIES.front();
}

// ---- Models --------------------------------------------------------------------------------

// Channel CH is at base + CH × step, for CH from 0 to max_channel.
struct Band {
  long long base_khz;
  long long step_khz;
  int max_channel;
};

struct Model {
  std::string_view name;  // as printed, with one of its package letters
  FamilyId family;
  Band band;
  std::span<const NumberRow> power;
  int default_channel;
  bool default_fec_on;  // the six-byte record's; a register record has no FEC
};

constexpr long long KHZ_PER_MHZ = 1000;

// Today's two kinds are the window's two bands, whose figures BAND_TABLE holds.
inline constexpr std::array<Model, 13> MODELS{{
    {"E32-400T20S",
     FamilyId::e32,
     {BAND_TABLE[0].base * KHZ_PER_MHZ, KHZ_PER_MHZ, BAND_TABLE[0].max_chan},
     POWER_TABLE,
     BAND_TABLE[0].default_chan,
     BAND_TABLE[0].default_fec_on},
    {"E32-900T20S",
     FamilyId::e32,
     {BAND_TABLE[1].base * KHZ_PER_MHZ, KHZ_PER_MHZ, BAND_TABLE[1].max_chan},
     POWER_TABLE,
     BAND_TABLE[1].default_chan,
     BAND_TABLE[1].default_fec_on},
    // No manual here gives the defaults of the 433 kinds: 433 MHz (channel 23), as their name
    // says, and FEC on, as on the other kinds but the 400T20S.
    {"E32-433T20D", FamilyId::e32, {410000, 1000, 31}, POWER_TABLE, 23, true},
    {"E32-433T30D", FamilyId::e32, {410000, 1000, 31}, POWER_30_TABLE, 23, true},
    // Its defaults taken from the 900T20S's: 868 MHz (channel 6), FEC on.
    {"E32-900T30D", FamilyId::e32, {862000, 1000, 69}, POWER_30_TABLE, 6, true},
    {"E22-400T22", FamilyId::e22, {410125, 1000, 83}, REGISTER_POWER_22_TABLE, 0x17, false},
    {"E22-400T30", FamilyId::e22, {410125, 1000, 83}, POWER_30_TABLE, 0x17, false},
    // 868.125 MHz; one 2018 manual gives 0x32 (900.125 MHz), the odd one out.
    {"E22-900T22", FamilyId::e22, {850125, 1000, 80}, REGISTER_POWER_22_TABLE, 0x12, false},
    {"E22-900T30", FamilyId::e22, {850125, 1000, 80}, POWER_30_TABLE, 0x12, false},
    {"E220-400T22", FamilyId::e220, {410125, 1000, 83}, REGISTER_POWER_22_TABLE, 0x17, false},
    {"E220-400T30", FamilyId::e220, {410125, 1000, 83}, POWER_30_TABLE, 0x17, false},
    {"E220-900T22", FamilyId::e220, {850125, 1000, 80}, REGISTER_POWER_22_TABLE, 0x12, false},
    {"E220-900T30", FamilyId::e220, {850125, 1000, 80}, POWER_30_TABLE, 0x12, false},
}};

constexpr const Family& family_of(const Model& model) { return family(model.family); }

// The model a printed name names, in any case and with any package letters (S, D, DC…) or none;
// nullptr for a name no row has. Blanks, digits after the package letters and suffixes such as
// "(JP)" make a name unknown, for they can mean another band.
const Model* find_model(std::string_view name);

// The frequency of a channel in kHz; none for a channel outside the model's band.
std::optional<long long> channel_khz(const Model& model, int channel);

// "868.125": a frequency in kHz as MHz, without trailing zeros.
std::string mhz_text(long long khz);

}  // namespace e32
