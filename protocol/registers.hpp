// The register families' record as plain values, and the register commands and replies of the
// E22 and E220: reading and writing registers, the product information and the RSSI figures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "protocol/families.hpp"
#include "protocol/frames.hpp"

namespace e32 {

// ---- Commands ------------------------------------------------------------------------------

inline constexpr std::uint8_t REG_CMD_WRITE = 0xC0;            // kept across power-down
inline constexpr std::uint8_t REG_CMD_READ = 0xC1;             //
inline constexpr std::uint8_t REG_CMD_WRITE_TEMPORARY = 0xC2;  // lost at power-down
// Every command, the temporary write too, is answered C1 ADDR LEN DATA…
inline constexpr std::uint8_t REG_REPLY = 0xC1;
// The answer to a command the module cannot take: a bad address, length or format.
inline constexpr std::array<std::uint8_t, 3> REG_REFUSED{0xFF, 0xFF, 0xFF};
inline constexpr std::size_t REG_HEADER_LEN = 3;

// In transmission mode with ambient_rssi on: the noise now and the last message's strength,
// answered as registers 00 and 01.
inline constexpr std::array<std::uint8_t, 6> CMD_READ_RSSI{0xC0, 0xC1, 0xC2, 0xC3, 0x00, 0x02};
inline constexpr std::uint8_t RSSI_REPLY_ADDR = 0x00;
inline constexpr std::uint8_t RSSI_REPLY_LEN = 2;

enum class Persistence : std::uint8_t { kept, until_power_down };

// The bytes a read of len registers from addr is answered with.
constexpr std::size_t register_reply_len(std::uint8_t len) { return REG_HEADER_LEN + len; }

Bytes read_registers_frame(std::uint8_t addr, std::uint8_t len);
Bytes write_registers_frame(std::uint8_t addr, ByteView data, Persistence persistence);

// ---- Replies -------------------------------------------------------------------------------

enum class ReplyKind : std::uint8_t {
  answered,
  refused,      // FF FF FF
  no_reply,     // not a byte
  short_reply,  // fewer bytes than the echo and its data
  wrong_echo,   // not C1 with the address and length asked for
};

struct RegisterReply {
  ReplyKind kind;
  Bytes data;  // the registers' bytes, when answered
  friend bool operator==(const RegisterReply&, const RegisterReply&) = default;
};

// A reply to any register command that asked for, or wrote, len registers from addr. Bytes past
// the expected ones are ignored.
RegisterReply parse_register_reply(ByteView reply, std::uint8_t addr, std::uint8_t len);

// Whether a reply starts FF FF FF: a register family's answer to a command it cannot take, and
// so, to an E32 command, the sign of an E22 or E220 on the line.
bool register_refusal(ByteView reply);

// Whether the registers a write's answer holds are those `frame` wrote (C0/C2 ADDR LEN DATA…),
// the key's aside: a module answers them 0.
bool write_answer_holds(const RegisterLayout& layout, ByteView frame, ByteView answered);

// ---- The record as values ------------------------------------------------------------------

// A register record's settings. Members a family lacks (net_id, relay, wor_role on an E220) stay
// at these values; model_defaults gives a model's own.
struct RegisterSettings {
  int address = 0;
  int net_id = 0;
  int channel = 0;
  int uart_baud = 9600;
  std::string parity = "8N1";
  std::string air_rate = "2.4k";
  int tx_power_dbm = 0;
  std::string transmit_mode = "Transparent";
  int sub_packet_bytes = 0;
  bool ambient_rssi = false;
  bool rssi_byte = false;
  bool relay = false;
  bool lbt = false;
  std::string wor_role = "receiver";
  int wor_cycle_ms = 2000;
  // Write-only: a module reads it back as 0, so a decoded record never has one. None: a write
  // leaves the module's key as it is.
  std::optional<int> key;
  friend bool operator==(const RegisterSettings&, const RegisterSettings&) = default;
};

// Why a record cannot be built: the field whose value the model cannot hold; none when the model
// keeps no registers at all.
struct RecordRefused {
  std::optional<RegisterField> field;
  friend bool operator==(const RecordRefused&, const RecordRefused&) = default;
};

// The factory settings of a register model; none for a model of the six-byte record.
std::optional<RegisterSettings> model_defaults(const Model& model);

// The whole record, registers 00H up, a missing key as 0.
std::variant<Bytes, RecordRefused> encode_record(const Model& model,
                                                 const RegisterSettings& settings);
// The settings of a record read from register 00H up, never its key; none when there are fewer
// bytes than the record or the model keeps no registers.
std::optional<RegisterSettings> decode_record(const Model& model, ByteView registers);

Bytes read_record_frame(const RegisterLayout& layout);
// The record written from register 00H; without a key it stops before the key's registers, so
// the module keeps the one it has.
std::variant<Bytes, RecordRefused> write_record_frame(const Model& model,
                                                      const RegisterSettings& settings,
                                                      Persistence persistence);
// None for a family without product information.
std::optional<Bytes> read_product_info_frame(const RegisterLayout& layout);

// ---- What a log shows ----------------------------------------------------------------------

// The text every log and trace shows for a register command or its answer: hex_text, with each
// byte that lands in the key's registers, after any C0/C1/C2 ADDR LEN within the bytes, as "**",
// so that no log ever holds a key.
std::string masked_hex_text(ByteView frame, const RegisterLayout& layout);

// ---- RSSI ----------------------------------------------------------------------------------

// −(256 − value), as the 2020 and 2024 manuals give it; a 2018 manual's −value / 2 is not built.
constexpr int rssi_dbm(std::uint8_t value) { return -(256 - static_cast<int>(value)); }

struct RssiFigures {
  int ambient_noise_dbm;
  int last_message_dbm;
  friend bool operator==(const RssiFigures&, const RssiFigures&) = default;
};

// The figures of an answer to CMD_READ_RSSI; none for any other reply.
std::optional<RssiFigures> rssi_figures(ByteView reply);

}  // namespace e32
