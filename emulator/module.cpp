/*
 * Plays a module's side of configuration: next_command cuts whole commands out of the bytes
 * received, answer applies one and gives the reply, and answer_delay and byte_interval say when
 * the reply's bytes are due. Whether registers_ is set decides the path: a register module hands
 * its commands to its RegisterFile, the other kind works on record_, the live settings, and
 * saved_, what a reset brings back. The fault read by parse_fault acts at different points on that
 * path: some kinds stop or replace an answer, some reshape its bytes in shaped, and some change
 * only the timing.
 */
#include "emulator/module.hpp"

#include <algorithm>

#include <cstdlib>

#include "protocol/fields.hpp"
#include "protocol/profile.hpp"
#include "protocol/registers.hpp"
#include "protocol/whole_number.hpp"

namespace e32::emulator {
namespace {

// The number that follows the prefix: "partial:3" gives 3, while "partial:" and "partial:-1" give
// none.
std::optional<long long> count_after(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = text.substr(prefix.size());
  // A sign or blanks are no count.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return read_whole_number(digits);
}

bool is(ByteView frame, const std::array<std::uint8_t, 3>& command) {
  return frame.size() == command.size() && std::equal(frame.begin(), frame.end(), command.begin());
}

// Read, version and reset are three equal bytes; a parameter write is its head and any five.
bool may_start_command(ByteView bytes) {
  // Needs at least one byte, which the loop in next_command sees to. For the three equal bytes it
  // judges only what has come: two equal ones still count as a start, and if a different third
  // follows, the first is skipped and the search moves on by one.
  const std::uint8_t head = bytes.front();
  if (head == HEAD_SAVE || head == HEAD_NO_SAVE) return true;
  if (head != CMD_READ_PARAMS[0] && head != CMD_READ_VERSION[0] && head != CMD_RESET[0])
    return false;
  const ByteView sure = bytes.first(std::min(bytes.size(), CMD_READ_PARAMS.size()));
  return std::all_of(sure.begin(), sure.end(), [head](std::uint8_t b) { return b == head; });
}

// The length is tested first, so an empty frame is never indexed.
bool is_write(ByteView frame) {
  return frame.size() == PARAM_REPLY_LEN && (frame[0] == HEAD_SAVE || frame[0] == HEAD_NO_SAVE);
}

}  // namespace

std::variant<Fault, std::string> parse_fault(std::string_view text) {
  Fault fault;
  if (text == "silent") {
    fault.kind = Fault::Kind::silent;
  } else if (text == "zeros") {
    fault.kind = Fault::Kind::zeros;
  } else if (text == "ignore-write") {
    fault.kind = Fault::Kind::ignore_write;
  } else if (text.starts_with("partial:")) {
    const auto n = count_after(text, "partial:");
    // Digits are all count_after lets through, so an upper bound is enough. partial:0 is valid and
    // leaves an answer with no bytes.
    if (!n || *n > 5) return "partial:N takes N from 0 to 5, the bytes of an answer kept";
    fault.kind = Fault::Kind::partial;
    fault.partial_bytes = static_cast<std::size_t>(*n);
  } else {
    // The faults that take a time, each in its own field.
    const struct {
      std::string_view prefix;
      Fault::Kind kind;
      std::chrono::milliseconds Fault::*time;
    } timed[] = {{"trickle:", Fault::Kind::trickle, &Fault::trickle},
                 {"late-echo:", Fault::Kind::late_echo, &Fault::echo_after},
                 {"late:", Fault::Kind::late, &Fault::late}};
    // The member pointer lets one loop fill whichever field belongs to the kind: "late:250" sets
    // the kind late and 250 ms in fault.late, and leaves the other times at zero. The colon is
    // part of each prefix, so "late:" does not match "late-echo:" and the order of the table does
    // not matter.
    for (const auto& t : timed) {
      if (!text.starts_with(t.prefix)) continue;
      const auto ms = count_after(text, t.prefix);
      if (!ms || *ms < 1 || *ms > 10000)
        return std::string(t.prefix) + "MS takes MS from 1 to 10000 milliseconds";
      fault.kind = t.kind;
      fault.*t.time = std::chrono::milliseconds(*ms);
      return fault;
    }
    return "unknown fault '" + std::string(text) + "'; the faults are " + std::string(FAULT_NAMES);
  }
  return fault;
}

// The first frequency code of the band: 433 MHz for the 400 band, 868 MHz for the 900 band.
VersionRecord version_of(const BandEntry& band) {
  // Walking the map backwards without stopping leaves the band's frontmost code in freq; the map's
  // own front code stands when none matches. The match is by address, so `band` has to be the very
  // entry band_of_freq_code returns, not an equal copy.
  std::uint8_t freq = freq_code_map.front().code;
  for (auto it = freq_code_map.rbegin(); it != freq_code_map.rend(); ++it) {
    if (band_of_freq_code(it->code) == &band) freq = it->code;
  }
  return {CMD_READ_VERSION[0], freq, 0x27, 0x30};
}

std::size_t complete_frame_length(ByteView pending) {
  if (pending.empty()) return 0;
  // Only the first byte sets the length, so bytes that can start no command must be gone by now.
  // With a write head, five bytes give 0, and eight give 6 with two left for the next command.
  const std::size_t need =
      (pending[0] == HEAD_SAVE || pending[0] == HEAD_NO_SAVE) ? PARAM_REPLY_LEN : 3;
  return pending.size() >= need ? need : 0;
}

std::optional<Bytes> next_command(Bytes& pending, Bytes& skipped) {
  std::size_t start = 0;
  while (start < pending.size() && !may_start_command(ByteView(pending).subspan(start))) ++start;
  const auto from = pending.begin() + static_cast<long>(start);
  // Appended, and before the erase, which invalidates `from`. This happens even when no whole
  // command follows, so the caller may get skipped bytes together with none.
  skipped.insert(skipped.end(), pending.begin(), from);
  pending.erase(pending.begin(), from);
  const std::size_t length = complete_frame_length(pending);
  if (length == 0) return std::nullopt;
  const auto end = pending.begin() + static_cast<long>(length);
  Bytes command(pending.begin(), end);
  pending.erase(pending.begin(), end);
  return command;
}

const BandEntry& band_of(const Model& model) {
  const BandEntry* nearest = &BAND_TABLE.front();
  for (const BandEntry& band : BAND_TABLE) {
    // Band bases are in MHz and a model's is in kHz, hence the scaling. On a tie the strict
    // comparison keeps the earlier entry.
    if (std::llabs(model.band.base_khz - band.base * KHZ_PER_MHZ) <
        std::llabs(model.band.base_khz - nearest->base * KHZ_PER_MHZ))
      nearest = &band;
  }
  return *nearest;
}

const Model& e32_model_of(const BandEntry& band) {
  for (const Model& model : MODELS) {
    if (model.family == FamilyId::e32 && model.band.base_khz == band.base * KHZ_PER_MHZ)
      return model;
  }
  return MODELS.front();
}

Module::Module(ParamFrame record, VersionRecord version, Fault fault)
    : model_(nullptr), record_(record), saved_(record), version_(version), fault_(fault) {
  // A read sends record_ as it stands, so a record passed in with the other head is brought to the
  // reported form here.
  record_.head = HEAD_SAVE;
  saved_.head = HEAD_SAVE;
  // Set in the body because band() reads version_, which is initialized after model_.
  model_ = &e32_model_of(band());
}

Module::Module(ParamFrame record, VersionRecord version, Fault fault, const Model& model)
    : Module(record, version, fault) {
  // Only the model is replaced: band() still goes by the version record. The pointer is kept, so
  // the model must outlive the module.
  model_ = &model;
}

// model_ is declared before registers_, so the model is read before the registers are moved from.
Module::Module(RegisterFile registers, Fault fault)
    : model_(&registers.model()),
      registers_(std::move(registers)),
      version_(version_of(band_of(*model_))),
      fault_(fault) {}

Module Module::factory(const BandEntry& band, Fault fault) {
  // The factory form always builds: its address and channel are in range.
  const auto frame = std::get<ParamFrame>(gather_param_frame(factory_defaults(band)));
  return {frame, version_of(band), fault};
}

Module Module::factory(const Model& model, Fault fault) {
  if (family_of(model).registers != nullptr) return Module(RegisterFile::factory(model), fault);
  // The band's record with the kind's own channel and FEC.
  const BandEntry& band = band_of(model);
  Module module = factory(band, fault);
  module.model_ = &model;
  module.record_.chan = static_cast<std::uint8_t>(model.default_channel);
  // Unpacked and packed again so that the option byte's other fields keep the band's defaults.
  OptionFields option = unpack_option(module.record_.option);
  option.fec = model.default_fec_on ? 1 : 0;
  module.record_.option = pack_option(option);
  // Without this copy a reset would bring back the band's channel and FEC instead of the model's.
  module.saved_ = module.record_;
  return module;
}

Station Module::station() const {
  if (!registers_) return {&band(), record_};
  return {&band(), {}, model_, registers_->record()};
}

std::optional<Bytes> Module::next_command(Bytes& pending, Bytes& skipped) const {
  if (registers_) return next_register_command(pending, skipped);
  // The qualification reaches the free function; the bare name would find this method and call it
  // without end.
  return emulator::next_command(pending, skipped);
}

std::optional<Bytes> Module::answer_cut_short() const {
  if (!registers_ || fault_.kind == Fault::Kind::silent) return std::nullopt;
  // Shaped like other answers: zeros turns it into null bytes, and partial:1 keeps one byte.
  return shaped(Bytes(REG_REFUSED.begin(), REG_REFUSED.end()));
}

std::string Module::frame_text(ByteView bytes) const {
  return registers_ ? masked_hex_text(bytes, registers_->layout()) : hex_text(bytes);
}

std::string Module::unframed_text(ByteView bytes) const {
  if (!registers_) return hex_text(bytes);
  return std::to_string(bytes.size()) + (bytes.size() == 1 ? " byte" : " bytes");
}

std::optional<Bytes> Module::rssi_answer(bool heard) const {
  const auto settings = register_settings(station());
  if (!settings || !settings->ambient_rssi) return std::nullopt;
  // By default the noise byte is 256 - 110 = 146, and a message heard gives 256 - 60 = 196.
  return Bytes{REG_REPLY, RSSI_REPLY_ADDR, RSSI_REPLY_LEN, noise_,
               heard ? rssi_byte_of(LAST_MESSAGE_DBM) : std::uint8_t{0}};
}

const BandEntry& Module::band() const {
  if (registers_) return band_of(*model_);
  const BandEntry* band = band_of_freq_code(version_[1]);
  // A frequency code of no known band falls back to the first one.
  return band != nullptr ? *band : BAND_TABLE.front();
}

std::chrono::microseconds Module::byte_interval(std::chrono::microseconds paced) const {
  // The fault can only slow the line: with 1042 us paced, trickle:5 gives 5000 us, but trickle:1
  // stays at 1042.
  if (fault_.kind == Fault::Kind::trickle)
    return std::max<std::chrono::microseconds>(paced, fault_.trickle);
  return paced;
}

std::chrono::microseconds Module::answer_delay(ByteView frame) const {
  if (registers_) {
    const bool write = registers_->is_write(frame);
    // The echo's time replaces the usual write delay, whereas late below is added to it.
    if (fault_.kind == Fault::Kind::late_echo && write) return fault_.echo_after;
    std::chrono::microseconds delay = write ? REGISTER_WRITE_DELAY : std::chrono::microseconds{0};
    if (fault_.kind == Fault::Kind::late) delay += fault_.late;
    return delay;
  }
  if (fault_.kind == Fault::Kind::late_echo && is_write(frame)) return fault_.echo_after;
  if (fault_.kind == Fault::Kind::late) return fault_.late;
  return std::chrono::microseconds{0};
}

Bytes Module::shaped(Bytes reply) const {
  if (fault_.kind == Fault::Kind::zeros) std::fill(reply.begin(), reply.end(), 0);
  // The minimum keeps resize from padding: partial:5 cuts a six-byte record to five but leaves a
  // four-byte version whole.
  if (fault_.kind == Fault::Kind::partial)
    reply.resize(std::min(reply.size(), fault_.partial_bytes));
  return reply;
}

std::optional<Bytes> Module::answer_registers(ByteView frame) {
  const bool write = registers_->is_write(frame);
  // Both faults return before the register file sees the frame, so its registers stay as they
  // were.
  if (write && fault_.kind == Fault::Kind::ignore_write) return std::nullopt;
  if (write && fault_.kind == Fault::Kind::late_echo) return Bytes(frame.begin(), frame.end());
  return shaped(registers_->answer(frame));
}

std::optional<Bytes> Module::answer(ByteView frame) {
  // Comes before everything else, so a silent module does not apply writes or resets either.
  if (fault_.kind == Fault::Kind::silent) return std::nullopt;
  if (registers_) return answer_registers(frame);
  if (is(frame, CMD_READ_PARAMS)) {
    const auto bytes = record_.bytes();
    return shaped(Bytes(bytes.begin(), bytes.end()));
  }
  if (is(frame, CMD_READ_VERSION)) return shaped(Bytes(version_.begin(), version_.end()));
  if (is(frame, CMD_RESET)) {
    // Undoes a write made with HEAD_NO_SAVE, which changed record_ but not saved_.
    record_ = saved_;
    return std::nullopt;
  }
  if (is_write(frame)) {
    if (fault_.kind == Fault::Kind::ignore_write) return std::nullopt;
    if (fault_.kind == Fault::Kind::late_echo) return Bytes(frame.begin(), frame.end());
    const ParamFrame written = *ParamFrame::from_bytes(frame);  // whole: is_write saw six bytes
    record_ = written;
    record_.head = HEAD_SAVE;  // a module reports its record with the saved head
    if (written.head == HEAD_SAVE) saved_ = record_;
  }
  return std::nullopt;
}

}  // namespace e32::emulator
