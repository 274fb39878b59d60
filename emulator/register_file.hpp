// The registers of an E22 or E220 in configuration: the commands they are read and written by,
// how those are cut from the line, and the answer to each. Plain C++, like the module.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "protocol/families.hpp"
#include "protocol/frames.hpp"

namespace e32::emulator {

// After a write the answer comes this late, while the module stores it: the manuals give up to
// some 125 ms; a module that takes it in a few tens of ms is the case built here.
inline constexpr std::chrono::milliseconds REGISTER_WRITE_DELAY{50};

// The E22's product information (80H-86H), which no manual explains: the bytes of an older
// board, whose 82H reads 10 and which takes the low air rates of the table built here; 81H the
// family's number, the rest 0.
inline constexpr std::array<std::uint8_t, 7> E22_PRODUCT_INFO{0x00, 0x22, 0x10, 0x00,
                                                              0x00, 0x00, 0x00};

// The length of the register command at the front of `pending` once all of it has come, else
// 0: a read is three bytes, a write three and its LEN; C3 C3 C3 and C4 C4 C4, which are no
// register commands, are cut as three so that they can be refused.
std::size_t register_frame_length(ByteView pending);
// As next_command does for the six-byte record.
std::optional<Bytes> next_register_command(Bytes& pending, Bytes& skipped);

class RegisterFile {
 public:
  // `record` holds registers 00H up, the key included: as long as the family's record.
  RegisterFile(const Model& model, Bytes record);
  static RegisterFile factory(const Model& model);

  [[nodiscard]] const Model& model() const { return *model_; }
  [[nodiscard]] const RegisterLayout& layout() const { return *family_of(*model_).registers; }
  [[nodiscard]] const Bytes& record() const { return record_; }
  // What a power-down leaves: the record as the writes kept across one made it.
  [[nodiscard]] const Bytes& saved() const { return saved_; }

  // A write it takes: C0 or C2, a LEN of 1 at least, every register written within the record.
  [[nodiscard]] bool is_write(ByteView frame) const;
  // Answers one whole command: C1 ADDR LEN DATA, or FF FF FF for one it cannot take.
  Bytes answer(ByteView frame);

 private:
  [[nodiscard]] std::optional<Bytes> read(std::uint8_t addr, std::uint8_t len) const;

  const Model* model_;
  Bytes record_;
  Bytes saved_;
};

}  // namespace e32::emulator
