/*
 * Models the registers of a module as two byte records, the live one and the saved one.
 * next_register_command cuts a whole command from the received bytes, and RegisterFile::answer
 * carries it out or refuses it. Reads take the live record, with the key blanked, or the product
 * information; writes change the live record and, unless temporary, the saved one.
 */
#include "emulator/register_file.hpp"

#include <algorithm>

#include "protocol/registers.hpp"

namespace e32::emulator {
namespace {

constexpr std::uint8_t E32_VERSION_HEAD = 0xC3;
constexpr std::uint8_t E32_RESET_HEAD = 0xC4;

bool is_write_head(std::uint8_t head) {
  return head == REG_CMD_WRITE || head == REG_CMD_WRITE_TEMPORARY;
}

// A register command starts with its head; the six-byte record's version and reset are three
// equal bytes, cut so that they can be refused.
bool may_start_command(ByteView bytes) {
  // Needs at least one byte. An incomplete run of equal bytes still counts as a possible start.
  const std::uint8_t head = bytes.front();
  if (is_write_head(head) || head == REG_CMD_READ) return true;
  if (head != E32_VERSION_HEAD && head != E32_RESET_HEAD) return false;
  const ByteView sure = bytes.first(std::min<std::size_t>(bytes.size(), REG_HEADER_LEN));
  return std::all_of(sure.begin(), sure.end(), [head](std::uint8_t b) { return b == head; });
}

// The key's registers read 0, whatever was written.
bool in_key(const RegisterLayout& layout, unsigned reg) {
  return std::any_of(layout.places.begin(), layout.places.end(), [&](const RegisterPlace& p) {
    // The key spans two registers, p.reg and the one after it.
    return p.field == RegisterField::key && (reg == p.reg || reg == p.reg + 1U);
  });
}

}  // namespace

std::size_t register_frame_length(ByteView pending) {
  if (pending.size() < REG_HEADER_LEN) return 0;
  // A write's third byte counts its data: a length of 2 needs the header and two more bytes. Until
  // they have come, nothing behind them is cut either.
  const std::size_t need = is_write_head(pending[0]) ? REG_HEADER_LEN + pending[2] : REG_HEADER_LEN;
  return pending.size() >= need ? need : 0;
}

std::optional<Bytes> next_register_command(Bytes& pending, Bytes& skipped) {
  std::size_t start = 0;
  while (start < pending.size() && !may_start_command(ByteView(pending).subspan(start))) ++start;
  const auto from = pending.begin() + static_cast<long>(start);
  // Skipped bytes are handed over even when the command after them is incomplete, so a later call
  // does not meet them again.
  skipped.insert(skipped.end(), pending.begin(), from);
  pending.erase(pending.begin(), from);
  const std::size_t length = register_frame_length(pending);
  if (length == 0) return std::nullopt;
  const auto end = pending.begin() + static_cast<long>(length);
  Bytes command(pending.begin(), end);
  pending.erase(pending.begin(), end);
  return command;
}

RegisterFile::RegisterFile(const Model& model, Bytes record)
    : model_(&model), record_(std::move(record)), saved_(record_) {
  // Both records get exactly the layout's length, padded with 0 or cut, because reads and writes
  // check their range against the layout and then index without a further check.
  record_.resize(layout().length, 0);
  saved_.resize(layout().length, 0);
}

RegisterFile RegisterFile::factory(const Model& model) {
  // A model's defaults always build: they are the manual's own record.
  auto record = encode_record(model, *model_defaults(model));
  return {model, std::get<Bytes>(std::move(record))};
}

bool RegisterFile::is_write(ByteView frame) const {
  if (frame.size() < REG_HEADER_LEN || !is_write_head(frame[0])) return false;
  const unsigned addr = frame[1];
  const unsigned len = frame[2];
  // In a layout of 8 registers, address 6 with length 2 passes and address 7 with length 2 does
  // not. The sum is wider than a byte, so 255 + 2 cannot wrap round to a low address.
  return len >= 1 && frame.size() == REG_HEADER_LEN + len && addr + len <= layout().length;
}

std::optional<Bytes> RegisterFile::read(std::uint8_t addr, std::uint8_t len) const {
  if (len == 0) return std::nullopt;
  const unsigned end = static_cast<unsigned>(addr) + len;
  Bytes data;
  if (end <= layout().length) {
    for (unsigned reg = addr; reg < end; ++reg)
      data.push_back(in_key(layout(), reg) ? 0 : record_[reg]);
    return data;
  }
  // Read-only, and only where the family has them.
  const ProductInfoPlace info = layout().product_info;
  // The whole range must lie within the product information; a read that runs into it from below,
  // or past its end, is refused.
  if (info.length == 0 || addr < info.reg || end > static_cast<unsigned>(info.reg) + info.length)
    return std::nullopt;
  const auto first = E22_PRODUCT_INFO.begin() + (addr - info.reg);
  return Bytes(first, first + len);
}

Bytes RegisterFile::answer(ByteView frame) {
  const Bytes refused(REG_REFUSED.begin(), REG_REFUSED.end());
  if (frame.size() < REG_HEADER_LEN) return refused;
  const std::uint8_t addr = frame[1];
  const std::uint8_t len = frame[2];
  // A read is the header alone, so one with extra bytes falls through and is refused by the write
  // check.
  if (frame[0] == REG_CMD_READ && frame.size() == REG_HEADER_LEN) {
    const auto data = read(addr, len);
    if (!data) return refused;
    Bytes reply{REG_REPLY, addr, len};
    reply.insert(reply.end(), data->begin(), data->end());
    return reply;
  }
  if (!is_write(frame)) return refused;
  const ByteView data = frame.subspan(REG_HEADER_LEN);
  // is_write has checked the range, so the copy stays inside the record.
  std::copy(data.begin(), data.end(), record_.begin() + addr);
  // A temporary write leaves the saved record alone.
  if (frame[0] == REG_CMD_WRITE) std::copy(data.begin(), data.end(), saved_.begin() + addr);
  // The data as it was written: the manuals' answer to a write is C1 with the command's data.
  Bytes reply{REG_REPLY, addr, len};
  // Key bytes come back here as written, though a later read gives 0 for them.
  reply.insert(reply.end(), data.begin(), data.end());
  return reply;
}

}  // namespace e32::emulator
