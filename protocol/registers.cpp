/*
 * Turns register settings into the bytes of a register record and back, and builds and checks the
 * commands that carry them. One table, FIELD_ROWS, holds both directions of each field, while the
 * model's layout says which register and bits the field occupies. Encoding and decoding therefore
 * walk the layout's places and look up the row for each. On the way out, settings are encoded, cut
 * before the key when none is given, and wrapped in a command header; on the way in, a reply's
 * header is checked before its data can be decoded. The key gets special handling throughout: it
 * is not decoded, compared or shown.
 */
#include "protocol/registers.hpp"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace e32 {
namespace {

constexpr unsigned BYTE_BITS = 8;
constexpr unsigned LOW_BYTE = 0xFFU;

// Holds references, so it must not outlive the model and layout it was built from; encode_record
// and decode_record each make one for the length of a call.
struct Context {
  const Model& model;
  const RegisterLayout& layout;
};

// The code of a label, none when no row has it: unlike label_to_code, no fallback, for a
// value the model cannot hold must be refused, not written as another.
template <typename Table, typename Label>
std::optional<int> find_code(const Table& table, const Label& label) {
  // The first matching row wins, so if two rows shared a label the earlier code would be the one
  // written.
  for (const auto& row : table) {
    if (row.label == label) return row.code;
  }
  return std::nullopt;
}

// Both ends are included. None here becomes a refusal naming the field in encode_record.
std::optional<int> within(int value, int low, int high) {
  if (value < low || value > high) return std::nullopt;
  return value;
}

constexpr int MAX_ADDRESS = 65535;
constexpr int MAX_NET_ID = 255;
constexpr int MAX_KEY = 65535;

// How each field's value becomes its code and back; the tables that depend on the family or the
// model come from the context.
struct FieldRow {
  RegisterField field;
  // None means the model cannot hold the value, which encode_record turns into a refusal.
  std::optional<int> (*code_of)(const RegisterSettings& s, const Context& c);
  // Has no way to fail, so it has to accept whatever code the field's bits can yield.
  void (*load)(RegisterSettings& s, int code, const Context& c);
};

// A new field needs its row at the position of its enumerator, since row_of indexes straight into
// this array.
constexpr std::array<FieldRow, REGISTER_FIELD_NAMES.size()> FIELD_ROWS{{
    {RegisterField::address,
     [](const RegisterSettings& s, const Context&) { return within(s.address, 0, MAX_ADDRESS); },
     [](RegisterSettings& s, int code, const Context&) { s.address = code; }},
    {RegisterField::net_id,
     [](const RegisterSettings& s, const Context&) { return within(s.net_id, 0, MAX_NET_ID); },
     [](RegisterSettings& s, int code, const Context&) { s.net_id = code; }},
    {RegisterField::uart_baud,
     [](const RegisterSettings& s, const Context&) { return find_code(BAUD_TABLE, s.uart_baud); },
     [](RegisterSettings& s, int code, const Context&) {
       s.uart_baud = static_cast<int>(value_to_label(BAUD_TABLE, code));
     }},
    // Code 3, which no row has, reads as 8N1 as the manual says.
    {RegisterField::parity,
     [](const RegisterSettings& s, const Context&) { return find_code(PARITY_TABLE, s.parity); },
     [](RegisterSettings& s, int code, const Context&) {
       s.parity = value_to_label(PARITY_TABLE, code);
     }},
    {RegisterField::air_rate,
     [](const RegisterSettings& s, const Context& c) {
       return find_code(c.layout.air_rates, s.air_rate);
     },
     [](RegisterSettings& s, int code, const Context& c) {
       s.air_rate = value_to_label(c.layout.air_rates, code);
     }},
    {RegisterField::sub_packet_bytes,
     [](const RegisterSettings& s, const Context& c) {
       return find_code(c.layout.sub_packets, s.sub_packet_bytes);
     },
     [](RegisterSettings& s, int code, const Context& c) {
       s.sub_packet_bytes = static_cast<int>(value_to_label(c.layout.sub_packets, code));
     }},
    {RegisterField::ambient_rssi,
     [](const RegisterSettings& s, const Context&) { return std::optional<int>(s.ambient_rssi); },
     [](RegisterSettings& s, int code, const Context&) { s.ambient_rssi = code != 0; }},
    {RegisterField::tx_power_dbm,
     [](const RegisterSettings& s, const Context& c) {
       // The power table belongs to the model, not the family, so the same code can stand for
       // different powers on two models of one family.
       return find_code(c.model.power, s.tx_power_dbm);
     },
     [](RegisterSettings& s, int code, const Context& c) {
       s.tx_power_dbm = static_cast<int>(value_to_label(c.model.power, code));
     }},
    {RegisterField::channel,
     [](const RegisterSettings& s, const Context& c) {
       // The upper limit is the model's own band. Loading does not check it, so a record read with
       // a channel above the limit decodes, but encoding those settings again is refused.
       return within(s.channel, 0, c.model.band.max_channel);
     },
     [](RegisterSettings& s, int code, const Context&) { s.channel = code; }},
    {RegisterField::rssi_byte,
     [](const RegisterSettings& s, const Context&) { return std::optional<int>(s.rssi_byte); },
     [](RegisterSettings& s, int code, const Context&) { s.rssi_byte = code != 0; }},
    {RegisterField::transmit_mode,
     [](const RegisterSettings& s, const Context&) {
       return find_code(TXMODE_TABLE, s.transmit_mode);
     },
     [](RegisterSettings& s, int code, const Context&) {
       s.transmit_mode = value_to_label(TXMODE_TABLE, code);
     }},
    {RegisterField::relay,
     [](const RegisterSettings& s, const Context&) { return std::optional<int>(s.relay); },
     [](RegisterSettings& s, int code, const Context&) { s.relay = code != 0; }},
    {RegisterField::lbt,
     [](const RegisterSettings& s, const Context&) { return std::optional<int>(s.lbt); },
     [](RegisterSettings& s, int code, const Context&) { s.lbt = code != 0; }},
    {RegisterField::wor_role,
     [](const RegisterSettings& s, const Context&) {
       return find_code(WOR_ROLE_TABLE, s.wor_role);
     },
     [](RegisterSettings& s, int code, const Context&) {
       s.wor_role = value_to_label(WOR_ROLE_TABLE, code);
     }},
    {RegisterField::wor_cycle_ms,
     [](const RegisterSettings& s, const Context&) {
       return find_code(WOR_CYCLE_TABLE, s.wor_cycle_ms);
     },
     [](RegisterSettings& s, int code, const Context&) {
       s.wor_cycle_ms = static_cast<int>(value_to_label(WOR_CYCLE_TABLE, code));
     }},
    // Written, never read: the module answers 0 for it, which is not its key.
    {RegisterField::key,
     [](const RegisterSettings& s, const Context&) {
       // No key and a key of 0 give the same code; only write_record_frame, which looks at the
       // optional itself, tells them apart.
       return within(s.key.value_or(0), 0, MAX_KEY);
     },
     [](RegisterSettings&, int, const Context&) {}},
}};

// Evaluated at compile time. It also catches a forgotten row: the array would end in a zeroed row
// whose field, 0, is not its index.
constexpr bool rows_in_field_order() {
  for (std::size_t i = 0; i < FIELD_ROWS.size(); ++i) {
    if (static_cast<std::size_t>(FIELD_ROWS[i].field) != i) return false;
  }
  return true;
}
static_assert(rows_in_field_order(), "FIELD_ROWS is indexed by RegisterField");

// No bounds check: the static_assert above is what makes the enumerator a valid index to the right
// row.
const FieldRow& row_of(RegisterField field) { return FIELD_ROWS[static_cast<std::size_t>(field)]; }

bool has_place(const RegisterLayout& layout, RegisterField field) {
  return std::any_of(layout.places.begin(), layout.places.end(),
                     [field](const RegisterPlace& p) { return p.field == field; });
}

// A wide field takes its register and the next one, high byte first, and its bit position is not
// used.
constexpr bool is_wide(const RegisterPlace& place) { return place.bits.width > BYTE_BITS; }

// The result points into the layout's places; nullptr means the family has no key register.
const RegisterPlace* key_place(const RegisterLayout& layout) {
  for (const RegisterPlace& place : layout.places) {
    if (place.field == RegisterField::key) return &place;
  }
  return nullptr;
}

// Whether register `reg` holds a byte of the key, which takes two.
bool is_key_register(const RegisterLayout& layout, std::size_t reg) {
  const RegisterPlace* key = key_place(layout);
  return key != nullptr && (reg == key->reg || reg == key->reg + 1U);
}

// LEN is one byte: data of more than 255 bytes is no register command.
Bytes command_frame(std::uint8_t command, std::uint8_t addr, ByteView data) {
  Bytes frame(REG_HEADER_LEN + data.size());
  frame[0] = command;
  frame[1] = addr;
  frame[2] = static_cast<std::uint8_t>(data.size());
  std::copy(data.begin(), data.end(), frame.begin() + REG_HEADER_LEN);
  return frame;
}

}  // namespace

Bytes read_registers_frame(std::uint8_t addr, std::uint8_t len) {
  // A read is the header alone: here LEN counts the registers wanted back, not bytes that follow.
  return {REG_CMD_READ, addr, len};
}

Bytes write_registers_frame(std::uint8_t addr, ByteView data, Persistence persistence) {
  return command_frame(persistence == Persistence::kept ? REG_CMD_WRITE : REG_CMD_WRITE_TEMPORARY,
                       addr, data);
}

RegisterReply parse_register_reply(ByteView reply, std::uint8_t addr, std::uint8_t len) {
  if (reply.empty()) return {ReplyKind::no_reply, {}};
  // Fewer than three bytes cannot be told from the start of any answer.
  if (reply.size() < REG_HEADER_LEN) return {ReplyKind::short_reply, {}};
  // Must come before the echo check, which would report FF FF FF as wrong_echo because its first
  // byte is not C1.
  if (register_refusal(reply)) return {ReplyKind::refused, {}};
  if (reply[0] != REG_REPLY || reply[1] != addr || reply[2] != len)
    return {ReplyKind::wrong_echo, {}};
  // A reply with the right echo but too little data ends here: for len 2 five bytes are needed, so
  // C1 00 02 and one more byte is a short reply. Past this point the subspan is within bounds.
  if (reply.size() < register_reply_len(len)) return {ReplyKind::short_reply, {}};
  const auto data = reply.subspan(REG_HEADER_LEN, len);
  return {ReplyKind::answered, Bytes(data.begin(), data.end())};
}

bool register_refusal(ByteView reply) {
  return reply.size() >= REG_REFUSED.size() &&
         std::equal(REG_REFUSED.begin(), REG_REFUSED.end(), reply.begin());
}

bool write_answer_holds(const RegisterLayout& layout, ByteView frame, ByteView answered) {
  // Without a full header, skipping it with subspan and reading frame[1] would run past the end.
  if (frame.size() < REG_HEADER_LEN) return false;
  const ByteView sent = frame.subspan(REG_HEADER_LEN);
  if (answered.size() != sent.size()) return false;
  for (std::size_t at = 0; at < sent.size(); ++at) {
    // frame[1] is the first register written, so adding the offset gives the register this byte
    // belongs to. The key's two registers are skipped because a correct write would otherwise look
    // failed.
    if (!is_key_register(layout, frame[1] + at) && sent[at] != answered[at]) return false;
  }
  return true;
}

std::optional<RegisterSettings> model_defaults(const Model& model) {
  const RegisterLayout* layout = family_of(model).registers;
  if (layout == nullptr) return std::nullopt;
  auto settings = decode_record(model, layout->default_record);
  // The default record is shared by the family, while the factory channel differs by model, so it
  // is set over the decoded one.
  if (settings) settings->channel = model.default_channel;
  return settings;
}

std::variant<Bytes, RecordRefused> encode_record(const Model& model,
                                                 const RegisterSettings& settings) {
  const RegisterLayout* layout = family_of(model).registers;
  // A refusal without a field tells the caller that the model has no registers, not that a value
  // is wrong.
  if (layout == nullptr) return RecordRefused{};
  const Context context{model, *layout};
  // A field the family lacks cannot be asked for: relay on an E220 would silently not relay.
  const RegisterSettings absent;
  // Codes are compared against default settings, so a field without a place passes only if left as
  // good as untouched. With no place for relay, true gives 1 against 0 and is refused; a key of 0
  // equals no key and passes.
  for (const FieldRow& row : FIELD_ROWS) {
    if (!has_place(*layout, row.field) &&
        row.code_of(settings, context) != row.code_of(absent, context))
      return RecordRefused{row.field};
  }
  // Starts at zero because narrow fields are ORed in below; bits that no place covers are sent as
  // 0.
  Bytes record(layout->length, 0);
  for (const RegisterPlace& place : layout->places) {
    const auto code = row_of(place.field).code_of(settings, context);
    if (!code) return RecordRefused{place.field};
    const auto value = static_cast<unsigned>(*code);
    if (is_wide(place)) {
      // An address of 4660 (0x1234) is stored as 0x12, then 0x34.
      record[place.reg] = static_cast<std::uint8_t>(value >> BYTE_BITS);
      record[place.reg + 1U] = static_cast<std::uint8_t>(value & LOW_BYTE);
    } else {
      // ORed, not assigned, since several fields may share one register and each must keep the
      // bits already set by the others.
      record[place.reg] = static_cast<std::uint8_t>(record[place.reg] | place.bits.place(*code));
    }
  }
  return record;
}

std::optional<RegisterSettings> decode_record(const Model& model, ByteView registers) {
  const RegisterLayout* layout = family_of(model).registers;
  // Extra bytes are accepted and ignored; too few would make the reads below run past the end.
  if (layout == nullptr || registers.size() < layout->length) return std::nullopt;
  const Context context{model, *layout};
  RegisterSettings settings;
  for (const RegisterPlace& place : layout->places) {
    // The reverse of encode_record's split: 0x12 and 0x34 give 18 * 256 + 52 = 4660.
    const int code = is_wide(place) ? registers[place.reg] * 256 + registers[place.reg + 1U]
                                    : place.bits.extract(registers[place.reg]);
    // The key's row loads nothing, so the key stays none, and fields without a place keep their
    // RegisterSettings defaults.
    row_of(place.field).load(settings, code, context);
  }
  return settings;
}

Bytes read_record_frame(const RegisterLayout& layout) {
  return read_registers_frame(0x00, layout.length);
}

std::variant<Bytes, RecordRefused> write_record_frame(const Model& model,
                                                      const RegisterSettings& settings,
                                                      Persistence persistence) {
  auto record = encode_record(model, settings);
  if (const auto* refused = std::get_if<RecordRefused>(&record)) return *refused;
  auto& bytes = std::get<Bytes>(record);
  // The family's registers can be dereferenced unchecked, because encode_record has already
  // refused a model without any.
  const RegisterPlace* key = key_place(*family_of(model).registers);
  // Cuts everything from the key's first register on, so a register placed after the key would go
  // unwritten too. With the key at register 7 of a 9-byte record, 7 bytes are sent and LEN, taken
  // from the cut size, is 7.
  if (!settings.key && key != nullptr) bytes.resize(key->reg);
  return write_registers_frame(0x00, bytes, persistence);
}

std::optional<Bytes> read_product_info_frame(const RegisterLayout& layout) {
  // A length of zero is how a layout says the family has no product information.
  if (layout.product_info.length == 0) return std::nullopt;
  return read_registers_frame(layout.product_info.reg, layout.product_info.length);
}

std::optional<RssiFigures> rssi_figures(ByteView reply) {
  const RegisterReply parsed = parse_register_reply(reply, RSSI_REPLY_ADDR, RSSI_REPLY_LEN);
  if (parsed.kind != ReplyKind::answered) return std::nullopt;
  // An answered reply holds exactly the two bytes asked for, so both indexes are valid. A byte of
  // 0x9C (156) gives -(256 - 156) = -100 dBm.
  return RssiFigures{rssi_dbm(parsed.data[0]), rssi_dbm(parsed.data[1])};
}

std::string masked_hex_text(ByteView frame, const RegisterLayout& layout) {
  // One flag per byte, set and never cleared, so overlapping readings of possible headers can only
  // hide more.
  std::vector<bool> hidden(frame.size(), false);
  // Every place that reads as a command's header counts, not only the first byte: a reply after
  // a stray byte still echoes the key, and hiding a byte too many costs nothing.
  for (std::size_t at = 0; at + REG_HEADER_LEN <= frame.size(); ++at) {
    const std::uint8_t head = frame[at];
    if (head != REG_CMD_WRITE && head != REG_CMD_READ && head != REG_CMD_WRITE_TEMPORARY) continue;
    for (std::size_t i = at + REG_HEADER_LEN; i < frame.size(); ++i) {
      // One past LEN is still hidden, for a frame longer than it says may carry a key all the same.
      const std::size_t reg = frame[at + 1] + (i - at - REG_HEADER_LEN);
      // With the key at register 7, in C0 00 09 and its data the byte at index 10 is register 0 +
      // (10 - 0 - 3) = 7 and is hidden, as is the next one.
      if (is_key_register(layout, reg)) hidden[i] = true;
    }
  }
  std::string out;
  for (std::size_t i = 0; i < frame.size(); ++i) {
    if (i > 0) out += ' ';
    // Each hidden byte still prints as one pair, so the frame's length and the positions of the
    // others stay readable.
    out += hidden[i] ? std::string("**") : hex_byte(frame[i]);
  }
  return out;
}

}  // namespace e32
